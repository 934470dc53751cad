// A controller speaking the C-mode Host Link frame behind a duplex data block: six words read with "RR".
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/field/duplex_poll_frames.h"

namespace {

// At most 240 bytes of the 256-byte answer are filled, so a zero always follows the last one.
constexpr std::size_t MaxAnswer = 240;
constexpr int MaxTries = 2;
constexpr std::uint16_t FirstWord = 226;
constexpr std::uint16_t WordCount = 6;
constexpr std::size_t EndCodeOffset = 5;
constexpr std::size_t WordsOffset = 7;

} // namespace

bool RrExchange(ComThread& thread, const std::array<std::uint8_t, 17>& request,
                std::array<std::uint8_t, 256>& answer) {
    // Cleared so that bytes of an earlier, longer answer are not left in place.
    answer.fill(0);
    int tries = 0;
    // Every try starts a new exchange; a failed start or a pause request ends the exchange as
    // failed.
    while (BeginExchange(thread) && thread.NotPaused()) {
        if (!ExchangeSend(thread, request) || !ExchangeMode(thread, true))
            return false;
        // A fixed wait before reading; Sleep returning true or a device gone ends the exchange.
        if (thread.Sleep(thread.PollWaits.HostLinkAnswerWaitMs) || thread.DeviceGone())
            return false;
        std::size_t count = 0;
        std::uint8_t c = 0;
        while (count < MaxAnswer && ExchangeReceiveByte(thread, c, thread.PollWaits.HostLinkCharacterMs)) {
            answer[count++] = c;
            // count > 3 means at least three characters came before the carriage return; an
            // earlier carriage return is stored and reading goes on.
            if (c == '\r' && count > 3)
                return true;
        }
        // Silence fails at once; an answer that ends without a carriage return is tried again, for
        // three tries in all (tries 1 and 2 loop, 3 fails).
        if (count == 0 || ++tries > MaxTries)
            return false;
    }
    return false;
}

bool ReadHostLink(ComThread& thread) {
    TKindArea& k = thread.Current->KindArea;
    // The unit number is the low byte of the record's Id.
    const auto unit = static_cast<std::uint8_t>(k.Id.load() & 0xFF);
    std::array<std::uint8_t, 256> answer{};
    if (!RrExchange(thread, RrQuery("RR", FirstWord, WordCount, unit), answer))
        return false;
    // The end code at bytes 5..6 has to be "00" before any word is taken.
    if (answer[EndCodeOffset] != '0' || answer[EndCodeOffset + 1] != '0')
        return false;
    // Word i is the four hex digits at 7 + 4i, so the six words use bytes 7..30.
    for (std::size_t i = 0; i < WordCount; ++i)
        k.RrWords[i] = HexWord(std::span<const std::uint8_t, 4>(answer.data() + WordsOffset + 4 * i, 4));
    k.DataValid = 1;
    return true;
}
