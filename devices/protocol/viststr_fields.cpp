/*
 * Parses the meter's text answers "{NAME=value}" and "HL0[a:b]" into a ViststrField and decodes
 * scaled numbers from binary value blocks. Each text parser first cuts the input at its first NUL,
 * takes delimited text with Between and reads numbers with DecimalAt, which gives 0 when there are
 * no digits. Date and time share NamedTriple, which parses the field again, overwriting Name and
 * Value even when the name does not match. ViststrValue finds a value's offset by adding the sizes
 * of the present values before it in the presence mask.
 */
#include "devices/protocol/viststr_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::string_view Hl0Prefix = "HL0[";
constexpr std::size_t MaskOffset = 3;
constexpr std::size_t ValuesOffset = 5;
constexpr std::uint8_t LittleEndianFlag = 0x80;
constexpr unsigned MaxScale = 20;

// The meter's texts end at their first zero byte.
std::string_view UpToNul(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

// The decimal number at pos (leading blanks and a sign allowed, as the meter writes them); 0 without digits.
// Kept inside the int range.
int DecimalAt(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min<long long>(value * 10 + (text[pos] - '0'), std::numeric_limits<int>::max());
    return static_cast<int>(negative ? -value : value);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded; other bytes compare as they are.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The text after the opening delimiter up to the next closing one, cut to 31 characters; "" when either is
// missing.
std::string Between(std::string_view text, char open, char close) {
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos)
        return {};
    // The closer is searched after the opener. Example: "{A=1}" gives name "A" (between 0 and 2)
    // and value "1" (between 2 and 4).
    const std::size_t end = text.find(close, start + 1);
    if (end == std::string_view::npos)
        return {};
    return std::string(text.substr(start + 1, std::min(end - start - 1, ViststrTextField)));
}

// Three numbers at characters 0, 3 and 6 of the value of a field with the given name.
bool NamedTriple(ViststrField& field, std::string_view name, std::string_view text, std::uint8_t& first,
                 std::uint8_t& second, std::uint8_t& third) {
    ViststrParseField(field, text);
    // An empty value fails, so "{DATE=}" does not set the three fields to zero.
    if (!EqualIgnoringCase(field.Name, name) || field.Value.empty())
        return false;
    // Example: "{DATE=05.11.23}" gives 5, 11 and 23; numbers above 255 keep only their low 8 bits.
    first = static_cast<std::uint8_t>(DecimalAt(field.Value, 0));
    second = static_cast<std::uint8_t>(DecimalAt(field.Value, 3));
    third = static_cast<std::uint8_t>(DecimalAt(field.Value, 6));
    return true;
}

// count bytes in the block's byte order, sign-extended from the top bit when asked.
std::int64_t ReadInteger(std::span<const std::uint8_t> bytes, bool littleEndian, bool isSigned) {
    std::uint64_t value = 0;
    const std::size_t count = bytes.size();
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[littleEndian ? count - 1 - i : i];
    // Fills the bits above the data with ones when the top data bit is set. Example: FF FF FF FE
    // as 4 signed bytes gives -2.
    if (isSigned && count < 8 && (value >> (8 * count - 1)) != 0)
        value |= ~std::uint64_t{0} << (8 * count);
    return static_cast<std::int64_t>(value);
}

} // namespace

void ParseHl0Field(ViststrField& field, std::string_view text) {
    text = UpToNul(text);
    if (!text.starts_with(Hl0Prefix))
        return;
    field.A = static_cast<std::uint8_t>(DecimalAt(text, Hl0Prefix.size()));
    // The search starts at index 5, so a ':' right after '[' is not taken as the separator.
    const std::size_t colon = text.find(':', Hl0Prefix.size() + 1);
    if (colon != std::string_view::npos)
        field.B = static_cast<std::uint8_t>(DecimalAt(text, colon + 1));
}

void ViststrParseField(ViststrField& field, std::string_view text) {
    text = UpToNul(text);
    // Both are cut independently: the value's opener is the first '=' anywhere in the text.
    field.Name = Between(text, '{', '=');
    field.Value = Between(text, '=', '}');
}

bool ViststrNamedInt(ViststrField& field, std::string_view name, std::string_view text, int& number) {
    ViststrParseField(field, text);
    if (!EqualIgnoringCase(field.Name, name))
        return false;
    // An empty value still matches and gives 0.
    number = DecimalAt(field.Value, 0);
    return true;
}

bool ViststrDate(ViststrField& field, std::string_view text) {
    return NamedTriple(field, "DATE", text, field.Day, field.Month, field.Year);
}

bool ViststrTime(ViststrField& field, std::string_view text) {
    return NamedTriple(field, "TIME", text, field.Hour, field.Minute, field.Second);
}

double ViststrValue(std::span<const std::uint8_t> block, std::size_t index,
                    const std::array<std::uint8_t, 16>& sizes) {
    // An index beyond 15 gives 0 before the block is looked at.
    if (index >= sizes.size())
        return 0.0;
    if (block.size() < ValuesOffset)
        return ViststrAbsentValue;
    const bool littleEndian = (block[0] & LittleEndianFlag) != 0;
    // Bit k of the mask marks value k present; byte 3 holds the high half.
    const unsigned mask = static_cast<unsigned>(block[MaskOffset]) << 8 | block[MaskOffset + 1];
    if ((mask & (1u << index)) == 0)
        return ViststrAbsentValue;
    std::size_t offset = ValuesOffset;
    // Example: mask 0x0005 (values 0 and 2) with sizes[0] = 3 puts value 2 at offset 5 + 3 = 8.
    for (std::size_t k = 0; k < index; ++k)
        if (mask & (1u << k))
            offset += sizes[k];
    const std::size_t size = sizes[index];
    if (size != 2 && size != 3 && size != 5 && size != 9)
        return 0.0;
    // Written as a subtraction so that offset + size cannot overflow.
    if (offset > block.size() || size > block.size() - offset)
        return ViststrAbsentValue;
    const std::size_t dataBytes = size - 1;
    // Values of 1 or 2 data bytes are read unsigned; those of 4 or 8 bytes are read signed.
    const std::int64_t number = ReadInteger(block.subspan(offset, dataBytes), littleEndian, dataBytes >= 4);
    // The last byte of a value is its decimal scale, capped at 20. Example: data 0x04D2 (1234)
    // with scale 2 gives 12.34.
    const unsigned scale = std::min<unsigned>(block[offset + dataBytes], MaxScale);
    return static_cast<double>(number) / std::pow(10.0, scale);
}
