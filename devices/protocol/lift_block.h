#pragma once
// The request/answer object of one line controller. It selects the line and the device, sends one request,
// reads and checks the answer, and keeps the last answer and the last error where the caller reads them.
// The line kind (key Remote of "Cmv.ini") decides the transport: kinds 0 and 1 carry the letter frames on a
// serial stream, kinds 2..4 send CMD3 and CMD4 frames to a gateway or a network line head.
//
// One user at a time: the owning polling thread, or a window that took the line from it. No operation
// throws; every request leaves its error code (LineError) in Error and returns false on failure.
#include "core/record/point_bits.h"
#include "devices/lines/line_transport.h"
#include "devices/protocol/lift_block_errors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TGraphPoint;
class SerialLineTransport;

class LIFTBLOCK {
public:
    static constexpr std::uint8_t NotSent = 255; // threshold, pulse width, attempts not yet sent
    static constexpr std::uint8_t NoLine = 255;  // no line selected
    static constexpr std::uint8_t MaxRepeatCount = 0x3F;
    static constexpr std::size_t MaxFrameData = 64; // data bytes of a CMD4 request or answer
    static constexpr std::uint32_t ProtocolXAttrib = AttribBit::ProtocolX;

    LIFTBLOCK();
    ~LIFTBLOCK();
    LIFTBLOCK(const LIFTBLOCK&) = delete;
    LIFTBLOCK& operator=(const LIFTBLOCK&) = delete;

    // Set-up and transport.
    // Stores the kind and the debug flag and creates the kind's transport (none for an unknown kind).
    void Init(int kind, const std::string& host, int udpPort, bool debug);
    // The same with a transport made by the caller.
    void Init(int kind, std::unique_ptr<LineTransport> transport, bool debug);
    // With debug on, the transport traces to "Debug\Stream<index + 1>.log".
    void SetChannelIndex(int index);
    bool Open(int port);
    // A gateway line without its UDP port asks the gateway for the one of its serial line port (the line's
    // own thread, before Open with the same port).
    bool FindPort(int port);
    bool IsOpen();
    void Purge();
    bool SetRts(bool on);
    int GetPortNumber() const;
    void SetGatewayTimeout(int ms);
    bool GetRemoteVolume(std::int16_t& mic, std::int16_t& aux);
    bool SetRemoteVolume(std::int16_t& mic, std::int16_t& aux);
    std::uint16_t RemoteRecord(bool on);

    // Device and line selection.
    // Prepares the line for one device; false only when its line cannot be selected.
    bool SelectDevice(const TGraphPoint& point);
    bool SelectRay(std::uint8_t line);
    // Store the value and send it to the line controller; true when it took it.
    bool SetThreshold(std::uint8_t value);
    bool SetPulseWidth(std::uint8_t value);
    bool SetAttempts(std::uint8_t value);
    bool SetAudioChannel(std::uint8_t value);

    // Requests with Address, RequestCommand and RequestParam.
    bool Exchange();
    bool ExchangeZ();
    bool QueryZ();
    bool ExchangeNetZ();
    // attempts 0: the attempts cache (1 when that is 0 too).
    bool SendCommand(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts);
    bool SendCommandZ(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts);
    // Either protocol, the answer left in the order of the 'X' request.
    bool SendCommandAuto(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts);
    // Network kinds only: one CMD4 request with up to 64 data bytes; the answered bytes go to outData.
    bool ExchangeData(std::uint8_t address, std::uint8_t command, std::span<const std::uint8_t> data,
                      int& outCount, std::array<std::uint8_t, MaxFrameData>& outData);
    std::string ErrorText() const;

    // Queries of the line controller itself.
    std::uint8_t TestLink();
    std::uint8_t GetVersionMajor();
    std::uint8_t GetVersionMinor();
    bool ReadLineRegister(std::uint8_t index, std::uint8_t& value);
    bool ReadLineMemory(std::uint16_t address, std::uint8_t& value);
    // Fast read of seven bytes of a device; true when the seventh has its top three bits set.
    bool ReadBlock(std::uint8_t address, std::array<std::uint8_t, 7>& block);
    std::int8_t LineTest(std::uint8_t a, std::uint8_t b, std::uint8_t c);

    bool IsNetworkKind() const { return LineKind >= 2 && LineKind <= 4; }

    // The record, in the order of the original.
    std::uint8_t Threshold = NotSent;  // last threshold sent (device key Porog)
    std::uint8_t AudioChannel = 0;     // last audio-channel mode sent
    std::uint8_t PulseWidth = NotSent; // last pulse width sent (device key PulseWidth)
    std::uint8_t Attempts = NotSent;   // default attempt count (device key Attem)
    std::uint8_t ServiceCommand = 20;  // command of the next service byte: 20 or 21
    std::int32_t ChannelIndex = 0;     // index of the owning polling thread
    std::uint8_t ProtocolX = 0;        // 1: the device speaks 'X', 0: 'Z'
    std::uint8_t Address = 0;          // device address on the line
    std::uint8_t RequestCommand = 0;   // command of the current request
    std::uint8_t RequestParam = 0;     // parameter of the current request
    std::uint8_t Status = 0;           // status byte of the last serial answer
    std::uint8_t AnswerLow = 0;        // data low of the last answer
    std::uint8_t AnswerHigh = 0;       // data high of the last answer
    std::uint8_t Error = LineError::None;
    std::uint8_t CurrentLine = NoLine; // selected line as the device's 0-based Luch
    std::uint8_t LineKind = 0;         // 0..4
    bool Debug = false;                // trace files for this line
    std::int32_t Port = 0;             // serial port (0-based), or the gateway's serial line
    std::uint8_t LineBase = 0;         // subtracted from Luch to form the line-select byte

private:
    void BindTransport();
    // Error 3 when the serial transport is missing or closed.
    bool SerialReady();
    bool NetworkReady();
    // Purges, writes the request and reads the answer: its first byte, and the rest when the first is the
    // expected letter. How many bytes came.
    int Transact(std::span<const std::uint8_t> request, std::uint8_t letter, std::uint8_t* answer,
                 int answerLength);
    bool SerialRequest(std::uint8_t letter, std::span<const std::uint8_t> request);
    bool NetExchange();
    std::uint8_t NetFailure() const;
    std::uint8_t RepeatByte(std::uint8_t flag) const;
    bool EchoCommand(std::uint8_t letter, std::uint8_t value);
    std::uint8_t LetterQuery(std::uint8_t letter, std::uint8_t value);
    bool NetVersion(std::uint8_t& major, std::uint8_t& minor);
    bool SendWithRetries(std::uint8_t parameter, std::uint8_t command, std::uint8_t attempts, bool z);

    std::unique_ptr<LineTransport> Transport_;
    SerialLineTransport* Serial_ = nullptr;   // kinds 0 and 1
    NetworkLineTransport* Network_ = nullptr; // kinds 2..4
    bool LineSelected_ = false;               // CurrentLine is really selected (line 256 is Luch 255)
    // A value whose last send failed: the line controller may hold another, so it goes again.
    bool ThresholdStale_ = false;
    bool PulseWidthStale_ = false;
    bool AttemptsStale_ = false;
};
