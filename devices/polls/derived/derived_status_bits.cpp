// Numbered signals of access blocks, sensor concentrators and lift blocks.
#include "devices/polls/derived/derived_status_bits.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"

namespace {

// Serial lift type 4 is the one that signals 6..9 read through SerialStatus characters.
constexpr std::uint8_t SerialTypeMppl = 4;
constexpr int SerialAnswerByteSelector = 38;
constexpr std::size_t SerialAnswerByte = 9;

bool Bit(std::uint32_t value, int n) {
    // Positions outside 0..31 give false instead of an undefined shift.
    return n >= 0 && n < 32 && ((value >> n) & 1u) != 0;
}

bool IsSerialType(const TGraphPoint& block, std::uint8_t type) {
    return IsSerialLift(block) && block.KindArea.GetSerialType() == type;
}

// The byte of the record's kind data that an input selector of a type-2 serial lift names, if any.
std::optional<std::size_t> SerialLiftStateByte(int n) {
    switch (n) {
    case 35:
        return 11;
    case 36:
        return 9;
    case 37:
        return 13;
    case 39:
        return 10;
    default:
        return std::nullopt;
    }
}

// The block's poll reads the optional value afresh on its next poll.
void AskFor(TGraphPoint& block, int byte, std::uint8_t bit) {
    // fetch_or lets requests from several objects add up in the same byte until the block's poll
    // reads them.
    block.PendingReads[static_cast<std::size_t>(byte)].fetch_or(bit);
}

} // namespace

std::optional<bool> AccessBlockStatusBit(const TGraphPoint& block, int n) {
    TKindArea::StatusRecordBytes s{};
    // Without a status record every signal is unknown, which makes a security loop end its poll
    // without messages.
    if (!block.KindArea.GetStatusRecord(s))
        return std::nullopt;
    // Signals 0..7 are bits of byte 55 and 8..15 bits of byte 56; n 10 reads bit 2 of byte 56.
    if (n >= 0 && n <= 7)
        return Bit(s[55], n);
    if (n >= 8 && n <= 15)
        return Bit(s[56], n - 8);
    switch (n) {
    case 16:
        // Signal 16 is on while byte 37 is 0, and 18 while byte 46 is below 100.
        return s[37] == 0;
    case 17:
        return s[53] != 0;
    case 18:
        return s[46] < 100;
    case 19:
        return s[52] != 0;
    case 20:
    case 21:
    case 22:
    case 23:
        // n 22 reads bit 2 of byte 48; signals above 23 are false.
        return Bit(s[48], n - 20);
    default:
        return false;
    }
}

bool ConcentratorBit(const TGraphPoint& block, int n) {
    const TKindArea& b = block.KindArea;
    // Signals 0..7 are AlarmBits, and 8..15 are bit 1 of InputStatus[n - 8], so n 9 reads bit 1 of
    // InputStatus[1]; 16, 17 and 18 are StatusFlags bits 7, 4 and 6.
    if (n >= 0 && n <= 7)
        return Bit(b.AlarmBits, n);
    if (n >= 8 && n <= 15)
        return Bit(b.InputStatus[static_cast<std::size_t>(n - 8)], 1);
    switch (n) {
    case 16:
        return Bit(b.StatusFlags, 7);
    case 17:
        return Bit(b.StatusFlags, 4);
    case 18:
        return Bit(b.StatusFlags, 6);
    default:
        return false;
    }
}

bool LiftBlockSignal(TGraphPoint& block, int n) {
    const TKindArea& b = block.KindArea;
    const std::uint8_t in = b.InputBits;
    const std::uint8_t s2 = b.StatusBits2;
    const std::uint8_t lf = b.LiftFlags;
    const std::uint8_t tm = b.Telemetry;
    const std::uint8_t ff = b.InputBitsHigh;
    const std::uint8_t fb = b.FaultBits;
    const std::uint8_t x = b.SerialStatus;
    const bool serial = IsSerialLift(block);
    const bool mppl = IsSerialType(block, SerialTypeMppl);
    // JrnInput counts from 1, so signal 0 is input 1.
    if (n >= 0 && n <= 4)
        return block.JrnInput(n + 1);
    // Signals 11..16 are bits 2..7 of InputBitsHigh. The value returned is the one already held,
    // and the request only refreshes it for a later poll.
    if (n >= 11 && n <= 16) {
        AskFor(block, 1, ReadBit2::InputBitsHigh);
        return Bit(ff, n - 9);
    }
    // 17..20 are FaultBits bits 4..7, 31..37 are StatusBits2 bits 1..7, and 38..43 are Telemetry
    // bits 0..5.
    if (n >= 17 && n <= 20)
        return Bit(fb, n - 13);
    if (n >= 31 && n <= 37)
        return Bit(s2, n - 30);
    if (n >= 38 && n <= 43)
        return Bit(tm, n - 38);
    switch (n) {
    case 5:
        return (block.HandledState.load() & StateBit::Moving) != 0;
    case 6:
        // Signals 6 and 7 are false on any lift that is not serial type 4.
        return mppl && (x == 'A' || x == '1');
    case 7:
        return mppl && (x == 'a' || x == 'Q');
    case 8:
    case 9:
        // A serial lift of another type gives false for 8 and 9; a parallel lift reads bits 0 and
        // 1 of ReadLowByte and asks for command 10 again.
        if (serial) {
            if (!mppl)
                return false;
            return n == 8 ? (x == 'a' || x == 'A') : (x == '1' || x == 'Q');
        }
        AskFor(block, 0, ReadBit::Command10);
        return Bit(b.ReadLowByte, n - 8);
    case 10:
        return (block.HandledState.load() & StateBit::DoorOpen) != 0;
    case 25:
        return Bit(s2, 0);
    case 26:
    case 27:
    case 28:
        return Bit(in, n - 26);
    case 29:
        return block.IsPanel2Faulty();
    case 30:
        return block.IsPanel1Faulty();
    case 44:
        AskFor(block, 1, ReadBit2::InputBitsHigh);
        // Signal 44 is bit 1 of InputBitsHigh inverted, and 48 is bit 4 of StatusBits2 inverted.
        return !Bit(ff, 1);
    case 45:
    case 46:
    case 47:
        // 45..47 are InputBits 5..7, 49 and 50 are StatusBits2 bits 5 and 6, and 51 and 52 are
        // InputBits 3 and 4.
        return Bit(in, n - 40);
    case 48:
        return !Bit(s2, 4);
    case 49:
    case 50:
        return Bit(s2, n - 44);
    case 51:
    case 52:
        return Bit(in, n - 48);
    case 53:
        return Bit(lf, 4);
    case 54:
        return Bit(lf, 2);
    case 55:
        return Bit(lf, 3);
    case 56:
        return Bit(lf, 5);
    default: // 21..24, 57 and above
        return false;
    }
}

bool SerialLiftInputBit(const TGraphPoint& block, int n) {
    // Selectors 35..39 are caught before the plain byte/bit rule, which would otherwise read bytes
    // 4 for them.
    if (n < 0 || n > 63)
        return false;
    // Selectors 35, 36, 37 and 39 are state bytes of the record itself (floor correction, answer length,
    // exchange phase, data-block address): on while not 0.
    if (const auto byte = SerialLiftStateByte(n))
        return block.KindArea.Byte(KindLiftBlock, *byte) != 0;
    std::uint8_t value = 0;
    if (n == SerialAnswerByteSelector)
        return block.ReadSerialBuffer(SerialAnswerByte, value) && value != 0;
    // For example, n 42 reads bit 2 of byte 5; a failed buffer read gives false.
    return block.ReadSerialBuffer(static_cast<std::size_t>(n / 8), value) && Bit(value, n % 8);
}
