/*
 * Appends timestamped lines to a file in the program folder under one mutex, so lines from several
 * threads stay whole. Open, Close and every write take Lock_ and then call the Locked helpers,
 * which expect the lock to be held. While Handle_ is negative, every write is dropped silently.
 * Text lines are converted from UTF-8 to Windows-1251. Byte traces build one line per byte through
 * TxLine or RxLine and send the whole block in a single write.
 */
#include "core/files/serial_log.h"

#include "core/services/text_viewer_service.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

// Null until it is set elsewhere, so code that logs through it must check for null first, as
// TFastIniFile::Save does.
SERIAL_LOG* SerialLog = nullptr;

namespace {

// Built fresh from NowParts on each call, and the milliseconds take four digits: 9:05:03.120 gives
// "09:05:03:0120:" followed by two blanks.
std::string TimePrefix() {
    const DateTimeParts now = NowParts();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%04d:  ", now.Hour, now.Minute, now.Second,
                  now.Millisecond);
    return text;
}

// Control bytes below 32, including 10 and 13, would break the line layout, so they are shown as a
// blank; bytes 128 and up pass through as raw bytes.
char Shown(std::uint8_t byte) {
    return byte < 32 ? ' ' : static_cast<char>(byte);
}

// A sent byte puts its hex and its character to the left of the ">" marker; 0x41 with characters
// on gives " 41 A >  ".
std::string TxLine(std::uint8_t byte, bool showChars) {
    char text[32];
    if (showChars)
        std::snprintf(text, sizeof text, " %02X %c >  ", byte, Shown(byte));
    else
        std::snprintf(text, sizeof text, " %02X   >  ", byte);
    return TimePrefix() + text + "\r\n";
}

// A received byte is indented past the sent column to the right of "<", so the two directions read
// as two columns; 0x0D gives "      <  0D" followed by a blank for the character.
std::string RxLine(std::uint8_t byte, bool showChars) {
    char text[32];
    if (showChars)
        std::snprintf(text, sizeof text, "      <  %02X %c", byte, Shown(byte));
    else
        std::snprintf(text, sizeof text, "      <  %02X", byte);
    return TimePrefix() + text + "\r\n";
}

// Line ends inside a text become CR LF, as the log's line ends are.
std::string WithCrLf(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    for (char c : bytes) {
        // Only LF triggers an added CR, so "a\nb" becomes "a\r\nb".
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

} // namespace

SERIAL_LOG::SERIAL_LOG(const std::string& fileName) : FileName(fileName) {}

SERIAL_LOG::~SERIAL_LOG() {
    Close();
}

std::string SERIAL_LOG::Path() const {
    return MakeProgramPath(FileName);
}

// Called with Lock_ held. Any earlier handle is closed first, so reopening never leaks a
// descriptor. O_APPEND places each write at the current end of the file. A failed open leaves
// Handle_ at -1 and Opened_ false, so later writes are skipped.
void SERIAL_LOG::OpenLocked() {
    CloseLocked();
    if (FileName.empty())
        return;
    const int fd = OpenFile(Path(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    Handle_ = fd;
    Opened_ = fd >= 0;
}

// When Handle_ is already -1 nothing is closed, so closing twice does no harm.
void SERIAL_LOG::CloseLocked() {
    if (Handle_ >= 0)
        ::close(Handle_);
    Handle_ = -1;
    Opened_ = false;
}

void SERIAL_LOG::WriteLocked(const std::string& bytes) {
    // The result of WriteAll is ignored: a failed write loses that text but leaves the log open.
    if (Handle_ >= 0)
        WriteAll(Handle_, bytes.data(), bytes.size());
}

void SERIAL_LOG::Open() {
    std::lock_guard<std::mutex> guard(Lock_);
    OpenLocked();
}

void SERIAL_LOG::Close() {
    std::lock_guard<std::mutex> guard(Lock_);
    CloseLocked();
}

void SERIAL_LOG::SetOpen(bool open) {
    if (open)
        Open();
    else
        Close();
}

// The lock is released after the prefix, so another thread's line can land between this prefix and
// whatever the caller writes next.
void SERIAL_LOG::WriteTime() {
    std::lock_guard<std::mutex> guard(Lock_);
    if (Handle_ >= 0)
        WriteLocked(TimePrefix());
}

// A null pointer writes a line that holds only the time prefix.
void SERIAL_LOG::Write(const char* text) {
    Write(std::string(text ? text : ""));
}

void SERIAL_LOG::Write(const std::string& text) {
    std::lock_guard<std::mutex> guard(Lock_);
    // Prefix, converted text and line end are joined first and written in one call under the lock,
    // so no other thread's output splits the line.
    if (Handle_ >= 0)
        WriteLocked(TimePrefix() + WithCrLf(Utf8ToCp1251(text)) + "\r\n");
}

void SERIAL_LOG::WriteTx(std::uint8_t byte) {
    WriteTx(&byte, 1);
}

void SERIAL_LOG::WriteTx(const void* buffer, int count) {
    WriteByteLines(buffer, count, TxLine);
}

void SERIAL_LOG::WriteRx(std::uint8_t byte) {
    WriteRx(&byte, 1);
}

void SERIAL_LOG::WriteRx(const void* buffer, int count) {
    WriteByteLines(buffer, count, RxLine);
}

// line is TxLine or RxLine. All count lines are built in memory and written at once, so three
// received bytes give three adjacent lines. A zero or negative count adds no text.
void SERIAL_LOG::WriteByteLines(const void* buffer, int count, std::string (*line)(std::uint8_t, bool)) {
    std::lock_guard<std::mutex> guard(Lock_);
    if (Handle_ < 0 || !buffer)
        return;
    // ShowChars is read once, so every line of one block uses the same layout even if the setting
    // changes meanwhile.
    const bool showChars = ShowChars;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += line(bytes[i], showChars);
    WriteLocked(lines);
}

void SERIAL_LOG::Clear() {
    bool wasOpen;
    {
        std::lock_guard<std::mutex> guard(Lock_);
        // Handle_ and Opened_ are always set together under the lock, so either one tells whether
        // to reopen.
        wasOpen = Handle_ >= 0;
        CloseLocked();
        // With an empty name there is no path to delete, which matches OpenLocked never opening
        // one.
        if (!FileName.empty())
            ::unlink(Path().c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Open takes Lock_ itself, so it has to run after the guarded block; std::mutex is not
    // recursive and would deadlock. Writes that arrive between the unlock and the reopen are
    // dropped.
    if (wasOpen)
        Open();
}

// The viewer gets the full path, while the caption shows only the bare name in brackets.
void SERIAL_LOG::Show(void* owner, const std::string& title) {
    if (FileName.empty())
        return;
    const std::string path = Path();
    if (FileExists(path))
        TextViewerService().ShowTextFile(owner, title + "  [" + FileName + "]", path);
}
