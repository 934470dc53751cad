// Every kind of this family on the simulator: an answer, a garbled answer and a silent block, as the link
// histories, the no-answer state and the messages to the main window show them.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "core/record/point_bits.h"
#include "tests/support/device_simulator_key_readers.h"
#include "tests/support/device_simulator_line_blocks.h"

#include <functional>

namespace {

// One block kind under test: its type code, the name used for the record and the trace, and a
// factory for its simulated firmware.
struct KindCase {
    std::uint8_t Kind;
    // A factory rather than an object, so each pass of the loop installs a firmware with no state
    // left from an earlier test.
    const char* Name;
    std::function<std::shared_ptr<SimBehaviour>()> Firmware;
};

const KindCase Kinds[] = {
    {6, "ВЛВ", [] { return std::make_shared<SimAnalogBlock>(); }},
    {7, "ЧЭМ", [] { return std::make_shared<SimQemBlock>(); }},
    {8, "ФКТ", [] { return std::make_shared<SimConcentrator>(); }},
    {13, "ЖК", [] { return std::make_shared<SimLevelMeter>(); }},
    {14, "РЦ", [] { return std::make_shared<SimCallPoint>(); }},
    {19, "ФКТ-С", [] { return std::make_shared<SimFqtConcentrator>(); }},
    {22, "ЮНТ", [] { return std::make_shared<SimEmergencyBlock>(); }},
    {23, "ЛЦЗ", [] { return std::make_shared<SimPanelBlock>(); }},
};

} // namespace

TEST_F(OtherPollTest, EveryKindKeepsItsLinkHistoryThroughGarbledAndSilentAnswers) {
    for (const KindCase& c : Kinds) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(CommonFormHandler(c.Kind), nullptr);
        const auto block = AddBlock(c.Kind, c.Name, c.Firmware());
        // Counts below must cover only this kind's messages.
        window.Messages.clear();

        Poll(block);
        // Bit 0 holds the newest poll. After the next poll this 1 moves to bit 1, which is why the
        // answer history then reads 0b10.
        EXPECT_EQ(block->PollHistory, 0b1u);
        EXPECT_EQ(block->AnswerHistory, 0b1u);
        EXPECT_EQ(thread.AnswerCount, 1);
        EXPECT_EQ(window.Count(WM_OBJECT_STATE, [&](const auto& m) { return m.WParam == block->Id; }), 1);
        EXPECT_EQ(window.MainCommands(MC_EXCHANGE_DONE, 0), 1);

        SetFault(SimFault::WrongValue);
        Poll(block);
        SetFault(SimFault::None);
        EXPECT_EQ(block->PollHistory, 0b11u);
        EXPECT_EQ(block->AnswerHistory, 0b10u) << "a garbled answer is no answer";

        // Counting the garbled poll, the next six make seven unanswered polls in a row.
        SetStatus(0);
        for (int i = 0; i < 6; ++i)
            Poll(block);
        EXPECT_FALSE(NewBit(block, StateBit::NoAnswer)) << "seven polls unanswered";
        Poll(block);
        EXPECT_TRUE(NewBit(block, StateBit::NoAnswer)) << "eight polls unanswered";
        // The last eight polls (the garbled one and seven silent ones) all went unanswered.
        EXPECT_EQ(block->AnswerHistory & 0xFF, 0u);
        // 1 answered + 1 garbled + 7 silent = 9 state messages.
        EXPECT_EQ(window.Count(WM_OBJECT_STATE, [&](const auto& m) { return m.WParam == block->Id; }), 9)
            << "a silent poll reaches the owner too";

        SetStatus(1);
        Poll(block);
        EXPECT_FALSE(NewBit(block, StateBit::NoAnswer));
        EXPECT_EQ(block->AnswerHistory & 1u, 1u);
        // Only real answers count, so the garbled poll did not add one.
        EXPECT_EQ(thread.AnswerCount, 2);

        // Every kind uses the same address, so the record list, the answer count and the simulated
        // devices are emptied before the next kind.
        PointList.Clear();
        thread.AnswerCount = 0;
        port.Sim.Change([](SimLineController& s) { s.Devices.clear(); });
    }
}
