// The service dialogue of the lift controller on a serial line: the bytes of each sequence, the values they
// bring back, and where the echo checks stop them.
#include "command_line.h"

using namespace ServiceCode;

TEST_F(CommandLine, ResetStopAndF4SendTheirBytes) {
    EXPECT_TRUE(ResetLiftController(block));
    EXPECT_TRUE(StopLift(block));
    EXPECT_TRUE(ServiceF4(block));
    EXPECT_EQ(block.Error, LineError::None);
    EXPECT_EQ(sim.Requests(), Join(Join(Service({F0, Reset, Reset, Reset}), Service({F0, Stop, Stop, Stop})),
                                   Service({F4, F4, End})));

    // A missing acknowledgement on any of the three FA stops the reset there.
    sim.ClearRequests();
    Device([](SimDevice& d) { d.ServiceAnswers[2] = {0, Reset}; });
    EXPECT_FALSE(ResetLiftController(block));
    EXPECT_EQ(block.Error, LineError::NoAck);
    EXPECT_EQ(sim.Requests(), Service({F0, Reset, Reset}));
}

TEST_F(CommandLine, ServiceRegistersAreReadAndWritten) {
    Device([](SimDevice& d) {
        d.ServiceRegisters[7] = 0x5A;
        d.ServiceRegisters[46] = 0x11;
    });
    EXPECT_EQ(ServiceRead(block, 7), 0x5A);
    EXPECT_EQ(sim.Requests(), Service({F1, 7, End}));

    sim.ClearRequests();
    EXPECT_TRUE(ServiceWrite(block, 46, 0x33));
    EXPECT_EQ(sim.Requests(), Service({F0, 46, F2, 46, F3, 0x33, End}));
    EXPECT_EQ(DeviceNow().ServiceRegisters[46], 0x33);

    std::uint8_t value = 0;
    EXPECT_TRUE(WriteServiceByte(block, 20, 0x99));
    EXPECT_TRUE(ReadServiceByte(block, 20, value));
    EXPECT_EQ(value, 0x99);

    SilenceDevice();
    EXPECT_FALSE(ReadServiceByte(block, 20, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_FALSE(WriteServiceByte(block, 20, 1));
}

TEST_F(CommandLine, ServiceWriteStopsAtEveryWrongEchoOrMissingAcknowledgement) {
    // Steps after the synchronisation: 0 F0, 1 n, 2 F2, 3 n, 4 F3, 5 v, 6 'A', and what each must bring.
    const std::uint8_t reg = 46, value = 0x33;
    const std::uint8_t expected[] = {0, F0, reg, F2, 0, F3, value};
    for (int step = 1; step <= 6; ++step) {
        for (const SimWord answer : {SimWord{1, 0x77}, SimWord{0, expected[step]}}) {
            sim.ClearRequests();
            Device([&](SimDevice& d) {
                d.ServiceRegisters[reg] = 0x11;
                d.ServiceAnswers = {{step, answer}};
            });
            EXPECT_FALSE(ServiceWrite(block, reg, value)) << step;
            EXPECT_EQ(block.Error, LineError::NoAck) << step;
            EXPECT_EQ(sim.Requests().size(), 1u + step + 1) << step; // nothing after the failed step
            if (step < 5) {
                EXPECT_EQ(DeviceNow().ServiceRegisters[reg], 0x11) << step;
            }
        }
    }
}

TEST_F(CommandLine, ServiceWordsAreWrittenOnlyWhenDifferent) {
    Device([](SimDevice& d) { d.Words[0x4100] = 0xA55A; });
    EXPECT_EQ(ServiceReadWord(block, 0x4100), 0xA55A);
    EXPECT_EQ(block.Error, LineError::None);
    const Requests read = Service({F5, 0x41, F8, 0x00, F9, FF, End});
    EXPECT_EQ(sim.Requests(), read);

    sim.ClearRequests();
    EXPECT_TRUE(ServiceWriteWord(block, 0x4100, 0xA55A, Record()));
    EXPECT_EQ(sim.Requests(), read);
    EXPECT_TRUE(pauses.empty());

    // The write goes on from the read: no synchronisation and no 'A' of its own.
    sim.ClearRequests();
    EXPECT_TRUE(ServiceWriteWord(block, 0x4100, 0x1234, Record()));
    Requests write = read;
    AppendSteps(write, {F6, 0x34, F7, 0x12}, 21);
    EXPECT_EQ(sim.Requests(), write);
    EXPECT_EQ(DeviceNow().Words.at(0x4100), 0x1234);
    EXPECT_EQ(pauses, std::vector{WordWritePause});

    // The high byte's echo (step 10: F7 must come back) is checked.
    sim.ClearRequests();
    pauses.clear();
    Device([](SimDevice& d) { d.ServiceAnswers = {{10, SimWord{1, 0x00}}}; });
    EXPECT_FALSE(ServiceWriteWord(block, 0x4100, 0x5678, Record()));
    EXPECT_EQ(block.Error, LineError::NoAck);
    EXPECT_TRUE(pauses.empty());

    SilenceDevice();
    EXPECT_EQ(ServiceReadWord(block, 0x4100), 0);
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_FALSE(ServiceWriteWord(block, 0x4100, 1, Record()));
}

TEST_F(CommandLine, ReadDumpTakesBothHalvesAndTheExtraByte) {
    Device([](SimDevice& d) {
        for (int i = 0; i < 256; ++i)
            d.ServiceRegisters[i] = static_cast<std::uint8_t>(i ^ 0x5A);
    });
    DumpHalf first{}, second{};
    std::uint8_t extra = 0;
    ASSERT_TRUE(ReadDump(block, first, second, extra));
    for (std::size_t j = 0; j < DumpHalfSize; ++j) {
        EXPECT_EQ(first[j], j ^ 0x5A) << j;
        EXPECT_EQ(second[j], (0x80 + j) ^ 0x5A) << j;
    }
    EXPECT_EQ(extra, 0x60 ^ 0x5A);

    std::vector<std::uint8_t> bytes{Dump};
    for (int j = 0; j < 96; ++j)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(j), Dump});
    bytes.insert(bytes.end(), {0x60, Dump});
    for (int j = 0; j < 96; ++j)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(0x80 + j), Dump});
    bytes.push_back(0x60);
    EXPECT_EQ(sim.Requests(), Service(bytes));

    // A wrong echo half-way ends it.
    sim.ClearRequests();
    Device([](SimDevice& d) { d.ServiceAnswers = {{51, SimWord{1, 0x00}}}; });
    EXPECT_FALSE(ReadDump(block, first, second, extra));
    EXPECT_EQ(block.Error, LineError::NoAck);
    EXPECT_EQ(sim.Requests().size(), 1u + 52);

    // A silent device: ten synchronisations of ten requests each.
    sim.ClearRequests();
    SilenceDevice();
    EXPECT_FALSE(ReadDump(block, first, second, extra));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(sim.Requests(), Repeated(X(19, 0), 100));
}

TEST_F(CommandLine, RelaysChangeTheirBitOfRegister45) {
    Device([](SimDevice& d) { d.ServiceRegisters[RelayRegister] = 0x84; });
    EXPECT_TRUE(SetRelay1(block, true));
    EXPECT_EQ(sim.Requests(), Join(Service({F1, 45, End}), Service({FF, 0x85, End})));
    EXPECT_EQ(DeviceNow().ServiceRegisters[RelayRegister], 0x85);
    EXPECT_TRUE(SetRelay2(block, true));
    EXPECT_EQ(DeviceNow().ServiceRegisters[RelayRegister], 0x87);
    EXPECT_TRUE(SetRelay1(block, false));
    EXPECT_EQ(DeviceNow().ServiceRegisters[RelayRegister], 0x86);

    EXPECT_EQ(GetRelay1(block), 0);
    EXPECT_EQ(GetRelay2(block), 1);

    // The new value must bring back FF (F1 passes the read, whose step 1 must bring F1).
    Device([](SimDevice& d) { d.ServiceAnswers = {{1, SimWord{1, F1}}}; });
    sim.ClearRequests();
    EXPECT_FALSE(SetRelay2(block, false));
    EXPECT_EQ(block.Error, LineError::NoAck);
    EXPECT_EQ(sim.Requests().size(), 4u + 3u); // the read, then the sync, FF and the value
    Device([](SimDevice& d) { d.ServiceAnswers.clear(); });

    SilenceDevice();
    EXPECT_EQ(GetRelay1(block), 2);
    EXPECT_EQ(GetRelay2(block), 2);
    EXPECT_FALSE(SetRelay1(block, true));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
}

TEST_F(CommandLine, SwitchRelay1CheckedChecksEveryEcho) {
    Device([](SimDevice& d) { d.ServiceRegisters[RelayRegister] = 0x86; });
    EXPECT_TRUE(SwitchRelay1Checked(block, true));
    Requests expected = Service({F1, 45, End});
    AppendSteps(expected, {F4, 3, FF, 3, End}, 21); // (0x86 | 1) & 3
    EXPECT_EQ(sim.Requests(), expected);
    EXPECT_EQ(DeviceNow().ServiceRegisters[RelayRegister], 3);

    // Steps after the read's synchronisation: 3 F4, 4 v, 5 FF, 6 v, 7 'A'. The answer of FF is not examined.
    struct Case {
        int Step;
        bool Ok;
    };
    for (const Case c : {Case{4, false}, Case{5, true}, Case{6, false}, Case{7, false}}) {
        Device([&](SimDevice& d) { d.ServiceAnswers = {{c.Step, SimWord{0, 0x77}}}; });
        EXPECT_EQ(SwitchRelay1Checked(block, false), c.Ok) << c.Step;
        if (!c.Ok) {
            EXPECT_EQ(block.Error, LineError::NoAck) << c.Step;
        }
    }
    EXPECT_EQ(DeviceNow().ServiceRegisters[RelayRegister], 2);
}

TEST_F(CommandLine, ASilentLineControllerEndsTheSynchronisation) {
    com->SetTimeout(ShortTimeoutMs);
    sim.Change([](SimLineController& c) { c.Fault = SimFault::Silent; });
    EXPECT_EQ(GetRelay1(block), 2);
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);
    EXPECT_EQ(sim.Requests(), Repeated(X(19, 0), 10));
    EXPECT_EQ(block.ServiceCommand, 20);
}
