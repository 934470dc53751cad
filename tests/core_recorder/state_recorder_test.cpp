// Signal recording of lift blocks: the ".lsg" record, the file's place and name, and when records are
// written.
#include "core/map/state_recorder.h"
#include "platform/clock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <signal.h>
#include <sys/resource.h>

namespace {

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class StateRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(Start); }
    void TearDown() override { ResetTestClock(); }

    std::shared_ptr<TGraphPoint> Lift(std::string_view name) {
        auto record = std::make_shared<TGraphPoint>(HWND{1}, 0, 0, name, 0);
        record->SetType(0);
        return record;
    }
    void SetBytes(TGraphPoint& record, std::uint8_t cmd11, std::uint8_t low, std::uint8_t high) {
        record.KindArea.Cmd11Value = cmd11;
        record.KindArea.ReadLowByte = low;
        record.KindArea.InputBitsHigh = high;
    }

    const TDateTime Start = EncodeDateTime(2026, 12, 10, 22, 55, 0);
    TempFolder Folder;
    SIGFILELIST List;
};

} // namespace

TEST_F(StateRecorderTest, RecordIsSixteenBytes) {
    const std::string record = SigRecordBytes(Start, 0x12, 0x34, 0x56);
    ASSERT_EQ(record.size(), SigRecordSize);
    ASSERT_EQ(SigRecordSize, 16u);
    EXPECT_EQ(Hex(record), "8e e3 38 8e de a3 e6 40 12 34 56 00 00 00 00 00");
}

TEST_F(StateRecorderTest, FileOfARecording) {
    auto lift = Lift("Лифт 1.2");
    EXPECT_EQ(SigFileName(*lift, Start), "Debug\\Лифт 1 2\\10_12_2026 22_55_00.lsg");
    // The date is not the locale's: day, month, year, then the time of day.
    EXPECT_EQ(SigFileName(*Lift("a:b"), EncodeDateTime(2027, 1, 2, 3, 4, 5)),
              "Debug\\a b\\02_01_2027 03_04_05.lsg");

    SIGFILE file(*lift);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Name(), "Лифт 1.2");
    EXPECT_EQ(file.Time(), Start);
    EXPECT_TRUE(Folder.Exists("Debug/Лифт 1 2/10_12_2026 22_55_00.lsg"));
    EXPECT_EQ(Folder.Read("Debug/Лифт 1 2/10_12_2026 22_55_00.lsg"), "");
}

TEST_F(StateRecorderTest, OnlyChangesAreRecorded) {
    auto lift = Lift("Лифт 1");
    const std::string path = "Debug/Лифт 1/10_12_2026 22_55_00.lsg";
    // The first call starts the recording and writes nothing; its remembered bytes are 0.
    SetBytes(*lift, 0, 0, 0);
    List.Record(*lift);
    ASSERT_EQ(List.Count(), 1u);
    List.Record(*lift);
    EXPECT_EQ(Folder.Read(path), "");

    std::string expected;
    const struct {
        std::uint8_t Cmd11, Low, High;
    } steps[] = {{1, 0, 0}, {1, 0, 0}, {1, 7, 0}, {1, 7, 0x80}, {0, 0, 0}, {0, 0, 0}};
    for (const auto& step : steps) {
        AdvanceTestClock(1500);
        SetBytes(*lift, step.Cmd11, step.Low, step.High);
        List.Record(*lift);
    }
    // Four changes: four records with the time of each change.
    const TDateTime ms = 1.0 / 86400000.0;
    for (int i : {1, 3, 4, 5}) {
        const auto& step = steps[i - 1];
        expected += SigRecordBytes(Start + 1500 * i * ms, step.Cmd11, step.Low, step.High);
    }
    const std::string written = Folder.Read(path);
    ASSERT_EQ(written.size(), 4 * SigRecordSize);
    for (std::size_t r = 0; r < 4; ++r) {
        // Bytes 8 .. 15 exactly; the time to the millisecond.
        EXPECT_EQ(written.substr(r * 16 + 8, 8), expected.substr(r * 16 + 8, 8)) << r;
        TDateTime time = 0, want = 0;
        std::memcpy(&time, written.data() + r * 16, 8);
        std::memcpy(&want, expected.data() + r * 16, 8);
        EXPECT_NEAR(time, want, ms / 2) << r;
    }
}

TEST_F(StateRecorderTest, StopAndStartAgainMakesANewFile) {
    auto lift = Lift("Лифт 1");
    SetBytes(*lift, 5, 5, 5);
    List.Record(*lift);
    List.Record(*lift);
    List.Stop(*lift);
    EXPECT_EQ(List.Count(), 0u);
    EXPECT_EQ(Folder.Read("Debug/Лифт 1/10_12_2026 22_55_00.lsg").size(), 16u);

    AdvanceTestClock(60000);
    List.Record(*lift);
    List.Record(*lift);
    EXPECT_EQ(Folder.Read("Debug/Лифт 1/10_12_2026 22_56_00.lsg").size(), 16u);
    EXPECT_EQ(Folder.Read("Debug/Лифт 1/10_12_2026 22_55_00.lsg").size(), 16u);

    // A renamed object starts another recording; the old one stays until the end.
    lift->SetName("Лифт 9");
    List.Record(*lift);
    EXPECT_EQ(List.Count(), 2u);
    EXPECT_NE(List.Find("Лифт 1"), nullptr);
    EXPECT_NE(List.Find("Лифт 9"), nullptr);
    List.Stop(*Lift("Другой"));
    EXPECT_EQ(List.Count(), 2u);

    // Objects without a name are not recorded.
    List.Record(*Lift(""));
    EXPECT_EQ(List.Count(), 2u);
}

TEST_F(StateRecorderTest, WithoutAFileNothingIsWritten) {
    Folder.Write("Debug", "not a folder");
    auto lift = Lift("Лифт 1");
    List.Record(*lift);
    ASSERT_NE(List.Find("Лифт 1"), nullptr);
    EXPECT_FALSE(List.Find("Лифт 1")->IsOpen());
    // The change is still taken in, only not written.
    AdvanceTestClock(2000);
    SetBytes(*lift, 1, 2, 3);
    List.Record(*lift);
    EXPECT_GT(List.Find("Лифт 1")->Time(), Start);
    EXPECT_EQ(Folder.Read("Debug"), "not a folder");

    // A name with a separator keeps its recording inside the object's folder tree.
    std::filesystem::remove(Folder.File("Debug"));
    SIGFILE nested(*Lift("Лифт/2"));
    EXPECT_TRUE(nested.IsOpen());
    EXPECT_TRUE(Folder.Exists("Debug/Лифт/2/10_12_2026 22_55_02.lsg"));
}

// A full disk cut a record short: the next record is written over the torn one, so records stay aligned.
TEST_F(StateRecorderTest, RecordCutShortIsWrittenOver) {
    auto lift = Lift("Лифт 1");
    const std::string path = "Debug/Лифт 1/10_12_2026 22_55_00.lsg";
    SetBytes(*lift, 0, 0, 0);
    List.Record(*lift);
    SetBytes(*lift, 1, 0, 0);
    List.Record(*lift);
    ASSERT_EQ(Folder.Read(path).size(), SigRecordSize);

    // The file may grow to 21 bytes only: the second record stops after 5 of its bytes.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = SigRecordSize + 5;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SetBytes(*lift, 2, 0, 0);
    List.Record(*lift);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(Folder.Read(path).size(), SigRecordSize + 5);

    SetBytes(*lift, 3, 0, 0);
    List.Record(*lift);
    const std::string written = Folder.Read(path);
    ASSERT_EQ(written.size(), 2 * SigRecordSize);
    EXPECT_EQ(static_cast<int>(written[8]), 1);
    EXPECT_EQ(static_cast<int>(written[16 + 8]), 3);
}
