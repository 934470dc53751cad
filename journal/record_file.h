#pragma once
// Plain files of fixed-size records: reads at an offset, appends and truncation.
// No advisory locks: journal files are shared by one appender and any number of readers of the program,
// which serialise among themselves through the journal's lock.
#include <cstdint>
#include <string>
#include <string_view>

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool OpenRead(const std::string& path);
    // Opens for writing at the end, created when missing.
    bool OpenAppend(const std::string& path);
    // Creates a new file; fails when the name exists.
    bool CreateNew(const std::string& path);
    bool IsOpen() const { return Fd_ >= 0; }
    // Closes; false when the close reported a write error.
    bool Close();

    // Size in bytes; -1 on failure.
    std::int64_t Size() const;
    // Exactly count bytes from offset, or failure.
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
    // All bytes, or failure.
    bool Write(std::string_view bytes);
    bool Truncate(std::int64_t size);
    // Waits until the written bytes are on the disk.
    bool Sync();
    // The descriptor, for writers that take one (-1 while closed).
    int Fd() const { return Fd_; }

private:
    bool OpenWith(const std::string& path, int flags);
    int Fd_ = -1;
};

// Copies the bytes [from, to) of a file to a descriptor; false when a read or a write fails or the file
// ends early.
bool CopyFileBytes(const RecordFile& in, int outFd, std::int64_t from, std::int64_t to);
