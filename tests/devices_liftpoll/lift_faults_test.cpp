// Faults of a lift through the poll: the STOP-button and passenger masks of the fault bits, and the stop
// for an overheated motor.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

namespace {

constexpr std::uint8_t StoppedFlag = 0x01, StopButtonFlag = 0x20;
constexpr std::uint8_t StopFault = 0x40, PassengerFault = 0x20;

class LiftFaultTest : public LiftPollTest {
protected:
    void SetUp() override {
        LiftPollTest::SetUp();
        point->HandledState = StateBit::FirstStatusTaken;
    }
};

} // namespace

// ShowStop takes the STOP fault out of the fault bits and shows the button instead; without PassengerAlarm
// a lift with a passenger sensor is not faulty for a passenger.
TEST_F(LiftFaultTest, StopAndPassengerFaultsFollowTheirSettings) {
    struct Case {
        const char* What;
        bool Stop, Passenger, Sensor;
        std::uint8_t UseX, Faults, Flags;
        bool Fault, StopButton;
    } cases[] = {
        {"STOP shown", true, false, false, 0x41, StopFault, StopButtonFlag, false, true},
        {"STOP as a fault", false, false, false, 0x41, StopFault, StopButtonFlag, true, false},
        {"STOP not configured", true, false, false, 0x01, StopFault, StopButtonFlag, false, false},
        {"other fault with STOP shown", true, false, false, 0x41, 0x01, 0, true, false},
        {"passenger masked", false, false, true, 0x20, PassengerFault, 0, false, false},
        {"passenger alarm", false, true, true, 0x20, PassengerFault, 0, true, false},
        {"no passenger sensor", false, false, false, 0x20, PassengerFault, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ShowStop = c.Stop;
        PassengerAlarm = c.Passenger;
        SetBits(point->Attrib, AttribBit::PassengerSensor, c.Sensor);
        point->UseX = c.UseX;
        SetBlock(InputsValid | ControllerAnswers, 0, c.Flags, c.Faults);
        Poll();
        Poll(); // a fault bit counts once it is set in two answers
        EXPECT_EQ(NewBit(StateBit::Fault), c.Fault);
        EXPECT_EQ(NewBit(StateBit::StopButton), c.StopButton);
    }
}

// A stop requested for an overheated motor: once the stopped lift reports mode 6 the stop is taken as
// done, and the mode reads as overheating until the lift runs again.
TEST_F(LiftFaultTest, AnOverheatStopShowsModeSixAsOverheating) {
    constexpr std::uint8_t SafetyCommandMode = 6;
    Device([](SimDevice& d) { d.ServiceRegisters[83] = SafetyCommandMode; });
    SetBlock(InputsValid | ControllerAnswers, 0, StoppedFlag);
    point->Attrib |= AttribBit::StopRequested;

    Poll(); // the mode read of the stopped lift
    EXPECT_TRUE(NewBit(StateBit::Stopped));
    EXPECT_EQ(point->KindArea.LiftMode, SafetyCommandMode);
    EXPECT_TRUE(point->Attrib & AttribBit::StopRequested);
    EXPECT_FALSE(point->Attrib & AttribBit::OverheatStop);

    Poll(); // mode 6 seen with the request: stopped for overheating
    EXPECT_FALSE(point->Attrib & AttribBit::StopRequested);
    EXPECT_TRUE(point->Attrib & AttribBit::OverheatStop);
    EXPECT_EQ(point->LiftModeText(), "Перегревание электродвигателя");
    Poll();
    EXPECT_TRUE(point->Attrib & AttribBit::OverheatStop);

    SetBlock(InputsValid | ControllerAnswers, 0, 0);
    Poll();
    EXPECT_FALSE(NewBit(StateBit::Stopped));
    EXPECT_EQ(point->KindArea.LiftMode, 0);
    EXPECT_FALSE(point->Attrib & AttribBit::OverheatStop);

    // Mode 6 without a stop request is what the lift controller says.
    SetBlock(InputsValid | ControllerAnswers, 0, StoppedFlag);
    Poll();
    Poll();
    EXPECT_EQ(point->KindArea.LiftMode, SafetyCommandMode);
    EXPECT_FALSE(point->Attrib & (AttribBit::OverheatStop | AttribBit::StopRequested));
    EXPECT_NE(point->LiftModeText(), "Перегревание электродвигателя");
}
