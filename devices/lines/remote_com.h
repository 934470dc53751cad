#pragma once
// A serial port on a serial-to-UDP converter that looks like a local one. Every serial operation is one
// request datagram to the converter and one answer datagram back, so the line protocol runs over the
// tunnel unchanged, byte by byte. The converter also carries the talk audio: volume and recording.
//
// One user thread at a time, as for COM. A silent converter costs Attempts x AnswerWaitMs per request;
// nothing is sent again, answers to earlier requests are skipped. StopPolling ends the wait at once.
#include "devices/transport/serial_port.h"
#include "devices/transport/sockets_udp.h"

#include <cstdint>
#include <string>

class TRemoteCOM : public COM {
public:
    static constexpr int DefaultAnswerWaitMs = 1500; // per attempt
    static constexpr int Attempts = 4;
    static constexpr int RecordAttempts = 10;
    static constexpr int MaxHostLength = 99;
    // RemoteRecord when the tunnel is closed or the exchange failed.
    static constexpr std::uint16_t RecordFailed = 5;

    // Opens the socket at once from localInterface (the LocalNetInterface setting; empty = any), port 0.
    TRemoteCOM(const std::string& host, int udpPort, const std::string& localInterface = {});
    // Sends the close of an open tunnel without waiting for its answer.
    ~TRemoteCOM() override;

    bool IsOpen() override;
    // Opens the socket when needed, closes an open tunnel, then sends the port settings.
    bool Open() override;
    bool Close() override;
    // The stored time-out changes only when the converter took it.
    bool SetTimeout(int ms) override;
    bool PutByte(std::uint8_t byte) override;
    // Up to TunnelMaxData bytes.
    bool Write(const void* buffer, int count) override;
    // The converter writes the request, then reads the answer within timeoutMs.
    bool Transact(const void* request, int requestLength, void* answer, int answerLength, int timeoutMs,
                  bool purge) override;
    bool GetByte(std::uint8_t& byte) override;
    bool GetDataByte(std::uint8_t& byte) override;
    bool Read(void* buffer, int count) override;
    std::uint8_t GetByteValue() override;
    bool PutByteValue(std::uint8_t byte) override;
    // Extended port functions (SerialEscape codes): DTR and RTS of the converter's port.
    bool EscapeFunction(std::uint32_t code) override;
    bool Purge(std::uint32_t flags) override;
    // Asks the converter when open; the modem lines are not used over the tunnel: 0.
    std::uint32_t ModemStatus() override;
    void UpdateErrors() override;
    bool GetRemoteVolume(std::int16_t& mic, std::int16_t& aux) override;
    bool SetRemoteVolume(std::int16_t& mic, std::int16_t& aux) override;
    // The converter's 16-bit result, or RecordFailed.
    std::uint16_t RemoteRecord(bool on) override;

    TUDP Udp{false, true};          // the link to the converter, with check available
    bool TunnelOpen = false;        // the converter confirmed the port open
    std::uint16_t PacketNumber = 0; // number of the next request
    std::string Host;
    std::int32_t UdpPort = 0;
    std::string LocalInterface; // copied at construction
    int AnswerWaitMs = DefaultAnswerWaitMs;

private:
    bool OpenSocket();
    // One request and its answer of answerSize bytes; fills in the packet number.
    bool Exchange(std::string& request, std::string& answer, int answerSize, int attempts = Attempts);
    // A request whose whole answer is one result field: true when it came and is 0.
    bool ResultExchange(std::string& request);
    // Takes the port state of a write, read or write-then-read answer; true on result 0.
    bool TakePortState(const std::string& answer);
    void DropDatagram(std::size_t size);
};
