#pragma once
// Plain files of fixed-size records: reads at an offset, appends, truncation and streamed replacement.
// No advisory locks: journal files are shared by one appender and any number of readers of the program,
// which serialise among themselves through the journal's lock.
#include <cstdint>
#include <functional>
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

private:
    bool OpenWith(const std::string& path, int flags);
    int Fd_ = -1;
};

// Writes a new file beside path through fill and renames it over path. The new file keeps the old file's
// permission bits. On failure (fill answered false, or a write, close or rename failed) path stays as it
// was, the new file is removed and false is returned.
bool ReplaceFileStreamed(const std::string& path, const std::function<bool(RecordFile& out)>& fill);
