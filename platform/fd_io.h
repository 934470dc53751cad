#pragma once
// Whole reads and writes on file descriptors: short counts continued, EINTR retried, a read error told
// apart from the end of the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

// A descriptor closed when it goes out of scope.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : Fd_(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return Fd_; }
    bool Ok() const { return Fd_ >= 0; }
    // Closes now; false when the close reported an error (a late write error). Closed already: true.
    bool Close();
    // Closes the one held and takes fd.
    void Reset(int fd) {
        Close();
        Fd_ = fd;
    }

private:
    int Fd_;
};

// Opens a file, retried on EINTR; the descriptor is closed on exec. -1 on failure (errno set).
int OpenFile(const std::string& path, int flags, mode_t mode = 0);

// Reads until count bytes are in or the file ends: the number read (less than count only at the end of
// the file), or -1 on a read error (errno set).
ssize_t ReadAll(int fd, void* buffer, std::size_t count);
// The same at an offset; the file position does not move.
ssize_t ReadAllAt(int fd, void* buffer, std::size_t count, std::int64_t offset);
// Reads from the current position to the end of the file; false on a read error.
bool ReadToEnd(int fd, std::string& bytes);

// Writes all count bytes; false otherwise (errno set; a write that takes nothing is ENOSPC).
bool WriteAll(int fd, const void* buffer, std::size_t count);
// The same at an offset; the file position does not move.
bool WriteAllAt(int fd, const void* buffer, std::size_t count, std::int64_t offset);

// Test seam: reads of the file now at path fail from the byte offset on (bytes before it read normally),
// until ClearReadFault: with EIO, or by killing the process there (a crash half-way). One file at a time.
enum class ReadFaultAction { Error, Kill };
void InjectReadFault(const std::string& path, std::int64_t offset,
                     ReadFaultAction action = ReadFaultAction::Error);
void ClearReadFault();
