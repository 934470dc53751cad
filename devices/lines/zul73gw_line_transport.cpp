/*
 * Adapts a ZUL73GW link to the NetworkLineTransport interface by forwarding each call to the
 * single Gateway_ it owns. The gateway's serial line number is kept in Gateway_.LineNumber, and
 * FindPort fills in a missing UDP port by asking the gateway's text interface.
 */
#include "devices/lines/zul73gw_line_transport.h"

GatewayLineTransport::GatewayLineTransport(const std::string& host, int udpPort,
                                           const std::string& localInterface)
    : Gateway_(host, udpPort, localInterface) {}

bool GatewayLineTransport::Open(int port) {
    // The line number is stored even when opening fails.
    Gateway_.LineNumber = port;
    return Gateway_.Open();
}

bool GatewayLineTransport::IsOpen() {
    return Gateway_.IsOpen();
}

int GatewayLineTransport::PortNumber() const {
    return Gateway_.LineNumber;
}

void GatewayLineTransport::SetTraceStream(int stream) {
    Gateway_.TraceStream = stream;
}

bool GatewayLineTransport::Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data,
                                std::uint8_t repeat, std::uint8_t& first, std::uint8_t& second) {
    return Gateway_.Cmd3(address, command, data, repeat, first, second);
}

bool GatewayLineTransport::Cmd4(std::uint8_t address, std::uint8_t command, int count,
                                const std::uint8_t* data, int& outCount, std::uint8_t* outData) {
    return Gateway_.Cmd4(address, command, count, data, outCount, outData);
}

int GatewayLineTransport::ErrorCode() const {
    return Gateway_.LastError;
}

std::string GatewayLineTransport::ErrorText() const {
    return Gateway_.ErrorText();
}

void GatewayLineTransport::SetAnswerTimeout(int ms) {
    // Timeout is atomic and re-read on every pass of a waiting exchange, so the new value takes
    // effect within an exchange already running.
    Gateway_.Timeout = ms;
}

bool GatewayLineTransport::FindPort(int port) {
    Gateway_.LineNumber = port;
    // A UDP port already known is kept without asking the gateway.
    if (Gateway_.UdpPort != 0)
        return true;
    if (Gateway_.Host.empty())
        return false;
    // The constructor connects at once and may block for the connect time-out plus the greeting
    // wait; the client says quit when it goes out of scope.
    Z73Client client(Gateway_.Host, TextPort, TextConnectTimeoutMs);
    int udpPort = 0;
    // A failed query, or a reply other than 200, leaves UdpPort at 0, so the result is false.
    if (client.IsConnected() && client.GetLinePort(port, udpPort))
        Gateway_.UdpPort = udpPort;
    return Gateway_.UdpPort != 0;
}
