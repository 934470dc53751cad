// The Vist heat meter behind a duplex data block: text commands ending in a carriage return, text answers
// ending in '>', and binary blocks "HPT" with a checksum. StatusByte tells how the last step went.
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/protocol/viststr_fields.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr char CarriageReturn = '\r';
constexpr char Prompt = '>';
constexpr std::size_t TextSize = 256;
// A call number of 255 accepts a meter with any call number.
constexpr std::uint8_t AnyCall = 255;
// Sizes handed to ViststrValue for the eight entries of "/MON G"; the remaining slots stay zero.
constexpr std::array<std::uint8_t, 16> CurrentSizes = {5, 5, 5, 5, 5, 5, 5, 9};
// Sizes handed to ViststrValue for the fifteen entries of "/MON C".
constexpr std::array<std::uint8_t, 16> TotalSizes = {5, 5, 5, 5, 5, 5, 3, 3, 3, 3, 2, 2, 2, 5, 5};

void SetStatus(ComThread& thread, std::uint8_t status) {
    thread.Current->KindArea.StatusByte = status;
}

bool IsDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// The decimal number of the digits from pos; pos moves past them.
unsigned long long DigitsAt(std::span<const std::uint8_t> text, std::size_t& pos) {
    // "12a" from position 0 gives 12 with pos at 2; no digit at pos gives 0 with pos unchanged.
    unsigned long long value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        value = value * 10 + (text[pos] - '0');
    return value;
}

// Text n (0-based) of the zero-separated texts; false when the texts before it are not all ended.
bool NthText(std::span<const std::uint8_t> data, int n, std::span<const std::uint8_t>& text) {
    // For data "A\0B\0C", n = 2 gives "C", since the last text needs no closing zero; n = 3 fails
    // because "C" is not ended.
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t end = start;
        while (end < data.size() && data[end] != 0)
            ++end;
        if (end >= data.size())
            return false;
        start = end + 1;
    }
    std::size_t end = start;
    while (end < data.size() && data[end] != 0)
        ++end;
    text = data.subspan(start, end - start);
    return true;
}

// The result is cut at 31 characters.
std::string Format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A command with a text answer.
bool TextCommand(ComThread& thread, const std::string& command, std::array<char, TextSize>& answer) {
    return ViststrSendText(thread, command) && ViststrReceiveText(thread, answer);
}

bool BlockCommand(ComThread& thread, const std::string& command, std::array<std::uint8_t, 256>& data,
                  std::size_t& count) {
    std::uint8_t type = 0;
    return ViststrSendText(thread, command) && ViststrReceiveBlock(thread, type, data, count);
}

} // namespace

bool ViststrSendText(ComThread& thread, const std::string& text) {
    // The last character is tracked so a command already ending in a carriage return does not get
    // a second one; an empty text sends only a carriage return.
    char last = 0;
    for (const char c : text) {
        if (!ExchangeSendByte(thread, static_cast<std::uint8_t>(c))) {
            SetStatus(thread, VistStatus::NotSent);
            return false;
        }
        last = c;
    }
    if (last != CarriageReturn && !ExchangeSendByte(thread, CarriageReturn)) {
        SetStatus(thread, VistStatus::NotSent);
        return false;
    }
    // Fine is set only after every byte went out.
    SetStatus(thread, VistStatus::Fine);
    return true;
}

bool ViststrReceiveText(ComThread& thread, std::span<char> buffer) {
    std::size_t count = 0;
    for (;;) {
        std::uint8_t b = 0;
        if (!ExchangeReceiveByte(thread, b, thread.PollWaits.DuplexByteMs)) {
            SetStatus(thread, VistStatus::NoAnswer);
            return false;
        }
        buffer[count++] = static_cast<char>(b);
        // The size check comes before the prompt check, so '>' counts only within the first size -
        // 2 bytes, 254 for a 256-byte buffer, leaving room for the closing zero.
        if (count + 1 >= buffer.size()) {
            SetStatus(thread, VistStatus::BadAnswer);
            return false;
        }
        if (b == Prompt) {
            buffer[count] = '\0';
            SetStatus(thread, VistStatus::Fine);
            return true;
        }
    }
}

bool ViststrExpectByte(ComThread& thread, std::uint8_t expected) {
    std::uint8_t b = 0;
    if (!ExchangeReceiveByte(thread, b, thread.PollWaits.DuplexByteMs)) {
        SetStatus(thread, VistStatus::NoAnswer);
        return false;
    }
    // Any other byte sets BadAnswer and returns false.
    SetStatus(thread, b == expected ? VistStatus::Fine : VistStatus::BadAnswer);
    return b == expected;
}

bool ViststrReceiveBlock(ComThread& thread, std::uint8_t& type, std::array<std::uint8_t, 256>& data,
                         std::size_t& dataCount) {
    dataCount = 0;
    // The letters are checked one by one; the first wrong or missing letter ends the block with
    // that status.
    for (const char letter : {'H', 'P', 'T'})
        if (!ViststrExpectByte(thread, static_cast<std::uint8_t>(letter)))
            return false;
    std::array<std::uint8_t, 3> head{}; // length, checksum, type
    if (!ExchangeReceive(thread, head, thread.PollWaits.DuplexByteMs)) {
        SetStatus(thread, VistStatus::NoAnswer);
        return false;
    }
    type = head[2];
    // The length counts the checksum and type bytes: 10 gives 8 data bytes, and a length below 2
    // gives none; the largest, 253, fits the 256-byte data.
    const std::size_t count = head[0] >= 2 ? head[0] - 2u : 0u;
    if (!ExchangeReceive(thread, std::span<std::uint8_t>(data).first(count), thread.PollWaits.DuplexByteMs)) {
        SetStatus(thread, VistStatus::NoAnswer);
        return false;
    }
    // Set before the checksum test, so a caller sees the count even when the sum fails.
    dataCount = count;
    // The sum starts at the type and adds each data byte modulo 256: type 1 with data 2 and 3
    // gives 6.
    std::uint8_t sum = type;
    for (std::size_t i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + data[i]);
    SetStatus(thread, sum == head[1] ? VistStatus::Fine : VistStatus::BadChecksum);
    return sum == head[1];
}

bool VistVersion(std::span<const std::uint8_t> data, float& version) {
    std::span<const std::uint8_t> text;
    if (!NthText(data, 0, text))
        return false;
    unsigned long long major = 0;
    // Non-digits are skipped, and the last digit run before the first '.' is the major part:
    // "V2.05" gives 2 + 5 × 0.01 = 2.05, and "1.5" gives 1.05.
    for (std::size_t pos = 0; pos < text.size();) {
        if (IsDigit(text[pos])) {
            major = DigitsAt(text, pos);
        } else if (text[pos] == '.') {
            ++pos;
            const unsigned long long minor = DigitsAt(text, pos);
            version = static_cast<float>(static_cast<double>(major) + static_cast<double>(minor) * 0.01);
            return true;
        } else {
            ++pos;
        }
    }
    // Without a '.' the first text holds no version, and version is left as it was.
    return false;
}

bool VistSerialNumber(std::span<const std::uint8_t> data, float& serial) {
    std::span<const std::uint8_t> text;
    if (!NthText(data, 2, text))
        return false;
    std::size_t pos = 0;
    // Digits must start the third text; a text with no leading digit gives 0 but still counts as
    // found.
    serial = static_cast<float>(DigitsAt(text, pos));
    return true;
}

bool ReadVist(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const auto id = static_cast<std::uint32_t>(k.Id.load());
    // The call number is bits 8..15 of the Id and the VDN is its low byte.
    const auto call = static_cast<std::uint8_t>(id >> 8);
    const auto vdn = static_cast<std::uint8_t>(id);
    std::array<char, TextSize> text{};
    std::array<std::uint8_t, 256> data{};
    std::size_t count = 0;
    ViststrField field;
    const auto set = [&](int index, double value) { point.SetDuplexValue(index, static_cast<float>(value)); };
    const auto answerText = [&] { return std::string_view(text.data()); };

    if (!BeginExchange(thread) || !ExchangeMode(thread, true))
        return false;
    // Marks the read as begun; the command steps that follow overwrite it with their own status.
    k.StatusByte = VistStatus::Started;
    if (!TextCommand(thread, Format("CALL %d", call), text))
        return false;
    // ParseHl0Field fills the field from the CALL answer; its A is compared with the call number
    // and its B with the VDN.
    ParseHl0Field(field, answerText());
    // A meter answering with another call number clears DataValid and fails the poll, unless the
    // call number is 255.
    if (call != AnyCall && call != field.A) {
        k.DataValid = 0;
        return false;
    }
    // VDN is sent only when the meter's B differs, and its answer is parsed again to confirm.
    if (vdn != field.B) {
        if (!TextCommand(thread, Format("VDN %d", vdn), text))
            return false;
        ParseHl0Field(field, answerText());
        if (vdn != field.B) {
            k.StatusByte = VistStatus::VdnRefused;
            k.DataValid = 0;
            return false;
        }
    }
    // A pause after selection ends the read as answered, with DataValid unchanged.
    if (!thread.NotPaused())
        return true;
    // The VER value and the "/SYS SPC 0" block are read only while Aux1 is zero; any failure
    // leaves Aux1 at zero, so the next poll tries again.
    if (k.Aux1 == 0) {
        int v = 0;
        if (!TextCommand(thread, "VER", text) || !ViststrNamedInt(field, "VER", answerText(), v))
            return false;
        // Aux2 keeps the low byte of the VER value.
        k.Aux2 = static_cast<std::uint8_t>(v);
        set(29, v);
        if (!BlockCommand(thread, "/SYS SPC 0", data, count))
            return false;
        const std::span<const std::uint8_t> spc(data.data(), count);
        float version = 0, serial = 0;
        // A version or serial number that the block does not hold leaves its entry unchanged
        // without failing the read.
        if (VistVersion(spc, version))
            point.SetDuplexValue(31, version);
        if (VistSerialNumber(spc, serial))
            point.SetDuplexValue(30, serial);
        k.Aux1 = 1;
    }
    // The eight values of "/MON G" fill entries 0..7.
    if (!BlockCommand(thread, "/MON G", data, count))
        return false;
    for (int i = 0; i < 8; ++i)
        set(i, ViststrValue(std::span<const std::uint8_t>(data.data(), count), static_cast<std::size_t>(i),
                            CurrentSizes));
    if (!BlockCommand(thread, "/MON C", data, count))
        return false;
    // The fifteen values of "/MON C" fill entries 8..22.
    for (int i = 0; i < 15; ++i)
        set(8 + i, ViststrValue(std::span<const std::uint8_t>(data.data(), count),
                                static_cast<std::size_t>(i), TotalSizes));
    if (!TextCommand(thread, "DATE", text))
        return false;
    // A date or time answer that does not parse leaves entries 23..28 as they were, and the read
    // goes on.
    if (ViststrDate(field, answerText())) {
        set(23, field.Day);
        set(24, field.Month);
        set(25, field.Year);
    }
    if (!TextCommand(thread, "TIME", text))
        return false;
    if (ViststrTime(field, answerText())) {
        set(26, field.Hour);
        set(27, field.Minute);
        set(28, field.Second);
    }
    // Reached only once every command of this poll has answered.
    k.DataValid = 1;
    return true;
}
