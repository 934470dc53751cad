#pragma once
// Files of bytes with a failure flag, and files opened for appending.
#include <cstdint>
#include <string>
#include <string_view>

// Access wanted on open (bits).
namespace FileAccess {
inline constexpr std::uint32_t Read = 0x1;
inline constexpr std::uint32_t Write = 0x2;
inline constexpr std::uint32_t ReadWrite = Read | Write;
} // namespace FileAccess

// What other openers may do while the file is open (bits); None opens the file for ourselves alone.
// Kept among the program's own opens with advisory locks: None takes an exclusive lock, any other
// share mode a shared one; an open fails when its lock cannot be had at once.
namespace FileShare {
inline constexpr std::uint32_t None = 0x0;
inline constexpr std::uint32_t Read = 0x1;
inline constexpr std::uint32_t Write = 0x2;
inline constexpr std::uint32_t Delete = 0x4;
} // namespace FileShare

// What to do when the file exists or is missing.
enum class FileCreation {
    CreateNew = 1,       // fails when it exists
    CreateAlways = 2,    // created or emptied
    OpenExisting = 3,    // fails when missing
    OpenAlways = 4,      // created when missing
    TruncateExisting = 5 // emptied; fails when missing
};

// Flags and attributes of a new file; accepted and ignored.
inline constexpr std::uint32_t FileAttributeNormal = 0x80;

// Seek methods.
inline constexpr int FileBegin = 0;
inline constexpr int FileCurrent = 1;
inline constexpr int FileEnd = 2;

class TFile {
public:
    explicit TFile(bool throwOnError = false);
    TFile(const std::string& name, std::uint32_t access, std::uint32_t shareMode, FileCreation creation,
          std::uint32_t flagsAndAttributes = FileAttributeNormal, bool throwOnError = false);
    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Refused (false, nothing changes) while a file is open.
    bool Open(const std::string& name, std::uint32_t access, std::uint32_t shareMode, FileCreation creation,
              std::uint32_t flagsAndAttributes = FileAttributeNormal);
    bool Close();
    bool IsOpen() const { return Handle >= 0; }

    // Exactly count bytes or failure.
    bool Write(const void* buffer, std::uint32_t count);
    bool Read(void* buffer, std::uint32_t count);

    // method: FileBegin, FileCurrent or FileEnd.
    bool Seek(std::int32_t distance, int method);
    bool SeekTo(std::uint32_t position);
    std::uint32_t GetPosition();
    std::uint32_t GetSize();

    // The bytes followed by CR LF.
    bool WriteLine(std::string_view text);
    // One CR LF-terminated line into buffer (at most size - 3 characters before the CR LF), line end removed.
    bool ReadLine(char* buffer, std::uint32_t size);

    // The number in decimal, no separator.
    TFile& operator<<(std::int32_t value);

    // True when the last operation failed.
    bool Failed = false;
    // Every failing operation raises the integer 0 after setting Failed.
    const bool ThrowOnError;

protected:
    int Handle = -1;

private:
    bool Fail();
    bool Succeed(bool ok);
};

// A file opened for writing, not shared, created when missing, positioned at its end.
class TAppendFile : public TFile {
public:
    explicit TAppendFile(const std::string& name);
};
