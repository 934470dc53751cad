/*
 * Wraps one POSIX descriptor of a regular file. Every opener goes through OpenWith, which refuses
 * a second open and any file that is not regular. The other methods fail with false, or -1, while
 * the descriptor is -1. The destructor closes whatever is still open. CopyFileBytes streams a byte
 * range through ReadAt and WriteAll in 160 KiB chunks.
 */
#include "journal/record_file.h"

#include "platform/fd_io.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

RecordFile::~RecordFile() {
    if (Fd_ >= 0)
        ::close(Fd_);
}

bool RecordFile::OpenWith(const std::string& path, int flags) {
    // A second open would leak the first descriptor, so it fails instead.
    if (Fd_ >= 0)
        return false;
    const int fd = OpenFile(path, flags, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    // Directories, devices and pipes are rejected, and their descriptor is closed so nothing
    // leaks.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    Fd_ = fd;
    return true;
}

bool RecordFile::OpenRead(const std::string& path) {
    return OpenWith(path, O_RDONLY);
}

bool RecordFile::OpenAppend(const std::string& path) {
    return OpenWith(path, O_WRONLY | O_CREAT | O_APPEND);
}

bool RecordFile::CreateNew(const std::string& path) {
    return OpenWith(path, O_WRONLY | O_CREAT | O_EXCL);
}

bool RecordFile::Close() {
    if (Fd_ < 0)
        return false;
    const int fd = Fd_;
    // The field is cleared before the close, so even after a failing close the object counts as
    // closed and the destructor does not close the descriptor again.
    Fd_ = -1;
    return ::close(fd) == 0;
}

std::int64_t RecordFile::Size() const {
    struct stat st {};
    if (Fd_ < 0 || ::fstat(Fd_, &st) != 0)
        return -1;
    return st.st_size;
}

bool RecordFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (Fd_ < 0 || offset < 0)
        return false;
    // A short read fails too, for example one that reaches past the end of the file.
    return ReadAllAt(Fd_, buffer, count, offset) == static_cast<ssize_t>(count);
}

bool RecordFile::Write(std::string_view bytes) {
    return Fd_ >= 0 && WriteAll(Fd_, bytes.data(), bytes.size());
}

bool RecordFile::Sync() {
    return Fd_ >= 0 && ::fsync(Fd_) == 0;
}

bool RecordFile::Truncate(std::int64_t size) {
    return Fd_ >= 0 && ::ftruncate(Fd_, static_cast<off_t>(size)) == 0;
}

bool CopyFileBytes(const RecordFile& in, int outFd, std::int64_t from, std::int64_t to) {
    std::vector<char> buffer(160 * 1024);
    while (from < to) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(to - from, static_cast<std::int64_t>(buffer.size())));
        if (!in.ReadAt(from, buffer.data(), n) || !WriteAll(outFd, buffer.data(), n))
            return false;
        from += static_cast<std::int64_t>(n);
    }
    return true;
}
