// Fuzz target of the device frame decoders. The first input byte picks the decoder family; the rest is the
// frame. Besides not crashing, each family checks what its decoder promises: an accepted frame obeys its
// rules, a frame repaired by the encoder is accepted and a one-byte change of it is refused, and fields read
// back and written again give the same bytes.
#include "devices/protocol/access_block_frames.h"
#include "devices/protocol/command_tokeniser.h"
#include "devices/protocol/heat_meter_frames.h"
#include "devices/protocol/serial_lift_frames.h"
#include "devices/protocol/tbn_frames.h"
#include "devices/protocol/viststr_fields.h"
#include "devicestate/serial_lift_texts.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Adds every byte as an unsigned value and keeps the sum modulo 256. For example, {0x10, 0xF0}
// sums to 0x100 and gives 0. A frame whose check byte balances the rest therefore gives 0.
unsigned ByteSum(Bytes bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u) % 256;
}

// Access block: the input as an acknowledgement, and as the fields of a packet to build.
void AccessBlock(Bytes in) {
    const std::uint8_t code = At(in, 0), sequence = At(in, 1);
    // The code and sequence come from the input itself. When the decoder accepts the input as
    // their answer, the answer must have the exact answer size, 'O' 'K' at bytes 3 and 4, and a
    // zero byte sum. The same bytes must then be refused for the next sequence number, where 255
    // wraps to 0 through the cast.
    if (FqteCheckAnswer(in, code, sequence)) {
        FUZZ_CHECK(in.size() == FqteAnswerSize && in[3] == 'O' && in[4] == 'K' && ByteSum(in) == 0);
        FUZZ_CHECK(!FqteCheckAnswer(in, code, static_cast<std::uint8_t>(sequence + 1)));
    }

    FqteMacAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i)
        address[i] = At(in, 5 + i);
    // Little-endian from input bytes 2 and 3, so 0x34, 0x12 give 0x1234. Bytes past the end read
    // as 0, so short inputs still build a packet.
    const auto value = static_cast<std::uint16_t>(At(in, 2) | At(in, 3) << 8);
    const Bytes data = in.size() > 11 ? in.subspan(11) : Bytes{};
    FqtePacket packet;
    // The declared size is the unclamped data size, but at most FqteMaxData bytes are copied. The
    // check below demands a stamped length of the clamped count plus the 12 bytes that are not
    // data, all within FqtePacketSize.
    FqteInitPacket(packet, code, address, value, data.size());
    const std::size_t length = std::min(data.size(), FqteMaxData);
    std::copy_n(data.begin(), length, packet.begin() + FqteDataOffset);
    const std::size_t sent = FqteStampPacket(packet, sequence);
    FUZZ_CHECK(sent == length + 12 && sent <= FqtePacketSize);
    // Only the bytes actually sent, not the whole packet array, must sum to zero modulo 256.
    FUZZ_CHECK(ByteSum(Bytes(packet).first(sent)) == 0);

    // Fields read back from the packet build the same packet again.
    FqteMacAddress again{};
    // The fields are read back where this test expects them: code at 0, address at 1 to 6,
    // sequence at 7, value little-endian at 8 and 9, data length at 10. Rebuilding from them must
    // give the same length and identical bytes, so the packet depends on nothing else.
    std::copy_n(packet.begin() + 1, 6, again.begin());
    FqtePacket rebuilt;
    FqteInitPacket(rebuilt, packet[0], again, static_cast<std::uint16_t>(packet[8] | packet[9] << 8),
                   packet[10]);
    std::copy_n(packet.begin() + FqteDataOffset, packet[10], rebuilt.begin() + FqteDataOffset);
    FUZZ_CHECK(FqteStampPacket(rebuilt, packet[7]) == sent && rebuilt == packet);

    // The block's acknowledgement of that packet.
    std::vector<std::uint8_t> ack = {code, sequence, At(in, 4), 'O', 'K', 0};
    // The check byte makes the total 0 modulo 256. If the first five bytes sum to 0x1C3, ByteSum
    // gives 0xC3 and the check is 0x3D. A sum of 0 gives 256, which the cast turns into 0.
    ack[5] = static_cast<std::uint8_t>(256 - ByteSum(ack));
    FUZZ_CHECK(FqteCheckAnswer(ack, code, sequence));
    // Flipping the low bit of one byte, chosen by input byte 4 modulo 6, moves the sum by one. The
    // balanced sum therefore breaks whichever byte is hit, and the answer must be refused.
    ack[At(in, 4) % ack.size()] ^= 0x01;
    FUZZ_CHECK(!FqteCheckAnswer(ack, code, sequence));
}

// Serial lift controller: CRC, frame tests and texts.
void SerialLift(Bytes in) {
    std::vector<std::uint8_t> framed(in.begin(), in.end());
    // Appending the CRC of the data must make the CRC over data plus CRC zero. A receiver can then
    // check a frame by running Crc8 over all of it.
    framed.push_back(Crc8(in));
    FUZZ_CHECK(Crc8(framed) == 0);

    // A status letter is exactly an upper or a lower one, never both, and never also a control
    // letter. The mode and door-flag tests below are only run for crashes.
    FUZZ_CHECK(IsStatusLetter(in) == (IsStatusLetterUpper(in) || IsStatusLetterLower(in)));
    FUZZ_CHECK(!(IsStatusLetterUpper(in) && IsStatusLetterLower(in)));
    FUZZ_CHECK(!(IsStatusLetter(in) && IsControlLetter(in)));
    (void)IsModeFrame(in);
    (void)IsDoorFlagFrame(in);

    const std::uint8_t state = At(in, 0);
    // Big-endian from bytes 1 and 2, so 0x01, 0x2F give 0x012F, which is 303, the top of the range
    // tested below.
    const auto code = static_cast<std::uint16_t>(At(in, 1) << 8 | At(in, 2));
    const std::string text = LiftModeText(state, code);
    // The low nibble of state picks the case. Any nibble but 2 must give text. Nibble 2 with bit 7
    // set and a code from 1 to 303 must start with the code as four upper-case hex digits, so
    // 0x012F gives "012F". Any other nibble-2 state must give no text.
    if ((state & 0x0F) != 2) {
        FUZZ_CHECK(!text.empty());
    } else if ((state & 0x80) && code >= 1 && code <= 303) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", code);
        FUZZ_CHECK(text.compare(0, 4, digits) == 0);
    } else {
        FUZZ_CHECK(text.empty());
    }
}

// SKU-02 heat meter: frame checks, a repaired frame, big-endian fields and the date.
void HeatMeter(Bytes in) {
    const bool longOk = Sku02LongFrameOk(in), shortOk = Sku02ShortFrameOk(in);
    // A frame either check accepts must have exactly that check's size.
    FUZZ_CHECK(!longOk || in.size() == Sku02LongFrameSize);
    FUZZ_CHECK(!shortOk || in.size() == Sku02ShortFrameSize);

    // Inputs at least a long frame long are cut to a long frame; shorter ones fill a short frame
    // padded with zeros.
    const bool isLong = in.size() >= Sku02LongFrameSize;
    std::vector<std::uint8_t> frame(isLong ? Sku02LongFrameSize : Sku02ShortFrameSize, 0);
    std::copy_n(in.begin(), std::min(in.size(), frame.size()), frame.begin());
    BigEndianWriter w(frame);
    // The fixed bytes are written before the check is computed, so the check covers them. These
    // are 0x68 at offsets 0 and 3, a big-endian 32-bit value at 13 (80 for long, 8 for short), and
    // 0x16 as the last byte.
    w.U8(0, 0x68);
    w.U8(3, 0x68);
    w.U32(13, isLong ? 80 : 8);
    w.U8(frame.size() - 1, 0x16);
    const std::size_t checkAt = frame.size() - 4;
    const auto check = Sku02Check(Bytes(frame).first(checkAt));
    std::copy(check.begin(), check.end(), frame.begin() + static_cast<std::ptrdiff_t>(checkAt));
    FUZZ_CHECK(w.Ok());
    FUZZ_CHECK(isLong ? Sku02LongFrameOk(frame) : Sku02ShortFrameOk(frame));
    std::vector<std::uint8_t> damaged = frame;
    // OR-ing with 1 makes the mask never zero, so the byte at index in.size() modulo the frame
    // size always changes. The damaged frame must then be refused.
    damaged[in.size() % damaged.size()] ^= static_cast<std::uint8_t>(At(in, 5) | 1);
    FUZZ_CHECK(!(isLong ? Sku02LongFrameOk(damaged) : Sku02ShortFrameOk(damaged)));

    // Fields read and written back leave the bytes as they were (floats by their bits).
    std::vector<std::uint8_t> copy(in.begin(), in.end());
    const BigEndianReader r(in);
    BigEndianWriter back(copy);
    // Every whole four-byte slot is read as a float and as a 16-bit value and written back in
    // place, so a 6-byte input visits offset 0 only. The copy must end byte for byte equal, so the
    // float path keeps the raw bits.
    for (std::size_t offset = 0; offset + 4 <= in.size(); offset += 4) {
        back.F32(offset, r.F32(offset));
        back.U16(offset, r.U16(offset));
    }
    FUZZ_CHECK(r.Ok() && back.Ok() && std::equal(copy.begin(), copy.end(), in.begin()));
    // A read starting at the end is out of range: it must return 0 and leave the reader reporting
    // failure.
    FUZZ_CHECK(r.U32(in.size()) == 0 && !r.Ok());

    const TDateTime when = Sku02DateTime(in);
    // A nonzero date must match its fields exactly: a big-endian year in input bytes 30 and 31,
    // then month, day, hour, minute and second in bytes 32 to 36.
    if (when != 0.0) {
        const DateTimeParts p = DecodeDateTime(when);
        FUZZ_CHECK(p.Year == (in[30] << 8 | in[31]) && p.Month == in[32] && p.Day == in[33]);
        FUZZ_CHECK(p.Hour == in[34] && p.Minute == in[35] && p.Second == in[36]);
    }
}

// KM-5 meter: the answer check, the command packet and a repaired answer.
void Tbn(Bytes in) {
    const std::uint8_t command = At(in, 0);
    // Little-endian from bytes 1 to 4. The top byte is widened to 32 bits before the 24-bit shift,
    // so a byte of 0x80 or more is not shifted into an int's sign bit.
    const auto identifier = static_cast<std::uint32_t>(At(in, 1) | At(in, 2) << 8 | At(in, 3) << 16 |
                                                       static_cast<std::uint32_t>(At(in, 4)) << 24);
    const Bytes answer = in.size() > 5 ? in.subspan(5) : Bytes{};
    // An accepted answer must have the size for its command and echo the command at byte 4.
    if (TbnAnswerOk(answer, identifier, command))
        FUZZ_CHECK(answer.size() == TbnAnswerSize(command) && answer[4] == command);

    const TbnPacket packet = TbnCommand(identifier, command);
    // Reading the identifier and command back rebuilds the identical packet. The packet identifier
    // must be nonzero even when the input gives 0.
    FUZZ_CHECK(TbnCommand(TbnPacketIdentifier(packet), TbnPacketCommand(packet)) == packet);
    FUZZ_CHECK(TbnPacketCommand(packet) == command && TbnPacketIdentifier(packet) != 0);

    // The repaired answer is sized for the command and filled from the input answer, with zeros
    // past its end. Its first five bytes are then taken from the command packet.
    std::vector<std::uint8_t> repaired(TbnAnswerSize(command), 0);
    std::copy_n(answer.begin(), std::min(answer.size(), repaired.size()), repaired.begin());
    std::copy_n(packet.begin(), 5, repaired.begin());
    std::uint8_t x = 0, sum = 0;
    // An XOR and an 8-bit sum run over all but the last two bytes, which then receive them. For
    // bytes {1, 2, 3}, x is 0 and sum is 6.
    for (std::size_t i = 0; i + 2 < repaired.size(); ++i) {
        x ^= repaired[i];
        sum = static_cast<std::uint8_t>(sum + repaired[i]);
    }
    repaired[repaired.size() - 2] = x;
    repaired[repaired.size() - 1] = sum;
    FUZZ_CHECK(TbnAnswerOk(repaired, TbnPacketIdentifier(packet), command));
    // The repaired answer must also be accepted when 0 is passed as the identifier.
    FUZZ_CHECK(TbnAnswerOk(repaired, 0, command));
    // Flipping one bit changes the XOR byte or the byte it covers, so the answer must now be
    // refused.
    repaired[answer.size() % repaired.size()] ^= 0x01;
    FUZZ_CHECK(!TbnAnswerOk(repaired, TbnPacketIdentifier(packet), command));
}

// VIS.T meter: the text parsers, or a value block.
void Viststr(Bytes in) {
    // An even byte 0 treats the whole input, byte 0 included, as text; an odd one reads a value
    // block.
    if ((At(in, 0) & 1) == 0) {
        const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
        ViststrField field;
        ParseHl0Field(field, text);
        int number = 0;
        // All four parsers write into one field; the checks apply to whatever it holds after the
        // last.
        ViststrNamedInt(field, "VER", text, number);
        ViststrDate(field, text);
        ViststrTime(field, text);
        ViststrParseField(field, text);
        FUZZ_CHECK(field.Name.size() <= ViststrTextField && field.Value.size() <= ViststrTextField);
        FUZZ_CHECK(field.Name.find('=') == std::string::npos && field.Value.find('}') == std::string::npos);
        // The field written again as {NAME=value} parses to the same name and value.
        ViststrField again;
        // Writing the parsed name and value back as {NAME=value} must parse to the same pair. This
        // is why the name may hold no '=' and the value no '}'.
        ViststrParseField(again, "{" + field.Name + "=" + field.Value + "}");
        FUZZ_CHECK(again.Name == field.Name && again.Value == field.Value);
        return;
    }
    // The sixteen size bytes come from input bytes 2 to 17, and the block starts at byte 18.
    std::array<std::uint8_t, 16> sizes{};
    for (std::size_t k = 0; k < sizes.size(); ++k)
        sizes[k] = At(in, 2 + k);
    const Bytes block = in.size() > 18 ? in.subspan(18) : Bytes{};
    // Index 16 is one past the sizes and must give 0. No index may give NaN, the only value
    // unequal to itself.
    for (std::size_t index = 0; index <= 16; ++index) {
        const double value = ViststrValue(block, index, sizes);
        FUZZ_CHECK(value == value); // never NaN
        if (index == 16)
            FUZZ_CHECK(value == 0.0);
    }
}

// Command scripts: a keyword and a run of tokens or numbers over one line.
void CommandLine(Bytes in) {
    const std::uint8_t modes = At(in, 0);
    // The line skips byte 0; the empty-input guard keeps begin() + 1 from passing end().
    const std::string line(in.begin() + (in.empty() ? 0 : 1), in.end());
    std::int32_t pos = 0;
    int keyword = -1;
    const bool found = CmdReadKeyword(line, pos, keyword);
    // The keyword must be in range exactly when it was found. Otherwise it must be set to
    // CmdNoKeyword, replacing the -1.
    FUZZ_CHECK(found == (keyword >= 0 && keyword < CmdNoKeyword) && (found || keyword == CmdNoKeyword));
    for (int step = 0; step < 8; ++step) {
        const std::int32_t before = pos;
        std::string token;
        // Bit number step of byte 0 makes that token digits-only; for example, 0x05 does so for
        // tokens 0 and 2.
        const bool digitsOnly = (modes >> step) & 1;
        const bool ok = CmdReadToken(line, pos, digitsOnly, token);
        // Reading never moves backwards and never past the end of the line.
        FUZZ_CHECK(pos >= before && static_cast<std::size_t>(pos) <= line.size());
        if (ok)
            FUZZ_CHECK(!token.empty() && (static_cast<std::size_t>(pos) == line.size() || line[pos] == ' ' ||
                                          line[pos] == '\r' || line[pos] == '\n'));
        // Counts UTF-8 characters by skipping continuation bytes of the form 10xxxxxx, so C3 A9
        // counts as one.
        const auto characters = std::count_if(token.begin(), token.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        FUZZ_CHECK(characters <= static_cast<std::ptrdiff_t>(CmdMaxToken));
        // The token is the text it was read from: digits only, or with '_' as blanks.
        std::int32_t start = before;
        CmdSkipSpaces(line, start);
        FUZZ_CHECK(start <= pos);
        std::string expected;
        for (char c : line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(pos - start))) {
            if (!digitsOnly)
                expected += c == '_' ? ' ' : c;
            else if (c >= '0' && c <= '9')
                expected += c;
        }
        FUZZ_CHECK(token == expected && token.find_first_of("\r\n") == std::string::npos);
        if (digitsOnly && ok) {
            std::int32_t number, p = 0;
            // A number parsed from a digits-only token, printed and parsed again, must give
            // itself: "007" reads as 7, is printed as "7", and reads as 7 again.
            if (CmdReadNumber(token, p, number)) {
                std::int32_t q = 0, again = -1;
                FUZZ_CHECK(CmdReadNumber(std::to_string(number), q, again) && again == number);
            }
        }
        // Reading stops at the first token that fails.
        if (!ok)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the family modulo 6, and the decoder sees only the bytes after it. The
    // value 5 falls to the default.
    const Bytes in(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        AccessBlock(in);
        break;
    case 1:
        SerialLift(in);
        break;
    case 2:
        HeatMeter(in);
        break;
    case 3:
        Tbn(in);
        break;
    case 4:
        Viststr(in);
        break;
    default:
        CommandLine(in);
        break;
    }
    return 0;
}
