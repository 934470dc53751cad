#pragma once
// Intel HEX files read into a byte image for the controllers' loaders.
//
// Load reads the files of the 14-bit-word controllers of the lift blocks: the image is 0x4000 words filled
// with 0x3FFF, and the bytes at 0x4000..0x401F (ID and configuration words) go to a separate area, swapped
// in pairs at the end. LoadLinear reads files with extended linear addresses (type 4): the image is filled
// with 0xFF, upper address 0x0030 holds the configuration bytes, data under any other upper address is
// dropped.
//
// A record: ':', count, address (high byte first), type, data, checksum in upper-case hex digits, then the
// line end (CR LF, or a lone LF). The byte sum of the record is 0. Any format error fails the whole load,
// so a damaged file never reaches a device. LoadText and LoadLinearText read the bytes of a file already
// in memory.
#include "core/files/file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class HEXFILE {
public:
    static constexpr std::int32_t DefaultImageSize = 8192;
    static constexpr std::int32_t LoaderImageSize = 0x8000;
    static constexpr std::uint32_t ImageWords = 0x4000;   // words Load fills with 0x3FFF
    static constexpr std::uint32_t ConfigStart = 0x4000;  // Load: byte address of the configuration area
    static constexpr std::uint32_t AddressLimit = 0x8000; // Load: addresses from here on are errors
    static constexpr std::size_t ConfigSize = 32;         // bytes of the configuration area (16 words)
    // LoadLinear: the upper address of the configuration bytes, and how many of them are taken.
    static constexpr std::uint16_t LinearConfigUpper = 0x0030;
    static constexpr std::uint32_t LinearConfigSize = 30;

    // size 0: DefaultImageSize. The buffer is never smaller than the 0x4000 words that Load fills.
    explicit HEXFILE(std::int32_t size = 0);
    ~HEXFILE();
    HEXFILE(const HEXFILE&) = delete;
    HEXFILE& operator=(const HEXFILE&) = delete;

    bool Load(const std::string& fileName);
    bool LoadLinear(const std::string& fileName);
    bool LoadText(std::string_view text);
    bool LoadLinearText(std::string_view text);

    // Little-endian word n of the image; 0 beyond the buffer.
    std::uint16_t GetWord(std::uint32_t n) const;
    // Exchanges the two bytes of each of the 16 words of the configuration area.
    void SwapConfigBytes();

    std::int32_t ImageSize = DefaultImageSize; // bytes an address may reach
    std::vector<std::uint8_t> Image;           // the buffer, at least ImageWords * 2 bytes
    std::int32_t Errors = 0;                   // format errors of the last load
    std::uint8_t RecordSum = 0;                // byte sum of the current record
    std::array<std::uint8_t, ConfigSize> Config{};
    bool ConfigSeen = false;
    // Highest image address written + 1; wide enough for a file that reaches the top address.
    std::uint32_t Length = 0;

private:
    enum class Format { Words, Linear };

    bool ReadFile(const std::string& fileName, std::string& text);
    bool Parse(std::string_view text, Format format);
    bool ReadRecord(Format format, bool& end);
    void StoreByte(Format format, std::uint32_t address, std::uint8_t value);

    // Digit readers over the text being read: false at its end. A character that is not an upper-case
    // hex digit counts as an error and reads as 0.
    bool ReadChar(char& c);
    bool ReadNibble(std::uint8_t& value);
    bool ReadByte(std::uint8_t& value);  // adds to RecordSum
    bool ReadWord(std::uint16_t& value); // high byte first
    void SkipLineEnd();

    TFile File;
    std::string_view Text_;
    std::size_t Pos_ = 0;
    std::uint16_t Upper_ = 0;   // LoadLinear: upper address of the data records
    std::uint32_t Highest_ = 0; // highest image address written
};
