/*
 * Simulates the meters behind a duplex data block. Each Receive takes one byte from the line and
 * buffers it until a request is complete. It then checks the request's framing, check bytes and
 * address, records it, and appends the answer bytes to out. Byte-packet meters fall back into step
 * after a bad packet by dropping their first buffered byte, and text meters cut lines at a
 * carriage return. Free helpers build test data: the type-1 value encoding, Vist value blocks, and
 * the marks and check of SKU-02 frames.
 */
#include "tests/support/device_simulator_meters.h"

#include "devices/protocol/heat_meter_frames.h"

#include <bit>
#include <cstdio>

namespace {

constexpr std::uint8_t AddressMark = 0xC0;
constexpr std::uint8_t FirstValueQuery = 0x80;
constexpr std::uint8_t FloatMeterAcknowledge = 0x06;

constexpr std::size_t Km5PacketSize = 16;
constexpr std::uint32_t Km5AnyMeter = 0x54535251; // "QRST"

constexpr std::size_t Sku02RequestLength = 34;
constexpr std::uint8_t Sku02Mark = 0x68;
constexpr std::uint8_t Sku02End = 0x16;

std::uint32_t LittleEndian32(const std::uint8_t* b) {
    // Least significant byte first; b[3] is widened before the 24-bit shift.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void Put(std::deque<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::string Hex2(unsigned value) {
    char text[4];
    // Two uppercase hex digits of the low byte: 0x15A gives "5A".
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

} // namespace

std::array<std::uint8_t, 4> EncodeDeviceFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // The exponent byte gets 2 added unless it is zero. The second byte holds the sign in bit 7
    // and the top seven mantissa bits, then come the lower sixteen bits: 1.0f (0x3F800000) gives
    // 0x81, 0x00, 0x00, 0x00.
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    return {static_cast<std::uint8_t>(exponent == 0 ? 0 : exponent + 2),
            static_cast<std::uint8_t>((bits >> 31) << 7 | ((bits >> 16) & 0x7F)),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

void SimFloatMeter::Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) {
    if (Silent)
        return;
    // A byte with bits 7 and 6 set always restarts addressing and deselects, even in the middle of
    // an address.
    if ((byte & AddressMark) == AddressMark) {
        Address_ = {byte};
        Selected_ = false;
        return;
    }
    if (!Address_.empty() && Address_.size() < 3) {
        Address_.push_back(byte);
        if (Address_.size() == 3) {
            // Six bits come from the first byte, and the others are shifted by 7 and 0, so only
            // Id's low 20 bits are compared.
            const std::uint32_t id = (Address_[0] & 0x3Fu) << 14 | Address_[1] << 7 | Address_[2];
            Selected_ = id == (Id & 0xFFFFF);
            if (Selected_)
                out.push_back(FloatMeterAcknowledge);
        }
        return;
    }
    // Selection lasts across queries: 0x83 brings Values[3], and bytes from 0x8A up are ignored.
    if (!Selected_ || byte < FirstValueQuery || byte >= FirstValueQuery + Values.size())
        return;
    const std::array<std::uint8_t, 4> bytes = EncodeDeviceFloat(Values[byte - FirstValueQuery]);
    // With ShortValues only the first three bytes go out.
    out.insert(out.end(), bytes.begin(), bytes.end() - (ShortValues ? 1 : 0));
}

void SimKm5Meter::Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) {
    Packet_.push_back(byte);
    if (Packet_.size() < Km5PacketSize)
        return;
    // The XOR and the 8-bit sum of bytes 0..13 must match bytes 14 and 15.
    std::uint8_t x = 0, sum = 0;
    for (std::size_t i = 0; i < Km5PacketSize - 2; ++i) {
        x ^= Packet_[i];
        sum = static_cast<std::uint8_t>(sum + Packet_[i]);
    }
    const std::uint32_t to = LittleEndian32(Packet_.data());
    if (x != Packet_[14] || sum != Packet_[15] || (to != Id && to != Km5AnyMeter)) {
        Packet_.erase(Packet_.begin()); // out of step: look for a packet one byte on
        return;
    }
    const std::uint8_t command = Packet_[4];
    Packet_.clear();
    Commands.push_back(command);
    if (OnCommand)
        OnCommand(command);
    if (Silent)
        return;
    // A command above 63 gets 72 bytes, others 32, and the last two carry the XOR and sum. Data
    // therefore fills offsets 5..69 or 5..29 at most, and the rest stay zero.
    std::vector<std::uint8_t> answer(command > 63 ? 72 : 32, 0);
    for (std::size_t i = 0; i < 4; ++i)
        answer[i] = static_cast<std::uint8_t>(Id >> (8 * i));
    answer[4] = command;
    if (const auto it = Data.find(command); it != Data.end())
        for (std::size_t i = 0; i < it->second.size() && 5 + i < answer.size() - 2; ++i)
            answer[5 + i] = it->second[i];
    x = 0;
    sum = 0;
    for (std::size_t i = 0; i < answer.size() - 2; ++i) {
        x ^= answer[i];
        sum = static_cast<std::uint8_t>(sum + answer[i]);
    }
    answer[answer.size() - 2] = x;
    answer[answer.size() - 1] = sum;
    // The fault is applied after the sum is computed, so only the sum byte is wrong, once for each
    // remaining count.
    if (BadChecks > 0) {
        --BadChecks;
        answer.back() ^= 0x55;
    }
    out.insert(out.end(), answer.begin(), answer.end());
}

void SimVistMeter::Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) {
    if (byte != '\r') {
        Line_ += static_cast<char>(byte);
        return;
    }
    const std::string line = Line_;
    Line_.clear();
    Commands.push_back(line);
    if (Silent)
        return;
    // Text answers end with CR LF and the '>' prompt.
    const auto text = [&](const std::string& answer) { Put(out, answer + "\r\n>"); };
    const auto block = [&](const std::vector<std::uint8_t>& data) {
        // The check starts at the type byte and adds each data byte modulo 256. The length byte
        // counts the data plus the check and type bytes, so 3 data bytes give 5.
        std::uint8_t type = 1, check = type;
        for (const std::uint8_t b : data)
            check = static_cast<std::uint8_t>(check + b);
        if (BadChecksum)
            ++check;
        Put(out, "HPT");
        out.push_back(static_cast<std::uint8_t>(data.size() + 2));
        out.push_back(check);
        out.push_back(type);
        out.insert(out.end(), data.begin(), data.end());
    };
    const auto hl0 = [&] { text("HL0[" + std::to_string(Call) + ":" + std::to_string(Vdn) + "]"); };
    int n = 0;
    if (std::sscanf(line.c_str(), "CALL %d", &n) == 1) {
        // Other call numbers get no answer at all, not even ERR.
        if (n == Call || n == 255)
            hl0();
    } else if (std::sscanf(line.c_str(), "VDN %d", &n) == 1) {
        if (TakesVdn)
            Vdn = static_cast<std::uint8_t>(n);
        // HL0 is answered even when the VDN is not taken, showing the unchanged value.
        hl0();
    } else if (line == "VER") {
        text("{VER=" + std::to_string(Ver) + "}");
    } else if (line == "/SYS SPC 0") {
        // The block holds the version text, "VIS.T" and the serial text, each ended by a zero
        // byte.
        std::vector<std::uint8_t> data(VersionText.begin(), VersionText.end());
        data.push_back(0);
        for (const char c : std::string("VIS.T"))
            data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(0);
        data.insert(data.end(), SerialText.begin(), SerialText.end());
        data.push_back(0);
        block(data);
    } else if (line == "/MON G") {
        block(Current);
    } else if (line == "/MON C") {
        block(Totals);
    } else if (line == "DATE") {
        text("{DATE=" + Date + "}");
    } else if (line == "TIME") {
        text("{TIME=" + Time + "}");
    } else {
        // Any other line, including an empty one, gets ERR.
        text("ERR");
    }
}

std::vector<std::uint8_t> VistValueBlock(std::span<const std::uint8_t> sizes,
                                         const std::vector<std::optional<std::int64_t>>& numbers,
                                         std::uint8_t scale) {
    // Five header bytes: the mask of present numbers goes in bytes 3 (high) and 4 (low), and bytes
    // 0..2 stay zero.
    std::vector<std::uint8_t> block(5, 0);
    unsigned mask = 0;
    for (std::size_t i = 0; i < numbers.size() && i < sizes.size(); ++i) {
        // An absent number leaves its bit clear and adds no bytes; numbers beyond sizes are
        // skipped.
        if (!numbers[i])
            continue;
        mask |= 1u << i;
        // A size includes the scale byte, so size 3 with number 0x1234 and scale 2 adds 0x12,
        // 0x34, 0x02.
        const std::size_t dataBytes = sizes[i] - 1u;
        const auto value = static_cast<std::uint64_t>(*numbers[i]);
        for (std::size_t k = dataBytes; k-- > 0;)
            block.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
        block.push_back(scale);
    }
    block[3] = static_cast<std::uint8_t>(mask >> 8);
    block[4] = static_cast<std::uint8_t>(mask);
    return block;
}

void SimSku02Meter::Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) {
    Request_.push_back(byte);
    if (Request_.size() < Sku02RequestLength)
        return;
    // The three check bytes cover bytes 0..29 and sit at 30..32, with marks at 0 and 3 and the end
    // byte at 33. The identifier is read big-endian at 21.
    const std::array<std::uint8_t, 3> check = Sku02Check(std::span<const std::uint8_t>(Request_).first(30));
    const BigEndianReader r(Request_);
    const bool framed = Request_[0] == Sku02Mark && Request_[3] == Sku02Mark && Request_[33] == Sku02End &&
                        std::equal(check.begin(), check.end(), Request_.begin() + 30);
    if (!framed || r.U32(21) != Id) {
        Request_.erase(Request_.begin());
        return;
    }
    const std::uint8_t command = Request_[29];
    Request_.clear();
    Commands.push_back(command);
    if (Silent)
        return;
    // Every framed request for this Id is recorded, but only commands 32 and 40 get a frame.
    const std::vector<std::uint8_t>& frame = command == 32 ? LongFrame : ShortFrame;
    if (command == 32 || command == 40)
        out.insert(out.end(), frame.begin(), frame.end());
}

void FinishSku02Frame(std::span<std::uint8_t> frame) {
    const std::size_t n = frame.size();
    BigEndianWriter w(frame);
    w.U8(0, Sku02Mark);
    // The length at 1 is the whole frame size; the number at 13 is 80 only for the long frame
    // size, otherwise 8.
    w.U16(1, static_cast<std::uint16_t>(n));
    w.U8(3, Sku02Mark);
    w.U32(13, n == Sku02LongFrameSize ? 80 : 8);
    // The check covers all but the last four bytes and fills three of them, and the end mark takes
    // the last.
    const std::array<std::uint8_t, 3> check = Sku02Check(frame.first(n - 4));
    for (std::size_t i = 0; i < 3; ++i)
        frame[n - 4 + i] = check[i];
    frame[n - 1] = Sku02End;
}

void SimHostLinkController::Receive(std::uint8_t byte, std::deque<std::uint8_t>& out) {
    if (byte != '\r') {
        Line_ += static_cast<char>(byte);
        return;
    }
    const std::string line = Line_;
    Line_.clear();
    Requests.push_back(line);
    // A request is 16 characters: '@', two unit digits, "RR", eight more characters, two check
    // digits and '*'.
    if (Silent || line.size() != 16 || line[0] != '@' || line.substr(3, 2) != "RR" || line[15] != '*')
        return;
    unsigned x = 0;
    for (std::size_t i = 0; i < 13; ++i)
        x ^= static_cast<unsigned char>(line[i]);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The check is the XOR of characters 0..12 in two hex digits. A request failing it, or
    // addressed to a unit other than Unit % 100, goes unanswered.
    if (line.substr(13, 2) != Hex2(x) || !digit(line[1]) || !digit(line[2]) ||
        (line[1] - '0') * 10 + (line[2] - '0') != Unit % 100)
        return;
    // The answer echoes "@uuRR", then adds the end code and each word as four hex digits, followed
    // by its own XOR check, '*' and a carriage return.
    std::string answer = line.substr(0, 5) + EndCode;
    for (const std::uint16_t word : Words) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word));
        answer += text;
    }
    x = 0;
    for (const char c : answer)
        x ^= static_cast<unsigned char>(c);
    Put(out, answer + Hex2(x) + "*\r");
}
