/*
 * Wraps a SerialDevice as a synchronous byte transport whose settings are public fields. Open
 * turns Port, BaudIndex, Parity, StopBits and the queue sizes into driver calls and ends with
 * ApplyTimeouts, which derives every read and write time-out from Timeout and the baud index's
 * per-byte multiplier. Each transfer first clears BytesRead or BytesWritten and sets Failed, then
 * calls the driver. Afterwards UpdateErrors refreshes ErrorWord and Status, and Trace appends a
 * line to the stream log when TraceStream is nonzero. Transact builds on ClearBuffers, Write and
 * repeated one-byte Reads under a wall-clock limit.
 */
#include "devices/transport/serial_port.h"

#include "core/files/file.h"
#include "devices/transport/serial_port_path.h"
#include "devices/transport/termios_serial_device.h"
#include "platform/clock.h"
#include "platform/program_path.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {

// Indexes 0..11; index 7 is 19200, the default BaudIndex.
constexpr std::uint32_t BaudRates[BaudRateCount] = {110,  300,   600,   1200,  2400,  4800,
                                                    9600, 19200, 38400, 56000, 57600, 115200};
// Seven entries cover indexes 0..6 (110 to 9600 baud); faster rates get 1 ms per byte from
// ByteTimeMultiplier. Example: index 2 (600 baud) adds 18 ms per byte.
constexpr std::uint32_t Multipliers[] = {100, 35, 18, 9, 5, 3, 2};
constexpr int DefaultQueueSize = 4096;
constexpr std::size_t TraceLineSize = 256;

} // namespace

std::uint32_t BaudRateOf(int baudIndex) {
    return baudIndex >= 0 && baudIndex < BaudRateCount ? BaudRates[baudIndex] : 0;
}

std::uint32_t ByteTimeMultiplier(int baudIndex) {
    return baudIndex >= 0 && baudIndex < static_cast<int>(std::size(Multipliers)) ? Multipliers[baudIndex]
                                                                                  : 1;
}

COM::COM() : COM(std::make_unique<TermiosSerialDevice>()) {}

COM::COM(std::unique_ptr<SerialDevice> device) : Device_(std::move(device)) {}

COM::~COM() {
    // The qualified call runs COM's own Close, bypassing any override.
    COM::Close();
}

bool COM::IsOpen() {
    return Device_->IsOpen();
}

bool COM::Open() {
    // A second Open on an open port fails without touching the device.
    if (Device_->IsOpen())
        return false;
    // Cleared before the open, so a failed open leaves no stale error word or status.
    ErrorWord = 0;
    Status = {};
    // Port is 0-based, so the device path is built for Port + 1.
    if (!Device_->Open(SerialDevicePath(Port + 1)))
        return false;
    // Zero sizes fall back to 4096; the results of SetQueueSizes and Purge are not checked.
    if (InBufferSize == 0)
        InBufferSize = DefaultQueueSize;
    if (OutBufferSize == 0)
        OutBufferSize = DefaultQueueSize;
    Device_->SetQueueSizes(static_cast<std::uint32_t>(InBufferSize),
                           static_cast<std::uint32_t>(OutBufferSize));
    Device_->Purge(SerialPurge::All);
    SerialLineSettings settings;
    settings.BaudRate = BaudRateOf(BaudIndex);
    settings.Parity = Parity;
    settings.StopBits = StopBits;
    // A baud index outside 0..11 gives rate 0, and the freshly opened device is closed again.
    if (settings.BaudRate == 0 || !Device_->SetLineSettings(settings)) {
        Device_->Close();
        return false;
    }
    // ApplyTimeouts closes the port itself when it fails, so a false result always leaves the port
    // closed.
    return ApplyTimeouts();
}

bool COM::Close() {
    // Closing a closed port counts as success.
    if (!Device_->IsOpen())
        return true;
    Device_->Purge(SerialPurge::All);
    Device_->Escape(SerialEscape::ClrDtr);
    Device_->Escape(SerialEscape::ClrRts);
    Dtr = false;
    Rts = false;
    Device_->Close();
    return true;
}

bool COM::SetTimeout(int ms) {
    // Stored even on a closed port; ApplyTimeouts then returns false, and the next Open applies
    // the value.
    Timeout = ms;
    return ApplyTimeouts();
}

bool COM::ApplyTimeouts() {
    if (!Device_->IsOpen())
        return false;
    // A negative Timeout becomes 0. Example: Timeout 100 at index 7 (multiplier 1) lets a 10-byte
    // read take at most 110 ms and gives it up after 100 ms between two bytes.
    const std::uint32_t c = Timeout < 0 ? 0 : static_cast<std::uint32_t>(Timeout);
    const std::uint32_t m = ByteTimeMultiplier(BaudIndex);
    SerialTimeouts timeouts;
    timeouts.ReadInterval = c;
    timeouts.ReadTotalMultiplier = m;
    timeouts.ReadTotalConstant = c;
    timeouts.WriteTotalMultiplier = m;
    timeouts.WriteTotalConstant = c;
    if (!Device_->SetTimeouts(timeouts)) {
        // Refused time-outs close the port, so later transfers fail at their IsOpen check.
        Close();
        return false;
    }
    return true;
}

void COM::Trace(const char* format, ...) {
    if (TraceStream == 0)
        return;
    char text[TraceLineSize];
    va_list args;
    va_start(args, format);
    // Output longer than the buffer allows is cut.
    std::vsnprintf(text, sizeof text - 2, format, args);
    va_end(args);
    TraceLine = text;
    TraceLine += "\r\n";
    TraceWrite(true);
}

void COM::TraceWrite(bool withTime) {
    if (TraceStream == 0)
        return;
    // The file is opened for each line; when it cannot be opened, the line is dropped silently.
    TAppendFile file(MakeProgramPath("Debug\\Stream" + std::to_string(TraceStream) + ".log"));
    if (!file.IsOpen())
        return;
    std::string line;
    if (withTime)
        line = FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) + ": ";
    line += TraceLine;
    file.Write(line.data(), static_cast<std::uint32_t>(line.size()));
}

bool COM::PutByte(std::uint8_t byte) {
    // Failed is set before the checks, so the early return leaves a failed state with nothing
    // written.
    BytesWritten = 0;
    Failed = true;
    if (!Device_->IsOpen()) {
        Trace("P=%02X Not opened...", byte);
        return false;
    }
    std::uint32_t written = 0;
    // Failed reflects only the driver call: a short write caused by a time-out leaves Failed false
    // but returns false, traced as Err=0.
    Failed = !Device_->Write(&byte, 1, written);
    BytesWritten = written;
    // The error word is refreshed after every transfer, successful or not.
    UpdateErrors();
    const bool ok = !Failed && written == 1;
    if (ok)
        Trace("P=%02X", byte);
    else
        Trace("P=%02X Err=%d", byte, Failed ? 1 : 0);
    return ok;
}

bool COM::Write(const void* buffer, int count) {
    BytesWritten = 0;
    Failed = true;
    if (!Device_->IsOpen()) {
        Trace("W=%d Not opened...", count);
        return false;
    }
    // A negative count writes nothing and succeeds when the driver accepts a zero-byte write.
    const std::uint32_t asked = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    std::uint32_t written = 0;
    Failed = !Device_->Write(buffer, asked, written);
    BytesWritten = written;
    UpdateErrors();
    const bool ok = !Failed && written == asked;
    if (ok)
        Trace("W=%d", count);
    else
        Trace("W=%d Err=%d", count, Failed ? 1 : 0);
    return ok;
}

bool COM::GetByteAs(std::uint8_t& byte) {
    BytesRead = 0;
    Failed = true;
    if (!Device_->IsOpen()) {
        Trace("G: Not opened...");
        return false;
    }
    std::uint32_t got = 0;
    std::uint8_t value = 0;
    Failed = !Device_->Read(&value, 1, got);
    BytesRead = got;
    UpdateErrors();
    const bool ok = !Failed && got == 1;
    if (ok) {
        // The caller's byte is left untouched on failure.
        byte = value;
        Trace("G=%02X", value);
    } else {
        Trace("G: Err=%d", Failed ? 1 : 0);
    }
    return ok;
}

bool COM::GetByte(std::uint8_t& byte) {
    return GetByteAs(byte);
}

bool COM::GetDataByte(std::uint8_t& byte) {
    return GetByteAs(byte);
}

bool COM::Read(void* buffer, int count) {
    BytesRead = 0;
    Failed = true;
    if (!Device_->IsOpen()) {
        Trace("R=%d Not opened...", count);
        return false;
    }
    const std::uint32_t asked = count < 0 ? 0 : static_cast<std::uint32_t>(count);
    std::uint32_t got = 0;
    Failed = !Device_->Read(buffer, asked, got);
    BytesRead = got;
    UpdateErrors();
    if (Failed) {
        Trace("R=%d Err=1", count);
        return false;
    }
    // A time-out gives a successful driver call with fewer bytes; the trace shows how many came.
    if (got != asked) {
        Trace("R=%d (%u)", count, got);
        return false;
    }
    Trace("R=%d", count);
    return true;
}

bool COM::Transact(const void* request, int requestLength, void* answer, int answerLength, int timeoutMs,
                   bool purge) {
    BytesWritten = 0;
    BytesRead = 0;
    Failed = true;
    // ClearBuffers on a closed port just returns false; the following Write then fails too.
    if (purge)
        ClearBuffers();
    if (!Write(request, requestLength))
        return false;
    const std::uint32_t written = BytesWritten;
    auto* bytes = static_cast<std::uint8_t*>(answer);
    const int length = answerLength < 0 ? 0 : answerLength;
    const auto start = std::chrono::steady_clock::now();
    // A negative time-out becomes 0, and the loop then runs its single read.
    const auto limit = std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int count = 0;
    do {
        // A byte beyond the answer buffer is read and dropped.
        std::uint8_t spare = 0;
        // Each Read waits up to the port time-outs, and a failed Read does not end the loop; the
        // clock is checked only after each read, so the total can exceed timeoutMs by one port
        // time-out.
        if (Read(count < length ? bytes + count : &spare, 1))
            ++count;
    } while (count < length && std::chrono::steady_clock::now() - start < limit);
    BytesWritten = written;
    // Each one-byte Read overwrites BytesRead with 0 or 1, so the total collected is written back
    // here.
    BytesRead = static_cast<std::uint32_t>(count);
    return count == length;
}

std::uint8_t COM::GetByteValue() {
    std::uint8_t byte = 0;
    // A failed read also gives 0; only Failed or BytesRead tells it apart from a received 0x00.
    return GetByte(byte) ? byte : 0;
}

bool COM::PutByteValue(std::uint8_t byte) {
    return COM::PutByte(byte);
}

bool COM::EscapeFunction(std::uint32_t code) {
    return Device_->IsOpen() && Device_->Escape(code);
}

bool COM::Purge(std::uint32_t flags) {
    return Device_->IsOpen() && Device_->Purge(flags);
}

std::uint32_t COM::ModemStatus() {
    if (!Device_->IsOpen())
        return 0;
    std::uint32_t status = 0;
    // A failed query gives 0, the same as all lines off.
    return Device_->GetModemStatus(status) ? status : 0;
}

void COM::UpdateErrors() {
    if (!Device_->IsOpen())
        return;
    if (!Device_->ClearErrors(ErrorWord, Status)) {
        // All ones marks a failed query, which HasLineErrors then reports as line errors.
        ErrorWord = 0xFFFFFFFFu;
        Status = {};
    }
}

// A serial port has no remote volume, so both calls fail without touching their arguments.
bool COM::GetRemoteVolume(std::int16_t&, std::int16_t&) {
    return false;
}

bool COM::SetRemoteVolume(std::int16_t&, std::int16_t&) {
    return false;
}

std::uint16_t COM::RemoteRecord(bool) {
    return 0;
}

void COM::SetPortNumber(int port) {
    // The same number is a no-op and leaves an open port open.
    if (port == Port)
        return;
    if (IsOpen())
        Close();
    Port = port;
}

bool COM::SetDtr(bool on) {
    if (!IsOpen())
        return false;
    // The field records the requested state even when the escape call fails.
    Dtr = on;
    return EscapeFunction(on ? SerialEscape::SetDtr : SerialEscape::ClrDtr);
}

bool COM::SetRtsLine(bool on) {
    if (!IsOpen())
        return false;
    Rts = on;
    return EscapeFunction(on ? SerialEscape::SetRts : SerialEscape::ClrRts);
}

std::uint32_t COM::InQueue() {
    if (!IsOpen())
        return 0;
    UpdateErrors();
    return Status.InQueue;
}

bool COM::ClearBuffers() {
    if (!IsOpen())
        return false;
    // Pending reads are not aborted (no RxAbort), only the receive queue is cleared.
    return Purge(SerialPurge::TxAbort | SerialPurge::TxClear | SerialPurge::RxClear);
}
