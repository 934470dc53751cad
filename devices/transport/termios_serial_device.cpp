/*
 * Drives a Linux serial line through a non-blocking descriptor, with a timeout model in which a
 * read or write ends at a total deadline or an inter-byte gap instead of failing. Open must come
 * first: every public method does nothing, or returns false, while Fd_ is -1. SetLineSettings puts
 * the line into raw 8-bit mode and drops DTR and RTS. SetTimeouts only stores the limits that Read
 * and Write use later, and both transfers loop over read/write, waiting in poll through WaitReady
 * between attempts. Line error counters are sampled at Open and compared on each ClearErrors call.
 */
#include "devices/transport/termios_serial_device.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// termios constant of a rate; 0 when there is none.
speed_t SpeedConstant(std::uint32_t rate) {
    // Only the listed standard rates have constants here. Any other rate, 56000 for example,
    // returns 0 and is set later through SetCustomBaudRate.
    switch (rate) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return 0;
    }
}

// Milliseconds until the deadline, clamped at 0 once it has passed, so 0 always means no time
// left.
long long MsLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left < 0 ? 0 : left;
}

// Waits for the direction; 1 ready, 0 timed out, -1 failed. timeoutMs < 0 waits without limit.
// hangUp tells that the line reported a hang-up or an error.
int WaitReady(int fd, short events, long long timeoutMs, bool& hangUp) {
    pollfd p{fd, events, 0};
    int rc;
    // poll takes an int timeout, so longer waits are capped at 0x7FFFFFFF ms and a negative
    // timeoutMs becomes -1, an unlimited wait. An interrupted poll is retried with the full
    // timeout again.
    do
        rc = ::poll(&p, 1,
                    timeoutMs < 0 ? -1 : static_cast<int>(timeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : timeoutMs));
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
        return -1;
    if (rc == 0)
        return 0;
    // POLLNVAL means the descriptor is not open; it is reported as a failure, not as readiness.
    if (p.revents & POLLNVAL)
        return -1;
    // hangUp is only written when poll reports an event, so on a timeout the caller's value is
    // kept.
    hangUp = (p.revents & (POLLHUP | POLLERR)) != 0;
    return 1;
}

} // namespace

// Closing on destruction means an open descriptor is never left behind by the object.
TermiosSerialDevice::~TermiosSerialDevice() {
    Close();
}

bool TermiosSerialDevice::Open(const std::string& path) {
    // Opening an already open device is refused; the existing descriptor is not replaced.
    if (Fd_ >= 0)
        return false;
    int fd;
    // O_NONBLOCK makes read and write return at once, and O_NOCTTY keeps the port from becoming
    // the controlling terminal.
    do
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // Not shared: a second opener in this program is refused.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        // Only EWOULDBLOCK, meaning another descriptor holds the lock, rejects the port. Any other
        // flock failure is ignored and the open goes on.
        return false;
    }
    // A file that is not a terminal is rejected, since every later setting relies on termios
    // calls.
    if (!::isatty(fd)) {
        ::close(fd);
        return false;
    }
    Fd_ = fd;
    // The counters are zeroed first because ReadErrorCounts leaves them untouched when the driver
    // has no counters. This baseline makes ClearErrors report only errors that happen after
    // opening.
    LastCounts_ = {};
    ReadErrorCounts(LastCounts_);
    return true;
}

// Timeouts_ and LastCounts_ survive Close; only the counters are reset by the next Open.
void TermiosSerialDevice::Close() {
    if (Fd_ < 0)
        return;
    ::close(Fd_);
    Fd_ = -1;
}

bool TermiosSerialDevice::SetQueueSizes(std::uint32_t, std::uint32_t) {
    // The driver keeps queues of its own size.
    return Fd_ >= 0;
}

bool TermiosSerialDevice::SetLineSettings(const SerialLineSettings& settings) {
    if (Fd_ < 0)
        return false;
    // Starts from the current attributes but overwrites all four flag words, so any previous mode,
    // echo, flow control or character size is discarded.
    termios tio{};
    if (::tcgetattr(Fd_, &tio) != 0)
        return false;
    tio.c_iflag = IGNBRK;
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    // Raw line: 8 data bits, receiver on, modem control lines ignored, no hardware or software
    // flow control.
    tio.c_cflag = CS8 | CREAD | CLOCAL;
    switch (settings.Parity) {
    case SerialParity::None:
        break;
    case SerialParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Even:
        tio.c_cflag |= PARENB;
        break;
    case SerialParity::Mark:
        // CMSPAR gives fixed parity: with PARODD the parity bit is always mark, without it always
        // space.
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SerialParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        return false;
    }
    // INPCK turns on input parity checking, only when a parity bit is in use.
    if (settings.Parity != SerialParity::None)
        tio.c_iflag |= INPCK;
    switch (settings.StopBits) {
    case SerialStopBits::One:
        break;
    case SerialStopBits::Two:
        tio.c_cflag |= CSTOPB;
        break;
    default:
        // 1.5 stop bits do not go with 8 data bits.
        return false;
    }
    // VMIN and VTIME of 0 make read return at once with whatever is buffered, matching the
    // non-blocking descriptor; Read does its own waiting with poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedConstant(settings.BaudRate);
    // BaudRate 0 also has no constant, so it is tested on its own and refused before any change
    // reaches the port.
    const bool custom = speed == 0;
    if (settings.BaudRate == 0)
        return false;
    // A rate without a constant is first applied as B38400 so that tcsetattr succeeds, and the
    // exact rate is written afterwards. Applying the standard attributes after the custom rate
    // would replace it. For 56000: speed is 0, custom is true, B38400 goes out first, then
    // termios2 sets 56000.
    if (::cfsetispeed(&tio, custom ? B38400 : speed) != 0 ||
        ::cfsetospeed(&tio, custom ? B38400 : speed) != 0)
        return false;
    if (::tcsetattr(Fd_, TCSANOW, &tio) != 0)
        return false;
    if (custom && !SetCustomBaudRate(Fd_, settings.BaudRate))
        return false;
    // Opening raised DTR and RTS; the program drives them itself. Lines a device lacks are no failure.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(Fd_, TIOCMBIC, &lines);
    return true;
}

// The limits are only stored here and take effect on the next Read or Write.
bool TermiosSerialDevice::SetTimeouts(const SerialTimeouts& timeouts) {
    if (Fd_ < 0)
        return false;
    Timeouts_ = timeouts;
    return true;
}

// Returns true on a timeout as well as on a full buffer; only got tells how many bytes came, so a
// caller must compare it with count. False means a closed port, a read or poll failure, or a
// hang-up with no data left.
bool TermiosSerialDevice::Read(void* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    if (Fd_ < 0)
        return false;
    if (count == 0)
        return true;
    auto* bytes = static_cast<unsigned char*>(buffer);
    // The total deadline in ms is ReadTotalMultiplier * count + ReadTotalConstant, computed in 64
    // bits so the product cannot wrap. Multiplier 2, constant 100 and count 50 give 200 ms. A
    // total of 0 means no total limit.
    const std::uint64_t total =
        std::uint64_t(Timeouts_.ReadTotalMultiplier) * count + Timeouts_.ReadTotalConstant;
    const bool totalLimit = total != 0;
    const SteadyClock::time_point start = SteadyClock::now();
    const SteadyClock::time_point deadline = start + std::chrono::milliseconds(total);
    SteadyClock::time_point lastByte = start;
    bool hangUp = false;
    for (;;) {
        const ssize_t n = ::read(Fd_, bytes + got, count - got);
        if (n > 0) {
            got += static_cast<std::uint32_t>(n);
            // Each arriving byte restarts the inter-byte gap.
            lastByte = SteadyClock::now();
            if (got == count)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN and a 0-byte read both mean no data yet, and both fall through to waiting.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // Nothing to read (a tty without data reads 0). After a hang-up nothing will come.
        if (hangUp)
            return false;
        // The wait is the time left to the deadline, or unlimited. Once at least one byte has
        // arrived, a nonzero ReadInterval can shorten it to the gap since the last byte. With 300
        // ms left, an interval of 50 ms and the last byte 20 ms ago, the wait is 30 ms.
        long long wait = totalLimit ? MsLeft(deadline) : -1;
        if (got > 0 && Timeouts_.ReadInterval != 0) {
            const long long interval = MsLeft(lastByte + std::chrono::milliseconds(Timeouts_.ReadInterval));
            if (wait < 0 || interval < wait)
                wait = interval;
        }
        // With no time left, the bytes read so far are returned without polling.
        if (wait == 0)
            return true;
        const int ready = WaitReady(Fd_, POLLIN, wait, hangUp);
        if (ready < 0)
            return false;
        // poll timed out, so the deadline or the gap has been reached.
        if (ready == 0)
            return true;
    }
}

// As in Read, true is also returned on a timeout, with written possibly below count. False means a
// write error, a failed poll or a hang-up.
bool TermiosSerialDevice::Write(const void* buffer, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    if (Fd_ < 0)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // Same formula as Read, using the write fields; 0 means no total limit.
    const std::uint64_t total =
        std::uint64_t(Timeouts_.WriteTotalMultiplier) * count + Timeouts_.WriteTotalConstant;
    const bool totalLimit = total != 0;
    const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(total);
    while (written < count) {
        const ssize_t n = ::write(Fd_, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // When the driver's queue is full, the loop waits for room until the deadline.
        const long long wait = totalLimit ? MsLeft(deadline) : -1;
        if (wait == 0)
            return true;
        bool hangUp = false;
        const int ready = WaitReady(Fd_, POLLOUT, wait, hangUp);
        if (ready < 0 || hangUp)
            return false;
        if (ready == 0)
            return true;
    }
    // Like the original driver, a write ends once the bytes have left the output queue, so the program
    // may switch a modem line right after the byte it framed.
    int waiting = 0;
    // The drain ends when the output queue is empty, when TIOCOUTQ fails, or, under a total limit,
    // when the deadline passes. It runs even for count 0, and without a limit it waits as long as
    // bytes remain queued.
    while (::ioctl(Fd_, TIOCOUTQ, &waiting) == 0 && waiting > 0 && (!totalLimit || MsLeft(deadline) > 0))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return true;
}

// Each code maps to one modem-line, break or flow call and returns that call's result; an unknown
// code returns false.
bool TermiosSerialDevice::Escape(std::uint32_t code) {
    if (Fd_ < 0)
        return false;
    int lines = 0;
    switch (code) {
    case SerialEscape::SetRts:
        lines = TIOCM_RTS;
        return ::ioctl(Fd_, TIOCMBIS, &lines) == 0;
    case SerialEscape::ClrRts:
        lines = TIOCM_RTS;
        return ::ioctl(Fd_, TIOCMBIC, &lines) == 0;
    case SerialEscape::SetDtr:
        lines = TIOCM_DTR;
        return ::ioctl(Fd_, TIOCMBIS, &lines) == 0;
    case SerialEscape::ClrDtr:
        lines = TIOCM_DTR;
        return ::ioctl(Fd_, TIOCMBIC, &lines) == 0;
    case SerialEscape::SetBreak:
        return ::ioctl(Fd_, TIOCSBRK) == 0;
    case SerialEscape::ClrBreak:
        return ::ioctl(Fd_, TIOCCBRK) == 0;
    // TCOOFF suspends output and TCOON resumes it.
    case SerialEscape::SetXoff:
        return ::tcflow(Fd_, TCOOFF) == 0;
    case SerialEscape::SetXon:
        return ::tcflow(Fd_, TCOON) == 0;
    default:
        return false;
    }
}

// TxClear and RxClear flush the output and input queues, in one call when both are set. Flags with
// neither bit succeed without doing anything.
bool TermiosSerialDevice::Purge(std::uint32_t flags) {
    if (Fd_ < 0)
        return false;
    // Transfers are never left pending, so the abort flags have nothing to stop.
    const bool tx = (flags & SerialPurge::TxClear) != 0;
    const bool rx = (flags & SerialPurge::RxClear) != 0;
    if (tx && rx)
        return ::tcflush(Fd_, TCIOFLUSH) == 0;
    if (tx)
        return ::tcflush(Fd_, TCOFLUSH) == 0;
    if (rx)
        return ::tcflush(Fd_, TCIFLUSH) == 0;
    return true;
}

// status is zeroed first, so it is 0 on any failure. Carrier detect is reported as RlsdOn.
bool TermiosSerialDevice::GetModemStatus(std::uint32_t& status) {
    status = 0;
    if (Fd_ < 0)
        return false;
    int lines = 0;
    if (::ioctl(Fd_, TIOCMGET, &lines) != 0)
        return false;
    if (lines & TIOCM_CTS)
        status |= SerialModem::CtsOn;
    if (lines & TIOCM_DSR)
        status |= SerialModem::DsrOn;
    if (lines & TIOCM_RNG)
        status |= SerialModem::RingOn;
    if (lines & TIOCM_CAR)
        status |= SerialModem::RlsdOn;
    return true;
}

// Does not check Fd_. On a closed port, or a driver without TIOCGICOUNT, it returns false and
// leaves counts as they were.
bool TermiosSerialDevice::ReadErrorCounts(ErrorCounts& counts) const {
    serial_icounter_struct ic{};
    if (::ioctl(Fd_, TIOCGICOUNT, &ic) != 0)
        return false;
    counts.Frame = ic.frame;
    counts.Overrun = ic.overrun;
    counts.Parity = ic.parity;
    counts.Break = ic.brk;
    counts.BufferOverrun = ic.buf_overrun;
    return true;
}

// Fills in the queue byte counts and sets one SerialError bit for each counter that changed since
// the previous call or since Open. The new counts then become the baseline, so each change is
// reported once. Frame at 3 before and 5 now sets Frame.
bool TermiosSerialDevice::ClearErrors(std::uint32_t& errors, SerialPortStatus& status) {
    errors = 0;
    status = {};
    if (Fd_ < 0)
        return false;
    int inQueue = 0, outQueue = 0;
    if (::ioctl(Fd_, TIOCINQ, &inQueue) != 0 || ::ioctl(Fd_, TIOCOUTQ, &outQueue) != 0)
        return false;
    // A negative count from the driver is shown as 0.
    status.InQueue = inQueue < 0 ? 0 : static_cast<std::uint32_t>(inQueue);
    status.OutQueue = outQueue < 0 ? 0 : static_cast<std::uint32_t>(outQueue);
    // Drivers without error counters (pseudo-terminals) report no line errors.
    ErrorCounts now;
    if (ReadErrorCounts(now)) {
        if (now.Frame != LastCounts_.Frame)
            errors |= SerialError::Frame;
        if (now.Overrun != LastCounts_.Overrun)
            errors |= SerialError::Overrun;
        if (now.Parity != LastCounts_.Parity)
            errors |= SerialError::RxParity;
        if (now.Break != LastCounts_.Break)
            errors |= SerialError::Break;
        if (now.BufferOverrun != LastCounts_.BufferOverrun)
            errors |= SerialError::RxOver;
        LastCounts_ = now;
    }
    return true;
}
