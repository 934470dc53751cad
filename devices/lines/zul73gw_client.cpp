/*
 * Speaks the gateway's line-based text protocol over one TCP connection. Connect opens the link
 * and requires a greeting. Each command goes through Command, which sends one line ending in CR LF
 * and reads one reply into Reply. The getters then take the code, text or number from Reply with
 * the reply helpers. Reply is shared by all commands and overwritten by each, and the destructor
 * ends the session with quit.
 */
#include "devices/lines/zul73gw_client.h"

#include "devices/lines/zul73gw_client_reply.h"

#include <algorithm>
#include <chrono>

Z73Client::Z73Client(const std::string& host, int port, int connectTimeoutMs) : Host(host), Port(port) {
    Connect(connectTimeoutMs);
}

Z73Client::Z73Client(const std::string& host, int port, DeferredConnect) : Host(host), Port(port) {}

Z73Client::~Z73Client() {
    if (Tcp.Connected) {
        // sizeof counts the terminating NUL, which the - 1 keeps from being sent.
        static const char quit[] = "quit\r\n";
        Tcp.Send(quit, static_cast<int>(sizeof quit - 1));
    }
    Tcp.Close();
}

bool Z73Client::Connect(int connectTimeoutMs) {
    Connected = false;
    // Cleared so that a failed connect leaves no earlier reply for the getters to read.
    Reply.fill('\0');
    if (Port <= 0 || Port > 0xFFFF)
        return false;
    // A negative time-out is passed on as 0.
    Tcp.ConnectTimeout = connectTimeoutMs < 0 ? 0 : connectTimeoutMs;
    if (!Tcp.Connect(Host, static_cast<std::uint16_t>(Port)))
        return false;
    // Connected means the greeting came, not only that the TCP link stands.
    Connected = ReadReply() && Z73ReplyIs(Reply.data(), "220");
    return Connected;
}

bool Z73Client::ReadReply() {
    Reply.fill('\0');
    // One deadline covers the whole line, however many Select calls it takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplyWaitMs);
    // One byte at a time up to the line end, however many pieces the line comes in within the wait; the
    // last place stays for the NUL.
    std::size_t count = 0;
    while (count < Reply.size() - 1) {
        // Rounded up, so a remainder below 1 ms still waits 1 ms rather than 0.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (!Tcp.Select(true, false, false, static_cast<int>(std::max<long long>(left, 0))))
            break;
        const std::uint32_t waiting = Tcp.Available();
        // A readable socket with nothing available ends the read; the result then depends on what
        // was already gathered.
        if (waiting == 0)
            break;
        for (std::uint32_t i = 0; i < waiting && count < Reply.size() - 1; ++i) {
            // Part of a line read before a receive failure still counts as a reply, as it does
            // after the deadline.
            if (!Tcp.Recv(&Reply[count], 1))
                return count > 0;
            if (Reply[count++] == '\n')
                return true;
        }
    }
    return count > 0;
}

bool Z73Client::Command(const std::string& text) {
    if (!Connected)
        return false;
    const std::string line = text + "\r\n";
    if (!Tcp.Send(line.data(), static_cast<int>(line.size()))) {
        // A failed send closes the link, so later commands fail at once until Connect is called
        // again.
        Tcp.Close();
        Connected = false;
        return false;
    }
    return ReadReply();
}

bool Z73Client::GetSdp(std::string& text) {
    if (!Command("getsdp") || !Z73ReplyIs(Reply.data(), "200"))
        return false;
    text = Z73ReplyText(Reply.data(), SdpTextLength);
    return true;
}

bool Z73Client::SetSdp(std::string& text) {
    // The three-argument string keeps the NUL in the set of refused characters; a plain literal
    // would end at it.
    if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    if (!Command("setsdp " + text) || !Z73ReplyIs(Reply.data(), "200"))
        return false;
    text = Z73ReplyText(Reply.data(), SdpTextLength);
    return true;
}

bool Z73Client::GetLinePort(int line, int& port) {
    port = 0;
    if (!Command("getpsp " + std::to_string(line + 1)))
        return false;
    // Any reply other than 200 still returns true, with port left at 0.
    if (Z73ReplyIs(Reply.data(), "200"))
        port = Z73ReplyNumber(Reply.data());
    return true;
}

bool Z73Client::GetVersion(std::string& text) {
    if (!Command("getver") || !Z73ReplyIs(Reply.data(), "200"))
        return false;
    text = Z73ReplyText(Reply.data());
    return true;
}

bool Z73Client::GetVoiceState(int line, int& state, int& level) {
    state = 3;
    level = 0;
    if (!Command("getad " + std::to_string(line + 1)))
        return false;
    const char* reply = Reply.data();
    // The number is parsed before the code is looked at, so level holds it whatever the code is.
    level = Z73ReplyNumber(reply);
    state = Z73ReplyIs(reply, "240") ? 0 : Z73ReplyIs(reply, "241") ? 1 : Z73ReplyIs(reply, "242") ? 2 : 3;
    return true;
}

bool Z73Client::SetVoiceDirection(int line, bool transmit) {
    const std::string text = (transmit ? "setatx " : "setarx ") + std::to_string(line + 1);
    return Command(text) && Z73ReplyIs(Reply.data(), "200");
}
