#pragma once
// The gateway of the earlier dispatch system: one serial line per device line, each reached over UDP on a
// port of its own. A request is one CMD3 or CMD4 datagram and one answer datagram; the gateway repeats the
// request on its line as often as the repeat byte asks.
//
// Used by one thread at a time (the line's polling thread). Timeout may be changed from another thread
// (the registry lowers it while the lines stop); StopPolling ends a pending exchange at once.
#include "devices/transport/sockets_udp.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class ZUL73GW : public TUDP {
public:
    static constexpr int DefaultTimeoutMs = 1500;
    static constexpr int MaxHostLength = 31;
    // Fast answers are watched in 1 ms steps for this long after the send, later in sleeps of SlowStepMs.
    static constexpr std::uint32_t FastWatchMs = 64;
    static constexpr std::uint32_t SlowStepMs = 10;

    // Error codes of the last frame (LastError).
    enum : int {
        NoError = 0,
        NotOpen = 1,         // the link was closed and opening it failed
        SendFailed = 2,      // sending the datagram failed
        ReadFailed = 3,      // an answer was announced but reading it failed
        TooMuchData = 4,     // a CMD4 request above 64 data bytes
        NoData = 5,          // nothing to send
        TimedOut = 6,        // no answer within the time-out
        NoEsc = 7,           // the answer does not start with ESC
        WrongId = 8,         // the answer carries another frame id
        BadChecksum = 9,     // wrong checksum, or a CMD4 answer of the wrong length
        NoDeviceAnswer = 10, // status below 64
        Stopped = 11,        // StopPolling was set
    };

    // The socket is not opened yet. localInterface: the LocalNetInterface setting (empty = any).
    ZUL73GW(const std::string& host, int udpPort, const std::string& localInterface = {});

    // False without a host or with port 0; otherwise (re)opens the socket to host:port.
    bool Open();
    // Drops whatever datagrams are waiting (a late answer of an earlier frame).
    void Drain();
    // Sends the frame and takes the first answer datagram (at most size bytes) within Timeout. An answer
    // that carries the id of an earlier frame still unanswered (timed out or failed) is that frame's late
    // answer: dropped, and the wait goes on.
    bool Exchange(const std::uint8_t* frame, int length, std::uint8_t* answer, int size);
    bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
              std::uint8_t& first, std::uint8_t& second);
    // count above 64: nothing is sent, error TooMuchData. outData takes at most 64 bytes.
    bool Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data, int& outCount,
              std::uint8_t* outData);

    // "Неизвестная ошибка" for a code outside the table.
    static std::string ErrorText(int code);
    std::string ErrorText() const { return ErrorText(LastError); }
    // Appends TraceLine to the trace stream.
    void TraceWrite();

    std::uint8_t FrameId = 0; // incremented before every frame
    std::string Host;
    std::int32_t UdpPort = 0;
    std::atomic<std::int32_t> Timeout{DefaultTimeoutMs}; // answer time-out in ms
    std::int32_t LineNumber = 0;                         // the gateway's serial line (the line's ComPort)
    std::int32_t Received = 0;                           // bytes of the last answer
    std::int32_t LastError = 0;   // code of the last frame (the socket's own code stays in Error)
    std::int32_t TraceStream = 0; // n of "Debug\Stream<n>.log"; 0 = no trace
    std::string TraceLine;
    std::string LocalInterface;

private:
    bool Fail(int code);
    bool LateAnswer(const std::uint8_t* answer, int length, std::uint8_t id) const;
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Frame ids sent whose answer has not come.
    std::array<bool, 256> Unanswered_{};
};
