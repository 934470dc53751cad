/*
 * Builds the hex of an outgoing SMS-SUBMIT and parses the hex of an incoming SMS-DELIVER into
 * sender, text and alphabet. Encoding packs septets seven bits each into octets with SetPduBit and
 * writes each octet as two upper-case hex digits. Decoding turns the hex into octets and walks
 * them with the bounds-checked OctetReader. It reads the sender address, picks the alphabet from
 * the data coding scheme, skips any user data header, and turns septets, UCS-2 units or 8-bit
 * bytes into UTF-8. A field that runs past the end gives an empty result rather than a partial
 * message.
 */
#include "remote/sms/sms_pdu.h"

#include "core/keys/touch_keys.h"
#include "platform/codec.h"
#include "remote/sms/gsm_alphabet.h"

#include <vector>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Bits 4-3 = 10 announce a one-octet relative validity period, which is why Validity30Days follows
// the coding octet.
constexpr std::uint8_t FirstOctetSubmit = 0x11; // SMS-SUBMIT, relative validity period
constexpr std::uint8_t DataCodingClass0 = 0xF0; // default alphabet, class 0 (shown at once)
constexpr std::uint8_t Validity30Days = 0xC4;
constexpr std::size_t TimeStampOctets = 7;
// 140 octets hold 160 packed septets: 160 × 7 = 1120 bits.
constexpr std::size_t MaxUserDataOctets = 140;

// High nibble first, so 0x1F becomes "1F".
void AppendHex(std::string& out, std::uint8_t octet) {
    out += HexDigits[octet >> 4];
    out += HexDigits[octet & 0x0F];
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Outer blanks are trimmed; an odd count or any non-hex character fails the whole text, e.g.
// "0791" gives 07 91 while "079" gives empty.
std::optional<std::vector<std::uint8_t>> HexToOctets(std::string_view hex) {
    while (!hex.empty() && IsBlank(hex.front()))
        hex.remove_prefix(1);
    while (!hex.empty() && IsBlank(hex.back()))
        hex.remove_suffix(1);
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (!IsHexDigit(hex[i]) || !IsHexDigit(hex[i + 1]))
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(HexDigitValue(hex[i]) * 16 + HexDigitValue(hex[i + 1])));
    }
    return out;
}

// Septets packed from bit offset firstBit of the octets.
std::vector<std::uint8_t> Unpack(const std::uint8_t* octets, std::size_t firstBit, std::size_t count) {
    // Septet i comes from bits firstBit + 7i to firstBit + 7i + 6, lowest first, so one septet may
    // straddle two octets.
    std::vector<std::uint8_t> septets(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t b = 0; b < 7; ++b)
            if (GetPduBit(octets, firstBit + i * 7 + b))
                septets[i] = static_cast<std::uint8_t>(septets[i] | (1u << b));
    return septets;
}

// Bounded reader of the octets of one unit.
class OctetReader {
public:
    explicit OctetReader(const std::vector<std::uint8_t>& octets) : Octets_(octets) {}
    bool Take(std::uint8_t& value) {
        if (Pos_ >= Octets_.size())
            return false;
        value = Octets_[Pos_++];
        return true;
    }
    bool Skip(std::size_t count) {
        // Compared with what is left rather than Pos_ + count, so a huge count cannot wrap around.
        if (count > Octets_.size() - Pos_)
            return false;
        Pos_ += count;
        return true;
    }
    const std::uint8_t* Here() const { return Octets_.data() + Pos_; }
    std::size_t Left() const { return Octets_.size() - Pos_; }

private:
    const std::vector<std::uint8_t>& Octets_;
    std::size_t Pos_ = 0;
};

char SemiOctetChar(std::uint8_t value) {
    // Values 10 to 14 give *, #, a, b, c; 15 is the filler and ends the number.
    static constexpr char Chars[] = "0123456789*#abc";
    return value < 15 ? Chars[value] : '\0';
}

std::optional<std::string> ReadAddress(OctetReader& in) {
    std::uint8_t digits = 0;
    std::uint8_t type = 0;
    if (!in.Take(digits) || !in.Take(type) || digits > SmsMaxAddressDigits)
        return std::nullopt;
    // The length counts digits, so 11 digits take (11 + 1) / 2 = 6 octets.
    const std::size_t octets = (digits + 1u) / 2u;
    if (in.Left() < octets)
        return std::nullopt;
    const std::uint8_t* bytes = in.Here();
    // Skip cannot fail here because Left was checked above; bytes was taken before the move.
    in.Skip(octets);
    const unsigned typeOfNumber = (type >> 4) & 7u;
    if (typeOfNumber == 5) // alphanumeric: septets in the address octets
        return GsmSeptetsToUtf8(Unpack(bytes, 0, digits * 4u / 7u));
    // Only type of number 1 (international) gets the "+".
    std::string number = typeOfNumber == 1 ? "+" : "";
    // Each octet holds two digits, the first in the low nibble, so 21 43 F5 reads as 12345.
    for (std::size_t i = 0; i < digits; ++i) {
        const std::uint8_t octet = bytes[i / 2];
        const char c = SemiOctetChar(i % 2 == 0 ? (octet & 0x0F) : (octet >> 4));
        if (c == '\0')
            break;
        number += c;
    }
    return number;
}

// Alphabet of a data coding scheme (3GPP TS 23.038, clause 4); empty for compressed text.
std::optional<SmsAlphabet> AlphabetOf(std::uint8_t dcs) {
    // The high nibble picks the group; e.g. 0x08 is group 0 with bits 3-2 = 2, so UCS-2.
    const unsigned group = dcs >> 4;
    if (group <= 7) { // general data coding, with or without automatic deletion
        // Bit 5 marks compressed text, which is not decoded.
        if (dcs & 0x20)
            return std::nullopt;
        // Value 3 of bits 3-2 falls to the default alphabet.
        switch ((dcs >> 2) & 3u) {
        case 1:
            return SmsAlphabet::Data8;
        case 2:
            return SmsAlphabet::Ucs2;
        default:
            return SmsAlphabet::Gsm7;
        }
    }
    if (group == 0xE)
        return SmsAlphabet::Ucs2;
    // In group F, bit 2 chooses 8-bit data over the default alphabet.
    if (group == 0xF)
        return (dcs & 0x04) ? SmsAlphabet::Data8 : SmsAlphabet::Gsm7;
    return SmsAlphabet::Gsm7; // message waiting groups and reserved codes
}

// Reads big-endian 16-bit units; an odd last byte is ignored.
std::string Ucs2ToUtf8(const std::uint8_t* bytes, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        char32_t unit = static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1]);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < count) {
            const char32_t low = static_cast<char32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return out;
}

} // namespace

void SetPduBit(std::uint8_t* buffer, std::size_t bit, bool value) {
    // Bit 9, for example, is mask 0x02 of octet 1.
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    if (value)
        buffer[bit / 8] = static_cast<std::uint8_t>(buffer[bit / 8] | mask);
    else
        buffer[bit / 8] = static_cast<std::uint8_t>(buffer[bit / 8] & ~mask);
}

bool GetPduBit(const std::uint8_t* buffer, std::size_t bit) {
    return (buffer[bit / 8] >> (bit % 8)) & 1u;
}

std::optional<SmsSubmitPdu> EncodeSmsSubmit(std::string_view number, std::string_view text) {
    const bool international = !number.empty() && number.front() == '+';
    if (international)
        number.remove_prefix(1);
    // The "+" is not counted; the limit applies to the digits alone.
    if (number.empty() || number.size() > SmsMaxAddressDigits)
        return std::nullopt;
    for (char c : number)
        if (c < '0' || c > '9')
            return std::nullopt;

    const std::vector<std::uint8_t> septets = Utf8ToGsmSeptets(text, SmsMaxSeptets);
    // Zero-filled so the spare bits of the last octet stay 0.
    std::uint8_t packed[MaxUserDataOctets] = {};
    for (std::size_t i = 0; i < septets.size(); ++i)
        for (std::size_t b = 0; b < 7; ++b)
            SetPduBit(packed, i * 7 + b, (septets[i] >> b) & 1u);
    // Rounds up: 5 septets are 35 bits, (35 + 7) / 8 = 5 octets.
    const std::size_t packedOctets = (septets.size() * 7 + 7) / 8;

    SmsSubmitPdu pdu;
    pdu.Septets = septets.size();
    std::string& hex = pdu.Hex;
    AppendHex(hex, 0x00); // the modem's own service centre
    AppendHex(hex, FirstOctetSubmit);
    AppendHex(hex, 0x00); // message reference: the modem sets it
    // The address length counts digits, not octets.
    AppendHex(hex, static_cast<std::uint8_t>(number.size()));
    AppendHex(hex, international ? SmsAddressInternational : SmsAddressNational);
    // Digits go in swapped pairs, with F filling an odd last place: "12345" becomes 21 43 F5.
    for (std::size_t i = 0; i < number.size(); i += 2) {
        const std::uint8_t low = static_cast<std::uint8_t>(number[i] - '0');
        const std::uint8_t high =
            i + 1 < number.size() ? static_cast<std::uint8_t>(number[i + 1] - '0') : 0x0F;
        AppendHex(hex, static_cast<std::uint8_t>(high << 4 | low));
    }
    AppendHex(hex, 0x00); // protocol identifier
    AppendHex(hex, DataCodingClass0);
    AppendHex(hex, Validity30Days);
    // For the default alphabet the user data length counts septets.
    AppendHex(hex, static_cast<std::uint8_t>(septets.size()));
    for (std::size_t i = 0; i < packedOctets; ++i)
        AppendHex(hex, packed[i]);
    // AT+CMGS counts the octets without the leading service-centre octet: 20 octets of hex give
    // 19.
    pdu.TpduLength = static_cast<int>(hex.size() / 2 - 1);
    return pdu;
}

std::optional<SmsDeliver> DecodeSmsDeliver(std::string_view hex) {
    const std::optional<std::vector<std::uint8_t>> octets = HexToOctets(hex);
    if (!octets)
        return std::nullopt;
    OctetReader in(*octets);
    std::uint8_t centreLength = 0;
    std::uint8_t first = 0;
    // The service-centre address is skipped whole by its own length octet.
    if (!in.Take(centreLength) || !in.Skip(centreLength) || !in.Take(first))
        return std::nullopt;
    // The two low bits (message type) are 00 only for SMS-DELIVER.
    if ((first & 0x03) != 0) // not an SMS-DELIVER
        return std::nullopt;
    // Bit 6 says the user data begins with a header, which is skipped, not decoded.
    const bool hasHeader = (first & 0x40) != 0;

    SmsDeliver message;
    std::optional<std::string> sender = ReadAddress(in);
    std::uint8_t dcs = 0;
    std::uint8_t length = 0;
    // The single skipped octet is the protocol identifier.
    if (!sender || !in.Skip(1) || !in.Take(dcs) || !in.Skip(TimeStampOctets) || !in.Take(length))
        return std::nullopt;
    message.Sender = std::move(*sender);
    const std::optional<SmsAlphabet> alphabet = AlphabetOf(dcs);
    if (!alphabet)
        return std::nullopt;
    message.Alphabet = *alphabet;

    const std::uint8_t* data = in.Here();
    if (message.Alphabet == SmsAlphabet::Gsm7) {
        // Here the length counts septets, so 160 septets need (160 × 7 + 7) / 8 = 140 octets left.
        if (length > SmsMaxSeptets || in.Left() < (length * 7u + 7u) / 8u)
            return std::nullopt;
        std::size_t skipSeptets = 0;
        if (hasHeader) {
            // The header's first octet is its own length; header and fill bits are skipped as
            // whole septets: a 5 gives 6 octets, 48 bits, (48 + 6) / 7 = 7 septets.
            const std::size_t headerOctets = length == 0 ? 0 : data[0] + 1u;
            skipSeptets = (headerOctets * 8 + 6) / 7;
            if (length == 0 || skipSeptets > length)
                return std::nullopt;
        }
        message.Text = GsmSeptetsToUtf8(Unpack(data, skipSeptets * 7, length - skipSeptets));
        return message;
    }
    // For 8-bit and UCS-2 the length counts octets, at most 140.
    if (length > MaxUserDataOctets || in.Left() < length)
        return std::nullopt;
    std::size_t skip = 0;
    if (hasHeader) {
        // The header must fit inside the user data.
        if (length == 0 || data[0] + 1u > length)
            return std::nullopt;
        skip = data[0] + 1u;
    }
    // UCS-2 is read as 16-bit units; 8-bit data is read as CP1251 text.
    if (message.Alphabet == SmsAlphabet::Ucs2)
        message.Text = Ucs2ToUtf8(data + skip, length - skip);
    else
        message.Text =
            Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(data + skip), length - skip));
    return message;
}
