#pragma once
// The GSM modem's serial port: AT commands of PDU mode to send one SMS and to read, delete and hand on the
// messages stored in the modem. Used by the SMS thread alone.
#include "devices/transport/serial_port.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class SMSCOM : public COM {
public:
    // Called for every incoming message read and deleted: the sender and the text (UTF-8).
    using MessageHandler = std::function<void(const std::string& sender, const std::string& text)>;

    SMSCOM() = default;
    explicit SMSCOM(std::unique_ptr<SerialDevice> device) : COM(std::move(device)) {}

    // Waits for the text from the modem for the seconds given (0 or less: 4). False when the port is
    // closed, on a line error or a failed read, when the modem answers ERROR, or when the time runs out.
    bool WaitFor(std::string_view wanted, int seconds);
    bool WaitForMs(std::string_view wanted, int milliseconds);

    // Sends one message to a number (digits, "+" first for an international number); the text is cut to
    // 160 characters of the default alphabet. True when the modem accepted it.
    bool SendSms(std::string_view number, std::string_view text);

    // Lists every stored message, deletes each and hands it on, in the modem's order. True when at least
    // one message was read and deleted; a deletion not confirmed ends the poll, the rest stay stored.
    bool ReadSms(const MessageHandler& onMessage);

    // The port stopped working (a read or write call failed, not a time-out): close and open it again.
    bool Broken() const { return Broken_; }
    bool Close() override;

    // Waits of the dialogue, in milliseconds; tests set them short.
    int PromptWaitMs = 5000; // "> " after AT+CMGS
    int CancelWaitMs = 1000; // "OK" after the escape that cancels a message whose prompt did not come
    int SentWaitMs = 10000;  // "OK" after the message
    int DeleteWaitMs = 5000; // "OK" after AT+CMGD
    int ListWaitMs = 5000;   // the whole answer to AT+CMGL
    int PassMs = 10;         // pause between two looks at the input
    // Longest answer to AT+CMGL kept; a longer one fails the poll.
    std::size_t ListAnswerLimit = 65536;
    // Asked between passes: true ends a wait at once (shut-down).
    std::function<bool()> StopRequested;

    // Counts for tests; written and read on the thread that uses the port.
    int MessagesRead = 0;
    int MessagesUndecoded = 0;

private:
    // Appends what waits to the text; false on a line error or a failed read. With a window the text keeps
    // only its last window bytes.
    bool ReadWaiting(std::string& text, std::size_t window);
    bool Stopping() const { return StopRequested && StopRequested(); }
    bool WriteText(std::string_view text);

    bool Broken_ = false;
};
