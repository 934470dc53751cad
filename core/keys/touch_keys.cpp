/*
 * Key codes are checked with a bitwise CRC-8 and turned to and from hex text, and the two record
 * layouts are packed at fixed offsets through ByteWriter and unpacked through ByteReader.
 * FromBytes accepts input of any length by padding it to the record size. TMIMPORT converts its
 * name to Windows-1251 itself before writing raw bytes. CurrentKey keeps one TMCODE behind a
 * mutex, so the thread that sets it and the thread that reads it each handle a whole record.
 */
#include "core/keys/touch_keys.h"

#include "platform/byte_record.h"
#include "platform/codec.h"

TCurrentKey CurrentKey;

std::uint8_t OneWireCrc8(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t byte = bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // Bits are taken least significant first. When the low bits of crc and data differ,
            // the shifted crc is XORed with the polynomial.
            const bool mix = ((crc ^ byte) & 0x01) != 0;
            crc >>= 1;
            if (mix)
                crc ^= 0x8C;
            byte >>= 1;
        }
    }
    return crc;
}

bool OneWireCrcOk(const KeyCode& code) {
    bool allZero = true;
    for (const std::uint8_t b : code)
        allZero = allZero && b == 0;
    return !allZero && OneWireCrc8(code.data(), 7) == code[7];
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

char HexDigitChar(int value) {
    static const char digits[] = "0123456789ABCDEF";
    // Masking to four bits keeps any int inside the 16-digit table, so CodeText can pass a whole
    // byte and get its low digit.
    return digits[value & 0x0F];
}

void TMCODE::SetCodeText(std::string_view text) {
    // One byte per character, as typed.
    const std::string bytes = Utf8ToCp1251(text);
    // Positions past the end of the text read as 0. For example, "1A" sets byte 7 to 0x1A (1 << 4
    // | 10) and bytes 6..0 to 0, and characters after the sixteenth are ignored.
    const auto at = [&](std::size_t i) { return i < bytes.size() ? HexDigitValue(bytes[i]) : 0; };
    for (std::size_t pair = 0; pair < Code.size(); ++pair)
        Code[Code.size() - 1 - pair] = static_cast<std::uint8_t>(at(2 * pair) << 4 | at(2 * pair + 1));
}

std::string TMCODE::CodeText() const {
    std::string text;
    // Counts down from byte 7, so the text starts with the CRC byte, in the same order that
    // SetCodeText reads.
    for (std::size_t i = Code.size(); i-- > 0;) {
        // The high digit comes from the shift; the next line relies on HexDigitChar's mask for the
        // low digit.
        text += HexDigitChar(Code[i] >> 4);
        text += HexDigitChar(Code[i]);
    }
    if (!CrcOk())
        text += " ERR";
    return text;
}

std::string TMCODE::ToBytes() const {
    ByteWriter w(RecordSize);
    w.Text(NameOffset, NameSize, Name);
    w.Bytes(CodeOffset, Code.data(), Code.size());
    w.Text(OrgOffset, OrgSize, Org);
    w.U8(GroupOffset, Group);
    w.Text(FotoOffset, FotoSize, Foto);
    return w.Data();
}

TMCODE TMCODE::FromBytes(std::string_view bytes) {
    // Cutting the input to RecordSize and padding it with zeros lets every field be read at its
    // fixed offset, whatever the input length.
    std::string whole(bytes.substr(0, RecordSize));
    whole.resize(RecordSize, '\0');
    const ByteReader r(whole);
    TMCODE record;
    record.Name = r.Text(NameOffset, NameSize);
    r.Bytes(CodeOffset, record.Code.data(), record.Code.size());
    record.Org = r.Text(OrgOffset, OrgSize);
    record.Group = r.U8(GroupOffset);
    record.Foto = r.Text(FotoOffset, FotoSize);
    return record;
}

std::string TMIMPORT::ToBytes() const {
    ByteWriter w(RecordSize);
    // The name is converted here and written as raw bytes; a 50-byte converted name keeps only its
    // first 47 bytes.
    std::string name = Utf8ToCp1251(Name);
    if (name.size() > NameSize)
        name.resize(NameSize);
    w.Bytes(NameOffset, name.data(), name.size());
    w.U8(GroupOffset, Group);
    w.Bytes(CodeOffset, Code.data(), Code.size());
    return w.Data();
}

TMIMPORT TMIMPORT::FromBytes(std::string_view bytes) {
    std::string whole(bytes.substr(0, RecordSize));
    whole.resize(RecordSize, '\0');
    const ByteReader r(whole);
    TMIMPORT record;
    record.Name = r.Text(NameOffset, NameSize);
    record.Group = r.U8(GroupOffset);
    r.Bytes(CodeOffset, record.Code.data(), record.Code.size());
    return record;
}

TMCODE TCurrentKey::Get() const {
    // The record is copied while the lock is held, so the caller keeps a consistent record after
    // the lock is released.
    std::lock_guard lock(Lock_);
    return Record_;
}

void TCurrentKey::Set(const TMCODE& record) {
    std::lock_guard lock(Lock_);
    Record_ = record;
}

void TCurrentKey::Clear() {
    std::lock_guard lock(Lock_);
    Record_.Clear();
}
