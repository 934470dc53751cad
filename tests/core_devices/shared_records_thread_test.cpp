// A polling thread writes the live fields of listed records while another thread reads them, pastes
// copies and removes records. Run it under ThreadSanitizer too.
#include "core/record/point_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr std::size_t RecordCount = 24;
constexpr int Rounds = 300;

// One poll of a record, as a polling thread makes it.
void Poll(TGraphPoint& p, int round) {
    const bool answered = round % 3 != 0;
    p.PollHistory = p.PollHistory << 1 | 1u;
    p.AnswerHistory = p.AnswerHistory << 1 | (answered ? 1u : 0u);
    if (answered)
        p.NewState.fetch_and(~0x4000u);
    else
        p.NewState.fetch_or(0x4000u);
    p.Temperature = round % 100;
    p.KindArea.InputBits = static_cast<std::uint8_t>(round);
    p.KindArea.Qem.SetOutput(round % 8, true);
    p.SetKindAreaByte(3, static_cast<std::uint8_t>(round));
    p.SetDuplexValue(round % 32, static_cast<float>(round));
    p.KindArea.SetKey({static_cast<std::uint8_t>(round)}, round);
    p.WithAblift([round](ABLIFT& a) {
        a.SetInputsLow(static_cast<std::uint8_t>(round));
        a.Tick();
    });
    if (round % 50 == 0)
        p.KindArea.Lcz.WithEntries([](LCZSTATE::EntryTable& entries) { entries[0].Mode = 1; });
}

} // namespace

TEST(SharedRecords, PollingReadingCopyingAndRemovingRunTogether) {
    GraphPointList list;
    for (std::size_t i = 0; i < RecordCount; ++i) {
        auto p = std::make_shared<TGraphPoint>(0, 0, 0, "Блок " + std::to_string(i), 0);
        p->SetType(static_cast<std::uint8_t>(i % 24));
        p->Attrib = 0x20000008;
        p->SetAblift(ABLIFT());
        list.Add(p);
    }

    std::atomic<int> polls{0};
    std::thread poller([&] {
        for (int round = 0; round < Rounds; ++round) {
            for (std::size_t i = 0; i < list.Count(); ++i) {
                auto p = list.At(i);
                if (!p)
                    continue;
                const TPointId id = p->Id;
                Poll(*p, round);
                ++polls;
                // The record may have been removed meanwhile; a result for it is dropped.
                if (!list.IsValid(i, id))
                    continue;
                p->NewState.fetch_or(0x80u);
            }
        }
    });

    // Start once the poll runs, so that both sides overlap.
    while (polls == 0)
        std::this_thread::yield();
    std::size_t copies = 0;
    std::size_t removed = 0;
    for (int round = 0; round < Rounds; ++round) {
        const std::size_t count = list.Count();
        if (count == 0)
            break;
        const std::size_t index = static_cast<std::size_t>(round * 7) % count;
        auto p = list.At(index);
        if (!p || !list.IsValid(index, p->Id))
            continue;
        // What the main window reads.
        const std::uint32_t changed = p->HandledState ^ p->NewState;
        p->HandledState = p->NewState.load();
        (void)changed;
        (void)p->GetName();
        (void)p->GetDuplexValue(1);
        (void)p->KindArea.GetKeyCode();
        (void)p->GetKindAreaByte(3);
        if (auto a = p->GetAblift())
            (void)a->AlarmText();
        // Paste, and now and then delete.
        auto copy = std::make_shared<TGraphPoint>(*p, 1, 0, "Копия " + std::to_string(round), 1);
        list.Add(copy);
        ++copies;
        if (round % 2 == 0 && list.RemoveAt(index))
            ++removed;
    }
    poller.join();

    EXPECT_EQ(list.Count(), RecordCount + copies - removed);
    for (const auto& p : list.Snapshot())
        EXPECT_TRUE(IsValidPoint(p));
}
