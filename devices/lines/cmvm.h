#pragma once
// Driver of the network line head: CMD3 and CMD4 frames (those of the gateway) on its serial port at
// 115200 baud, and a voice stream that carries the audio of a talk. Built with an empty host it drives a
// serial port (the only mode in which requests work); with a host it holds a UDP socket that it can open
// and flush, while every request in that mode fails with NotOpen.
//
// Used by one thread at a time: the line's polling thread, or the audio thread or a window while the line
// is held.
#include "devices/lines/late_answer.h"
#include "devices/transport/serial_port.h"
#include "devices/transport/sockets_udp.h"

#include <cstdint>
#include <memory>
#include <string>

class CMVM {
public:
    static constexpr int MaxHostLength = 31;
    static constexpr int BaudIndex115200 = 11;
    static constexpr int PortTimeoutMs = 500;

    // Error codes of the last operation (Error).
    enum : int {
        NoError = 0,
        NotOpen = 1,         // UDP mode, or the serial port not open
        SendFailed = 2,      // writing the frame failed
        ReadFailed = 3,      // (in the table only)
        TooMuchData = 4,     // a CMD4 request above 64 data bytes
        NoData = 5,          // a voice marker was not found within 2048 bytes
        TimedOut = 6,        // (in the table only)
        NoEsc = 7,           // the answer does not start with ESC
        WrongId = 8,         // the answer carries another frame id
        BadChecksum = 9,     // wrong checksum, a CMD4 count above 63, a voice answer with a 0 code
        NoDeviceAnswer = 10, // status below 64
        NoRsAnswer = 11,     // the line head sent nothing or too few bytes
        VoiceMismatch = 12,  // a voice answer with another code, echo or id
    };

    // host empty: serial mode on a COM; else UDP mode to host:udpPort from localInterface (the
    // LocalNetInterface setting; empty = any).
    CMVM(const std::string& host, int udpPort, const std::string& localInterface = {});
    // Serial mode on the given port object (another driver behind it).
    explicit CMVM(std::unique_ptr<COM> port);
    ~CMVM();
    CMVM(const CMVM&) = delete;
    CMVM& operator=(const CMVM&) = delete;

    // Serial mode: PortNumber at 115200 baud with a 500 ms time-out constant. UDP mode: (re)opens the socket.
    bool Open();
    bool Close();
    bool IsOpen();
    // Drops pending input; after a frame whose answer did not come whole, also what arrives within
    // LateAnswerQuietMs.
    void Flush();
    bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
              std::uint8_t& first, std::uint8_t& second);
    // count above 64: nothing is sent, error TooMuchData. outData takes at most 63 bytes.
    bool Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data, int& outCount,
              std::uint8_t* outData);

    // "Неизвестная ошибка" for a code outside the table.
    static std::string ErrorText(int code);
    std::string ErrorText() const { return ErrorText(Error); }
    void TraceWrite();

    // The voice stream.
    bool VoiceOpen(std::uint8_t address, std::uint8_t parameter);
    bool VoiceClose();
    // Purges the input first.
    bool VoiceListen();
    bool VoiceTalk();
    // Audio with every ESC doubled, in one write; true only when the port took all of it.
    bool VoiceWrite(const std::uint8_t* bytes, int count);
    // Bytes waiting on the port; 0 in UDP mode.
    int VoiceAvailable();
    bool VoiceReadByte(std::uint8_t& byte);

    bool SerialMode() const { return Port != nullptr; }

    std::unique_ptr<COM> Port;    // serial mode
    std::unique_ptr<TUDP> Socket; // UDP mode, with check available
    std::uint8_t FrameId = 0;     // incremented before every frame and voice command
    std::string Host;
    std::int32_t UdpPort = 0;
    std::int32_t PortNumber = 0; // 0-based serial port
    std::int32_t Error = 0;
    std::int32_t TraceStream = 0; // n of "Debug\Stream<n>.log"; 0 = off
    std::string TraceLine;
    std::uint8_t ReceivedId = 0; // frame id of the last voice answer
    std::uint8_t RunningSum = 0; // checksum of a voice command and its answer
    std::string LocalInterface;
    int LateAnswerQuietMs = DefaultLateAnswerQuietMs;

private:
    bool Fail(int code);
    // Error NotOpen unless the serial port is open.
    bool Ready();
    bool SendBytes(const std::uint8_t* bytes, std::size_t count);
    // The voice command ESC, code, id, then its marker and one byte.
    bool VoiceCommand(std::uint8_t code);
    bool WaitMarker(std::uint8_t code);
    // The answer of a frame did not come whole: its rest may still arrive.
    bool NoAnswer();
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool AnswerMissing_ = false;
};
