// The Km5 heat meter behind a duplex data block: 16-byte command packets and their checked answers.
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/field/duplex_poll_frames.h"
#include "devices/protocol/tbn_frames.h"

#include <bit>

namespace {

// Counts tries that bring no byte at all, across the whole exchange; a sixth such try fails.
constexpr int MaxSilentTries = 5;
constexpr int Tries = 30;
constexpr std::uint8_t CurrentValuesCommand = 8;
constexpr std::uint8_t TotalsCommand = 93;
constexpr std::uint8_t SettingsCommand = 95;

// Entries first.. of the value table from count x 4 answer bytes at offset, unchanged.
void CopyRawEntries(TGraphPoint& point, const std::array<std::uint8_t, TbnLongAnswerSize>& answer,
                    std::size_t offset, int first, int count) {
    // Records without a duplex value table are left alone.
    if (!point.KindArea.HasDuplexValues())
        return;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = offset + 4 * static_cast<std::size_t>(i);
        // Four little-endian bytes whose bits become the float unchanged.
        const std::uint32_t bits = answer[at] | answer[at + 1] << 8 | answer[at + 2] << 16 |
                                   static_cast<std::uint32_t>(answer[at + 3]) << 24;
        point.SetDuplexValue(first + i, std::bit_cast<float>(bits));
    }
}

} // namespace

bool TbnExchange(ComThread& thread, const std::array<std::uint8_t, 16>& packet,
                 std::array<std::uint8_t, 72>& answer, int tries) {
    const std::uint8_t command = TbnPacketCommand(packet);
    // The answer length depends on the command, and the answer is read until that many bytes came.
    const std::size_t length = TbnAnswerSize(command);
    // A packet to any meter ("QRST") takes the answer of whichever meter is there.
    const std::uint32_t identifier = TbnPacketIdentifier(packet);
    // Zero tells TbnAnswerOk to accept an answer from whichever meter is there.
    const std::uint32_t expected = identifier == TbnAnyIdentifier ? 0 : identifier;
    int silent = 0;
    for (int t = 0; t < tries; ++t) {
        // The block holds what is sent (mode off) while the packet goes out, then passes bytes
        // both ways (mode on) for the answer.
        if (!BeginExchange(thread) || !ExchangeMode(thread, false) || !thread.NotPaused())
            return false;
        if (!ExchangeSend(thread, packet) || !ExchangeMode(thread, true))
            return false;
        // Sleep returning true means the thread is stopping.
        if (thread.Sleep(thread.PollWaits.Km5AnswerWaitMs) || thread.DeviceGone())
            return false;
        std::size_t got = 0;
        // Bytes go straight into answer until the expected length or a byte time-out.
        while (got < length && ExchangeReceiveByte(thread, answer[got], thread.PollWaits.Km5ByteMs))
            ++got;
        // The silent count is never reset, so six silent tries fail even with answering tries
        // between them.
        if (got == 0) {
            if (++silent > MaxSilentTries)
                return false;
            continue;
        }
        // A short answer or one TbnAnswerOk rejects uses up a try but does not count as silent.
        if (got == length &&
            TbnAnswerOk(std::span<const std::uint8_t>(answer).first(length), expected, command))
            return true;
    }
    return false;
}

bool ReadKm5(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    const auto id = static_cast<std::uint32_t>(point.KindArea.Id.load());
    std::array<std::uint8_t, TbnLongAnswerSize> a{};
    const auto set = [&](int index, double value) { point.SetDuplexValue(index, static_cast<float>(value)); };

    // When NotPaused is false, the read ends as answered with the values set so far and without
    // setting DataValid.
    if (!thread.NotPaused())
        return true;
    // Entries 23..26 come from little-endian pairs at bytes 5..12: a[5] = 0x10 and a[6] = 0x02
    // give 528.
    if (!TbnExchange(thread, TbnCommand(id, CurrentValuesCommand), a, Tries))
        return false;
    set(23, a[6] * 256 + a[5]);
    set(24, a[8] * 256 + a[7]);
    set(25, a[10] * 256 + a[9]);
    set(26, a[12] * 256 + a[11]);

    if (!thread.NotPaused())
        return true;
    if (!TbnExchange(thread, TbnCommand(id, TotalsCommand), a, Tries))
        return false;
    // Answer bytes 5..68 become entries 0..15.
    CopyRawEntries(point, a, 5, 0, 16);

    if (!thread.NotPaused())
        return true;
    // Entries 27..31 come from this answer; entry 31 joins two BCD bytes, so a[7] = 0x12 and a[6]
    // = 0x05 give 12 × 32 + 5 = 389.
    if (!TbnExchange(thread, TbnCommand(id, SettingsCommand), a, Tries))
        return false;
    set(27, a[9]);
    set(28, BcdToInt(a[10]));
    set(29, BcdToInt(a[11]));
    set(30, BcdToInt(a[12]));
    set(31, BcdToInt(a[7]) * 32 + BcdToInt(a[6]));
    // Answer bytes 13..40 become entries 16..22.
    CopyRawEntries(point, a, 13, 16, 7);

    // Set only once all three commands have answered.
    point.KindArea.DataValid = 1;
    return true;
}
