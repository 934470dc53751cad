/*
 * Wraps read, pread, write and pwrite so that short transfers are continued and EINTR is retried,
 * and adds a test-only read fault. ReadOnce is the single place a read happens. While the fault is
 * armed, it asks AllowedByFault how many bytes may pass, matched by the device and inode that
 * InjectReadFault recorded, so the fault follows the file rather than its name. The atomic flag
 * lets unarmed reads skip fstat and the mutex; the mutex guards the fault record.
 */
#include "platform/fd_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ReadFault {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::int64_t Offset = 0;
    ReadFaultAction Action = ReadFaultAction::Error;
};

std::atomic<bool> FaultArmed{false};
std::mutex FaultLock;
ReadFault Fault;

// How many of count bytes at the position may be read before the injected fault; -1 when the read fails.
ssize_t AllowedByFault(int fd, std::size_t count, std::int64_t offset) {
    struct stat st {};
    // A descriptor that cannot be examined is never faulted.
    if (::fstat(fd, &st) != 0)
        return static_cast<ssize_t>(count);
    std::lock_guard<std::mutex> guard(FaultLock);
    if (!FaultArmed.load() || st.st_dev != Fault.Device || st.st_ino != Fault.Inode)
        return static_cast<ssize_t>(count);
    // For a plain read, the position is the file's current offset. For example, with the fault at
    // 100, position 90 and count 50, 10 bytes are allowed; the next read of ReadLoop starts at 100
    // and fails with EIO.
    const std::int64_t position = offset >= 0 ? offset : static_cast<std::int64_t>(::lseek(fd, 0, SEEK_CUR));
    if (position >= Fault.Offset) {
        // SIGKILL ends the process at once, without unwinding, like a crash mid-read.
        if (Fault.Action == ReadFaultAction::Kill)
            ::raise(SIGKILL);
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(count), Fault.Offset - position));
}

// One read at the current position (offset < 0) or at the offset, retried on EINTR.
ssize_t ReadOnce(int fd, char* buffer, std::size_t count, std::int64_t offset) {
    if (FaultArmed.load()) {
        const ssize_t allowed = AllowedByFault(fd, count, offset);
        if (allowed < 0)
            return -1;
        count = static_cast<std::size_t>(allowed);
    }
    for (;;) {
        const ssize_t n =
            offset < 0 ? ::read(fd, buffer, count) : ::pread(fd, buffer, count, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Ends early only at end of file (a zero read). pread offsets advance by the bytes already done,
// while plain reads rely on the file position moving.
ssize_t ReadLoop(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    char* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ReadOnce(fd, bytes + done, count - done,
                                   offset < 0 ? -1 : offset + static_cast<std::int64_t>(done));
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteLoop(int fd, const void* buffer, std::size_t count, std::int64_t offset) {
    const char* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes + done, count - done)
                                     : ::pwrite(fd, bytes + done, count - done,
                                                static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write that takes nothing would loop forever, so it is reported as ENOSPC.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool UniqueFd::Close() {
    if (Fd_ < 0)
        return true;
    // Fd_ is cleared even when close fails, so a later Close or the destructor never closes the
    // same number, which may by then belong to another file.
    const int rc = ::close(Fd_);
    Fd_ = -1;
    return rc == 0;
}

int OpenFile(const std::string& path, int flags, mode_t mode) {
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t ReadAll(int fd, void* buffer, std::size_t count) {
    return ReadLoop(fd, buffer, count, -1);
}

ssize_t ReadAllAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    // Refused because ReadLoop takes a negative offset to mean the current position.
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    return ReadLoop(fd, buffer, count, offset);
}

bool ReadToEnd(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ReadAll(fd, buffer, sizeof buffer);
        if (n < 0)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // ReadAll returns fewer bytes than asked only at end of file, so a short chunk ends the
        // loop. A file of exactly 65536 bytes takes one more read, which returns 0.
        if (static_cast<std::size_t>(n) < sizeof buffer)
            return true;
    }
}

bool WriteAll(int fd, const void* buffer, std::size_t count) {
    return WriteLoop(fd, buffer, count, -1);
}

bool WriteAllAt(int fd, const void* buffer, std::size_t count, std::int64_t offset) {
    if (offset < 0) {
        errno = EINVAL;
        return false;
    }
    return WriteLoop(fd, buffer, count, offset);
}

void InjectReadFault(const std::string& path, std::int64_t offset, ReadFaultAction action) {
    struct stat st {};
    std::lock_guard<std::mutex> guard(FaultLock);
    // A path that cannot be examined disarms any earlier fault rather than leaving it on another
    // file.
    if (::stat(path.c_str(), &st) != 0) {
        FaultArmed = false;
        return;
    }
    Fault = ReadFault{st.st_dev, st.st_ino, offset, action};
    FaultArmed = true;
}

void ClearReadFault() {
    std::lock_guard<std::mutex> guard(FaultLock);
    FaultArmed = false;
}
