#pragma once
// Text logs whose lines begin with the time of day to the millisecond: the general program log and
// byte-by-byte exchange traces. Written in Windows-1251 with CR LF line ends; every failure is swallowed.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class SERIAL_LOG {
public:
    // A relative name lies in the program folder.
    explicit SERIAL_LOG(const std::string& fileName);
    ~SERIAL_LOG();
    SERIAL_LOG(const SERIAL_LOG&) = delete;
    SERIAL_LOG& operator=(const SERIAL_LOG&) = delete;

    // Closes first, then opens for appending when the file name is not empty.
    void Open();
    void Close();
    void SetOpen(bool open);
    bool Opened() const { return Opened_.load(); }

    // The time prefix "hh:nn:ss:zzzz:  " alone, without a line end.
    void WriteTime();
    // One line: the time prefix and the text (UTF-8).
    void Write(const char* text);
    void Write(const std::string& text);
    // One line per byte sent or received.
    void WriteTx(std::uint8_t byte);
    void WriteTx(const void* buffer, int count);
    void WriteRx(std::uint8_t byte);
    void WriteRx(const void* buffer, int count);

    // Deletes the file; reopens it when it was open.
    void Clear();
    // Opens the file in the text viewer when it exists.
    void Show(void* owner, const std::string& title);

    const std::string FileName;
    // Byte traces also show the character.
    std::atomic<bool> ShowChars{false};

private:
    std::string Path() const;
    void OpenLocked();
    void CloseLocked();
    void WriteLocked(const std::string& bytes);
    // One trace line per byte, all written under one lock.
    void WriteByteLines(const void* buffer, int count, std::string (*line)(std::uint8_t, bool));

    // Held while a whole line is written, so lines of several threads never mix.
    std::mutex Lock_;
    int Handle_ = -1;
    std::atomic<bool> Opened_{false};
};

// The general program log "Kavlo.log"; made by the main window at start, freed last.
extern SERIAL_LOG* SerialLog;
