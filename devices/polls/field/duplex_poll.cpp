// The poll of a duplex data block: identification, the read period, and the meters that answer single
// query bytes (type 1) or whose registers the block reads itself (type 2).
#include "devices/polls/field/duplex_poll.h"

#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/field/duplex_poll_frames.h"
#include "devices/polls/field/other_device_poll.h"

#include <algorithm>
#include <array>

namespace {

// Every poll starts with this identification query; when it fails the poll returns false and no
// meter is read.
constexpr std::uint8_t IdentifyCommand = 255;

// Type 1.
constexpr std::uint8_t AddressMark = 0xC0;
// Values 0..9 are asked for with the query bytes 0x80..0x89.
constexpr std::uint8_t FirstValueQuery = 0x80;
constexpr int FloatValueCount = 10;

// Type 2.
constexpr std::uint8_t RegisterCommand = 30;
constexpr std::uint8_t EndCommand = 31;
constexpr std::uint8_t StartCommand = 32;
// The start answer is refused when bit 0 or bit 4 of its low byte is set.
constexpr std::uint8_t StartRefusedBits = 0x11;
// The last index of Tem05Scale; both scale indices are clamped to it.
constexpr std::uint8_t MaxScaleIndex = 23;
// Registers 16..30 give 30 bytes, which hold the 10 counters of 3 bytes each.
constexpr std::uint8_t FirstCounterRegister = 16;
constexpr int CounterRegisterCount = 15;
constexpr int CounterCount = 10;
constexpr std::array<float, 24> Tem05Scale = {100000, 100000, 10000, 10000, 10000, 10000, 10000, 10000,
                                              1000,   1000,   1000,  1000,  1000,  1000,  100,   1000,
                                              100,    100,    100,   100,   100,   10000, 1000,  1000};
// The multiplier of counter k (k = 0..4 with the first scale, 5..9 with the second).
constexpr std::array<double, 5> CounterFactor = {1, 100, 10, 100, 100};

struct RegisterValue {
    std::uint8_t L = 0, H = 0;
    // H 1 and L 2 give 258.
    int Word() const { return H * 256 + L; }
};

bool ReadRegister(ComThread& thread, std::uint8_t reg, RegisterValue& value) {
    LIFTBLOCK& block = thread.Block;
    // The register number goes as the first argument of command 30; the value comes back in
    // AnswerLow and AnswerHigh.
    if (!block.SendCommand(reg, RegisterCommand, thread.Current->Attem))
        return false;
    value = {block.AnswerLow, block.AnswerHigh};
    return true;
}

} // namespace

bool PollDuplexBlock(ComThread& thread) {
    DeviceData d;
    if (!DeviceQuery(thread, IdentifyCommand, 0, d))
        return false;
    TKindArea& k = thread.Current->KindArea;
    const std::uint8_t configured = k.OprosTime;
    // With OprosTime 0 only the identification runs, and the poll still succeeds.
    if (configured == 0)
        return true;
    const std::uint8_t countdown = k.PollCountdown;
    // After a read the countdown is set to the period, say 3. The next three polls take it to 2, 1
    // and 0, and the fourth reads again, so there is one read in every four polls.
    if (countdown != 0) {
        k.PollCountdown = static_cast<std::uint8_t>(countdown - 1);
        return true;
    }
    // ReadPeriod can be above the configured time, since ReadTem05 raises it.
    k.PollCountdown = std::max(configured, k.ReadPeriod.load());
    switch (k.Device) {
    case DuplexMeter::FloatValues:
        return ReadFloatMeter(thread);
    case DuplexMeter::Tem05:
        return ReadTem05(thread);
    case DuplexMeter::Km5:
        return ReadKm5(thread);
    case DuplexMeter::Vist:
        return ReadVist(thread);
    case DuplexMeter::Sku02:
        return ReadSku02(thread);
    case DuplexMeter::HostLink:
        return ReadHostLink(thread);
    // An unknown meter type counts as a successful poll without a read.
    default:
        return true;
    }
}

bool ReadFloatMeter(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    if (!BeginExchange(thread) || !ExchangeMode(thread, true))
        return false;
    const auto id = static_cast<std::uint32_t>(point.KindArea.Id.load());
    // The id is sent as three 7-bit groups, the top one marked with 0xC0: id 16513 gives C1 01 01.
    const std::array<std::uint8_t, 3> address = {static_cast<std::uint8_t>((id >> 14) | AddressMark),
                                                 static_cast<std::uint8_t>((id >> 7) & 0x7F),
                                                 static_cast<std::uint8_t>(id & 0x7F)};
    std::uint8_t acknowledge = 0;
    // Only the arrival of the one acknowledge byte within DuplexByteMs matters.
    if (!ExchangeSend(thread, address) ||
        !ExchangeReceiveByte(thread, acknowledge, thread.PollWaits.DuplexByteMs))
        return false;
    // A failure part way leaves the values already set but does not set DataValid.
    for (int j = 0; j < FloatValueCount; ++j) {
        std::array<std::uint8_t, 4> bytes{};
        if (thread.DeviceGone() ||
            !QueryDeviceFloat(thread, static_cast<std::uint8_t>(FirstValueQuery + j), bytes))
            return false;
        point.SetDuplexValue(j, DecodeDeviceFloat(bytes));
    }
    point.KindArea.DataValid = 1;
    return true;
}

bool ReadTem05(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    LIFTBLOCK& block = thread.Block;
    // The meter needs the time between two reads: the period in force is raised, the configured one kept.
    if (std::max(k.OprosTime.load(), k.ReadPeriod.load()) < Tem05MinReadPeriod)
        k.ReadPeriod = Tem05MinReadPeriod;
    // A failed or refused start returns false without the end command.
    if (!block.SendCommand(0, StartCommand, point.Attem) || (block.AnswerLow & StartRefusedBits) != 0)
        return false;
    RegisterValue r;
    const auto read = [&](std::uint8_t reg) { return !thread.DeviceGone() && ReadRegister(thread, reg, r); };
    const auto set = [&](int index, double value) { point.SetDuplexValue(index, static_cast<float>(value)); };
    // The configuration registers are read only while StatusByte is 0; once a non-zero status is
    // stored, later polls go straight to the counters.
    if (k.StatusByte == 0) {
        if (!read(9))
            return false;
        k.Aux1 = std::min(r.L, MaxScaleIndex);
        k.Aux2 = std::min(r.H, MaxScaleIndex);
        if (!read(8))
            return false;
        k.StatusByte = r.H;
        set(18, r.L);
        set(13, k.StatusByte);
        set(14, k.Aux1);
        set(15, k.Aux2);
        if (!read(7))
            return false;
        set(17, r.Word());
    }
    std::array<std::uint8_t, 2 * CounterRegisterCount> counters{};
    for (int i = 0; i < CounterRegisterCount; ++i) {
        if (!read(static_cast<std::uint8_t>(FirstCounterRegister + i)))
            return false;
        counters[2 * i] = r.L;
        counters[2 * i + 1] = r.H;
    }
    const double scale[2] = {Tem05Scale[std::min(k.Aux1.load(), MaxScaleIndex)],
                             Tem05Scale[std::min(k.Aux2.load(), MaxScaleIndex)]};
    for (int c = 0; c < CounterCount; ++c) {
        const std::size_t at = 3 * static_cast<std::size_t>(c);
        // Counter c is the little-endian bytes 3c..3c+2. Bytes 0x10 0x27 0 give 10000; as counter
        // 1 with scale index 0, that is 10000 * 100 / 100000 = 10.
        const double n = counters[at] | counters[at + 1] << 8 | counters[at + 2] << 16;
        set(c, n * CounterFactor[c % 5] / scale[c / 5]);
    }
    if (!read(31))
        return false;
    set(16, r.L);
    // Registers 103..105 give values 10..12 in hundredths: a word of 2150 gives 21.5.
    for (int i = 0; i < 3; ++i) {
        if (!read(static_cast<std::uint8_t>(103 + i)))
            return false;
        set(10 + i, r.Word() * 0.01);
    }
    // The low bytes of registers 0..2 are BCD and become values 19..21.
    for (int i = 0; i < 3; ++i) {
        if (!read(static_cast<std::uint8_t>(i)))
            return false;
        set(19 + i, BcdToInt(r.L));
    }
    // Register 3 is read twice: the first high byte gives value 22, and the second read gives 23
    // and 24.
    if (!read(3))
        return false;
    set(22, BcdToInt(r.H));
    if (!read(3))
        return false;
    set(23, BcdToInt(r.L));
    set(24, BcdToInt(r.H));
    // Register 12 is also read twice: the first high byte is the lowest byte of value 25, and the
    // second read's L and H are the higher bytes, so 1, then L 2 and H 0, gives 513.
    if (!read(12))
        return false;
    const int t0 = r.H;
    if (!read(12))
        return false;
    set(25, t0 + r.L * 256 + r.H * 65536);
    // DataValid is set before the end command, so the data stays valid even when that command
    // fails and the poll returns false.
    k.DataValid = 1;
    return block.SendCommand(0, EndCommand, point.Attem);
}
