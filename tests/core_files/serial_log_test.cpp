/*
 * Checks the serial log writer against a temporary folder that also receives files given by bare
 * names, with the test clock fixed so each line's time prefix is predictable. Each written line
 * starts with that prefix, ends in CR LF and carries text converted to Windows-1251, while
 * transmit and receive bytes get their own column layouts, one line per byte. Writes are dropped
 * while the log is closed, and Clear removes the file and reopens it only if it was open. Two
 * threads never interleave within a line, and Show hands the file to whichever text viewer service
 * is installed.
 */
#include "core/files/serial_log.h"

#include "core/services/text_viewer_service.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The prefix that the clock set in SetUp produces: hours, minutes, seconds, four-digit
// milliseconds, then two spaces.
const std::string kPrefix = "09:05:03:0007:  ";

class SerialLogTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(EncodeDateTime(2024, 3, 1, 9, 5, 3, 7), 1000); }
    void TearDown() override {
        ResetTestClock();
        // A test's viewer is a local object, so the global service is reset before that object
        // goes away.
        SetTextViewerService(nullptr);
    }
    TempFolder Dir;
};

// Splits file bytes at each CR LF and fails the test if bytes follow the last line end, so every
// line must be terminated.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "text after the last line end";
    return lines;
}

} // namespace

TEST(SerialLogGlobal, NoneUntilTheMainWindowMakesIt) {
    EXPECT_EQ(SerialLog, nullptr);
}

TEST_F(SerialLogTest, LinesBeginWithTheTimeAndAreWindows1251) {
    SERIAL_LOG log("Kavlo.log");
    EXPECT_FALSE(log.Opened());
    log.Open();
    ASSERT_TRUE(log.Opened());
    log.Write("Лифт 5");
    // An empty string still yields a full prefixed and terminated line.
    log.Write(std::string());
    // A leading newline becomes CR LF right after the prefix, so the rest of the text sits on its
    // own line without a prefix.
    log.Write("\nDATABASE ERROR: x");
    // One hour plus 1234 ms moves 09:05:03.007 to 10:05:04.241, which gives the prefix
    // 10:05:04:0241.
    AdvanceTestClock(3600000 + 1234);
    log.Write(std::string("ok"));
    // WriteTime writes the prefix alone, with no line end, so the file ends right after it.
    log.WriteTime();
    EXPECT_EQ(Dir.Read("Kavlo.log"), kPrefix + Utf8ToCp1251("Лифт 5") + "\r\n" + kPrefix + "\r\n" + kPrefix +
                                         "\r\nDATABASE ERROR: x\r\n" + "10:05:04:0241:  ok\r\n" +
                                         "10:05:04:0241:  ");
}

TEST_F(SerialLogTest, ByteTraces) {
    struct Case {
        bool Tx;
        std::uint8_t Byte;
        bool ShowChars;
        std::string Line;
    };
    // Transmit lines hold the hex byte, a character column and '>', while receive lines hold '<'
    // and then the byte. A control byte such as 0x0D shows a blank character, and the byte 0xC0 is
    // written unchanged as its character. With ShowChars off, the transmit column stays blank and
    // the receive line ends after the hex.
    const std::vector<Case> cases = {
        {true, 0x41, true, " 41 A >  "},      {true, 0x0D, true, " 0D   >  "},
        {true, 0x41, false, " 41   >  "},     {false, 0x06, true, "      <  06  "},
        {false, 0x41, true, "      <  41 A"}, {false, 0x06, false, "      <  06"},
        {true, 0xC0, true, " C0 \xC0 >  "},
    };
    SERIAL_LOG log(Dir.File("trace.log"));
    log.Open();
    std::string expected;
    for (const Case& c : cases) {
        log.ShowChars = c.ShowChars;
        if (c.Tx)
            log.WriteTx(c.Byte);
        else
            log.WriteRx(c.Byte);
        expected += kPrefix + c.Line + "\r\n";
    }
    log.ShowChars = false;
    const std::uint8_t frame[] = {0x01, 0xFF};
    // The buffer overloads write one line per byte, and a length of zero writes nothing.
    log.WriteTx(frame, 2);
    log.WriteRx(frame, 2);
    log.WriteTx(frame, 0);
    expected += kPrefix + " 01   >  \r\n" + kPrefix + " FF   >  \r\n";
    expected += kPrefix + "      <  01\r\n" + kPrefix + "      <  FF\r\n";
    EXPECT_EQ(Dir.Read("trace.log"), expected);
}

TEST_F(SerialLogTest, WritesNothingWhileClosedAndAppendsWhenOpened) {
    // Opening later appends after this existing content rather than truncating it.
    Dir.Write("a.log", "old\r\n");
    SERIAL_LOG log("a.log");
    log.Write("lost");
    log.WriteTx(0x41);
    log.WriteRx(0x41);
    log.WriteTime();
    EXPECT_EQ(Dir.Read("a.log"), "old\r\n");

    log.SetOpen(true);
    log.Write("kept");
    log.SetOpen(false);
    EXPECT_FALSE(log.Opened());
    log.Write("lost");
    EXPECT_EQ(Dir.Read("a.log"), "old\r\n" + kPrefix + "kept\r\n");

    // Nothing to open: stays closed, no error.
    SERIAL_LOG unnamed("");
    // An empty name and a path under a missing folder both leave the log closed without raising an
    // error.
    unnamed.Open();
    EXPECT_FALSE(unnamed.Opened());
    SERIAL_LOG unreachable(Dir.File("no/such/folder/x.log"));
    unreachable.Open();
    EXPECT_FALSE(unreachable.Opened());
    unreachable.Write("x");
    unreachable.Clear();
    // Neither Write nor Clear on a log that failed to open creates the missing folder.
    EXPECT_FALSE(Dir.Exists("no"));
}

TEST_F(SerialLogTest, ClearDeletesAndReopensWhenItWasOpen) {
    SERIAL_LOG log("MBP1.log");
    log.Open();
    log.Write("first");
    // Clear on an open log deletes the file and reopens it, so only lines written after Clear
    // remain.
    log.Clear();
    EXPECT_TRUE(log.Opened());
    log.Write("second");
    EXPECT_EQ(Dir.Read("MBP1.log"), kPrefix + "second\r\n");

    log.Close();
    // On a closed log, Clear deletes the file and leaves the log closed.
    log.Clear();
    EXPECT_FALSE(log.Opened());
    EXPECT_FALSE(Dir.Exists("MBP1.log"));
}

TEST_F(SerialLogTest, LinesOfTwoThreadsStayWhole) {
    // With the real clock the prefix times vary, so the pattern below accepts any digits.
    ResetTestClock();
    SERIAL_LOG log("Kavlo.log");
    log.Open();
    constexpr int kLines = 2000;
    auto writer = [&log](char who) {
        for (int i = 0; i < kLines; ++i) {
            // Every third call writes a two-byte frame and the rest write a numbered line whose
            // length varies with i, so a torn or merged line fails the match or the length check.
            if (i % 3 == 0) {
                const std::uint8_t bytes[] = {static_cast<std::uint8_t>(who), 0x20};
                log.WriteTx(bytes, 2);
            } else {
                log.Write(std::string(1, who) + std::to_string(i) + ":" + std::string(60 + i % 50, who));
            }
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();

    // Group 1 is a whole text line, group 2 its writer letter and group 3 its number. The other
    // alternatives are trace lines for a letter byte and for 0x20, written with ShowChars off.
    const std::regex line(R"(\d\d:\d\d:\d\d:\d{4}:  (([ab])(\d+):\2+| ([46][12])   >  | 20   >  ))");
    std::set<std::string> seen;
    int traces = 0;
    for (const std::string& text : SplitCrLf(Dir.Read("Kavlo.log"))) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        if (m[2].matched) {
            const int i = std::stoi(m[3]);
            // The text is the letter, the digits, a colon and 60 + i % 50 repeats, so for i = 7 it
            // has 1 + 1 + 1 + 67 = 70 characters.
            EXPECT_EQ(m[1].length(), static_cast<long>(m[3].length() + 2 + 60 + i % 50)) << text;
            // Each letter and number pair may appear only once, which catches a duplicated line.
            EXPECT_TRUE(seen.insert(m[2].str() + m[3].str()).second) << text;
        } else {
            ++traces;
        }
    }
    // Calls with i % 3 == 0 number (2000 + 2) / 3 = 667 per thread, leaving 1333 text lines each.
    // Each trace call adds two lines, so there are 2 * 2 * 667 = 2668 trace lines.
    const int traceCalls = (kLines + 2) / 3;
    EXPECT_EQ(static_cast<int>(seen.size()), 2 * (kLines - traceCalls));
    EXPECT_EQ(traces, 2 * 2 * traceCalls);
}

struct ViewerCall {
    void* Owner;
    std::string Caption, FileName;
};

// Records what it is asked to show.
class RecordingViewer final : public ITextViewerService {
public:
    explicit RecordingViewer(std::vector<ViewerCall>& calls) : Calls_(calls) {}
    // Records each request's owner, caption and file name in the shared vector.
    void ShowTextFile(void* owner, const std::string& caption, const std::string& fileName) override {
        Calls_.push_back({owner, caption, fileName});
    }

private:
    std::vector<ViewerCall>& Calls_;
};

TEST_F(SerialLogTest, ShowOpensAnExistingFileInTheViewer) {
    std::vector<ViewerCall> calls;
    RecordingViewer viewer(calls);
    SERIAL_LOG log("MBP1.log");
    int owner = 0;

    // Before Open no file exists, so nothing is shown.
    log.Show(&owner, "Журнал");
    EXPECT_TRUE(calls.empty());

    log.Open();
    log.Write("x");
    log.Show(&owner, "Журнал"); // no viewer installed yet
    SetTextViewerService(&viewer);
    log.Show(&owner, "Журнал");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Owner, &owner);
    // The caption gains two spaces and the bare file name in brackets, while the viewer receives
    // the full path.
    EXPECT_EQ(calls[0].Caption, "Журнал  [MBP1.log]");
    EXPECT_EQ(calls[0].FileName, Dir.File("MBP1.log"));

    log.Close();
    log.Clear();
    log.Show(&owner, "Журнал");
    EXPECT_EQ(calls.size(), 1u) << "missing file shows nothing";
}
