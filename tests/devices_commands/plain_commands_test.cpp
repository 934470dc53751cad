// Parameters, configuration bytes, words, resets and the small commands on a serial line.
#include "command_line.h"

using namespace std::chrono_literals;

// The value is taken from the second of two identical command-4 requests, and a missing
// acknowledgement yields 0 with NoAck.
TEST_F(CommandLine, ReadParameterAsksTwiceAndWantsTheAcknowledgement) {
    Device([](SimDevice& d) { d.Parameters[101] = 150; });
    EXPECT_EQ(ReadParameter(block, 101), 150);
    EXPECT_EQ(block.Error, LineError::None);
    EXPECT_EQ(sim.Requests(), Repeated(X(4, 101), 2));

    // The second answer without bit 0 in the high byte.
    sim.ClearRequests();
    Device([](SimDevice& d) { d.Sequences[4] = {{1, 150}, {0x02, 150}}; });
    EXPECT_EQ(ReadParameter(block, 101), 0);
    EXPECT_EQ(block.Error, LineError::NoAck);
    EXPECT_EQ(block.ErrorText(), "Нет ответа ЗХР");

    // A silent device: one attempt only, no second request.
    sim.ClearRequests();
    SilenceDevice();
    // A silent device stops ReadParameter after a single request, not the cached two.
    EXPECT_EQ(ReadParameter(block, 108), 0);
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(sim.Requests(), Requests{X(4, 108)});
}

TEST_F(CommandLine, MeasureLineLevelAveragesTwentyAnswers) {
    // Twenty answers alternating 10 and 11 average to 10.5, truncated to 10.
    Device([](SimDevice& d) { d.Sequences[7] = {{0, 10}, {0, 11}}; });
    EXPECT_EQ(MeasureLineLevel(block), 10); // 210 / 20
    EXPECT_EQ(sim.Requests(), Repeated(X(7, 0), 20));

    sim.ClearRequests();
    Device([](SimDevice& d) { d.Sequences[7] = {{0, 255}}; });
    // Twenty answers of 255 still average to 255.
    EXPECT_EQ(MeasureLineLevel(block), 255);

    // The first failure ends it, after the attempts of the cache.
    sim.ClearRequests();
    SilenceDevice();
    EXPECT_EQ(MeasureLineLevel(block), 0);
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(sim.Requests(), Repeated(X(7, 0), 2));
}

TEST_F(CommandLine, ConfigurationBytes) {
    Device([](SimDevice& d) {
        d.Config[23] = 0x15;
        d.Config[5] = 0x01;
    });
    EXPECT_EQ(ReadConfigByte(block, 23), 0x15);
    EXPECT_TRUE(WriteConfigByte(block, 5, 0x42));
    EXPECT_EQ(DeviceNow().Config[5], 0x42);
    EXPECT_EQ(ReadConfigByte(block, 5), 0x42);
    // A read is command 100 with the index. A write sends 100 with the index, then 101 with the
    // value.
    EXPECT_EQ(sim.Requests(), (Requests{X(100, 23), X(100, 5), X(101, 0x42), X(100, 5)}));

    sim.ClearRequests();
    SilenceDevice();
    EXPECT_EQ(ReadConfigByte(block, 23), 0);
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_FALSE(WriteConfigByte(block, 5, 0x43));
    // The value goes only after the index was taken.
    EXPECT_EQ(sim.Requests(), Join(Repeated(X(100, 23), 2), Repeated(X(100, 5), 2)));
}

// ReadWord sends 120 with the address high byte and 121 with the low byte. WriteWord reads first
// and stops if the value is equal. Otherwise it sends 122 and 123 with the value's high and low
// bytes, then pauses 8 ms.
TEST_F(CommandLine, WordsAreReadAndWrittenOnlyWhenDifferent) {
    Device([](SimDevice& d) { d.Words[0x4102] = 0x1234; });
    std::uint16_t value = 0;
    ASSERT_TRUE(ReadWord(block, 0x4102, value));
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(sim.Requests(), (Requests{X(120, 0x41), X(121, 0x02)}));

    sim.ClearRequests();
    EXPECT_TRUE(WriteWord(block, 0x4102, 0x1234, Record()));
    EXPECT_EQ(sim.Requests(), (Requests{X(120, 0x41), X(121, 0x02)}));
    EXPECT_TRUE(pauses.empty());

    sim.ClearRequests();
    EXPECT_TRUE(WriteWord(block, 0x4102, 0xBEEF, Record()));
    EXPECT_EQ(sim.Requests(), (Requests{X(120, 0x41), X(121, 0x02), X(122, 0xBE), X(123, 0xEF)}));
    EXPECT_EQ(DeviceNow().Words.at(0x4102), 0xBEEF);
    EXPECT_EQ(pauses, std::vector{std::chrono::milliseconds(8)});

    sim.ClearRequests();
    pauses.clear();
    SilenceDevice();
    value = 7;
    EXPECT_FALSE(ReadWord(block, 0x4102, value));
    // A failed read sets the output to 0.
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(WriteWord(block, 0x4102, 1, Record()));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    // Two tries of the read's first request for each call; WriteWord never reaches its own bytes
    // and never pauses.
    EXPECT_EQ(sim.Requests(), Repeated(X(120, 0x41), 4));
    EXPECT_TRUE(pauses.empty());
}

TEST_F(CommandLine, ResetsPulseWithTheirWaits) {
    EXPECT_TRUE(HardResetLiftController(block, Record()));
    EXPECT_TRUE(ResetPulseShort(block, Record()));
    // Each reset is 3 32 then 3 0, with the hard reset waiting 10 s and the short one 2 s.
    EXPECT_EQ(sim.Requests(), (Requests{X(3, 32), X(3, 0), X(3, 32), X(3, 0)}));
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{10s, 2s}));

    // A device that does not answer the first command: ten attempts and no wait.
    sim.ClearRequests();
    pauses.clear();
    SilenceDevice();
    EXPECT_FALSE(HardResetLiftController(block, Record()));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    // The first command is retried ten times, ignoring the cached two.
    EXPECT_EQ(sim.Requests(), Repeated(X(3, 32), 10));
    EXPECT_TRUE(pauses.empty());
}

TEST_F(CommandLine, SmallCommands) {
    EXPECT_TRUE(Command12(block));
    EXPECT_TRUE(Command90(block, 110));
    EXPECT_FALSE(SetNetVoiceMode(block, true)); // serial line: nothing sent
    // Command12 always sends 77, while Command90 passes its argument through.
    EXPECT_EQ(sim.Requests(), (Requests{X(12, 77), X(90, 110)}));

    sim.ClearRequests();
    SilenceDevice();
    EXPECT_FALSE(Command12(block));
    EXPECT_FALSE(Command90(block, 108));
    // When silent, Command12 tries ten times and Command90 twice.
    EXPECT_EQ(sim.Requests(), Join(Repeated(X(12, 77), 10), Repeated(X(90, 108), 2)));
}

TEST_F(CommandLine, ASilentLineControllerIsNoRsAnswer) {
    // The short timeout keeps this quick. A silent line controller reports NoRsAnswer, not
    // NoDeviceAnswer.
    com->SetTimeout(ShortTimeoutMs);
    sim.Change([](SimLineController& c) { c.Fault = SimFault::Silent; });
    std::uint16_t value = 1;
    EXPECT_FALSE(ReadWord(block, 0x10, value));
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);
    EXPECT_EQ(ReadParameter(block, 101), 0);
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);
    // ReadWord makes its two tries with address high byte 0, then ReadParameter gives up after one
    // request.
    EXPECT_EQ(sim.Requests(), Join(Repeated(X(120, 0), 2), {X(4, 101)}));
}
