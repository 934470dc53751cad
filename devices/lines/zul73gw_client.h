#pragma once
// Client of the gateway's text command interface over TCP (port 4000 as the system uses it): the UDP port
// of a line, the voice-switching values (SDP text), the version, and the voice channel of a line. Every
// command is one text line out and one reply line back within ReplyWaitMs; "n" is the 0-based line number,
// sent as n + 1. Short-lived: made for one or a few commands, then destroyed (it says "quit").
//
// The connect is bounded by a time-out. A client made Deferred does no I/O until Connect, so a caller that
// must not wait (the main window while it builds the lines) can make it and connect it from a worker.
#include "devices/transport/sockets_tcp_client.h"

#include <array>
#include <string>

class Z73Client {
public:
    static constexpr int DefaultPort = 4000;
    static constexpr int DefaultReplyWaitMs = 2000;
    static constexpr int DefaultConnectTimeoutMs = 2000;
    static constexpr std::size_t SdpTextLength = 31;
    struct DeferredConnect {};
    static constexpr DeferredConnect Deferred{};

    // Connects (at most connectTimeoutMs) and waits for the greeting; IsConnected tells the result.
    Z73Client(const std::string& host, int port, int connectTimeoutMs = DefaultConnectTimeoutMs);
    // Stores host and port only.
    Z73Client(const std::string& host, int port, DeferredConnect);
    // Says "quit" when the TCP connection stands, greeting or not.
    ~Z73Client();
    Z73Client(const Z73Client&) = delete;
    Z73Client& operator=(const Z73Client&) = delete;

    // (Re)connects within connectTimeoutMs and waits for a greeting starting "220".
    bool Connect(int connectTimeoutMs = DefaultConnectTimeoutMs);
    bool IsConnected() const { return Connected; }

    // "getsdp": the text after the code (at most 31 characters, line end included).
    bool GetSdp(std::string& text);
    // "setsdp <text>": the text as the gateway now holds it. A text with a line break or a NUL is refused
    // without sending: it would end the command early.
    bool SetSdp(std::string& text);
    // "getpsp n": port = the number after "200", else 0; true when the exchange itself succeeded.
    bool GetLinePort(int line, int& port);
    // "getver": the text after "200".
    bool GetVersion(std::string& text);
    // "getad n": state 0 for "240", 1 for "241", 2 for "242", else 3; level = the number after the code.
    // A failed exchange gives state 3 and level 0 (and false).
    bool GetVoiceState(int line, int& state, int& level);
    // "setatx n" (transmit) or "setarx n" (receive); true on "200".
    bool SetVoiceDirection(int line, bool transmit);

    // The last reply line as read.
    std::string ReplyText() const { return std::string(Reply.data()); }

    std::string Host;
    int Port = DefaultPort;
    TTCPClient Tcp;
    std::array<char, 256> Reply{};        // always keeps a NUL after the reply
    bool Connected = false;               // the greeting came
    int ReplyWaitMs = DefaultReplyWaitMs; // for the greeting and every reply

private:
    // Sends text + CR LF and reads the reply line; false when unconnected or nothing came.
    bool Command(const std::string& text);
    bool ReadReply();
};
