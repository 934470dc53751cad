// The byte channel of a duplex data block.
#include "devices/polls/field/duplex_poll_channel.h"

#include "devices/polling/com_thread.h"
#include "platform/clock.h"

namespace {

// Command 8 with parameter 2 asks the block how many bytes it holds; the count comes back in the
// answer's two data bytes.
constexpr std::uint8_t RxCountCommand = 8;
constexpr std::uint8_t RxCountParameter = 2;
// The receive and send commands each have a second form, the value plus one, chosen by the
// matching toggle in the thread.
constexpr std::uint8_t ReceiveCommand = 12; // 13 with the toggle clear
constexpr std::uint8_t SendCommand = 14;    // 15 with the toggle clear
constexpr std::uint8_t BeginCommand = 61;
constexpr std::uint8_t ModeCommand = 62;
// A receive answer with this bit set in AnswerHigh means the block has no byte yet, so AnswerLow
// is not a byte.
constexpr std::uint8_t NoByteBit = 0x02; // data high of a receive: nothing came yet
// Pause between two receive asks, so a byte wait does not spin at full speed.
constexpr int PollStepMs = 1;

// Every channel command goes to the current block's LIFTBLOCK with that block's Attem; the result
// is only whether the command went through.
bool Command(ComThread& thread, std::uint8_t parameter, std::uint8_t command) {
    return thread.Block.SendCommand(parameter, command, thread.Current->Attem);
}

} // namespace

// Both toggles are set only after command 61 succeeds, so the next send uses 14 and the next
// receive uses 12.
bool BeginExchange(ComThread& thread) {
    if (!Command(thread, 0, BeginCommand))
        return false;
    thread.DuplexTxToggle = true;
    thread.DuplexRxToggle = true;
    return true;
}

bool ExchangeSendByte(ComThread& thread, std::uint8_t byte) {
    // The toggle flips only on success, so a failed byte is sent again with the same command and
    // the block can see it as a repeat.
    const std::uint8_t command = thread.DuplexTxToggle ? SendCommand : SendCommand + 1;
    if (!Command(thread, byte, command))
        return false;
    thread.DuplexTxToggle = !thread.DuplexTxToggle;
    return true;
}

bool ExchangeSend(ComThread& thread, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes)
        if (!ExchangeSendByte(thread, b))
            return false;
    return true;
}

// A negative time-out counts as zero, which gives exactly one ask: a miss is followed by
// TicksSince(start) >= 0 and a return.
bool ExchangeReceiveByte(ComThread& thread, std::uint8_t& byte, int timeoutMs) {
    const std::uint32_t start = GetTickCount();
    const auto limit = static_cast<std::uint32_t>(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        const std::uint8_t command = thread.DuplexRxToggle ? ReceiveCommand : ReceiveCommand + 1;
        // A failed command and a "no byte" answer both lead to the wait below, and the next ask
        // keeps the same toggle.
        if (Command(thread, 0, command) && !(thread.Block.AnswerHigh & NoByteBit)) {
            byte = thread.Block.AnswerLow;
            thread.DuplexRxToggle = !thread.DuplexRxToggle;
            return true;
        }
        // The limit is measured from the call's start, not from the last ask; Sleep returning true
        // (the thread is stopping) ends the wait as a miss.
        if (TicksSince(start) >= limit || thread.Sleep(PollStepMs))
            return false;
    }
}

// The time-out holds for each byte, so four bytes at 1200 ms may take up to about 4.8 s.
bool ExchangeReceive(ComThread& thread, std::span<std::uint8_t> buffer, int timeoutMs) {
    for (std::uint8_t& b : buffer)
        if (!ExchangeReceiveByte(thread, b, timeoutMs))
            return false;
    return true;
}

bool ExchangeMode(ComThread& thread, bool on) {
    return Command(thread, on ? 0 : 1, ModeCommand);
}

bool ExchangeRxCount(ComThread& thread, std::uint16_t& count) {
    count = 0;
    if (!Command(thread, RxCountParameter, RxCountCommand))
        return false;
    // High byte from AnswerHigh, low from AnswerLow: 0x01 and 0x2C give 300.
    count = static_cast<std::uint16_t>(thread.Block.AnswerHigh << 8 | thread.Block.AnswerLow);
    return true;
}

bool QueryDeviceFloat(ComThread& thread, std::uint8_t query, std::array<std::uint8_t, 4>& out) {
    // The receive runs only when the query byte was taken.
    return ExchangeSendByte(thread, query) && ExchangeReceive(thread, out, thread.PollWaits.DuplexByteMs);
}
