/*
 * Wraps a POSIX file descriptor in TFile. Open turns the access bits and creation mode into open
 * flags, refuses directories, takes a non-blocking flock chosen by the share mode, and only then
 * empties the file. Reads, writes, seeks and size queries act on the descriptor and record their
 * outcome in Failed through Succeed and Fail; Fail throws the integer 0 when ThrowOnError is set.
 * Calls on a closed file return false or 0 without touching Failed. ReadLine reads a block, cuts
 * it at the first CR LF and seeks back so the next read starts just after that line.
 */
#include "core/files/file.h"

#include "platform/fd_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Write alone gives O_WRONLY; with neither the Read nor the Write bit the file opens O_RDONLY. No
// O_TRUNC is added here, because emptying happens only after the lock is taken.
int OpenFlags(std::uint32_t access, FileCreation creation) {
    int flags = 0;
    const bool read = (access & FileAccess::Read) != 0;
    const bool write = (access & FileAccess::Write) != 0;
    if (read && write)
        flags |= O_RDWR;
    else if (write)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (creation) {
    case FileCreation::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case FileCreation::CreateAlways:
    case FileCreation::OpenAlways:
        flags |= O_CREAT;
        break;
    // Without O_CREAT, a missing file makes the open fail.
    case FileCreation::OpenExisting:
    case FileCreation::TruncateExisting:
        break;
    }
    return flags;
}

// Rejects values cast into the enum outside the five named ones, such as FileCreation(0).
bool KnownCreation(FileCreation creation) {
    switch (creation) {
    case FileCreation::CreateNew:
    case FileCreation::CreateAlways:
    case FileCreation::OpenExisting:
    case FileCreation::OpenAlways:
    case FileCreation::TruncateExisting:
        return true;
    }
    return false;
}

// False only when another holder's lock is in the way; file systems without locks open unlocked.
bool LockForShareMode(int fd, std::uint32_t shareMode) {
    // None takes an exclusive lock and any other bits a shared one; LOCK_NB makes a held lock fail
    // at once instead of waiting for it.
    const int op = (shareMode == FileShare::None ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (;;) {
        if (::flock(fd, op) == 0)
            return true;
        // The call is retried when a signal interrupts it.
        if (errno == EINTR)
            continue;
        // EWOULDBLOCK means another holder has the lock; any other error, such as a file system
        // without locking, lets the open go ahead unlocked.
        return errno != EWOULDBLOCK;
    }
}

} // namespace

TFile::TFile(bool throwOnError) : ThrowOnError(throwOnError) {}

TFile::TFile(const std::string& name, std::uint32_t access, std::uint32_t shareMode, FileCreation creation,
             std::uint32_t flagsAndAttributes, bool throwOnError)
    : ThrowOnError(throwOnError) {
    Open(name, access, shareMode, creation, flagsAndAttributes);
}

TFile::~TFile() {
    if (Handle >= 0)
        ::close(Handle);
}

bool TFile::Fail() {
    Failed = true;
    if (ThrowOnError)
        throw 0;
    return false;
}

// Clears Failed on success, so the flag always describes the last operation that reached the
// descriptor.
bool TFile::Succeed(bool ok) {
    if (!ok)
        return Fail();
    Failed = false;
    return true;
}

bool TFile::Open(const std::string& name, std::uint32_t access, std::uint32_t shareMode,
                 FileCreation creation, std::uint32_t /*flagsAndAttributes*/) {
    if (Handle >= 0)
        return false;
    if (!KnownCreation(creation))
        return Fail();
    // New files are requested with mode 0666, which the process umask then narrows.
    const int fd = OpenFile(name, OpenFlags(access, creation), 0666);
    if (fd < 0)
        return Fail();
    struct stat st {};
    // Directories are refused even when the open itself succeeded, since a directory can be opened
    // read-only.
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) && LockForShareMode(fd, shareMode);
    // Emptied only once the lock is held, so a file another holder keeps for itself stays whole.
    if (ok && (creation == FileCreation::CreateAlways || creation == FileCreation::TruncateExisting)) {
        // A read-only descriptor cannot be truncated, so the file is emptied by its path instead.
        if (access & FileAccess::Write)
            ok = ::ftruncate(fd, 0) == 0;
        else
            ok = ::truncate(name.c_str(), 0) == 0;
    }
    // The descriptor is closed on every failure after the open, so Handle stays -1 and nothing
    // leaks.
    if (!ok) {
        ::close(fd);
        return Fail();
    }
    Handle = fd;
    Failed = false;
    return true;
}

bool TFile::Close() {
    if (Handle < 0)
        return false;
    const int fd = Handle;
    // Handle is reset before close, so the object counts as closed even when close fails.
    Handle = -1;
    return Succeed(::close(fd) == 0);
}

bool TFile::Write(const void* buffer, std::uint32_t count) {
    if (Handle < 0)
        return false;
    return Succeed(WriteAll(Handle, buffer, count));
}

bool TFile::Read(void* buffer, std::uint32_t count) {
    if (Handle < 0)
        return false;
    // A short read, such as one at the end of the file, counts as a failure.
    return Succeed(ReadAll(Handle, buffer, count) == static_cast<ssize_t>(count));
}

bool TFile::Seek(std::int32_t distance, int method) {
    if (Handle < 0)
        return false;
    int whence;
    switch (method) {
    case FileBegin:
        whence = SEEK_SET;
        break;
    case FileCurrent:
        whence = SEEK_CUR;
        break;
    case FileEnd:
        whence = SEEK_END;
        break;
    default:
        return Fail();
    }
    return Succeed(::lseek(Handle, static_cast<off_t>(distance), whence) >= 0);
}

bool TFile::SeekTo(std::uint32_t position) {
    if (Handle < 0)
        return false;
    return Succeed(::lseek(Handle, static_cast<off_t>(position), SEEK_SET) >= 0);
}

std::uint32_t TFile::GetPosition() {
    if (Handle < 0)
        return 0;
    const off_t position = ::lseek(Handle, 0, SEEK_CUR);
    if (!Succeed(position >= 0))
        return 0;
    return static_cast<std::uint32_t>(position);
}

std::uint32_t TFile::GetSize() {
    if (Handle < 0)
        return 0;
    struct stat st {};
    if (!Succeed(::fstat(Handle, &st) == 0))
        return 0;
    return static_cast<std::uint32_t>(st.st_size);
}

bool TFile::WriteLine(std::string_view text) {
    if (Handle < 0)
        return false;
    if (!Write(text.data(), static_cast<std::uint32_t>(text.size())))
        return false;
    return Write("\r\n", 2);
}

bool TFile::ReadLine(char* buffer, std::uint32_t size) {
    if (Handle < 0)
        return false;
    // Below 2 there is no room for a character and the terminator: size 1 yields an empty string,
    // and size 0 leaves the buffer untouched.
    if (size < 2) {
        if (size == 1)
            buffer[0] = '\0';
        return Fail();
    }
    const off_t start = ::lseek(Handle, 0, SEEK_CUR);
    if (start < 0)
        return Fail();
    // At most size - 1 bytes are read, leaving room for the terminating zero.
    const ssize_t n = ReadAll(Handle, buffer, size - 1);
    // A failed read is no end of the file: no line comes back.
    const std::uint32_t got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
    buffer[got] = '\0';
    if (n <= 0)
        return Fail();
    // The line is counted in bytes, so a zero byte inside it cannot stall the reader.
    std::uint32_t length = got;
    bool found = false;
    // Finds the first CR LF, and the length includes it: for "ab\r\ncd", got = 6 and length = 4.
    for (std::uint32_t i = 0; i + 1 < got; ++i) {
        if (buffer[i] == '\r' && buffer[i + 1] == '\n') {
            length = i + 2;
            found = true;
            break;
        }
    }
    // A full buffer with no CR LF means the line is too long; a shorter block without one is the
    // last line of the file and is taken whole.
    if (!found && got == size - 1)
        return Fail();
    buffer[length] = '\0';
    // Moves back to just after the line, so the bytes read past it are read again by the next
    // call.
    if (!SeekTo(static_cast<std::uint32_t>(start) + length))
        return false;
    // Strips at most two trailing CR or LF characters: "ab\r\n" (length 4) becomes "ab".
    for (int i = 0; i < 2 && length > 0; ++i) {
        if (buffer[length - 1] != '\n' && buffer[length - 1] != '\r')
            break;
        buffer[--length] = '\0';
    }
    Failed = false;
    return true;
}

TFile& TFile::operator<<(std::int32_t value) {
    const std::string text = std::to_string(value);
    // A failed write shows only in Failed; the stream reference comes back either way.
    Write(text.data(), static_cast<std::uint32_t>(text.size()));
    return *this;
}

TAppendFile::TAppendFile(const std::string& name) : TFile(false) {
    // The base is built with throwing off, and the seek to the end is made only after a successful
    // open.
    if (Open(name, FileAccess::Write, FileShare::None, FileCreation::OpenAlways, FileAttributeNormal))
        Seek(0, FileEnd);
}
