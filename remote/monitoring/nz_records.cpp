/*
 * Builds and reads each link record at fixed byte offsets through ByteWriter and ByteReader. Every
 * ToBytes starts a buffer of the record's Size with its struct id in byte 0 and writes each field
 * at its offset; the matching FromBytes reads the same offsets and does not read byte 0. Addresses
 * are four consecutive 16-bit parts, written and read by the shared WriteAddress, ReadAddress and
 * ReadAddressInto helpers. NzStructSize gives the length of the record that starts with each id,
 * and NzSubsystemName maps subsystem codes to display names.
 */
#include "remote/monitoring/nz_records.h"

#include "platform/byte_record.h"

#include <cstdio>
#include <cstring>

// Each id in NzId maps to its struct's Size constant (for example 20 gives 41,
// SChannelState::Size), so this table and the structs must change together.
std::size_t NzStructSize(std::uint8_t structId) {
    switch (structId) {
    case 1:
        return 72;
    case 2:
        return 16;
    case 3:
        return 1;
    case 4:
        return 3;
    case 5:
        return 5;
    case 6:
        return 7;
    case 7:
        return 53;
    case 8:
        return 55;
    case 9:
        return 57;
    case 10:
        return 60;
    case 11:
        return 9;
    case 12:
        return 4;
    // Ids 13, 15, 16 and 24 share the one-byte size of ids 3 and 18: such a record is its id byte
    // alone.
    case 13:
    case 15:
    case 16:
    case 24:
        return 1;
    case 14:
        return 17;
    case 17:
        return 88;
    case 18:
        return 1;
    case 19:
        return 10;
    case 20:
        return 41;
    case 21:
        return 39;
    case 22:
        return 15;
    case 30:
        return 24;
    case 31:
        return 19;
    case 32:
        return 3;
    case 33:
        return 49;
    case 34:
        return 106;
    case 35:
        return 43;
    case 100:
        return 13;
    // Ids 0, 23 to 29, 36 to 99 and 101 to 255 land here; a caller must treat 0 as an unknown
    // record.
    default:
        return 0;
    }
}

namespace {

// The buffer spans the whole record and byte 0 holds the id, so every field offset below counts
// from the id byte.
ByteWriter Start(std::uint8_t id, std::size_t size) {
    ByteWriter w(size);
    w.U8(0, id);
    return w;
}

// Parts A1 to A4 at offset, +2, +4 and +6: eight bytes, SVarAddr::Size.
void WriteAddress(ByteWriter& w, std::size_t offset, const SVarAddr& a) {
    w.U16(offset, a.A1);
    w.U16(offset + 2, a.A2);
    w.U16(offset + 4, a.A3);
    w.U16(offset + 6, a.A4);
}

SVarAddr ReadAddress(const ByteReader& r, std::size_t offset) {
    return {r.U16(offset), r.U16(offset + 2), r.U16(offset + 4), r.U16(offset + 6)};
}

// The four address parts of a record read at the offset.
template <class R> void ReadAddressInto(R& record, const ByteReader& r, std::size_t offset) {
    // For records that keep A1 to A4 as their own fields instead of an SVarAddr.
    const SVarAddr a = ReadAddress(r, offset);
    record.A1 = a.A1;
    record.A2 = a.A2;
    record.A3 = a.A3;
    record.A4 = a.A4;
}

} // namespace

// Four 16-bit values of up to five digits, three dots and the terminator need at most 24 bytes,
// within the 32 here.
std::string SVarAddr::Text() const {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", A1, A2, A3, A4);
    return text;
}

// The address alone at offset 0, with no id byte.
std::string SVarAddr::ToBytes() const {
    ByteWriter w(Size);
    WriteAddress(w, 0, *this);
    return w.Data();
}

SVarAddr SVarAddr::FromBytes(std::string_view bytes) {
    return ReadAddress(ByteReader(bytes), 0);
}

// Id, Byte1, Login in 40 bytes from 2, Password in 20 bytes from 42, then Byte62 and Byte63; bytes
// 64 to 71 of the 72 are not written here.
std::string SRegister::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U8(1, Byte1);
    w.Text(2, LoginField, Login);
    w.Text(42, PasswordField, Password);
    w.U8(62, Byte62);
    w.U8(63, Byte63);
    return w.Data();
}

// Reads the same offsets ToBytes writes, so Login and Password come back from their fixed fields.
SRegister SRegister::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SRegister s;
    s.Byte1 = r.U8(1);
    s.Login = r.Text(2, LoginField);
    s.Password = r.Text(42, PasswordField);
    s.Byte62 = r.U8(62);
    s.Byte63 = r.U8(63);
    return s;
}

// ClientId fills bytes 1 to 4 and ServerTime 6 to 13; byte 5 and bytes 14 and 15 are not written
// here.
std::string SRegisterReply::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.I32(1, ClientId);
    w.F64(6, ServerTime);
    return w.Data();
}

SRegisterReply SRegisterReply::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SRegisterReply s;
    s.ClientId = r.I32(1);
    s.ServerTime = r.F64(6);
    return s;
}

// Byte1 at 1 and Word2 at 2 to 3 fill the four bytes exactly.
std::string SClientSetup::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U8(1, Byte1);
    w.U16(2, Word2);
    return w.Data();
}

SClientSetup SClientSetup::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SClientSetup s;
    s.Byte1 = r.U8(1);
    s.Word2 = r.U16(2);
    return s;
}

// The id byte is the whole record, so FromBytes has nothing to read.
std::string SQueryA1::ToBytes() const {
    return Start(Id, Size).Data();
}

SQueryA1 SQueryA1::FromBytes(std::string_view) {
    return {};
}

// A1 at bytes 1 to 2: three bytes in all.
std::string SQueryA2::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U16(1, A1);
    return w.Data();
}

SQueryA2 SQueryA2::FromBytes(std::string_view bytes) {
    SQueryA2 s;
    s.A1 = ByteReader(bytes).U16(1);
    return s;
}

// A1 at 1 and A2 at 3 fill the five bytes.
std::string SQueryA3::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U16(1, A1);
    w.U16(3, A2);
    return w.Data();
}

SQueryA3 SQueryA3::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SQueryA3 s;
    s.A1 = r.U16(1);
    s.A2 = r.U16(3);
    return s;
}

// Only Byte7 is set; bytes 1 to 6 and 8 to 48 are not written here.
std::string SQueryA4::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U8(7, Byte7);
    return w.Data();
}

SQueryA4 SQueryA4::FromBytes(std::string_view bytes) {
    SQueryA4 s;
    s.Byte7 = ByteReader(bytes).U8(7);
    return s;
}

// A1 at 1 and the 50-byte name from 3: 3 + 50 = 53, the Size.
std::string SConfigA1::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U16(1, A1);
    w.Text(3, NameField, Name);
    return w.Data();
}

SConfigA1 SConfigA1::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SConfigA1 s;
    s.A1 = r.U16(1);
    s.Name = r.Text(3, NameField);
    return s;
}

// Two address parts move the name to 5: 5 + 50 = 55.
std::string SConfigA2::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U16(1, A1);
    w.U16(3, A2);
    w.Text(5, NameField, Name);
    return w.Data();
}

SConfigA2 SConfigA2::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SConfigA2 s;
    s.A1 = r.U16(1);
    s.A2 = r.U16(3);
    s.Name = r.Text(5, NameField);
    return s;
}

// Three address parts move the name to 7: 7 + 50 = 57.
std::string SConfigA3::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U16(1, A1);
    w.U16(3, A2);
    w.U16(5, A3);
    w.Text(7, NameField, Name);
    return w.Data();
}

SConfigA3 SConfigA3::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SConfigA3 s;
    s.A1 = r.U16(1);
    s.A2 = r.U16(3);
    s.A3 = r.U16(5);
    s.Name = r.Text(7, NameField);
    return s;
}

// Address 1 to 8, DType 9, Subsystem 10 to 13, Extra 14 to 17, name 18 to 97; bytes 98 to 105 are
// not written here.
std::string SConfigA4::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    WriteAddress(w, 1, Address());
    w.U8(9, DType);
    w.I32(10, Subsystem);
    w.I32(14, Extra);
    w.Text(18, NameField, Name);
    return w.Data();
}

SConfigA4 SConfigA4::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SConfigA4 s;
    ReadAddressInto(s, r, 1);
    s.DType = r.U8(9);
    s.Subsystem = r.I32(10);
    s.Extra = r.I32(14);
    s.Name = r.Text(18, NameField);
    return s;
}

// Id and the eight address bytes make the nine of Size.
std::string SDeleteItem::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    WriteAddress(w, 1, Address);
    return w.Data();
}

SDeleteItem SDeleteItem::FromBytes(std::string_view bytes) {
    SDeleteItem s;
    s.Address = ReadAddress(ByteReader(bytes), 1);
    return s;
}

std::string SKeepAlive::ToBytes() const {
    return Start(Id, Size).Data();
}

SKeepAlive SKeepAlive::FromBytes(std::string_view) {
    return {};
}

// Goes through ByteWriter so Stamp holds the same eight bytes F64 puts on the wire; Time reads
// them back the same way.
void SChannelState::SetTime(TDateTime time) {
    ByteWriter w(8);
    w.F64(0, time);
    std::memcpy(Stamp.data(), w.Data().data(), Stamp.size());
}

TDateTime SChannelState::Time() const {
    return ByteReader(std::string_view(reinterpret_cast<const char*>(Stamp.data()), Stamp.size())).F64(0);
}

// Least significant byte first into Value[0] to Value[3]: 0x01020304 gives 04 03 02 01; bytes 4 to
// 15 keep what they held.
void SChannelState::SetValue32(std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        Value[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Rebuilds from Value[3] down; through the unsigned cast, bytes FF FF FF FF come back as -1.
std::int32_t SChannelState::Value32() const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | Value[i];
    return static_cast<std::int32_t>(v);
}

// ClientId 1 to 4, Stamp 5 to 12, address 13 to 20, DType 21, State 22, Value 23 to 38; bytes 39
// and 40 are not written here.
std::string SChannelState::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.I32(1, ClientId);
    w.Bytes(5, Stamp.data(), Stamp.size());
    WriteAddress(w, 13, Address());
    w.U8(21, DType);
    w.U8(22, State);
    w.Bytes(23, Value.data(), Value.size());
    return w.Data();
}

SChannelState SChannelState::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SChannelState s;
    s.ClientId = r.I32(1);
    r.Bytes(5, s.Stamp.data(), s.Stamp.size());
    ReadAddressInto(s, r, 13);
    s.DType = r.U8(21);
    s.State = r.U8(22);
    r.Bytes(23, s.Value.data(), s.Value.size());
    return s;
}

// The address sits at 13 and Code at 22, the offsets of SChannelState's address and State; bytes 1
// to 12 and 21 are not written here.
std::string SControlCommand::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    WriteAddress(w, 13, {A1, A2, A3, A4});
    w.U8(22, Code);
    return w.Data();
}

SControlCommand SControlCommand::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SControlCommand s;
    ReadAddressInto(s, r, 13);
    s.Code = r.U8(22);
    return s;
}

std::string SServerTime::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.F64(1, Time);
    return w.Data();
}

SServerTime SServerTime::FromBytes(std::string_view bytes) {
    SServerTime s;
    s.Time = ByteReader(bytes).F64(1);
    return s;
}

// Part at bytes 3 to 4 and AckedId at 5; the other bytes of the 13 are not written here.
std::string SAcknowledge::ToBytes() const {
    ByteWriter w = Start(Id, Size);
    w.U16(3, Part);
    w.U8(5, AckedId);
    return w.Data();
}

SAcknowledge SAcknowledge::FromBytes(std::string_view bytes) {
    const ByteReader r(bytes);
    SAcknowledge s;
    s.Part = r.U16(3);
    s.AckedId = r.U8(5);
    return s;
}

const char* NzSubsystemName(std::int32_t code) {
    static const char* const names[] = {"Теплоснабжение",
                                        "Электроснабжение",
                                        "Водоснабжение",
                                        "Газоснабжение",
                                        "Лифтовая диспетчеризация",
                                        "Охранная сигнализация",
                                        "Пожарная сигнализация",
                                        "Сигнализация загазованности",
                                        "Диспетчеризация объекта",
                                        "Служебная подсистема",
                                        "Сигнализация затоплений",
                                        "Система голосовой связи"};
    // Codes 1 to 12 index the table from 0, so 1 gives the first name; 0, negatives and codes
    // above 12 give "?".
    if (code < 1 || code > 12)
        return "?";
    return names[code - 1];
}
