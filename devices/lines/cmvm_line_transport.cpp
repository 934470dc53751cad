/*
 * Adapts the CMVM driver to the network-line transport interface. Each call forwards to the owned
 * driver, and the transport reports that driver's error code and text.
 */
#include "devices/lines/cmvm_line_transport.h"

LineHeadTransport::LineHeadTransport(const std::string& host, int udpPort, const std::string& localInterface)
    : Head_(host, udpPort, localInterface) {}

LineHeadTransport::LineHeadTransport(std::unique_ptr<COM> port) : Head_(std::move(port)) {}

bool LineHeadTransport::Open(int port) {
    // The port number is stored on the driver before opening because the driver's Open reads it
    // from there. In UDP mode it is stored but not used.
    Head_.PortNumber = port;
    return Head_.Open();
}

bool LineHeadTransport::IsOpen() {
    return Head_.IsOpen();
}

int LineHeadTransport::PortNumber() const {
    return Head_.PortNumber;
}

void LineHeadTransport::Purge() {
    Head_.Flush();
}

bool LineHeadTransport::SetRts(bool on) {
    // Returns false in UDP mode, where the driver has no serial port.
    return Head_.Port && Head_.Port->SetRtsLine(on);
}

void LineHeadTransport::SetTraceStream(int stream) {
    Head_.TraceStream = stream;
}

bool LineHeadTransport::Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data,
                             std::uint8_t repeat, std::uint8_t& first, std::uint8_t& second) {
    return Head_.Cmd3(address, command, data, repeat, first, second);
}

bool LineHeadTransport::Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data,
                             int& outCount, std::uint8_t* outData) {
    return Head_.Cmd4(address, command, count, data, outCount, outData);
}

int LineHeadTransport::ErrorCode() const {
    return Head_.Error;
}

std::string LineHeadTransport::ErrorText() const {
    return Head_.ErrorText();
}
