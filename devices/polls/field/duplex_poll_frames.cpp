/*
 * Builds and decodes the byte layouts of the meters read through a duplex data block, as pure
 * functions with no shared state. DecodeDeviceFloat reassembles an IEEE single from the meter's
 * four-byte order, and BcdToInt turns one BCD byte into its number. Sku02Query fills a zeroed
 * 34-byte frame with BigEndianWriter and closes it with the check from Sku02Check. RrQuery writes
 * an ASCII frame with PutDecimal and RrChecksum, and HexWord reads the words of the answer back.
 */
#include "devices/polls/field/duplex_poll_frames.h"

#include "core/keys/touch_keys.h"
#include "devices/protocol/heat_meter_frames.h"

#include <bit>

namespace {

constexpr std::uint8_t Sku02Start = 0x68;
constexpr std::uint8_t Sku02End = 0x16;
constexpr std::uint16_t Sku02Control = 2;
// The identifier fills bytes 21..24; bytes 5..20 and 25..28 stay zero.
constexpr std::size_t Sku02IdentifierOffset = 21;
constexpr std::size_t Sku02CommandOffset = 29;
constexpr std::size_t Sku02CheckOffset = 30;

// The low digits of the number, most significant first.
void PutDecimal(std::uint8_t* out, unsigned value, int digits) {
    // Fills from the rightmost digit, dropping higher digits: 7 in two digits gives "07", 1234 in
    // two gives "34".
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

float DecodeDeviceFloat(const std::array<std::uint8_t, 4>& b) {
    // Bit 7 of b1 becomes the float's sign bit 31.
    const std::uint32_t sign = (b[1] & 0x80u) << 24;
    // The meter's exponent is two above the IEEE bias, clamped at zero: bytes 129, 0, 0, 0 give
    // exponent 127 and fraction 0, which is 1.0.
    const std::uint32_t exponent = b[0] > 1 ? static_cast<std::uint32_t>(b[0] - 2) : 0u;
    const std::uint32_t fraction =
        static_cast<std::uint32_t>(b[1] & 0x7F) << 16 | static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    return std::bit_cast<float>(sign | exponent << 23 | fraction);
}

int BcdToInt(std::uint8_t byte) {
    // 0x47 gives 4 × 10 + 7 = 47.
    return (byte >> 4) * 10 + (byte & 0x0F);
}

std::array<std::uint8_t, 34> Sku02Query(std::uint8_t command, std::uint32_t identifier) {
    std::array<std::uint8_t, Sku02RequestSize> q{};
    BigEndianWriter w(q);
    w.U8(0, Sku02Start);
    w.U16(1, static_cast<std::uint16_t>(Sku02RequestSize));
    w.U8(3, Sku02Start);
    w.U16(4, Sku02Control);
    w.U32(Sku02IdentifierOffset, identifier);
    w.U8(Sku02CommandOffset, command);
    // The check covers bytes 0..29, so the command at 29 has to be written before it is computed.
    const std::array<std::uint8_t, 3> check =
        Sku02Check(std::span<const std::uint8_t>(q).first(Sku02CheckOffset));
    for (std::size_t i = 0; i < check.size(); ++i)
        q[Sku02CheckOffset + i] = check[i];
    q[Sku02RequestSize - 1] = Sku02End;
    return q;
}

std::uint8_t RrChecksum(std::span<const std::uint8_t> bytes) {
    std::uint8_t x = 0;
    for (const std::uint8_t b : bytes)
        x ^= b;
    return x;
}

std::array<std::uint8_t, RrQuerySize> RrQuery(std::string_view command, std::uint16_t word,
                                              std::uint16_t count, std::uint8_t unit) {
    std::array<std::uint8_t, RrQuerySize> q{};
    q[0] = '@';
    // Unit 5 becomes "05"; a unit above 99 keeps only its low two digits.
    PutDecimal(&q[1], unit, 2);
    // A command shorter than two letters is padded with spaces.
    q[3] = command.size() > 0 ? static_cast<std::uint8_t>(command[0]) : ' ';
    q[4] = command.size() > 1 ? static_cast<std::uint8_t>(command[1]) : ' ';
    PutDecimal(&q[5], word, 4);
    PutDecimal(&q[9], count, 4);
    // The XOR covers '@' through the last count digit, the first 13 characters.
    const std::uint8_t check = RrChecksum(std::span<const std::uint8_t>(q).first(13));
    // High nibble first, then low nibble.
    q[13] = static_cast<std::uint8_t>(HexDigitChar(check >> 4));
    q[14] = static_cast<std::uint8_t>(HexDigitChar(check));
    q[15] = '*';
    q[16] = '\r';
    return q;
}

std::uint16_t HexWord(std::span<const std::uint8_t, 4> digits) {
    // Each digit shifts the value up four bits: "01F4" gives 0x01F4, which is 500.
    unsigned value = 0;
    for (const std::uint8_t c : digits)
        value = value << 4 | static_cast<unsigned>(HexDigitValue(static_cast<char>(c)));
    return static_cast<std::uint16_t>(value);
}
