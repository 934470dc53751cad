// Security loops (kind 2) and smoke sensors (kind 16): the watched input by the block's kind, the delay,
// the inversion, the automatic machine-room call, and the sensor's fault and reset.
#include "core/record/point_bits.h"
#include "tests/devices_derived/derived_fixture.h"

#include <functional>
#include <optional>

namespace {

// Adds nothing to the fixture; the helpers below set single bits of a block.
class SecurityTest : public DerivedTest {};

// One row of the table: the block's kind, the loop's selector (its OhranaNum), and a setter for
// the signal that selector watches.
struct InputCase {
    const char* Name;
    std::uint8_t Kind;
    std::uint8_t Selector;
    std::function<void(TGraphPoint&, bool)> Set; // sets the watched signal of the block on or off
};

// Builds the mask from the bit number, for example bit 5 gives 0x20, and switches only that bit of
// the shared byte.
void SetBit(SharedValue<std::uint8_t>& byte, int bit, bool on) {
    SetBits(byte, static_cast<std::uint8_t>(1u << bit), on);
}

// Reads the whole status record, changes one bit of byte n and writes the record back, so the
// other bytes keep their values.
void SetStatusByte(TGraphPoint& block, std::size_t n, int bit, bool on) {
    TKindArea::StatusRecordBytes s{};
    block.KindArea.GetStatusRecord(s);
    s[n] = static_cast<std::uint8_t>(on ? (s[n] | (1u << bit)) : (s[n] & ~(1u << bit)));
    block.KindArea.SetStatusRecord(s);
}

} // namespace

TEST_F(SecurityTest, TheLoopFollowsTheSignalItIsWiredToOnEveryKindOfBlock) {
    const InputCase cases[] = {
        {"lift block loop 3", 0, 2, [](TGraphPoint& b, bool on) { SetBit(b.KindArea.InputBits, 5, on); }},
        {"lift block selector 5", 0, 5, [](TGraphPoint& b, bool on) { SetBit(b.KindArea.LiftFlags, 2, on); }},
        {"lift block selector 6", 0, 6, [](TGraphPoint& b, bool on) { SetBit(b.KindArea.LiftFlags, 4, on); }},
        {"concentrator input 6", 8, 6, [](TGraphPoint& b, bool on) { b.KindArea.Inputs[6] = on ? 3 : 0; }},
        {"access block selector 9", 18, 9, [](TGraphPoint& b, bool on) { SetStatusByte(b, 56, 1, on); }},
        {"access block selector 16", 18, 16,
         [](TGraphPoint& b, bool on) {
             // Selector 16 is on when byte 37 is 0, so this setter writes 0 for on and 1 for off.
             TKindArea::StatusRecordBytes s{};
             b.KindArea.GetStatusRecord(s);
             s[37] = on ? 0 : 1;
             b.KindArea.SetStatusRecord(s);
         }},
        {"sensor concentrator alarm 3", 19, 3,
         [](TGraphPoint& b, bool on) { SetBit(b.KindArea.AlarmBits, 3, on); }},
        {"sensor concentrator input 2", 19, 10,
         [](TGraphPoint& b, bool on) { SetBit(b.KindArea.InputStatus[2], 1, on); }},
        {"sensor concentrator selector 17", 19, 17,
         [](TGraphPoint& b, bool on) { SetBit(b.KindArea.StatusFlags, 4, on); }},
        {"emergency block selector 3", 22, 3,
         [](TGraphPoint& b, bool on) { SetBit(b.KindArea.EmergencyStatus1, 5, on); }},
        {"emergency block selector 6", 22, 6,
         [](TGraphPoint& b, bool on) { SetBit(b.KindArea.EmergencyStatus2, 1, on); }},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::shared_ptr<TGraphPoint> block = AddBlock(c.Kind, c.Name);
        // Access blocks get an empty status record first. Without one, a loop on them posts
        // nothing (see ASignalTheBlockDoesNotHave).
        if (c.Kind == 18)
            block->KindArea.SetStatusRecord({});
        const std::shared_ptr<TGraphPoint> loop = AddObject(2, block);
        loop->KindArea.OhranaNum = c.Selector;
        c.Set(*block, true);
        Poll(loop);
        EXPECT_TRUE(Tripped(*loop));
        // DerivedInput keeps the raw watched input, 1 here, apart from the shown state.
        EXPECT_EQ(loop->DerivedInput, 1);
        c.Set(*block, false);
        Poll(loop);
        EXPECT_FALSE(Tripped(*loop));
        // With the signal off, inversion trips the loop.
        loop->Attrib |= AttribBit::Inverted;
        Poll(loop);
        EXPECT_TRUE(Tripped(*loop)) << "inverted";
        // Each of the three polls changes the shown state, so each posts one message.
        EXPECT_EQ(States(loop), 3);
    }
}

TEST_F(SecurityTest, ALoopWithDelayTripsOnTheFourthPollAndClearsAtOnce) {
    const std::shared_ptr<TGraphPoint> block = AddBlock(0);
    const std::shared_ptr<TGraphPoint> loop = AddObject(2, block);
    loop->KindArea.OhranaNum = 0; // input bit 3
    // Delay 3 holds a set input back for three polls, so the loop trips only on the fourth.
    loop->KindArea.Delay = 3;
    block->KindArea.InputBits = 0x08;
    for (int i = 1; i <= 3; ++i) {
        Poll(loop);
        ASSERT_FALSE(Tripped(*loop)) << "poll " << i;
    }
    Poll(loop);
    EXPECT_TRUE(Tripped(*loop));
    block->KindArea.InputBits = 0;
    // A cleared input clears the loop at once and resets DelayCount to 0.
    Poll(loop);
    EXPECT_FALSE(Tripped(*loop));
    EXPECT_EQ(loop->KindArea.DelayCount, 0);
}

// Selectors the block does not have: a lift block's loop keeps its input, an access block without status
// answers and a block of another kind post nothing.
TEST_F(SecurityTest, ASignalTheBlockDoesNotHave) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0, "Лифт");
    const std::shared_ptr<TGraphPoint> kept = AddObject(2, lift);
    lift->KindArea.InputBits = 0x08;
    Poll(kept);
    ASSERT_TRUE(Tripped(*kept));
    // Selector 9 does not exist on a lift block, so the poll keeps the loop's last input even
    // after the bits are cleared.
    kept->KindArea.OhranaNum = 9;
    lift->KindArea.InputBits = 0;
    Poll(kept);
    EXPECT_TRUE(Tripped(*kept)) << "the input keeps its last value";

    // Kind 18 here has no status record, and kind 6 has no loop signals; neither posts a message.
    for (const std::uint8_t kind : {std::uint8_t{18}, std::uint8_t{6}}) {
        const std::shared_ptr<TGraphPoint> block = AddBlock(kind, "Другой");
        const std::shared_ptr<TGraphPoint> loop = AddObject(2, block);
        // UnblockCount 2 drops to 1 after a poll that otherwise does nothing.
        loop->KindArea.UnblockCount = 2;
        Poll(loop);
        EXPECT_EQ(States(loop), 0);
        EXPECT_EQ(loop->KindArea.UnblockCount, 1) << "the unlock counts down whatever happens";
    }
}

// Loop 1 (input bit 4) carries the machine-room call of its lift: a new trip calls the dispatcher.
TEST_F(SecurityTest, ANewTripOfTheCallLoopCallsTheDispatcher) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0);
    const std::shared_ptr<TGraphPoint> loop = AddObject(2, lift);
    loop->KindArea.OhranaNum = 1;
    loop->KindArea.IsLift = 1;
    lift->CallShleif = 2;
    lift->Attrib |= AttribBit::MachineRoomPanel;
    lift->KindArea.InputBits = 0x10;
    // AutoCall allows the machine-room call, but a non-zero StartupMuteCounter holds it back for
    // that poll.
    AutoCall = true;
    StartupMuteCounter = 5;
    Poll(loop);
    EXPECT_FALSE(Bit(*lift, StateBit::AutoMachineRoomCall)) << "not while the start-up mute runs";
    StartupMuteCounter = 0;
    Poll(loop);
    EXPECT_TRUE(Bit(*lift, StateBit::AutoMachineRoomCall));
    // Clears the call bit so the next poll shows whether it would set it again.
    lift->NewState &= ~StateBit::AutoMachineRoomCall;
    // A trip already taken in by the main window is no longer new, so it does not call again.
    loop->HandledState |= StateBit::Tripped; // the main window took the trip in
    Poll(loop);
    EXPECT_FALSE(Bit(*lift, StateBit::AutoMachineRoomCall)) << "only a new trip calls";
    EXPECT_EQ(thread.LiftBreakCount, 0);
    // Lift breaks are counted only while LiftBreakShow is set.
    LiftBreakShow = 1;
    Poll(loop);
    EXPECT_EQ(thread.LiftBreakCount, 1) << "a tripped lift loop counts as a lift break";
}

TEST_F(SecurityTest, ASmokeSensorFollowsItsConcentratorAndAsksForTheReset) {
    const std::shared_ptr<TGraphPoint> block = AddBlock(8);
    const std::shared_ptr<TGraphPoint> smoke = AddObject(16, block);
    TKindArea& b = block->KindArea;
    // SmokeState trips the sensor, and SmokeFault sets SensorFault. Each of the three polls
    // changes the state and posts one message.
    b.SmokeState = 1;
    Poll(smoke);
    EXPECT_TRUE(Tripped(*smoke));
    EXPECT_FALSE(Bit(*smoke, StateBit::SensorFault));
    b.SmokeFault = 1;
    Poll(smoke);
    EXPECT_TRUE(Bit(*smoke, StateBit::SensorFault));
    b.SmokeFault = 0;
    b.SmokeState = 0;
    Poll(smoke);
    EXPECT_FALSE(Tripped(*smoke));
    EXPECT_FALSE(Bit(*smoke, StateBit::SensorFault));
    EXPECT_EQ(States(smoke), 3);

    b.SmokeState = 1;
    // A handled trip with AutoReset makes the poll ask the concentrator for a reset, putting 6
    // into SmokeReset.
    smoke->HandledState |= StateBit::Tripped;
    smoke->Attrib |= AttribBit::AutoReset;
    Poll(smoke);
    EXPECT_EQ(b.SmokeReset, 6);
    // While SmokeReset runs, a cleared SmokeState neither clears the trip nor posts. The fourth
    // message is the new trip posted by the poll before.
    b.SmokeState = 0;
    Poll(smoke);
    EXPECT_TRUE(Tripped(*smoke)) << "nothing changes while the reset runs";
    EXPECT_EQ(States(smoke), 4);
}

TEST_F(SecurityTest, SmokeSensorsOfTheOtherBlocks) {
    const std::shared_ptr<TGraphPoint> fqt = AddBlock(19, "Концентратор");
    const std::shared_ptr<TGraphPoint> fromFqt = AddObject(16, fqt);
    fromFqt->KindArea.OhranaNum = 3;
    // On kind 19, bit 0 of the input's status trips the sensor and bit 1 marks a fault.
    fqt->KindArea.InputStatus[3] = 0x01;
    Poll(fromFqt);
    EXPECT_TRUE(Tripped(*fromFqt));
    fqt->KindArea.InputStatus[3] = 0x02;
    Poll(fromFqt);
    EXPECT_TRUE(Bit(*fromFqt, StateBit::SensorFault));
    // StatusFlags 0x10 marks the concentrator resetting, and the poll posts nothing.
    fqt->KindArea.StatusFlags = 0x10;
    Poll(fromFqt);
    EXPECT_EQ(States(fromFqt), 2) << "no messages while the concentrator resets";
    // Input 12 does not exist, so the fault is no longer shown.
    fromFqt->KindArea.OhranaNum = 12; // no such input
    fqt->KindArea.StatusFlags = 0;
    Poll(fromFqt);
    EXPECT_FALSE(Bit(*fromFqt, StateBit::SensorFault));

    const std::shared_ptr<TGraphPoint> access = AddBlock(18, "Доступ");
    const std::shared_ptr<TGraphPoint> fromAccess = AddObject(16, access);
    fromAccess->KindArea.OhranaNum = 2;
    Poll(fromAccess);
    EXPECT_EQ(States(fromAccess), 0) << "no status record yet";
    TKindArea::StatusRecordBytes s{};
    // Bit 2 of byte 55 in the access block's record trips the sensor with OhranaNum 2.
    s[55] = 0x04;
    access->KindArea.SetStatusRecord(s);
    Poll(fromAccess);
    EXPECT_TRUE(Tripped(*fromAccess));
    // A handled trip with AutoReset sets the block's RestartOrder to 1.
    fromAccess->HandledState |= StateBit::Tripped;
    fromAccess->Attrib |= AttribBit::AutoReset;
    Poll(fromAccess);
    EXPECT_EQ(access->KindArea.RestartOrder, 1);
}
