// The access-block concentrator and the emergency-communication block: inputs read when the event
// counter moves, the reset order, and the keys presented at their readers.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "core/record/point_bits.h"
#include "devices/polls/field/other_device_poll.h"
#include "journal/journal_kinds.h"
#include "tests/support/device_simulator_key_readers.h"

TEST_F(OtherPollTest, FqtConcentratorReadsItsInputsWhenItsEventCounterMoves) {
    auto firmware = std::make_shared<SimFqtConcentrator>();
    Sim([&] {
        firmware->SetInput(0, 1);
        firmware->SetInput(5, 3);
        firmware->Temperature = 20;
    });
    const auto block = AddBlock(19, "ФКТ-С", firmware);
    TKindArea& k = block->KindArea;
    // As the map reader leaves a loaded block: inputs and temperature read at the first poll.
    k.LastAlarmBits = 255;
    k.StatusFlags = FqtStatus::TemperatureWanted;

    Poll(block);
    EXPECT_EQ(k.InputStatus[0], 1);
    EXPECT_EQ(k.InputStatus[5], 3);
    EXPECT_EQ(k.FqtTempRaw, 20);
    EXPECT_EQ(k.AlarmBits, 2);
    Poll(block); // the counter read last time differs from the one of the inputs read
    Poll(block);
    Poll(block);
    Sim([&] {
        EXPECT_EQ(firmware->InputReads, 2);
        EXPECT_EQ(firmware->TemperatureReads, 1) << "read again only when the block asks for it";
        firmware->SetInput(7, 2);
    });
    Poll(block);
    Poll(block);
    EXPECT_EQ(k.InputStatus[7], 2);
    Sim([&] { EXPECT_EQ(firmware->InputReads, 3); });
}

TEST_F(OtherPollTest, FqtConcentratorCarriesOutItsResetOrderUnlessItsInputsAreNotValid) {
    auto firmware = std::make_shared<SimFqtConcentrator>();
    const auto block = AddBlock(19, "ФКТ-С", firmware);
    TKindArea& k = block->KindArea;
    Sim([&] { firmware->Flags = FqtStatus::InputsNotValid; });
    Poll(block);
    k.ResetOrder = 1;
    Poll(block);
    EXPECT_EQ(k.ResetOrder, 0);
    Sim([&] {
        EXPECT_EQ(firmware->Resets, 0) << "a block without valid inputs is not reset";
        firmware->Flags = 0;
    });
    Poll(block);
    k.ResetOrder = 1;
    Poll(block);
    EXPECT_EQ(k.ResetOrder, 0);
    Sim([&] { EXPECT_EQ(firmware->Resets, 1); });
}

// The holder of a key of the reader controller's group is let in; the reader controller shows the holder
// and the journal has the key.
TEST_F(OtherPollTest, FqtConcentratorReadsAndAnswersAPresentedKey) {
    const KeyCode code = MakeKeyCode(0x01, 0x00ABCDEF);
    Register(code, "Петров", 3);
    auto firmware = std::make_shared<SimFqtConcentrator>();
    const auto block = AddBlock(19, "ФКТ-С", firmware);
    block->KindArea.KeyGroup = 3;
    const auto reader = AddRecord(21, "ФКТ-С");
    reader->KindArea.KeyGroup = 3;

    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "keys evaluated" : "keys not evaluated");
        EnableTouchMemory = enabled;
        Sim([&] { firmware->Key = code; });
        Poll(block); // the status brings the key
        Poll(block);
        Sim([&] {
            ASSERT_EQ(firmware->KeyAnswers.size(), 1u);
            EXPECT_EQ(firmware->KeyAnswers[0], enabled ? 1 : 0);
            EXPECT_EQ(firmware->KeyReads, enabled ? 4 : 0);
            firmware->KeyAnswers.clear();
        });
    }
    const std::vector<JOURNALREC> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].Kind, JK_CODE_KEY);
    EXPECT_EQ(journal[0].Value, 1);
    EXPECT_EQ(journal[0].Location, "Петров");
    EXPECT_EQ(reader->GetCaptionText(), "Петров");
    EXPECT_EQ(reader->KindArea.GetKeyCode(), code);
    EXPECT_EQ(reader->KindArea.KeyAccepted, 1);
    EXPECT_EQ(reader->KindArea.KeyPending, 1);
}

TEST_F(OtherPollTest, EmergencyBlockReportsItsCallAndAnswersItsKey) {
    EnableTouchMemory = true;
    const KeyCode code = MakeKeyCode(0x01, 0x00123456);
    Register(code, "Сидоров", 0);
    auto firmware = std::make_shared<SimEmergencyBlock>();
    Sim([&] {
        firmware->Status1 = 0x10;
        firmware->Key = code;
    });
    const auto block = AddBlock(22, "ЮНТ", firmware);
    const auto reader = AddRecord(21, "ЮНТ");
    Poll(block);
    EXPECT_TRUE(NewBit(block, StateBit::CarCall));
    EXPECT_EQ(block->KindArea.EmergencyStatus1, 0x10);
    EXPECT_EQ(block->KindArea.EmergencyStatus2, 0x01);
    Sim([&] {
        ASSERT_EQ(firmware->KeyAnswers.size(), 1u);
        EXPECT_EQ(firmware->KeyAnswers[0], 1);
    });
    EXPECT_EQ(reader->KindArea.KeyAccepted, 1);
    ASSERT_EQ(Journal().size(), 1u);

    Sim([&] { firmware->Status1 = 0; });
    Poll(block);
    EXPECT_FALSE(NewBit(block, StateBit::CarCall));
}

// A key read that breaks off in its third request is neither evaluated nor answered; the block answered.
TEST_F(OtherPollTest, EmergencyBlockKeyReadBrokenOffIsNeitherEvaluatedNorAnswered) {
    EnableTouchMemory = true;
    auto firmware = std::make_shared<SimEmergencyBlock>();
    Sim([&] {
        firmware->Key = MakeKeyCode(0x01, 7);
        firmware->SilentKeyPart = 2;
    });
    const auto block = AddBlock(22, "ЮНТ", firmware);
    const auto reader = AddRecord(21, "ЮНТ");
    Poll(block);
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_FALSE(NewBit(block, StateBit::NoAnswer));
    Sim([&] {
        EXPECT_EQ(firmware->KeyReads, 3) << "stops at the failing request";
        EXPECT_TRUE(firmware->KeyAnswers.empty());
    });
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(reader->KindArea.KeyPending, 0);
}
