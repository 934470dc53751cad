// Indicators (kind 9), analog parameters (kind 10), channel switches (kind 20) and key readers (kind 21).
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "tests/devices_derived/derived_fixture.h"

#include <functional>

namespace {

// Adds one helper to the fixture, so each check of a selector is a single call that polls the
// indicator and returns what it shows.
class IndicatorTest : public DerivedTest {
protected:
    // Writes the selector into the indicator's ParNum and polls it once. It also checks that
    // InputState is 1 exactly when the Tripped bit is set, so every call verifies that the two
    // outputs agree before returning Tripped.
    bool Shows(const std::shared_ptr<TGraphPoint>& indicator, std::uint8_t selector) {
        indicator->KindArea.ParNum = selector;
        Poll(indicator);
        EXPECT_EQ(indicator->KindArea.InputState, Tripped(*indicator) ? 1 : 0);
        return Tripped(*indicator);
    }
};

} // namespace

TEST_F(IndicatorTest, SignalsOfALiftBlock) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0);
    const std::shared_ptr<TGraphPoint> indicator = AddObject(9, lift);
    TKindArea& b = lift->KindArea;
    struct Case {
        std::uint8_t Selector;
        std::function<void()> Set;
    };
    // Each row pairs a selector with the one change to the lift block that should turn it on.
    // Lambdas capture the block's area by reference, so they act on the live block.
    const Case on[] = {
        {0, [&] { b.InputBits = 0x08; }},
        {5, [&] { lift->HandledState = StateBit::Moving; }},
        {10, [&] { lift->HandledState = StateBit::DoorOpen; }},
        {17, [&] { b.FaultBits = 0x10; }},
        {25, [&] { b.StatusBits2 = 0x01; }},
        {28, [&] { b.InputBits = 0x04; }},
        {37, [&] { b.StatusBits2 = 0x80; }},
        {43, [&] { b.Telemetry = 0x20; }},
        {46, [&] { b.InputBits = 0x40; }},
        {48, [&] { b.StatusBits2 = 0; }},
        {50, [&] { b.StatusBits2 = 0x40; }},
        {52, [&] { b.InputBits = 0x10; }},
        {53, [&] { b.LiftFlags = 0x10; }},
        {54, [&] { b.LiftFlags = 0x04; }},
        {56, [&] { b.LiftFlags = 0x20; }},
    };
    for (const Case& c : on) {
        SCOPED_TRACE(static_cast<int>(c.Selector));
        // Clears every byte the table touches before each row, so a bit left by an earlier row
        // cannot light the selector under test.
        b.InputBits = b.StatusBits2 = b.FaultBits = b.Telemetry = b.LiftFlags = 0;
        // Selector 48 is on when StatusBits2 is 0 (its row sets 0), so the baseline needs a
        // non-zero value here for every row to start off.
        b.StatusBits2 = 0x10; // selector 48 off
        lift->HandledState = 0;
        // Proving the baseline is off first means the following true result comes from c.Set
        // alone.
        EXPECT_FALSE(Shows(indicator, c.Selector));
        c.Set();
        EXPECT_TRUE(Shows(indicator, c.Selector));
    }
    // With every bit of every byte set, selectors 21 and 57 still read off, so they do not depend
    // on any of these bytes.
    b.InputBits = b.StatusBits2 = b.FaultBits = b.Telemetry = b.LiftFlags = 0xFF;
    EXPECT_FALSE(Shows(indicator, 21)) << "selectors 21..24 are always off";
    EXPECT_FALSE(Shows(indicator, 57));
    // Inversion flips the shown result, so selector 21, always off, now shows on.
    indicator->Attrib |= AttribBit::Inverted;
    EXPECT_TRUE(Shows(indicator, 21)) << "inverted";
}

// Signals that come from optional reads ask the lift block's poll for a fresh value.
TEST_F(IndicatorTest, OptionalSignalsAskForAFreshRead) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0);
    const std::shared_ptr<TGraphPoint> indicator = AddObject(9, lift);
    // Bit 1 of ReadLowByte feeds selector 9. Reading it leaves the Command10 bit in the lift's
    // PendingReads[0], which asks the lift's own poll for a fresh value.
    lift->KindArea.ReadLowByte = 0x02;
    EXPECT_TRUE(Shows(indicator, 9));
    EXPECT_EQ(lift->PendingReads[0] & ReadBit::Command10, ReadBit::Command10);
    // Bit 7 of InputBitsHigh shows on both selectors 16 and 44, and reading it sets the
    // InputBitsHigh request in PendingReads[1].
    lift->KindArea.InputBitsHigh = 0x80;
    EXPECT_TRUE(Shows(indicator, 16));
    EXPECT_TRUE(Shows(indicator, 44));
    EXPECT_EQ(lift->PendingReads[1] & ReadBit2::InputBitsHigh, ReadBit2::InputBitsHigh);
}

TEST_F(IndicatorTest, SignalsOfASerialLift) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0);
    const std::shared_ptr<TGraphPoint> indicator = AddObject(9, lift);
    lift->Attrib |= AttribBit::SerialLift;
    // Serial type 4 with status 'a' shows selectors 7 and 8 and leaves 6 and 9 off.
    lift->KindArea.SetSerialType(4);
    lift->KindArea.SerialStatus = 'a';
    EXPECT_FALSE(Shows(indicator, 6));
    EXPECT_TRUE(Shows(indicator, 7));
    EXPECT_TRUE(Shows(indicator, 8));
    EXPECT_FALSE(Shows(indicator, 9));
    // Under type 1, selector 8 stays off even with every bit of ReadLowByte set. None of the polls
    // in this test left a read request in PendingReads[0].
    lift->KindArea.SetSerialType(1);
    lift->KindArea.ReadLowByte = 0xFF;
    EXPECT_FALSE(Shows(indicator, 8)) << "other serial lifts have no such signal";
    EXPECT_EQ(lift->PendingReads[0], 0);

    // Type 2: the bits of the controller's last answer.
    lift->KindArea.SetSerialType(2);
    // Type 2 takes its bits from the stored serial answer, so with no buffer set, selector 10
    // reads off.
    EXPECT_FALSE(Shows(indicator, 10)) << "no answer yet";
    // A 12-byte answer that is zero except bytes 1, 4 and 9, giving selectors 10, 34 and 38 a bit
    // to show while 11 stays off.
    std::vector<std::uint8_t> answer(12, 0);
    answer[1] = 0x04;
    answer[4] = 0xFF;
    answer[9] = 0x33;
    lift->SetSerialBuffer(answer);
    EXPECT_TRUE(Shows(indicator, 10));
    EXPECT_FALSE(Shows(indicator, 11));
    EXPECT_TRUE(Shows(indicator, 38)) << "byte 9";
    EXPECT_TRUE(Shows(indicator, 34));
}

// Selectors 35, 36 and 37 of a type-2 serial lift show the record's own floor correction, byte 9 and
// exchange phase, whatever the controller answered; 39 names a byte the record leaves 0.
TEST_F(IndicatorTest, StateBytesOfATypeTwoSerialLift) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0);
    const std::shared_ptr<TGraphPoint> indicator = AddObject(9, lift);
    lift->Attrib |= AttribBit::SerialLift;
    TKindArea& k = lift->KindArea;
    k.SetSerialType(2);
    k.Adr485 = 0;
    // An answer with every bit set would light any selector that read it, so an off baseline
    // proves selectors 35 to 37 read the record's own fields.
    lift->SetSerialBuffer(std::vector<std::uint8_t>(12, 0xFF));
    struct Case {
        std::uint8_t Selector;
        std::function<void()> Set;
    };
    const Case cases[] = {
        {35, [&] { k.SetFloorCorr(-1); }},
        {36, [&] { k.Adr485 = 0x12; }},
        {37, [&] { k.ExtStatus = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Selector));
        // Resets all three fields before each row, so only the row's own change can turn its
        // selector on.
        k.SetFloorCorr(0);
        k.Adr485 = 0;
        k.ExtStatus = 0;
        EXPECT_FALSE(Shows(indicator, c.Selector)) << "the answer's bits do not count";
        c.Set();
        EXPECT_TRUE(Shows(indicator, c.Selector));
    }
    // Byte 39 stays 0 even beside the all-ones answer, so the selector is off until inversion
    // turns it on.
    EXPECT_FALSE(Shows(indicator, 39));
    indicator->Attrib |= AttribBit::Inverted;
    EXPECT_TRUE(Shows(indicator, 39));
}

TEST_F(IndicatorTest, SignalsOfOtherBlocks) {
    const std::shared_ptr<TGraphPoint> qem = AddBlock(7, "Индикация");
    const std::shared_ptr<TGraphPoint> fromQem = AddObject(9, qem);
    // Inputs 0x02, outputs 0x04, extra 0x80 and the door flag give selectors 1, 10, 23 and 24.
    // Their neighbours 0, 9, 22 and 25 stay off, pinning each selector to one bit.
    qem->KindArea.Qem.Inputs = 0x02;
    qem->KindArea.Qem.Outputs = 0x04;
    qem->KindArea.Qem.Extra = 0x80;
    qem->KindArea.DoorFlag = 1;
    for (const std::uint8_t n : {1, 10, 23, 24})
        EXPECT_TRUE(Shows(fromQem, n)) << static_cast<int>(n);
    for (const std::uint8_t n : {0, 9, 22, 25})
        EXPECT_FALSE(Shows(fromQem, n)) << static_cast<int>(n);

    const std::shared_ptr<TGraphPoint> level = AddBlock(13, "Уровень");
    const std::shared_ptr<TGraphPoint> fromLevel = AddObject(9, level);
    // Both LevelStates[3] and [4] are set, but only selector 3 shows, since selector 4 is past the
    // meter's four signals.
    level->KindArea.LevelStates[3] = 1;
    level->KindArea.LevelStates[4] = 1;
    EXPECT_TRUE(Shows(fromLevel, 3));
    EXPECT_FALSE(Shows(fromLevel, 4)) << "a level meter has four signals";
}

TEST_F(IndicatorTest, AnalogValues) {
    const std::shared_ptr<TGraphPoint> sensors = AddBlock(6, "Датчики");
    const std::shared_ptr<TGraphPoint> analog = AddObject(10, sensors);
    TKindArea& k = analog->KindArea;
    // ParNum 2 picks Measurement[2], and Zero is subtracted from it: 350 - 100 gives RawInt 250.
    k.ParNum = 2;
    k.Zero = 100;
    sensors->KindArea.Measurement[2] = 350;
    Poll(analog);
    EXPECT_EQ(k.RawInt, 250);
    EXPECT_EQ(k.HaveValue, 1);
    EXPECT_EQ(k.RawIsFloat, 0);
    // Here 40 - 100 gives -60, kept as is until OnlyPositive is set, which then clamps it to 0.
    sensors->KindArea.Measurement[2] = 40;
    Poll(analog);
    EXPECT_EQ(k.RawInt, -60);
    k.OnlyPositive = 1;
    Poll(analog);
    EXPECT_EQ(k.RawInt, 0);

    const std::shared_ptr<TGraphPoint> meter = AddBlock(KindDuplexBlock, "Счётчик");
    const std::shared_ptr<TGraphPoint> value = AddObject(10, meter);
    TKindArea& v = value->KindArea;
    // Value 12 of the duplex meter holds 7.5. Device 2 reaches it, device 1 (ten values) does not.
    meter->SetDuplexValue(12, 7.5f);
    meter->KindArea.Device = 2;
    v.ParNum = 12;
    v.HaveValue = 1;
    // With DataValid unset, the poll clears HaveValue and posts no state message.
    Poll(value);
    EXPECT_EQ(States(value), 0) << "the meter's data are not valid";
    EXPECT_EQ(v.HaveValue, 0);
    meter->KindArea.DataValid = 1;
    Poll(value);
    EXPECT_EQ(v.HaveValue, 1);
    EXPECT_EQ(v.RawIsFloat, 1);
    EXPECT_FLOAT_EQ(v.RawFloat, 7.5f);
    meter->KindArea.Device = 1;
    Poll(value);
    EXPECT_FLOAT_EQ(v.RawFloat, 0.0f) << "device 1 has ten values";
    // With Zero 10, the 7.5 reading would fall below zero. Device 4 with OnlyPositive then reports
    // 0 and no value at all.
    meter->KindArea.Device = 4;
    v.Zero = 10;
    v.OnlyPositive = 1;
    Poll(value);
    EXPECT_FLOAT_EQ(v.RawFloat, 0.0f);
    EXPECT_EQ(v.HaveValue, 0) << "a negative value of device 4 is no value";
    // Three messages come from the three polls with valid data; the first poll, before DataValid,
    // posted none.
    EXPECT_EQ(States(value), 3);
}

TEST_F(IndicatorTest, AChannelSwitchShowsAnInputAndSetsAnOutput) {
    const std::shared_ptr<TGraphPoint> qem = AddBlock(7);
    const std::shared_ptr<TGraphPoint> channel = AddObject(20, qem);
    TKindArea& k = channel->KindArea;
    // FazaNum 9 is brought back to 0, so the switch shows bit 0 of the block's inputs (0x01) as
    // LightOn.
    k.FazaNum = 9; // out of range: input 0
    k.UprNum = 3;
    // MP 1 sets the block's output UprNum (3) and keeps Starter off. MP 0 clears that output and
    // sets Starter.
    k.MP = 1;
    qem->KindArea.Qem.Inputs = 0x01;
    Poll(channel);
    EXPECT_EQ(k.FazaNum, 0);
    EXPECT_TRUE(Bit(*channel, StateBit::LightOn));
    EXPECT_EQ(k.LightState, 1);
    EXPECT_TRUE(qem->KindArea.Qem.IsOutput(3));
    EXPECT_FALSE(Bit(*channel, StateBit::Starter));
    k.MP = 0;
    Poll(channel);
    EXPECT_FALSE(qem->KindArea.Qem.IsOutput(3));
    EXPECT_TRUE(Bit(*channel, StateBit::Starter));
}

// A key presented at the reader shows for CntTime polls; an accepted key unlocks the zone's loops (named in
// the reader's template, with its loop number) for as long.
TEST_F(IndicatorTest, AnAcceptedKeyUnlocksTheLoopsOfItsZone) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0);
    const std::shared_ptr<TGraphPoint> reader = AddObject(21, lift);
    // The zone block's name matches the reader's value template. Only the loop whose OhranaNum
    // equals the reader's TMOhr (2) is unlocked.
    const std::shared_ptr<TGraphPoint> zone = AddBlock(8, "Зона");
    const std::shared_ptr<TGraphPoint> loop = AddObject(2, zone);
    const std::shared_ptr<TGraphPoint> otherLoop = AddObject(2, zone);
    loop->KindArea.OhranaNum = 2;
    otherLoop->KindArea.OhranaNum = 1;
    TKindArea& k = reader->KindArea;
    reader->SetValueTemplate("Зона");
    reader->Attrib |= AttribBit::AutoReset;
    reader->SetCaptionText("Иванов");
    k.TMOhr = 2;
    // CntTime 3 sets both how many polls the key shows and the UnblockCount given to the unlocked
    // loop.
    k.CntTime = 3;
    k.KeyAccepted = 1;
    k.KeyPending = 1;
    // The first poll consumes KeyPending, trips the reader and gives the matching loop
    // UnblockCount 3, while the loop numbered 1 gets 0.
    Poll(reader);
    EXPECT_TRUE(Tripped(*reader));
    EXPECT_EQ(k.KeyPending, 0);
    EXPECT_EQ(loop->KindArea.UnblockCount, 3);
    EXPECT_EQ(otherLoop->KindArea.UnblockCount, 0);
    // Each poll of the loop counts its unlock down by one, here 3 to 2.
    Poll(loop);
    EXPECT_EQ(loop->KindArea.UnblockCount, 2);
    // Two more reader polls, three in all, keep the reader tripped with its caption.
    PollTimes(reader, 2);
    EXPECT_TRUE(Tripped(*reader));
    EXPECT_EQ(reader->GetCaptionText(), "Иванов");
    // The fourth poll ends the showing. With AutoReset, the trip clears and the caption is
    // emptied.
    Poll(reader);
    EXPECT_FALSE(Tripped(*reader));
    EXPECT_EQ(reader->GetCaptionText(), "");
    EXPECT_EQ(States(reader), 4);
}
