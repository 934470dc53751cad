// The link's byte queue: order, growth, its limit and use from several threads.
#include "platform/codec.h"
#include "remote/monitoring/circle_buffer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Take(TCircleBuffer& b, int n) {
    std::string out(static_cast<std::size_t>(n), '\0');
    if (!b.Peek(out.data(), n))
        return "<short>";
    b.Remove(n);
    return out;
}

bool Add(TCircleBuffer& b, const std::string& s) {
    return b.Add(s.data(), static_cast<int>(s.size()));
}

} // namespace

TEST(CircleBuffer, KeepsOrderAcrossCompactionAndGrowth) {
    TempFolder folder;
    TCircleBuffer b(8, 8, 0);
    ASSERT_TRUE(Add(b, "abcdef"));
    EXPECT_EQ(Take(b, 4), "abcd");
    // The tail has 2 bytes left: the unread run moves to the start.
    ASSERT_TRUE(Add(b, "ghijk"));
    EXPECT_EQ(b.Size(), 8);
    EXPECT_EQ(b.ReadPosition(), 0);
    EXPECT_EQ(b.Count(), 7);
    // No room at all: grows by whole steps.
    ASSERT_TRUE(Add(b, "0123456789"));
    EXPECT_EQ(b.Size(), 24);
    EXPECT_EQ(Take(b, 17), "efghijk0123456789");
    EXPECT_EQ(b.Count(), 0);
    EXPECT_FALSE(folder.Exists("Norvek.log"));
}

TEST(CircleBuffer, PeekAndRemoveAtTheEdges) {
    TCircleBuffer b(16, 16, 0);
    Add(b, "xyz");
    char out[8] = "-------";
    EXPECT_FALSE(b.Peek(out, 4));
    EXPECT_EQ(std::string(out), "-------"); // nothing copied
    EXPECT_TRUE(b.Peek(nullptr, 2));
    EXPECT_TRUE(b.Peek(out, 0));
    b.Remove(0);
    b.Remove(-3);
    EXPECT_EQ(b.Count(), 3);
    b.Remove(1);
    EXPECT_EQ(b.ReadPosition(), 1);
    b.Remove(2); // exactly the count
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.ReadPosition(), 0);
    EXPECT_EQ(b.WritePosition(), 0);
    Add(b, "q");
    b.Remove(100);
    EXPECT_EQ(b.WritePosition(), 0);
    EXPECT_TRUE(b.Add(nullptr, 5));
    EXPECT_TRUE(b.Add("abc", 0));
    EXPECT_EQ(b.Count(), 0);
}

TEST(CircleBuffer, FreePointerAndCommit) {
    TCircleBuffer b(4, 4, 0);
    Add(b, "ab");
    std::uint8_t* free = b.GetFreePointer(5);
    ASSERT_NE(free, nullptr);
    std::copy_n("cdefg", 5, free);
    b.Commit(5);
    EXPECT_EQ(Take(b, 7), "abcdefg");
}

// A piece that cannot fit under the maximum is dropped whole: what is held stays intact, so records
// already queued keep their boundaries.
TEST(CircleBuffer, FullBufferDropsTheNewPieceAndSaysSo) {
    TempFolder folder;
    TCircleBuffer b(10, 10, 30);
    ASSERT_TRUE(Add(b, std::string(25, 'a')));
    EXPECT_EQ(b.Room(), 5);
    EXPECT_FALSE(Add(b, "bbbbbb"));
    EXPECT_EQ(b.Count(), 25);
    EXPECT_EQ(b.GetFreePointer(6), nullptr);
    EXPECT_TRUE(Add(b, "ccccc"));
    EXPECT_EQ(Take(b, 30), std::string(25, 'a') + "ccccc");
    // Larger than the maximum even on an empty buffer.
    EXPECT_FALSE(Add(b, std::string(31, 'd')));
    EXPECT_EQ(b.Count(), 0);

    const std::string log = Cp1251ToUtf8(folder.Read("Norvek.log"));
    EXPECT_NE(log.find("INFO\tTCircleBuffer::Add() Increase() error"), std::string::npos);
    EXPECT_NE(log.find("INFO\tTCircleBuffer::GetFreePointer() Increase() error"), std::string::npos);
}

TEST(CircleBuffer, WholeRecordsFromSeveralWritersStayWhole) {
    TCircleBuffer b(64, 64, 0);
    constexpr int Writers = 4, Records = 2000, Size = 41;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&b, w] {
            const std::string record(Size, static_cast<char>('A' + w));
            for (int i = 0; i < Records; ++i)
                b.Add(record.data(), Size);
        });
    int taken = 0;
    std::string record(Size, '\0');
    while (taken < Writers * Records) {
        if (!b.Peek(record.data(), Size))
            continue;
        b.Remove(Size);
        ASSERT_EQ(record, std::string(Size, record[0])) << "record " << taken;
        ++taken;
    }
    for (auto& t : writers)
        t.join();
    EXPECT_EQ(b.Count(), 0);
}
