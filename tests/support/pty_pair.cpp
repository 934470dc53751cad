/*
 * Sets up a pseudo-terminal whose slave the code under test opens as a serial port while the test
 * reads and writes the master. PtyPair puts both ends in raw mode and the master in non-blocking
 * mode; its Write and Read loops use poll to wait. FakeModemLines holds DTR, RTS, the status word
 * and an ordered event log behind one mutex, shared by the test and PtySerialDevice.
 * PtySerialDevice passes data through TermiosSerialDevice, logs each write as hex, and routes line
 * changes and status queries to the shared FakeModemLines.
 */
#include "tests/support/pty_pair.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

void MakeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        // VMIN and VTIME 0 make read return at once with whatever is present; errors from
        // tcgetattr or tcsetattr are ignored.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
}

} // namespace

PtyPair::PtyPair() {
    Master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Master_ < 0)
        throw std::runtime_error("posix_openpt failed");
    char name[128];
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r supplies its
    // path.
    if (::grantpt(Master_) != 0 || ::unlockpt(Master_) != 0 || ::ptsname_r(Master_, name, sizeof name) != 0) {
        ::close(Master_);
        throw std::runtime_error("cannot set up the pseudo-terminal");
    }
    SlavePath_ = name;
    // O_NOCTTY keeps the slave from becoming the test process's controlling terminal.
    Slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Slave_ < 0) {
        ::close(Master_);
        throw std::runtime_error("cannot open the pseudo-terminal slave");
    }
    // Raw mode on the slave stops the line discipline from translating or echoing bytes, so both
    // sides see the exact bytes that were sent.
    MakeRaw(Slave_);
    MakeRaw(Master_);
    ::fcntl(Master_, F_SETFL, ::fcntl(Master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (Slave_ >= 0)
        ::close(Slave_);
}

bool PtyPair::Write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(Master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full buffer waits up to 100 ms for room and then retries; a zero-byte write or any
        // other error gives false.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{Master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        return false;
    }
    return true;
}

std::string PtyPair::Read(std::size_t count, int timeoutMs) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count && Master_ >= 0) {
        char buffer[256];
        const std::size_t want = std::min(sizeof buffer, count - out.size());
        // A read is tried before any waiting, so data already present is taken without polling.
        const ssize_t n = ::read(Master_, buffer, want);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Errors other than EAGAIN end the read and return the bytes read so far.
        if (n < 0 && errno != EAGAIN)
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            break;
        pollfd p{Master_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    return out;
}

std::string PtyPair::ReadAvailable(int settleMs) {
    // Read only stops early at 64 KiB, so this normally waits the full settleMs and returns
    // everything that arrived in that time.
    std::string out = Read(1 << 16, settleMs);
    return out;
}

void PtyPair::CloseMaster() {
    if (Master_ >= 0)
        ::close(Master_);
    // Setting -1 turns later Read, Write of nothing and the destructor into no-ops for the master.
    Master_ = -1;
}

bool FakeModemLines::Dtr() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return Dtr_;
}

bool FakeModemLines::Rts() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return Rts_;
}

void FakeModemLines::SetStatus(std::uint32_t status) {
    std::lock_guard<std::mutex> lock(Lock_);
    Status_ = status;
}

std::uint32_t FakeModemLines::Status() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return Status_;
}

std::vector<std::string> FakeModemLines::Events() const {
    std::lock_guard<std::mutex> lock(Lock_);
    return Events_;
}

void FakeModemLines::ClearEvents() {
    std::lock_guard<std::mutex> lock(Lock_);
    Events_.clear();
}

void FakeModemLines::Record(const std::string& event) {
    std::lock_guard<std::mutex> lock(Lock_);
    Events_.push_back(event);
}

void FakeModemLines::SetDtr(bool on) {
    std::lock_guard<std::mutex> lock(Lock_);
    Dtr_ = on;
    // An event is logged on every call, even when the line already had that value.
    Events_.push_back(on ? "DTR=1" : "DTR=0");
}

void FakeModemLines::SetRts(bool on) {
    std::lock_guard<std::mutex> lock(Lock_);
    Rts_ = on;
    Events_.push_back(on ? "RTS=1" : "RTS=0");
}

PtySerialDevice::PtySerialDevice(std::shared_ptr<FakeModemLines> lines) : Lines_(std::move(lines)) {}

bool PtySerialDevice::Write(const void* buffer, std::uint32_t count, std::uint32_t& written) {
    const bool ok = TermiosSerialDevice::Write(buffer, count, written);
    std::string event = "W=";
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // Only the bytes actually written are logged, even when the write failed; bytes 0x0A and 0x1B
    // give "W=0A1B".
    for (std::uint32_t i = 0; i < written; ++i) {
        // Two hex digits plus the terminating null.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
        event += hex;
    }
    Lines_->Record(event);
    return ok;
}

bool PtySerialDevice::Escape(std::uint32_t code) {
    // A closed device refuses every escape, including those for the fake lines.
    if (!IsOpen())
        return false;
    switch (code) {
    case SerialEscape::SetDtr:
        Lines_->SetDtr(true);
        return true;
    case SerialEscape::ClrDtr:
        Lines_->SetDtr(false);
        return true;
    case SerialEscape::SetRts:
        Lines_->SetRts(true);
        return true;
    case SerialEscape::ClrRts:
        Lines_->SetRts(false);
        return true;
    default:
        // Escapes other than DTR and RTS go to the real termios device.
        return TermiosSerialDevice::Escape(code);
    }
}

bool PtySerialDevice::GetModemStatus(std::uint32_t& status) {
    // Cleared first, so callers on a closed device see 0 as well as false.
    status = 0;
    if (!IsOpen())
        return false;
    status = Lines_->Status();
    return true;
}
