// Set-up, transport and selection of the line and the device.
#include "devices/protocol/lift_block.h"

#include "core/record/graph_point.h"
#include "devices/lines/serial_line_transport.h"

LIFTBLOCK::LIFTBLOCK() = default;

LIFTBLOCK::~LIFTBLOCK() = default;

void LIFTBLOCK::Init(int kind, const std::string& host, int udpPort, bool debug) {
    // Builds the kind's transport from the host, the UDP port and the local network interface
    // setting, then continues like the other Init.
    Init(kind, MakeLineTransport(kind, host, udpPort, LocalNetInterfaceSetting()), debug);
}

void LIFTBLOCK::Init(int kind, std::unique_ptr<LineTransport> transport, bool debug) {
    LineKind = static_cast<std::uint8_t>(kind);
    Debug = debug;
    Transport_ = std::move(transport);
    BindTransport();
}

void LIFTBLOCK::BindTransport() {
    // Both views are cleared first, so a rebind never keeps a pointer into a replaced transport.
    // At most one view is set, and a kind above 4 gets neither.
    Serial_ = nullptr;
    Network_ = nullptr;
    if (!Transport_)
        return;
    if (IsNetworkKind())
        Network_ = Transport_->AsNetwork();
    else if (LineKind <= 1)
        Serial_ = Transport_->AsSerial();
}

void LIFTBLOCK::SetChannelIndex(int index) {
    ChannelIndex = index;
    // Trace stream numbers start at 1.
    if (Debug && Transport_)
        Transport_->SetTraceStream(index + 1);
}

bool LIFTBLOCK::Open(int port) {
    Port = port;
    // Port is stored even when there is no transport or the open fails.
    return Transport_ && Transport_->Open(port);
}

bool LIFTBLOCK::FindPort(int port) {
    return Transport_ && Transport_->FindPort(port);
}

bool LIFTBLOCK::IsOpen() {
    return Transport_ && Transport_->IsOpen();
}

void LIFTBLOCK::Purge() {
    if (Transport_)
        Transport_->Purge();
}

bool LIFTBLOCK::SetRts(bool on) {
    return Transport_ && Transport_->SetRts(on);
}

int LIFTBLOCK::GetPortNumber() const {
    return Transport_ ? Transport_->PortNumber() : 0;
}

void LIFTBLOCK::SetGatewayTimeout(int ms) {
    // Only kind 2 takes an answer timeout here.
    if (LineKind == 2 && Network_)
        Network_->SetAnswerTimeout(ms);
}

bool LIFTBLOCK::GetRemoteVolume(std::int16_t& mic, std::int16_t& aux) {
    return Serial_ && Serial_->GetRemoteVolume(mic, aux);
}

bool LIFTBLOCK::SetRemoteVolume(std::int16_t& mic, std::int16_t& aux) {
    return Serial_ && Serial_->SetRemoteVolume(mic, aux);
}

std::uint16_t LIFTBLOCK::RemoteRecord(bool on) {
    return Serial_ ? Serial_->RemoteRecord(on) : 0;
}

std::string LIFTBLOCK::ErrorText() const {
    // Network kinds take the text from their transport. Any other kind above 1 gets the fallback
    // text, because 0xFF lies past the table.
    if (Network_)
        return Network_->ErrorText();
    if (LineKind <= 1)
        return SerialLineErrorText(Error);
    return SerialLineErrorText(0xFF);
}

bool LIFTBLOCK::SelectRay(std::uint8_t line) {
    // A network line needs no select byte; the line is only recorded, and LineSelected_ is not
    // set.
    if (IsNetworkKind()) {
        CurrentLine = line;
        return true;
    }
    // LineSelected_ is false after any failed select, so the next call sends the select again.
    if (LineSelected_ && line == CurrentLine)
        return true;
    CurrentLine = line;
    bool ok = false;
    if (Serial_) {
        Serial_->ClearBuffers();
        // DTR marks the byte as a line select for the line controller.
        Serial_->SetDtr(true);
        // Luch 5 with LineBase 1 sends 4; the result wraps modulo 256 when Luch is smaller than
        // LineBase.
        const std::uint8_t select = static_cast<std::uint8_t>(line - LineBase);
        std::uint8_t echo = 0;
        // The select counts only when the same byte comes back.
        ok = Serial_->Write(&select, 1) && Serial_->Read(&echo, 1) == 1 && echo == select;
    }
    if (!ok)
        CurrentLine = NoLine;
    LineSelected_ = ok;
    // DTR is dropped whether or not the select worked.
    if (Serial_)
        Serial_->SetDtr(false);
    return ok;
}

bool LIFTBLOCK::SelectDevice(const TGraphPoint& point) {
    ProtocolX = (point.Attrib.load() & ProtocolXAttrib) ? 1 : 0;
    const std::uint8_t line = point.Luch;
    const std::uint8_t pulseWidth = point.PulseWidth;
    const std::uint8_t threshold = point.Porog;
    const std::uint8_t attempts = point.Attem;
    // Network kinds always send pulse width and attempts; the threshold goes only when it changed
    // or its last send failed.
    if (IsNetworkKind()) {
        CurrentLine = line;
        Address = point.Adr;
        SetPulseWidth(pulseWidth);
        if (threshold != Threshold || ThresholdStale_)
            SetThreshold(threshold);
        SetAttempts(attempts);
        return true;
    }
    // This is computed before SelectRay, which overwrites CurrentLine.
    const bool sameLine = LineSelected_ && CurrentLine == line;
    if (!SelectRay(line))
        return false;
    Address = point.Adr;
    // The answers are not examined here; a value the line controller did not take goes again next time.
    if (!sameLine || pulseWidth != PulseWidth || PulseWidthStale_)
        SetPulseWidth(pulseWidth);
    // After a line change all three values go again; on the same line only a changed or stale
    // value is sent.
    if (!sameLine || threshold != Threshold || ThresholdStale_)
        SetThreshold(threshold);
    if (!sameLine || attempts != Attempts || AttemptsStale_)
        SetAttempts(attempts);
    return true;
}
