/*
 * Talks to a modem over the serial port with AT commands in PDU mode. ReadWaiting drains whatever
 * the port holds, and WaitForMs repeats it until the wanted reply, an ERROR or the deadline.
 * SendSms and ReadSms build their exchanges from these and clear the port buffers before each
 * command, so an older reply cannot satisfy the wait. Broken_ records a failed driver or write and
 * is reset by Close.
 */
#include "remote/sms/sms_com.h"

#include "core/files/serial_log.h"
#include "remote/sms/sms_pdu.h"

#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::size_t WaitWindow = 300; // bytes of the answer kept while waiting for a text
constexpr std::size_t MaxPduLine = 500;
constexpr char CtrlZ = 26;
constexpr char Esc = 27;
constexpr int DefaultWaitSeconds = 4;
constexpr std::uint32_t AllErrors = 0xFFFFFFFFu; // the status query failed

bool HasText(const std::string& text, std::string_view wanted) {
    return text.find(wanted) != std::string::npos;
}

// A final result code on a line of its own.
bool HasFinalLine(const std::string& text, std::string_view code) {
    // The code counts only between a line start and a CR or LF: "OK" at the very end of the text
    // is not yet final, and "OK" inside another line never counts.
    for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) {
        const bool lineStart = at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
        const std::size_t end = at + code.size();
        const bool lineEnd = end < text.size() && (text[end] == '\r' || text[end] == '\n');
        if (lineStart && lineEnd)
            return true;
    }
    return false;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool SMSCOM::Close() {
    Broken_ = false;
    return COM::Close();
}

// Reads in chunks of up to 256 bytes until the queue reports nothing waiting, and returns false on
// line errors or a failed read. A nonzero window keeps only the last window bytes, so 350 gathered
// with window 300 keeps the last 300; a window of 0 keeps everything.
bool SMSCOM::ReadWaiting(std::string& text, std::size_t window) {
    for (;;) {
        const std::uint32_t waiting = InQueue();
        if (ErrorWord == AllErrors)
            Broken_ = true; // the driver no longer answers its status
        if (HasLineErrors())
            return false;
        if (waiting == 0)
            return true;
        char buffer[256];
        const int count = static_cast<int>(waiting < sizeof buffer ? waiting : sizeof buffer);
        if (!Read(buffer, count)) {
            if (Failed)
                Broken_ = true;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (window != 0 && text.size() > window)
            text.erase(0, text.size() - window);
    }
}

bool SMSCOM::WriteText(std::string_view text) {
    if (Write(text.data(), static_cast<int>(text.size())))
        return true;
    if (Failed)
        Broken_ = true;
    return false;
}

bool SMSCOM::WaitFor(std::string_view wanted, int seconds) {
    // Zero or negative seconds mean DefaultWaitSeconds.
    return WaitForMs(wanted, (seconds <= 0 ? DefaultWaitSeconds : seconds) * 1000);
}

bool SMSCOM::WaitForMs(std::string_view wanted, int milliseconds) {
    if (!IsOpen())
        return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
    std::string text;
    for (;;) {
        if (!ReadWaiting(text, WaitWindow))
            return false;
        // The wanted text is checked before ERROR, so an answer holding both counts as success.
        if (HasText(text, wanted))
            return true;
        if (HasText(text, "ERROR"))
            return false;
        if (SteadyClock::now() >= deadline || Stopping())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PassMs));
    }
}

// The length sent with AT+CMGS is the TPDU length from the encoder; the hex PDU then follows the
// prompt and is ended by Ctrl-Z.
bool SMSCOM::SendSms(std::string_view number, std::string_view text) {
    if (number.empty() || text.empty())
        return false;
    const std::optional<SmsSubmitPdu> pdu = EncodeSmsSubmit(number, text);
    if (!pdu || !IsOpen())
        return false;
    ClearBuffers();
    if (!WriteText("at+cmgs=" + std::to_string(pdu->TpduLength) + "\r"))
        return false;
    if (!WaitForMs("> ", PromptWaitMs)) {
        // A prompt that comes too late leaves the modem awaiting the unit, taking every later command as
        // its text: the entry is cancelled (outside it the escape is ignored).
        if (IsOpen() && !Broken_ && WriteText(std::string_view(&Esc, 1)))
            WaitForMs("OK", CancelWaitMs);
        return false;
    }
    ClearBuffers();
    if (!WriteText(pdu->Hex + CtrlZ))
        return false;
    return WaitForMs("OK", SentWaitMs);
}

bool SMSCOM::ReadSms(const MessageHandler& onMessage) {
    if (!IsOpen())
        return false;
    ClearBuffers();
    // Status 4 lists every stored message.
    if (!WriteText("at+cmgl=4\r"))
        return false;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ListWaitMs);
    std::string answer;
    for (;;) {
        // The whole list answer is kept (window 0) but capped at ListAnswerLimit bytes; it is
        // complete once OK stands on its own line.
        if (!ReadWaiting(answer, 0) || answer.size() > ListAnswerLimit)
            return false;
        if (HasFinalLine(answer, "OK"))
            break;
        if (HasFinalLine(answer, "ERROR") || HasText(answer, "+CMS ERROR") ||
            SteadyClock::now() >= deadline || Stopping())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PassMs));
    }

    static constexpr std::string_view Listed = "+CMGL: ";
    bool any = false;
    for (std::size_t at = answer.find(Listed); at != std::string::npos; at = answer.find(Listed, at + 1)) {
        std::size_t p = at + Listed.size();
        std::string index;
        // The index is the digits after "+CMGL: ", at most 9, and the PDU is the next line up to a
        // CR, an LF or MaxPduLine characters; an entry with no index or no line end is skipped.
        while (p < answer.size() && IsDigit(answer[p]) && index.size() < 9)
            index += answer[p++];
        const std::size_t lineEnd = answer.find('\n', p);
        if (index.empty() || lineEnd == std::string::npos)
            continue;
        std::size_t pduEnd = lineEnd + 1;
        while (pduEnd < answer.size() && answer[pduEnd] != '\r' && answer[pduEnd] != '\n' &&
               pduEnd - lineEnd - 1 < MaxPduLine)
            ++pduEnd;
        const std::string pduText = answer.substr(lineEnd + 1, pduEnd - lineEnd - 1);

        // Each message is deleted before it is decoded, so one that cannot be decoded is not
        // listed again; a failed delete stops the whole read.
        ClearBuffers();
        if (!WriteText("at+cmgd=" + index + "\r") || !WaitForMs("OK", DeleteWaitMs))
            return false;
        any = true;

        const std::optional<SmsDeliver> message = DecodeSmsDeliver(pduText);
        if (!message) {
            ++MessagesUndecoded;
            if (SerialLog)
                SerialLog->Write("SMS: входящее сообщение " + index + " не разобрано и удалено");
            continue;
        }
        ++MessagesRead;
        if (onMessage)
            onMessage(message->Sender, message->Text);
    }
    // True when any message was deleted, even if none could be decoded.
    return any;
}
