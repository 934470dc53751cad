/*
 * Adapts a COM port to the line transport: a local port by default, or a port passed in, such as a
 * tunnel port. Read notes a short read in AnswerMissing_. The next ClearBuffers then drains any
 * late answer with DiscardLateAnswer instead of a single purge.
 */
#include "devices/lines/serial_line_transport.h"

#include <algorithm>

SerialLineTransport::SerialLineTransport() : Port_(std::make_unique<COM>()) {}

// The transport takes ownership of the given port.
SerialLineTransport::SerialLineTransport(std::unique_ptr<COM> port) : Port_(std::move(port)) {}

bool SerialLineTransport::Open(int port) {
    Port_->SetPortNumber(port);
    return Port_->Open();
}

bool SerialLineTransport::IsOpen() {
    return Port_->IsOpen();
}

int SerialLineTransport::PortNumber() const {
    return Port_->Port;
}

void SerialLineTransport::Purge() {
    Port_->ClearBuffers();
}

bool SerialLineTransport::SetRts(bool on) {
    return Port_->SetRtsLine(on);
}

void SerialLineTransport::SetTraceStream(int stream) {
    Port_->TraceStream = stream;
}

bool SerialLineTransport::ClearBuffers() {
    if (!AnswerMissing_)
        return Port_->ClearBuffers();
    AnswerMissing_ = false;
    DiscardLateAnswer(*Port_, LateAnswerQuietMs);
    // After draining, the result is only whether the port is still open.
    return Port_->IsOpen();
}

bool SerialLineTransport::SetDtr(bool on) {
    return Port_->SetDtr(on);
}

bool SerialLineTransport::Write(const std::uint8_t* bytes, int count) {
    return Port_->Write(bytes, count);
}

int SerialLineTransport::Read(std::uint8_t* bytes, int count) {
    if (count <= 0)
        return 0;
    int got = 0;
    // A single byte goes through GetByte. For a failed longer read, the count comes from
    // BytesRead, capped at count.
    if (count == 1)
        got = Port_->GetByte(*bytes) ? 1 : 0;
    else if (Port_->Read(bytes, count))
        got = count;
    else
        got = static_cast<int>(std::min<std::uint32_t>(Port_->BytesRead, static_cast<std::uint32_t>(count)));
    // For example, count 4 with BytesRead 2 returns 2 and flags the answer as missing.
    if (got < count)
        AnswerMissing_ = true;
    return got;
}

bool SerialLineTransport::GetRemoteVolume(std::int16_t& mic, std::int16_t& aux) {
    return Port_->GetRemoteVolume(mic, aux);
}

bool SerialLineTransport::SetRemoteVolume(std::int16_t& mic, std::int16_t& aux) {
    return Port_->SetRemoteVolume(mic, aux);
}

std::uint16_t SerialLineTransport::RemoteRecord(bool on) {
    return Port_->RemoteRecord(on);
}
