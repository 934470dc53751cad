// 'X', 'Z' and 'z' requests and their retries on a serial line, answered by the device simulator.
#include "devices/lines/zul73gw_stop_polling.h"
#include "simulated_line.h"
#include "tests/support/pty_pair.h"

#include <string>
#include <vector>

using Requests = std::vector<std::string>;

TEST_F(SimulatedLine, ExchangeSendsTheFourBytesAndTakesHighThenLow) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    // Drops the DTR and select-byte events left by Select, so that only the request's own write is
    // left to compare.
    lines->ClearEvents();
    block.Address = 17;
    block.RequestCommand = 1;
    block.RequestParam = 0;
    ASSERT_TRUE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::None);
    // Status holds the device's status byte from the answer; it is 1 on this successful exchange.
    EXPECT_EQ(block.Status, 1);
    EXPECT_EQ(block.AnswerHigh, 0x12);
    EXPECT_EQ(block.AnswerLow, 0x34);
    // The request goes out as a single four-byte write: 'X' (0x58), address 17 (0x11), command 1,
    // parameter 0.
    EXPECT_EQ(lines->Events(), (std::vector<std::string>{"W=58110100"}));
    EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 00"}));
}

TEST_F(SimulatedLine, ZAnswersCarryTheLowByteFirst) {
    AddDevice(0, 5, 0x12, 0x34); // first byte on the wire 0x12
    // QueryStatus and Query are what the simulated line controller returns to a 'z' query.
    sim.Change([](SimLineController& c) {
        c.QueryStatus = 1;
        c.Query = {0x56, 0x78};
    });
    Select(0);
    block.Address = 5;
    block.RequestCommand = 1;
    // The 'Z' answer reads its first data byte into AnswerLow, so the device's 0x12, 0x34 arrive
    // swapped compared with 'X'.
    ASSERT_TRUE(block.ExchangeZ());
    EXPECT_EQ(block.AnswerLow, 0x12);
    EXPECT_EQ(block.AnswerHigh, 0x34);
    ASSERT_TRUE(block.QueryZ());
    EXPECT_EQ(block.AnswerLow, 0x56);
    EXPECT_EQ(block.AnswerHigh, 0x78);
    // The 'z' query carries no address, command or parameter.
    EXPECT_EQ(sim.Requests(), (Requests{"Z 05 01 00", "z"}));
}

TEST_F(SimulatedLine, DeviceStatusesGiveTheirErrors) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    block.Address = 17;
    block.RequestCommand = 1;
    // status, 'X' error, 'Z' error
    const std::uint8_t table[][3] = {{0, 2, 2}, {2, 8, 8}, {3, 5, 4}, {4, 9, 4}, {5, 4, 4}};
    for (const auto& row : table) {
        sim.Change([&](SimLineController& c) { c.Device(0, 17).Status = row[0]; });
        EXPECT_FALSE(block.Exchange()) << int(row[0]);
        EXPECT_EQ(block.Error, row[1]) << int(row[0]);
        // Status keeps the device's byte even when the exchange fails.
        EXPECT_EQ(block.Status, row[0]);
        EXPECT_FALSE(block.ExchangeZ()) << int(row[0]);
        EXPECT_EQ(block.Error, row[2]) << int(row[0]);
        // ErrorText follows the error of the last call, here the 'Z' one.
        EXPECT_EQ(block.ErrorText(), SerialLineErrorText(row[2]));
    }
}

TEST_F(SimulatedLine, AnAddressWithoutDeviceIsNoDeviceAnswer) {
    AddDevice(0, 17);
    Select(0);
    block.Address = 18;
    // No device answers at address 18; the line controller itself still replies, which gives
    // NoDeviceAnswer rather than a line fault.
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(block.ErrorText(), "Нет ZYL ответа");
}

TEST_F(SimulatedLine, LineControllerFaults) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    block.Address = 17;
    block.RequestCommand = 1;
    struct Case {
        SimFault Fault;
        std::uint8_t XError, ZQueryError;
        bool Whole; // a whole answer leaves its data bytes, a broken one none
    };
    const Case cases[] = {
        {SimFault::Silent, LineError::NoRsAnswer, LineError::NoRsAnswer, false},
        {SimFault::Truncate, LineError::NoRsAnswer, LineError::NoRsAnswer, false},
        {SimFault::WrongLetter, LineError::BadRsByte, LineError::BadRsByte, false},
        {SimFault::WrongValue, LineError::BadRsByte, LineError::BadRsByte, true}, // status 0x81
    };
    // Silent and Truncate fail only after the port time-out, so a short one keeps the loop quick.
    com->SetTimeout(ShortTimeoutMs);
    for (const Case& c : cases) {
        sim.Change([&](SimLineController& s) { s.Fault = c.Fault; });
        EXPECT_FALSE(block.Exchange()) << static_cast<int>(c.Fault);
        EXPECT_EQ(block.Error, c.XError) << static_cast<int>(c.Fault);
        // A broken answer leaves both answer bytes 0. WrongValue still carries its data bytes
        // 0x12, 0x34 but fails on its status byte.
        EXPECT_EQ(block.AnswerHigh, c.Whole ? 0x12 : 0);
        EXPECT_EQ(block.AnswerLow, c.Whole ? 0x34 : 0);
        // The 'z' query fails the same way under each fault.
        EXPECT_FALSE(block.QueryZ());
        EXPECT_EQ(block.Error, c.ZQueryError) << static_cast<int>(c.Fault);
    }
    // Whatever was left on the line is purged before the next request.
    com->SetTimeout(PortTimeoutMs);
    sim.Change([](SimLineController& s) { s.Fault = SimFault::None; });
    // With the faults gone, the first request must already return the right bytes, whatever the
    // faults left on the line.
    ASSERT_TRUE(block.Exchange());
    EXPECT_EQ(block.AnswerHigh, 0x12);
    EXPECT_EQ(block.AnswerLow, 0x34);
}

TEST_F(SimulatedLine, ALateAnswerFailsAndIsPurgedBeforeTheNextRequest) {
    AddDevice(0, 17, 0x11, 0x11);
    Select(0);
    block.Address = 17;
    block.RequestCommand = 1;
    // The simulator's answer count before the request, so the delayed answer can be waited for.
    const int before = sim.AnswersSent();
    // Far beyond the port's time-out.
    com->SetTimeout(ShortTimeoutMs);
    // 10 × 30 ms = 300 ms before the device answers, so the exchange times out long before then.
    sim.Change([](SimLineController& c) { c.Device(0, 17).DelayMs = 10 * ShortTimeoutMs; });
    EXPECT_FALSE(block.Exchange());
    com->SetTimeout(PortTimeoutMs);
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);

    // Waits up to 10000 ms for the simulator to have sent the late answer.
    ASSERT_TRUE(sim.WaitForAnswers(before + 1, 10000));
    ASSERT_TRUE(WaitInQueue(4)); // the late answer waits on the port
    sim.Change([](SimLineController& c) {
        c.Device(0, 17).DelayMs = 0;
        c.Device(0, 17).Commands[1] = {0x22, 0x33};
    });
    // The four stale bytes carry 0x11, 0x11; reading 0x22, 0x33 shows they were dropped before
    // this request went out.
    ASSERT_TRUE(block.Exchange());
    EXPECT_EQ(block.AnswerHigh, 0x22);
    EXPECT_EQ(block.AnswerLow, 0x33);
}

TEST_F(SimulatedLine, AnAnswerLateIntoTheNextRequestIsNeverTakenForItsOwn) {
    // The answer comes a little after the time-out, while the next request starts; a quiet time well
    // beyond that lateness, so that a loaded machine does not let it slip past.
    constexpr int TimeoutMs = 50;
    constexpr int LateMs = 100;
    AddDevice(0, 17, 0x11, 0x11);
    Select(0);
    block.Address = 17;
    block.RequestCommand = 1;
    com->SetTimeout(TimeoutMs);
    // Overrides the fixture's 5 ms quiet time.
    serial->LateAnswerQuietMs = 400;
    // The answer comes 150 ms after the request, 100 ms past the 50 ms time-out.
    sim.Change([](SimLineController& c) { c.Device(0, 17).DelayMs = TimeoutMs + LateMs; });
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::NoRsAnswer);
    sim.Change([](SimLineController& c) {
        c.Device(0, 17).DelayMs = 0;
        c.Device(0, 17).Commands[1] = {0x22, 0x33};
    });
    com->SetTimeout(PortTimeoutMs);
    // The late 0x11, 0x11 answer may arrive while this request is under way; the expected bytes
    // 0x22, 0x33 show it was not taken.
    ASSERT_TRUE(block.Exchange()) << block.ErrorText();
    EXPECT_EQ(block.AnswerHigh, 0x22);
    EXPECT_EQ(block.AnswerLow, 0x33);
}

TEST_F(SimulatedLine, ASlowDeviceWithinThePortTimeOut) {
    AddDevice(0, 17, 0x12, 0x34);
    // 50 ms is well under the fixture's 500 ms port time-out.
    sim.Change([](SimLineController& c) { c.Device(0, 17).DelayMs = 50; });
    Select(0);
    block.Address = 17;
    block.RequestCommand = 1;
    ASSERT_TRUE(block.Exchange());
    EXPECT_EQ(block.AnswerLow, 0x34);
}

TEST_F(SimulatedLine, ClosedOrMissingTransportIsErrorThreeWithoutIo) {
    AddDevice(0, 17);
    com->Close();
    lines->ClearEvents();
    EXPECT_FALSE(block.Exchange());
    EXPECT_EQ(block.Error, LineError::PortClosed);
    EXPECT_FALSE(block.ExchangeZ());
    EXPECT_FALSE(block.QueryZ());
    EXPECT_FALSE(block.SetAttempts(3));
    EXPECT_EQ(block.Error, LineError::PortClosed);
    EXPECT_EQ(block.ErrorText(), "COM не открыт");
    // No events at all: with the port closed, no call writes a byte or raises DTR.
    EXPECT_TRUE(lines->Events().empty());

    // A block that was never Init has no transport, so every call fails without I/O and the port
    // number stays 0.
    LIFTBLOCK bare;
    EXPECT_FALSE(bare.Open(0));
    EXPECT_FALSE(bare.IsOpen());
    EXPECT_EQ(bare.GetPortNumber(), 0);
    EXPECT_FALSE(bare.Exchange());
    EXPECT_EQ(bare.Error, LineError::PortClosed);
    EXPECT_EQ(bare.RemoteRecord(true), 0);
}

TEST_F(SimulatedLine, RetriesStopAtTheFirstSuccess) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    block.Address = 17;
    block.Attempts = 0;

    sim.Change([](SimLineController& c) { c.Device(0, 17).Status = 0; });
    // Attempts 0 with a cache of 0: exactly one request.
    EXPECT_FALSE(block.SendCommand(7, 1, 0));
    EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 07"}));
    sim.ClearRequests();
    EXPECT_FALSE(block.SendCommand(7, 1, 3));
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    // Status 0 fails each attempt, so all three are sent.
    EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 07", "X 11 01 07", "X 11 01 07"}));

    sim.ClearRequests();
    sim.Change([](SimLineController& c) { c.Device(0, 17).Status = 1; });
    // An attempts argument of 0 takes this count, but the first success ends the retries, so only
    // one request goes out.
    block.Attempts = 4; // attempts 0: the cache
    ASSERT_TRUE(block.SendCommandZ(2, 1, 0));
    EXPECT_EQ(sim.Requests(), (Requests{"Z 11 01 02"}));
    // The call leaves its command and parameter in RequestCommand and RequestParam.
    EXPECT_EQ(block.RequestCommand, 1);
    EXPECT_EQ(block.RequestParam, 2);
}

TEST_F(SimulatedLine, StoppingThePollingEndsTheRetries) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    block.Address = 17;
    sim.Change([](SimLineController& c) { c.Device(0, 17).Status = 0; });
    // Only one of the three attempts goes out while StopPolling is set; it is cleared right after
    // the call so that it does not stay set once the test ends.
    StopPolling = 1;
    EXPECT_FALSE(block.SendCommand(7, 1, 3));
    StopPolling = 0;
    EXPECT_EQ(block.Error, LineError::NoDeviceAnswer);
    EXPECT_EQ(sim.Requests(), (Requests{"X 11 01 07"}));
}

TEST_F(SimulatedLine, SendCommandAutoLeavesTheAnswerInTheOrderOfX) {
    AddDevice(0, 17, 0x12, 0x34);
    Select(0);
    block.Address = 17;
    for (std::uint8_t protocolX : {0, 1}) {
        sim.ClearRequests();
        block.ProtocolX = protocolX;
        // With ProtocolX 1 an 'X' request goes out, with 0 a 'Z' one; the 'Z' answer comes low
        // byte first, yet both end with AnswerHigh 0x12.
        ASSERT_TRUE(block.SendCommandAuto(0, 1, 1));
        EXPECT_EQ(block.AnswerHigh, 0x12) << int(protocolX);
        EXPECT_EQ(block.AnswerLow, 0x34) << int(protocolX);
        EXPECT_EQ(sim.Requests(), (Requests{protocolX ? "X 11 01 00" : "Z 11 01 00"}));
    }
}

// An answer wrong from its first byte (a noise byte ahead of a whole answer): the rest, still on its way,
// is never taken for the next request's answer.
TEST(SerialLineGarbage, TheRestOfAWrongAnswerIsNotTakenForTheNextOne) {
    using namespace std::chrono_literals;
    PtyPair pty;
    constexpr int comNumber = 11;
    // The port with COM number 11 opens the pseudo-terminal's slave side; Open takes the number
    // one lower.
    SetSerialDevicePath(comNumber, pty.SlavePath());
    auto port = std::make_unique<COM>();
    port->Timeout = 1000; // a safety net; the device answers at once
    auto transport = std::make_unique<SerialLineTransport>(std::move(port));
    transport->LateAnswerQuietMs = 300; // well beyond the rest's lateness
    LIFTBLOCK block;
    block.Init(0, std::move(transport), false);
    ASSERT_TRUE(block.Open(comNumber - 1));
    // Stands in for the device: a zero byte, then 50 ms later a whole answer with other data, then
    // the right answer to the second request.
    std::thread device([&] {
        // Returning when a request does not arrive keeps join from hanging.
        if (pty.Read(4, 5000).size() != 4)
            return;
        pty.Write(std::string(1, '\0'));
        std::this_thread::sleep_for(50ms);
        pty.Write("X\x01\xAA\xBB");
        if (pty.Read(4, 5000).size() != 4)
            return;
        pty.Write("X\x01\x12\x34");
    });
    block.Address = 17;
    // The zero byte fails the first answer at once; the 300 ms quiet time must then drain the
    // "X\x01\xAA\xBB" that follows.
    EXPECT_FALSE(block.SendCommand(0, 1, 1));
    EXPECT_EQ(block.Error, LineError::BadRsByte);
    const bool answered = block.SendCommand(0, 1, 1);
    // Joined before the checks, so the device thread has finished whatever the outcome.
    device.join();
    EXPECT_TRUE(answered) << block.ErrorText();
    EXPECT_EQ(block.AnswerHigh, 0x12);
    EXPECT_EQ(block.AnswerLow, 0x34);
    ClearSerialDevicePaths();
}
