#pragma once
// Touch Memory keys: the holder record of the key registry ("TouchMem.bin", 456 bytes), the record of an
// imported key list ("Codes.bin", 56 bytes), the 1-Wire ROM code check and the key code text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// The 8-byte ROM code in ROM order: family code, six bytes of serial number, CRC.
using KeyCode = std::array<std::uint8_t, 8>;

// False for an all-zero code; else true when byte 7 is the Dallas/Maxim CRC-8 of bytes 0..6.
bool OneWireCrcOk(const KeyCode& code);
// The Dallas/Maxim CRC-8 (reflected polynomial 0x8C, initial 0).
std::uint8_t OneWireCrc8(const std::uint8_t* bytes, std::size_t count);

// 0..15 for a hex digit of either case, 0 for any other character.
int HexDigitValue(char c);
// "0".."9", "A".."F" of the low four bits.
char HexDigitChar(int value);

// One key holder. Texts are UTF-8 here and Windows-1251 in the file.
struct TMCODE {
    static constexpr std::size_t RecordSize = 456;
    static constexpr std::size_t NameOffset = 0, NameSize = 64;
    static constexpr std::size_t CodeOffset = 64;
    static constexpr std::size_t OrgOffset = 72, OrgSize = 127;
    static constexpr std::size_t GroupOffset = 199;
    static constexpr std::size_t FotoOffset = 200, FotoSize = 256;

    std::string Name;       // at most 63 characters
    KeyCode Code{};         // ROM order
    std::string Org;        // at most 126 characters
    std::uint8_t Group = 0; // access group 0..7
    std::string Foto;       // photo path, relative to the program folder when inside it

    // Clears every field (the all-zero record).
    void Clear() { *this = TMCODE(); }
    bool CrcOk() const { return OneWireCrcOk(Code); }
    // Pairs of characters 0-1 .. 14-15 give bytes 7 .. 0, high half first; missing characters read as 0.
    void SetCodeText(std::string_view text);
    // 16 upper-case hex digits from byte 7 (CRC) down to byte 0 (family), " ERR" appended when the CRC fails.
    std::string CodeText() const;

    std::string ToBytes() const;
    // The first 456 bytes; bytes missing from a short input read as 0.
    static TMCODE FromBytes(std::string_view bytes);
};

// One key of an imported list.
struct TMIMPORT {
    static constexpr std::size_t RecordSize = 56;
    static constexpr std::size_t NameOffset = 0, NameSize = 47; // no terminator when full
    static constexpr std::size_t GroupOffset = 47;
    static constexpr std::size_t CodeOffset = 48;

    std::string Name;
    std::uint8_t Group = 0;
    KeyCode Code{};

    void Clear() { *this = TMIMPORT(); }
    bool CrcOk() const { return OneWireCrcOk(Code); }

    std::string ToBytes() const;
    static TMIMPORT FromBytes(std::string_view bytes);
};

// The holder of the last key presented anywhere: written by the key poll, read by the holder card.
class TCurrentKey {
public:
    TMCODE Get() const;
    void Set(const TMCODE& record);
    void Clear();

private:
    mutable std::mutex Lock_;
    TMCODE Record_;
};

extern TCurrentKey CurrentKey;
