#pragma once
// A GSM modem on a pseudo-terminal, answering from its own thread the AT commands of PDU mode: AT, AT+CMGF,
// AT+CMGS with the unit after the "> " prompt, AT+CMGL and AT+CMGD. It checks the AT+CMGS length against
// the unit, keeps what it was given to send (decoded by its own reader) and holds stored incoming units.
// Named faults: silent (reads everything, answers nothing), refusing to send, not confirming deletions, a
// prompt too late (the unit is awaited, the "> " not given).
#include "tests/support/pty_pair.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class GsmModemSimulator {
public:
    struct SentMessage {
        int LengthParam = 0; // the length given with AT+CMGS
        int TpduLength = 0;  // octets of the unit after the service-centre address
        std::string Hex;     // the unit as sent
        std::string Number;  // destination digits
        std::uint8_t AddressType = 0;
        std::uint8_t Dcs = 0;
        int Septets = 0;  // user data length
        std::string Text; // the septets read as text ("?" for characters outside ASCII)
    };

    // Throws std::runtime_error when no pseudo-terminal can be made.
    GsmModemSimulator();
    ~GsmModemSimulator();
    GsmModemSimulator(const GsmModemSimulator&) = delete;
    GsmModemSimulator& operator=(const GsmModemSimulator&) = delete;

    const std::string& SlavePath() const { return Pty_.SlavePath(); }

    void SetSilent(bool on) { Silent_ = on; }
    void SetEcho(bool on) { Echo_ = on; }
    void SetRefuseSend(bool on) { RefuseSend_ = on; }
    void SetIgnoreDelete(bool on) { IgnoreDelete_ = on; }
    void SetLatePrompt(bool on) { LatePrompt_ = on; }

    // Stores an incoming unit (hex text, service-centre address first) at the lowest free index.
    int Store(const std::string& pduHex);
    std::size_t StoredCount() const;

    std::vector<SentMessage> Sent() const;
    // Command lines received, as sent (without CR), silent or not.
    std::vector<std::string> Commands() const;
    int CommandCount() const;
    // Wait until the counts reach the mark; false on time-out.
    bool WaitForSent(std::size_t count, int timeoutMs) const;
    bool WaitForCommands(int count, int timeoutMs) const;

    // The modem is unplugged: the master side closes and the thread ends.
    void HangUp();

    // SMS-DELIVER in the default alphabet from an ASCII text, with a service-centre address. A sender with
    // "+" first is international, else national.
    static std::string DeliverPdu(std::string_view sender, std::string_view asciiText);

private:
    void Run();
    void HandleByte(char c);
    void HandleLine(const std::string& line);
    void HandleUnit(const std::string& hex);
    void Reply(std::string_view text);

    PtyPair Pty_;
    std::atomic<bool> Silent_{false};
    std::atomic<bool> Echo_{true};
    std::atomic<bool> RefuseSend_{false};
    std::atomic<bool> IgnoreDelete_{false};
    std::atomic<bool> LatePrompt_{false};

    // Thread state.
    std::string Line_;
    bool InUnit_ = false;
    int LengthParam_ = 0;
    int MessageReference_ = 0;

    mutable std::mutex Lock_;
    mutable std::condition_variable Changed_;
    std::map<int, std::string> Stored_;
    std::vector<SentMessage> Sent_;
    std::vector<std::string> Commands_;

    std::atomic<bool> Stop_{false};
    std::thread Thread_;
};
