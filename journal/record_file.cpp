#include "journal/record_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RecordFile::~RecordFile() {
    if (Fd_ >= 0)
        ::close(Fd_);
}

bool RecordFile::OpenWith(const std::string& path, int flags) {
    if (Fd_ >= 0)
        return false;
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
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
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(Fd_, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RecordFile::Write(std::string_view bytes) {
    if (Fd_ < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(Fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RecordFile::Sync() {
    return Fd_ >= 0 && ::fsync(Fd_) == 0;
}

bool RecordFile::Truncate(std::int64_t size) {
    return Fd_ >= 0 && ::ftruncate(Fd_, static_cast<off_t>(size)) == 0;
}

bool ReplaceFileStreamed(const std::string& path, const std::function<bool(RecordFile& out)>& fill) {
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    ::close(fd);
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    RecordFile out;
    // mkstemp made the file; it is opened again for appending to write it through the same class.
    bool ok = out.OpenAppend(tmp) && fill(out);
    ok = ok && ::chmod(tmp.c_str(), mode) == 0 && out.Sync();
    ok = out.Close() && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}
