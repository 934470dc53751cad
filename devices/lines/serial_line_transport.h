#pragma once
// The serial kinds of line: the line controller's letter frames as a byte stream over a COM (a local port,
// or a COM tunnelled over UDP). Reads wait for the port's time-outs. After a read that timed out, the next
// clearing of the buffers first waits out a late answer (DiscardLateAnswer); so it does after an answer
// that was wrong from its first byte.
#include "devices/lines/late_answer.h"
#include "devices/lines/line_transport.h"
#include "devices/transport/serial_port.h"

#include <cstdint>
#include <memory>

class SerialLineTransport final : public LineTransport {
public:
    // A port on termios.
    SerialLineTransport();
    explicit SerialLineTransport(std::unique_ptr<COM> port);

    bool Open(int port) override;
    bool IsOpen() override;
    int PortNumber() const override;
    void Purge() override;
    bool SetRts(bool on) override;
    void SetTraceStream(int stream) override;
    SerialLineTransport* AsSerial() override { return this; }

    // Aborts writes and clears both queues; after a read that timed out, also what arrives within
    // LateAnswerQuietMs.
    bool ClearBuffers();
    // DTR high marks a byte as a line-select byte.
    bool SetDtr(bool on);
    bool Write(const std::uint8_t* bytes, int count);
    // Up to count bytes within the port's time-outs; how many came.
    int Read(std::uint8_t* bytes, int count);
    // The answer read was wrong from its first byte: its rest may still be on the way, so the next
    // clearing of the buffers waits it out as after a time-out.
    void AnswerSpoiled() { AnswerMissing_ = true; }

    // The tunnel's remote volume and recording; a local port answers 0.
    bool GetRemoteVolume(std::int16_t& mic, std::int16_t& aux);
    bool SetRemoteVolume(std::int16_t& mic, std::int16_t& aux);
    std::uint16_t RemoteRecord(bool on);

    COM& Port() { return *Port_; }

    int LateAnswerQuietMs = DefaultLateAnswerQuietMs;

private:
    std::unique_ptr<COM> Port_;
    bool AnswerMissing_ = false; // the last read came short: its rest may still arrive
};
