/*
 * These tests drive COM against a pseudo-terminal pair. The slave path is registered under a COM
 * number, COM opens it, and the test plays the device through the master side with PtyPair's Read
 * and Write. Cases cover the baud and byte-time tables, device-path defaults and overrides,
 * transfers at each speed, short and timed-out reads, Transact, queue counting and clearing, a
 * hung-up line, refused opens and line settings, and trace logs written under a Debug folder. Each
 * fixture test restores the path table in TearDown.
 */
#include "devices/transport/serial_port.h"

#include "devices/transport/serial_port_path.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

namespace {

constexpr int TestComNumber = 5; // Port 4

using Clock = std::chrono::steady_clock;

// Gives the elapsed milliseconds on the steady clock, so the checks on waiting are not upset by
// wall-clock changes.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SerialPort : public ::testing::Test {
protected:
    // The path must be registered before any test calls Open. Port is set to the number minus one
    // for that mapping.
    void SetUp() override {
        SetSerialDevicePath(TestComNumber, pty.SlavePath());
        com.Port = TestComNumber - 1;
    }
    void TearDown() override { ClearSerialDevicePaths(); }

    PtyPair pty;
    COM com;
};

// Waits until the port has count bytes waiting (they cross the pair a moment after the write).
bool WaitInQueue(COM& com, std::uint32_t count) {
    // Polls at most 200 times at 10 ms, about two seconds, and stops early once count bytes wait.
    // It returns true only for exactly count, so extra bytes also fail.
    for (int i = 0; i < 200 && com.InQueue() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return com.InQueue() == count;
}

// Splits a log at CR LF and strips the 21-character stamp from each line. A line without a stamp,
// or a tail without CR LF, is kept with a marker, so a format fault shows up in the comparison. An
// empty text gives no lines.
std::vector<std::string> TraceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back("(no CR LF) " + text.substr(pos));
            break;
        }
        const std::string line = text.substr(pos, end - pos);
        // "dd.mm.yyyy hh:nn:ss: " before every line.
        static const std::regex stamp(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d: )");
        lines.push_back(std::regex_search(line, stamp) ? line.substr(21) : "(no time) " + line);
        pos = end + 2;
    }
    return lines;
}

} // namespace

TEST(SerialTables, BaudRatesAndByteTimes) {
    const std::uint32_t rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200};
    // The multiplier falls as the rate rises and stays at 1 from 19200 baud up.
    const std::uint32_t perByte[] = {100, 35, 18, 9, 5, 3, 2, 1, 1, 1, 1, 1};
    for (int i = 0; i < BaudRateCount; ++i) {
        EXPECT_EQ(BaudRateOf(i), rates[i]) << i;
        EXPECT_EQ(ByteTimeMultiplier(i), perByte[i]) << i;
    }
    // Indices outside the table give a rate of 0 instead of reading past it.
    EXPECT_EQ(BaudRateOf(12), 0u);
    EXPECT_EQ(BaudRateOf(-1), 0u);
}

TEST(SerialPaths, DefaultAndOverride) {
    // The default for number n is /dev/ttyS(n-1), so 1 maps to ttyS0 and 12 to ttyS11. Setting an
    // empty path removes the override, so number 3 falls back to ttyS2.
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath(12), "/dev/ttyS11");
    SetSerialDevicePath(3, "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath(3), "/dev/ttyUSB0");
    SetSerialDevicePath(3, "");
    EXPECT_EQ(SerialDevicePath(3), "/dev/ttyS2");
    ClearSerialDevicePaths();
}

// Each pass opens, transfers both ways and closes, so reopening after Close is covered at every
// index.
TEST_F(SerialPort, BytesCrossThePairAtEverySpeed) {
    for (int index = 0; index < BaudRateCount; ++index) {
        SCOPED_TRACE("baud index " + std::to_string(index));
        com.BaudIndex = index;
        ASSERT_TRUE(com.Open());
        EXPECT_TRUE(com.IsOpen());
        const std::uint8_t out[] = {0x02, 0x00, 0xFF, 0x55};
        EXPECT_TRUE(com.Write(out, 4));
        EXPECT_EQ(com.BytesWritten, 4u);
        EXPECT_TRUE(com.PutByte(0x7E));
        // The master sees Write's four bytes and then PutByte's byte, in call order, with 0x00 and
        // 0xFF passed unchanged.
        EXPECT_EQ(pty.Read(5, 2000), std::string("\x02\x00\xFF\x55\x7E", 5));

        ASSERT_TRUE(pty.Write(std::string("\x10\x00\x81", 3)));
        std::uint8_t in[3] = {};
        // Reading two of the three waiting bytes leaves the third for GetDataByte.
        EXPECT_TRUE(com.Read(in, 2));
        EXPECT_EQ(com.BytesRead, 2u);
        std::uint8_t last = 0;
        EXPECT_TRUE(com.GetDataByte(last));
        EXPECT_EQ(in[0], 0x10);
        EXPECT_EQ(in[1], 0x00);
        EXPECT_EQ(last, 0x81);
        EXPECT_FALSE(com.Failed);
        EXPECT_FALSE(com.HasLineErrors());
        EXPECT_TRUE(com.Close());
        EXPECT_FALSE(com.IsOpen());
    }
}

TEST_F(SerialPort, ReadThatTimesOutReturnsWhatCameThenNothing) {
    ASSERT_TRUE(com.Open());
    ASSERT_TRUE(pty.Write("abc"));
    std::uint8_t buffer[5] = {};
    const auto start = Clock::now();
    // Five bytes are asked but only three come. Read returns false after the time-out, yet
    // BytesRead reports 3 and Failed stays clear, so a short read can be told apart from a failed
    // call.
    EXPECT_FALSE(com.Read(buffer, 5));
    EXPECT_GE(MsSince(start), 90); // gave up only after the time-out
    EXPECT_EQ(com.BytesRead, 3u);
    EXPECT_FALSE(com.Failed); // the call itself worked
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");

    std::uint8_t byte = 0x11;
    // On an empty queue GetByte returns false, sets BytesRead to 0 and leaves the output byte
    // unchanged. GetByteValue then gives 0.
    EXPECT_FALSE(com.GetByte(byte));
    EXPECT_EQ(com.BytesRead, 0u);
    EXPECT_FALSE(com.Failed);
    EXPECT_EQ(byte, 0x11);
    EXPECT_EQ(com.GetByteValue(), 0);
}

TEST_F(SerialPort, BytesWithShortGapsKeepOneReadGoing) {
    // Five bytes arrive with 20 ms gaps under a 1000 ms time-out, and one Read call must collect
    // all of them.
    com.Timeout = 1000;
    ASSERT_TRUE(com.Open());
    std::thread device([&] {
        for (char c : std::string("12345")) {
            pty.Write(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    char buffer[5] = {};
    EXPECT_TRUE(com.Read(buffer, 5));
    device.join();
    EXPECT_EQ(std::string(buffer, 5), "12345");
}

TEST_F(SerialPort, MissingPortFailsAndStaysClosed) {
    TempFolder dir;
    // Creating a file inside Debug makes that folder exist, which the trace test shows is what
    // enables trace logs.
    dir.Write("Debug/keep", "");
    SetSerialDevicePath(TestComNumber, dir.File("no-such-tty"));
    com.TraceStream = 2;
    EXPECT_FALSE(com.Open());
    EXPECT_FALSE(com.IsOpen());
    std::uint8_t byte = 0;
    EXPECT_FALSE(com.PutByte(0x41));
    EXPECT_TRUE(com.Failed);
    EXPECT_FALSE(com.GetByte(byte));
    EXPECT_FALSE(com.Write("xy", 2));
    EXPECT_FALSE(com.Read(&byte, 1));
    EXPECT_FALSE(com.SetDtr(true));
    EXPECT_FALSE(com.Dtr);
    EXPECT_FALSE(com.SetTimeout(50));
    EXPECT_FALSE(com.ClearBuffers());
    EXPECT_EQ(com.ModemStatus(), 0u);
    EXPECT_EQ(com.InQueue(), 0u);
    EXPECT_TRUE(com.Close());
    // Only PutByte, GetByte, Write and Read write "Not opened..." lines. The other calls fail
    // without tracing, and Close on a closed port still returns true.
    const std::vector<std::string> expected = {"P=41 Not opened...", "G: Not opened...", "W=2 Not opened...",
                                               "R=1 Not opened..."};
    EXPECT_EQ(TraceLines(dir.Read("Debug/Stream2.log")), expected);

    // A plain file is no serial port either.
    dir.Write("not-a-tty", "");
    SetSerialDevicePath(TestComNumber, dir.File("not-a-tty"));
    EXPECT_FALSE(com.Open());
}

TEST_F(SerialPort, OpenTwiceRefusedAndPortNotShared) {
    ASSERT_TRUE(com.Open());
    // A second Open fails but leaves the port open. Another COM with the same Port cannot open it
    // until the first one closes.
    EXPECT_FALSE(com.Open());
    EXPECT_TRUE(com.IsOpen());

    COM other;
    other.Port = com.Port;
    EXPECT_FALSE(other.Open());
    com.Close();
    EXPECT_TRUE(other.Open());
}

TEST_F(SerialPort, BadLineSettingsRefuseToOpen) {
    struct Case {
        int Baud, Parity, StopBits;
    };
    // Each case is refused: baud index 12, parity 5, and stop-bit values 1 and 3.
    for (const Case& c : {Case{12, 0, 2}, Case{7, 5, 2}, Case{7, 0, 1}, Case{7, 0, 3}}) {
        com.BaudIndex = c.Baud;
        com.Parity = c.Parity;
        com.StopBits = c.StopBits;
        EXPECT_FALSE(com.Open()) << c.Baud << "/" << c.Parity << "/" << c.StopBits;
        EXPECT_FALSE(com.IsOpen());
    }
    for (int parity = 0; parity <= 4; ++parity) {
        com.BaudIndex = 7;
        com.Parity = parity;
        // Parity 0, 2 and 4 are paired with stop bits 2, and parity 1 and 3 with 0. Every pairing
        // must open.
        com.StopBits = parity % 2 ? 0 : 2;
        EXPECT_TRUE(com.Open()) << parity;
        com.Close();
    }
}

TEST_F(SerialPort, SetPortNumberClosesOnlyOnChange) {
    ASSERT_TRUE(com.Open());
    // The same number keeps the port open. A different number closes it and stores the new value,
    // and setting the old number back does not reopen it.
    com.SetPortNumber(TestComNumber - 1);
    EXPECT_TRUE(com.IsOpen());
    com.SetPortNumber(TestComNumber);
    EXPECT_FALSE(com.IsOpen());
    EXPECT_EQ(com.Port, TestComNumber);
    // Back to the first number: still closed until opened.
    com.SetPortNumber(TestComNumber - 1);
    EXPECT_FALSE(com.IsOpen());
    EXPECT_TRUE(com.Open());
}

TEST_F(SerialPort, TransactPurgesWritesAndCollectsTheAnswer) {
    ASSERT_TRUE(com.Open());
    ASSERT_TRUE(pty.Write("stale"));
    // The device thread answers only if it reads exactly REQ within 2 s. A wrong request would
    // leave Transact to time out.
    std::thread device([&] {
        if (pty.Read(3, 2000) == "REQ")
            pty.Write("ANSWER");
    });
    // The stale bytes must be in the input queue before Transact runs, so the call has to discard
    // them.
    ASSERT_TRUE(WaitInQueue(com, 5)); // the stale bytes are in before the request
    char answer[6] = {};
    // With the last argument true, the five stale bytes are dropped. The answer then holds only
    // ANSWER, with BytesWritten 3 and BytesRead 6.
    EXPECT_TRUE(com.Transact("REQ", 3, answer, 6, 2000, true));
    device.join();
    EXPECT_EQ(std::string(answer, 6), "ANSWER");
    EXPECT_EQ(com.BytesWritten, 3u);
    EXPECT_EQ(com.BytesRead, 6u);
}

TEST_F(SerialPort, TransactShortAnswerAndZeroLength) {
    ASSERT_TRUE(com.Open());
    ASSERT_TRUE(pty.Write("ab"));
    char answer[4] = {};
    const auto start = Clock::now();
    // Only two of the four bytes arrive, so Transact fails after its 300 ms wait. It keeps the two
    // bytes and BytesRead 2, and the request was still sent.
    EXPECT_FALSE(com.Transact("Q", 1, answer, 4, 300, false));
    EXPECT_GE(MsSince(start), 290);
    EXPECT_EQ(com.BytesRead, 2u);
    EXPECT_EQ(std::string(answer, 2), "ab");
    EXPECT_EQ(pty.Read(1, 1000), "Q");

    // Length 0 still tries one read: a stray byte is taken (and not stored), nothing is fine.
    ASSERT_TRUE(pty.Write("z"));
    ASSERT_TRUE(WaitInQueue(com, 1));
    char guard[1] = {'#'};
    // With a zero length Transact still makes one read. It takes the stray byte, counts it in
    // BytesRead and stores nothing, then returns false. The next call finds nothing waiting and
    // returns true.
    EXPECT_FALSE(com.Transact("Q", 1, guard, 0, 0, false));
    EXPECT_EQ(com.BytesRead, 1u);
    EXPECT_EQ(guard[0], '#');
    EXPECT_EQ(com.InQueue(), 0u);
    EXPECT_TRUE(com.Transact("Q", 1, guard, 0, 0, false));
    EXPECT_EQ(com.BytesRead, 0u);
}

TEST_F(SerialPort, InQueueCountsWaitingBytesAndClearBuffersDropsThem) {
    ASSERT_TRUE(com.Open());
    ASSERT_TRUE(pty.Write("12345"));
    EXPECT_TRUE(WaitInQueue(com, 5));
    // Counting ordinary input leaves ErrorWord at 0.
    EXPECT_EQ(com.ErrorWord, 0u);
    EXPECT_TRUE(com.ClearBuffers());
    EXPECT_EQ(com.InQueue(), 0u);
}

TEST_F(SerialPort, HungUpLineFailsTheReadInsteadOfWaiting) {
    com.Timeout = 5000;
    ASSERT_TRUE(com.Open());
    // Closing the master hangs up the line seen through the slave.
    pty.CloseMaster();
    std::uint8_t buffer[4];
    const auto start = Clock::now();
    // A hang-up must set Failed well before the 5000 ms time-out runs out.
    EXPECT_FALSE(com.Read(buffer, 4));
    EXPECT_TRUE(com.Failed);
    EXPECT_LT(MsSince(start), 4000); // not the whole time-out: a safety net, not a timing goal
}

TEST_F(SerialPort, TraceLinesGoToTheStreamFileWhenTheFolderExists) {
    TempFolder dir;
    com.TraceStream = 3;
    // These first calls run before Debug exists, so nothing is logged and no folder is created.
    ASSERT_TRUE(com.Open());
    ASSERT_TRUE(pty.Write("B"));
    std::uint8_t byte = 0;
    ASSERT_TRUE(com.PutByte(0x41));
    ASSERT_TRUE(com.GetByte(byte));
    EXPECT_FALSE(dir.Exists("Debug")); // no folder: nothing written, nothing reported

    dir.Write("Debug/keep", "");
    ASSERT_TRUE(pty.Write("xyz"));
    std::uint8_t buffer[5];
    ASSERT_TRUE(com.PutByte(0x41));
    ASSERT_TRUE(com.GetByte(byte));
    EXPECT_FALSE(com.Read(buffer, 5));
    EXPECT_FALSE(com.GetByte(byte));
    ASSERT_TRUE(com.Write("hi", 2));
    ASSERT_TRUE(pty.Write("ok"));
    ASSERT_TRUE(com.Read(buffer, 2));
    // P and G show the byte in hex; 0x78 is the x taken from "xyz". R=5 (2) is a read of 5 that
    // got 2. "G: Err=0" is GetByte on an empty queue, and the full writes and reads show only
    // their counts.
    const std::vector<std::string> expected = {"P=41", "G=78", "R=5 (2)", "G: Err=0", "W=2", "R=2"};
    EXPECT_EQ(TraceLines(dir.Read("Debug/Stream3.log")), expected);
    // The log is named after TraceStream, so no file appears for stream 0.
    EXPECT_FALSE(dir.Exists("Debug/Stream0.log"));

    // TraceStream 0 turns tracing off, so the later PutByte adds no line.
    com.TraceStream = 0;
    ASSERT_TRUE(com.PutByte(0x42));
    EXPECT_EQ(TraceLines(dir.Read("Debug/Stream3.log")).size(), expected.size());
}

TEST_F(SerialPort, PlainPortHasNoRemoteFunctions) {
    // On a plain COM the two volume calls return false and leave both values unchanged, and
    // RemoteRecord returns 0.
    std::int16_t mic = 5, aux = 6;
    EXPECT_FALSE(com.GetRemoteVolume(mic, aux));
    EXPECT_FALSE(com.SetRemoteVolume(mic, aux));
    EXPECT_EQ(com.RemoteRecord(true), 0);
    EXPECT_EQ(mic, 5);
    EXPECT_EQ(aux, 6);
}
