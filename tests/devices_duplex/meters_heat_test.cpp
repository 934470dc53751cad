// The heat meters spoken to through the byte channel: "КМ-5" (type 3), "ВИС.Т-НС" (type 4) and "SKU-02"
// (type 5), their values, their checks and a pause request in the middle of a read.
#include "tests/devices_duplex/duplex_fixture.h"

#include "devices/protocol/heat_meter_frames.h"
#include "platform/clock.h"

#include <bit>
#include <cstring>

namespace {

// Each float is turned into its four IEEE bytes, lowest byte first, in the same order as the
// meter's data.
std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> bytes;
    for (const float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

} // namespace

class Km5Test : public DuplexPollTest {
protected:
    void SetUp() override {
        DuplexPollTest::SetUp();
        meter = Connect(DuplexMeter::Km5, std::make_shared<SimKm5Meter>());
        // The default wait of 200 ms is checked first and then cut, so each exchange with the
        // simulated meter is quick.
        EXPECT_EQ(thread.PollWaits.Km5AnswerWaitMs, 200);
        thread.PollWaits.Km5AnswerWaitMs = 1; // the simulated meter answers at once
        block->KindArea.Id = 0x00C0FFEE;
        Sim([&] {
            meter->Id = 0x00C0FFEE;
            // The words are read low byte first: 0x34,0x12 gives 0x1234 in value 23 and 0x10,0x00
            // gives 16 in value 26.
            meter->Data[8] = {0x34, 0x12, 0x02, 0x00, 0xFF, 0xFF, 0x10, 0x00}; // A5..A12
            std::vector<std::uint8_t> totals = FloatBytes({1.5f, -2.25f, 1000.0f});
            // The three totals fill only 12 bytes of the 64-byte answer, and the rest is zero.
            totals.resize(64);
            meter->Data[93] = totals;
            // The test expects BCD bytes read as decimal, for example 0x24 gives 24 in value 28.
            // The pair 0x45,0x09 becomes 9*32+45 = 333 in value 31.
            std::vector<std::uint8_t> settings = {0, 0x45, 0x09, 0, 0x03, 0x24, 0x31, 0x12}; // A5..A12
            const std::vector<std::uint8_t> floats = FloatBytes({7.0f, 0.5f});
            settings.insert(settings.end(), floats.begin(), floats.end()); // A13..
            meter->Data[95] = settings;
        });
    }
    std::shared_ptr<SimKm5Meter> meter;
};

// One poll sends commands 8, 93 and 95 in this order, and each answer fills its part of the table.
TEST_F(Km5Test, ThreeCommandsFillTheValueTable) {
    Poll();
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_EQ(block->KindArea.DataValid, 1);
    EXPECT_EQ(Value(23), 0x1234);
    EXPECT_EQ(Value(24), 2.0f);
    EXPECT_EQ(Value(25), 0xFFFF);
    EXPECT_EQ(Value(26), 16.0f);
    EXPECT_EQ(Value(0), 1.5f) << "the totals are copied as the meter sends them";
    EXPECT_EQ(Value(1), -2.25f);
    EXPECT_EQ(Value(2), 1000.0f);
    EXPECT_EQ(Value(27), 0x03);
    EXPECT_EQ(Value(28), 24.0f);
    EXPECT_EQ(Value(29), 31.0f);
    EXPECT_EQ(Value(30), 12.0f);
    EXPECT_EQ(Value(31), 9 * 32 + 45.0f);
    EXPECT_EQ(Value(16), 7.0f);
    EXPECT_EQ(Value(17), 0.5f);
    Sim([&] { EXPECT_EQ(meter->Commands, (std::vector<std::uint8_t>{8, 93, 95})); });
}

// An answer with a wrong check is asked for again; identifier 0 addresses whichever meter is there.
TEST_F(Km5Test, AnAnswerWithAWrongCheckIsAskedForAgain) {
    // With identifier 0 the request is not tied to the meter's own identifier.
    block->KindArea.Id = 0;
    // Only the first answer carries a bad check, so command 8 goes out twice and the read then
    // goes on as usual.
    Sim([&] { meter->BadChecks = 1; });
    Poll();
    EXPECT_EQ(block->KindArea.DataValid, 1);
    EXPECT_EQ(Value(23), 0x1234);
    Sim([&] { EXPECT_EQ(meter->Commands, (std::vector<std::uint8_t>{8, 8, 93, 95})); });
}

// A pause request between two exchanges ends the read as answered, with what was read so far.
TEST_F(Km5Test, APauseRequestEndsTheReadAsAnswered) {
    Sim([&] {
        // The pause is raised while command 8 is being answered, so it falls before command 93.
        meter->OnCommand = [this](std::uint8_t command) {
            if (command == 8)
                thread.PausePending = 1;
        };
    });
    Poll();
    // The flag is cleared so that no later poll in the fixture sees the pause.
    thread.PausePending = 0;
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_EQ(block->KindArea.DataValid, 0);
    EXPECT_EQ(Value(23), 0x1234);
    // The totals from command 93 were never read, so value 0 stays at zero.
    EXPECT_EQ(Value(0), 0.0f);
    Sim([&] {
        EXPECT_EQ(meter->Commands, std::vector<std::uint8_t>{8});
        // The callback captures this, so it is dropped before the fixture goes away.
        meter->OnCommand = nullptr;
    });
}

class VistTest : public DuplexPollTest {
protected:
    // Field widths of the current and total blocks; the last argument of VistValueBlock works as
    // decimal places, for example 12345 with 2 gives 123.45 and 77 with 1 gives 7.7.
    static constexpr std::array<std::uint8_t, 16> CurrentSizes = {5, 5, 5, 5, 5, 5, 5, 9};
    static constexpr std::array<std::uint8_t, 16> TotalSizes = {5, 5, 5, 5, 5, 5, 3, 3, 3, 3, 2, 2, 2, 5, 5};

    void SetUp() override {
        DuplexPollTest::SetUp();
        meter = Connect(DuplexMeter::Vist, std::make_shared<SimVistMeter>());
        block->KindArea.Id = 0x0305; // call number 3, VDN 5
        Sim([&] {
            meter->Call = 3;
            // The meter starts with VDN 0, which differs from the block's 5, so the read must send
            // "VDN 5".
            meter->Vdn = 0;
            meter->Ver = 7;
            meter->Current = VistValueBlock(CurrentSizes, {12345, std::nullopt, -5, 0, 0, 0, 0, 99}, 2);
            meter->Totals = VistValueBlock(TotalSizes, {1, 2, 3, 4, 5, 6, 100, 0, 0, 0, 12, 0, 0, 0, 77}, 1);
        });
    }
    std::shared_ptr<SimVistMeter> meter;
};

TEST_F(VistTest, AFullReadSelectsTheMeterAndFillsTheValueTable) {
    Poll();
    const TKindArea& k = block->KindArea;
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_EQ(k.DataValid, 1);
    EXPECT_EQ(k.StatusByte, VistStatus::Fine);
    EXPECT_EQ(k.Aux1, 1);
    EXPECT_EQ(k.Aux2, 7);
    EXPECT_EQ(Value(29), 7.0f);
    EXPECT_FLOAT_EQ(Value(31), 2.05f);
    EXPECT_EQ(Value(30), 123456.0f);
    EXPECT_FLOAT_EQ(Value(0), 123.45f);
    // A missing field is stored as -1000.
    EXPECT_EQ(Value(1), -1000.0f) << "absent";
    EXPECT_FLOAT_EQ(Value(2), -0.05f);
    EXPECT_FLOAT_EQ(Value(7), 0.99f);
    EXPECT_FLOAT_EQ(Value(8), 0.1f);
    EXPECT_FLOAT_EQ(Value(14), 10.0f);
    EXPECT_FLOAT_EQ(Value(18), 1.2f);
    EXPECT_FLOAT_EQ(Value(22), 7.7f);
    EXPECT_EQ(Value(23), 17.0f);
    EXPECT_EQ(Value(24), 5.0f);
    EXPECT_EQ(Value(25), 24.0f);
    EXPECT_EQ(Value(26), 10.0f);
    EXPECT_EQ(Value(27), 30.0f);
    EXPECT_EQ(Value(28), 15.0f);
    Sim([&] {
        EXPECT_EQ(meter->Vdn, 5);
        EXPECT_EQ(meter->Commands, (std::vector<std::string>{"CALL 3", "VDN 5", "VER", "/SYS SPC 0", "/MON G",
                                                             "/MON C", "DATE", "TIME"}));
        meter->Commands.clear();
    });
    // Version and serial number once; the meter keeps its VDN number.
    block->KindArea.PollCountdown = 0;
    Poll();
    Sim([&] {
        EXPECT_EQ(meter->Commands, (std::vector<std::string>{"CALL 3", "/MON G", "/MON C", "DATE", "TIME"}));
    });
}

// Call number 255 takes any meter's answer to "CALL".
TEST_F(VistTest, CallNumber255AcceptsAnyMeter) {
    // The high byte 0xFF is the call number 255, while the meter answers as call 9.
    block->KindArea.Id = 0xFF05;
    Sim([&] { meter->Call = 9; });
    Poll();
    EXPECT_EQ(block->KindArea.DataValid, 1);
}

TEST_F(VistTest, StatusByteTellsWhichStepFailed) {
    struct Case {
        const char* What;
        std::function<void(SimVistMeter&)> Spoil;
        std::uint8_t Status;
    };
    const Case cases[] = {
        {"VDN not taken", [](SimVistMeter& m) { m.TakesVdn = false; }, VistStatus::VdnRefused},
        {"block checksum", [](SimVistMeter& m) { m.BadChecksum = true; }, VistStatus::BadChecksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Sim([&] {
            *meter = SimVistMeter();
            meter->Call = 3;
            c.Spoil(*meter);
        });
        block->KindArea.Aux1 = 0;
        // DataValid and the countdown are set so that each poll reads the meter and a failure
        // shows as DataValid going to 0.
        block->KindArea.DataValid = 1;
        block->KindArea.PollCountdown = 0;
        Poll();
        EXPECT_EQ(block->KindArea.StatusByte, c.Status);
        EXPECT_EQ(block->KindArea.DataValid, 0);
        EXPECT_EQ(block->AnswerHistory & 1u, 0u);
    }
}

class Sku02Test : public DuplexPollTest {
protected:
    void SetUp() override {
        DuplexPollTest::SetUp();
        meter = Connect(DuplexMeter::Sku02, std::make_shared<SimSku02Meter>());
        block->KindArea.Id = 0x00112233;
        std::vector<std::uint8_t> longFrame(Sku02LongFrameSize), shortFrame(Sku02ShortFrameSize);
        // Values are written at byte offsets, most significant byte first.
        BigEndianWriter l(longFrame);
        l.F32(6, 3.25f);
        // Bytes 17..20 hold 1..4, and the test expects values 22 and 25 to be 1 and 4.
        for (std::size_t i = 0; i < 4; ++i)
            l.U8(17 + i, static_cast<std::uint8_t>(i + 1));
        l.I32(21, 77);
        // The test expects these integers scaled, for example 12345 as 123.45 in value 0 and 7200
        // as 2.0 in value 4.
        l.I32(30, 12345);
        l.I32(34, -200);
        l.I32(38, 15);
        l.I32(42, 7);
        l.I32(46, 7200);
        l.I32(50, 100);
        l.I32(54, 1);
        // The twelve floats at offset 58 are copied unchanged into values 7..18.
        for (std::size_t i = 0; i < 12; ++i)
            l.F32(58 + 4 * i, static_cast<float>(i) * 1.5f);
        l.U8(106, 9);
        // The check is written last, after every field is set; a byte changed after this point
        // makes the frame fail.
        FinishSku02Frame(longFrame);
        BigEndianWriter s(shortFrame);
        s.U16(30, 2024);
        // Month, day, hour, minute and second follow the year; they go into value 20 as one
        // encoded date and into values 27, 28 and 31.
        for (std::size_t i = 0; i < 5; ++i)
            s.U8(32 + i, std::array<std::uint8_t, 5>{5, 17, 10, 30, 15}[i]);
        FinishSku02Frame(shortFrame);
        Sim([&] {
            // The block echoes each request back before the meter's answer.
            data->Echo = true;
            meter->Id = 0x00112233;
            meter->LongFrame = longFrame;
            meter->ShortFrame = shortFrame;
        });
    }
    std::shared_ptr<SimSku02Meter> meter;
};

TEST_F(Sku02Test, LongAndShortFramesFillTheValueTable) {
    Poll();
    EXPECT_EQ(block->AnswerHistory, 1u);
    EXPECT_EQ(block->KindArea.DataValid, 1);
    EXPECT_FLOAT_EQ(Value(0), 123.45f);
    EXPECT_FLOAT_EQ(Value(1), -2.0f);
    EXPECT_FLOAT_EQ(Value(2), 1.5f);
    EXPECT_FLOAT_EQ(Value(3), 0.7f);
    EXPECT_FLOAT_EQ(Value(4), 2.0f);
    EXPECT_FLOAT_EQ(Value(6), 0.01f);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Value(7 + i), static_cast<float>(i) * 1.5f);
    EXPECT_EQ(Value(19), 9.0f);
    EXPECT_EQ(Value(21), 3.25f);
    EXPECT_EQ(Value(22), 1.0f);
    EXPECT_EQ(Value(25), 4.0f);
    EXPECT_EQ(Value(26), 77.0f);
    EXPECT_EQ(Value(20), static_cast<float>(EncodeDateTime(2024, 5, 17, 10, 30, 15)));
    EXPECT_EQ(Value(27), 5.0f);
    EXPECT_EQ(Value(28), 17.0f);
    EXPECT_EQ(Value(31), 15.0f);
    // Command 32 is answered with the long frame and command 40 with the short one.
    Sim([&] { EXPECT_EQ(meter->Commands, (std::vector<std::uint8_t>{32, 40})); });
}

// A long frame that fails its check fails the poll, whatever the echoed request before it holds.
TEST_F(Sku02Test, ALongFrameFailingItsCheckFailsThePoll) {
    // This flips one bit after FinishSku02Frame has written the check.
    Sim([&] { meter->LongFrame[40] ^= 0x01; });
    block->KindArea.DataValid = 1;
    Poll();
    EXPECT_EQ(block->KindArea.DataValid, 0);
    EXPECT_EQ(block->AnswerHistory, 0u);
    EXPECT_EQ(Value(0), 0.0f);
    // After the long frame fails, command 40 is never sent.
    Sim([&] { EXPECT_EQ(meter->Commands, std::vector<std::uint8_t>{32}); });
}
