// Service work of the lift-block poll: the alignment of service registers 46 and 19 with the object's
// options, and the calibration records of CalFiles.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

#include "platform/clock.h"

#include <filesystem>

namespace {

constexpr std::uint8_t MachineRoomInput = 0x01;

class LiftServiceTest : public LiftPollTest {
protected:
    void SetUp() override {
        LiftPollTest::SetUp();
        point->HandledState = StateBit::FirstStatusTaken;
        SetBlock(InputsValid | ControllerAnswers, 0);
    }
    void TearDown() override {
        ResetTestClock();
        LiftPollTest::TearDown();
    }
    std::array<std::uint8_t, 256> Registers() {
        return port.Sim.Snapshot().Device(0, Address).ServiceRegisters;
    }
    static int Writes(const std::vector<std::string>& requests) {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(), [](const std::string& r) {
            return r.size() > 3 && r.compare(r.size() - 3, 3, " F3") == 0;
        }));
    }
};

} // namespace

// Register 46 holds 255 for a lift without an input table, register 19 holds 90 with the logging option
// (else 255); each is written only when it differs, and its request bit cleared once aligned.
TEST_F(LiftServiceTest, ServiceRegistersAreAlignedWithTheOptions) {
    constexpr std::uint8_t Both = ReadBit2::SyncRegister46 | ReadBit2::SyncRegister19;
    struct Case {
        bool Logging;
        std::uint8_t Before46, Before19, After19;
        int Writes;
    } cases[] = {
        {true, 0x11, 255, 90, 2},
        {false, 255, 90, 255, 1},
        {false, 255, 255, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Writes);
        SetBits(point->Attrib, AttribBit::UkslLogging, c.Logging);
        Device([&](SimDevice& d) {
            d.ServiceRegisters[46] = c.Before46;
            d.ServiceRegisters[19] = c.Before19;
        });
        point->PendingReads[1] = Both;
        TakeRequests();
        Poll();
        EXPECT_EQ(Writes(TakeRequests()), c.Writes);
        EXPECT_EQ(Registers()[46], 255);
        EXPECT_EQ(Registers()[19], c.After19);
        EXPECT_EQ(point->PendingReads[1], 0);
        EXPECT_EQ(point->LiftAnswerHistory & 1u, 1u);
    }

    // A read that is not acknowledged leaves the register and its request for the next poll, and the lift
    // controller counts as silent this time.
    Device([](SimDevice& d) {
        d.ServiceRegisters[46] = 0x11;
        d.ServiceAnswers[1] = {0, 0xF1};
    });
    point->PendingReads[1] = Both;
    Poll();
    EXPECT_EQ(point->PendingReads[1], Both);
    EXPECT_EQ(point->LiftAnswerHistory & 1u, 0u);
    EXPECT_EQ(Registers()[46], 0x11);
    Device([](SimDevice& d) { d.ServiceAnswers.clear(); });
    Poll();
    EXPECT_EQ(point->PendingReads[1], 0);
    EXPECT_EQ(Registers()[46], 255);
}

// With CalFiles, a status whose inputs are not valid, and inputs with a call, are appended to
// "Debug\<name>.cal": the time, then the two bytes.
TEST_F(LiftServiceTest, CalibrationRecordsKeepOddStatusesAndCalls) {
    std::filesystem::create_directories(folder.File("Debug"));
    SetTestClock(EncodeDateTime(2024, 1, 1)); // day 45292
    CalFiles = true;
    Filter = false;
    SetBlock(ControllerAnswers, 0x05); // inputs not valid: kept as they came
    Poll();
    SetBlock(InputsValid | ControllerAnswers | MachineRoomInput, 0x02); // a call
    Poll();
    SetBlock(InputsValid | ControllerAnswers, 0x00); // nothing to keep
    Poll();
    CalFiles = false;
    SetBlock(ControllerAnswers, 0x05);
    Poll();

    const std::string day = std::string("\x00\x00\x00\x00\x80\x1D\xE6\x40", 8);
    EXPECT_EQ(folder.Read("Debug/Лифт.cal"), day + "\x05\x02" + day + std::string("\x02\x83", 2));
}
