// Temperature sensors (kind 1): two equal readings in a row make a new value; the sensors' own error
// values never do; a lift's motor at its limit asks for the stop once.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "tests/devices_derived/derived_fixture.h"

namespace {

constexpr int NoTemperature = TGraphPoint::NoTemperature;

class TemperatureTest : public DerivedTest {
protected:
    void SetUp() override {
        DerivedTest::SetUp();
        block = AddBlock(7);
        sensor = AddObject(1, block);
    }
    // Polls with the block's temperature t; the sensor's temperature after the poll.
    int Read(int t) {
        block->Temperature = t;
        Poll(sensor);
        return sensor->Temperature;
    }
    std::vector<int> Readings(std::initializer_list<int> values) {
        std::vector<int> shown;
        for (const int t : values)
            shown.push_back(Read(t));
        return shown;
    }
    int OverheatMessages() const {
        return window.Count(WM_MAIN_COMMAND, [&](const RecordingWindow::Received& r) {
            return r.LParam == MC_MOTOR_OVERHEAT && ObjectOfParam(r.WParam) == block;
        });
    }

    std::shared_ptr<TGraphPoint> block, sensor;
};

} // namespace

TEST_F(TemperatureTest, ANewValueNeedsTwoEqualReadingsInARow) {
    EXPECT_EQ(Readings({21, 21, 22, 23, 23}), (std::vector<int>{NoTemperature, 21, 21, 21, 23}));
    EXPECT_EQ(Readings({30, 31, 30, 31, 30}), (std::vector<int>(5, 23))) << "alternating values never count";
    // A block that saw a jump: every reading counts at once.
    block->NewState |= StateBit::TemperatureJump;
    EXPECT_EQ(Readings({30, 31}), (std::vector<int>{30, 31}));
    EXPECT_TRUE(Bit(*sensor, StateBit::TemperatureJump));
    EXPECT_EQ(States(sensor), 12) << "every poll tells the owner and the main window";
    EXPECT_EQ(ExchangesDone(), 12);
}

TEST_F(TemperatureTest, TheSensorsErrorValuesAreNeverTaken) {
    EXPECT_EQ(Readings({40, 40, 85, 85, 85, 0, 0, 0}),
              (std::vector<int>{NoTemperature, 40, 40, 40, 40, 40, 40, 40}));
    NoZero = false;
    EXPECT_EQ(Readings({0, 0}), (std::vector<int>{40, 0}));
}

TEST_F(TemperatureTest, ABlockWithoutAnswersGivesNoValue) {
    Readings({20, 20});
    ASSERT_EQ(sensor->Temperature, 20);
    block->AnswerHistory = 0;
    block->PollHistory = 0xFF;
    EXPECT_EQ(Read(20), NoTemperature);
    EXPECT_EQ(sensor->PollHistory, 0xFFu) << "the block's histories are the object's";
    EXPECT_EQ(sensor->AnswerHistory, 0u);
    EXPECT_EQ(States(sensor), 3);
}

// Sensor 2 of a lift block is its JrnAlarm2 byte, read as signed; -126..-128 is no sensor.
TEST_F(TemperatureTest, AnExtraSensorWithoutSensorKeepsItsValueForSixtyReadings) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0, "Лифт");
    const std::shared_ptr<TGraphPoint> extra = AddObject(1, lift);
    extra->KindArea.TempNum = 2;
    const auto read = [&](std::uint8_t raw) {
        lift->KindArea.JrnAlarm2 = raw;
        Poll(extra);
        return extra->Temperature.load();
    };
    read(static_cast<std::uint8_t>(-5));
    EXPECT_EQ(read(static_cast<std::uint8_t>(-5)), -5);
    read(0x80); // the first -128 waits for its confirmation
    for (int i = 1; i <= 60; ++i)
        ASSERT_EQ(read(0x80), -5) << "reading " << i;
    EXPECT_EQ(read(0x80), NoTemperature) << "the 61st reading in a row";
    EXPECT_EQ(read(0x80), NoTemperature);
    read(25);
    EXPECT_EQ(read(25), 25);
    EXPECT_EQ(extra->KindArea.BadReadingCount, 0);
}

TEST_F(TemperatureTest, DuplexValuesAndUnknownSources) {
    const std::shared_ptr<TGraphPoint> duplex = AddBlock(KindDuplexBlock, "Счётчик");
    const std::shared_ptr<TGraphPoint> fromDuplex = AddObject(1, duplex);
    fromDuplex->KindArea.TempNum = 2; // duplex value 3
    duplex->SetDuplexValue(3, 21.7f);
    PollTimes(fromDuplex, 2);
    EXPECT_EQ(fromDuplex->Temperature, 21);
    duplex->SetDuplexValue(3, -3.9f);
    PollTimes(fromDuplex, 2);
    EXPECT_EQ(fromDuplex->Temperature, -3) << "truncated toward zero";

    const std::shared_ptr<TGraphPoint> panel = AddBlock(23, "Пульт");
    panel->Temperature = 30;
    const std::shared_ptr<TGraphPoint> fromPanel = AddObject(1, panel);
    fromPanel->Temperature = 30;
    PollTimes(fromPanel, 2);
    EXPECT_EQ(fromPanel->Temperature, NoTemperature) << "no defined reading: no value";
}

// Motor type 7 has a limit of 60 degrees. The stop is asked for on the tenth poll at or above it, once.
TEST_F(TemperatureTest, AHotMotorAsksForTheStopOnceOnTheTenthPoll) {
    const std::shared_ptr<TGraphPoint> lift = AddBlock(0, "Лифт");
    lift->Attrib |= AttribBit::LiftControllerPolled;
    lift->KindArea.EngineIndex = 7;
    MotorTemperatureLimits[7] = 60;
    TempStopLift = true;
    block = lift;
    sensor = AddObject(1, lift);
    Read(61); // waits for its confirmation
    for (int i = 1; i <= 9; ++i) {
        Read(61);
        ASSERT_EQ(sensor->KindArea.OverheatCount, i);
    }
    EXPECT_EQ(OverheatMessages(), 0);
    EXPECT_TRUE(Bit(*sensor, StateBit::AboveThreshold));
    Read(61);
    EXPECT_EQ(OverheatMessages(), 1);
    EXPECT_TRUE(lift->Attrib & AttribBit::StopRequested);
    for (int i = 0; i < 5; ++i)
        Read(61);
    EXPECT_EQ(OverheatMessages(), 1);
    EXPECT_EQ(sensor->KindArea.OverheatCount, 11);

    // Cooled below the limit, then hot again while the lift moves: the count waits at 5.
    Readings({59, 59});
    EXPECT_EQ(sensor->KindArea.OverheatCount, 0);
    NoStopLiftMove = true;
    lift->HandledState |= StateBit::Moving;
    for (int i = 0; i < 15; ++i)
        Read(60);
    EXPECT_EQ(sensor->KindArea.OverheatCount, 5);
    EXPECT_EQ(OverheatMessages(), 1);
}
