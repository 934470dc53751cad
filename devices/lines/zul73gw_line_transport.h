#pragma once
// A line through the gateway (kind 2): CMD3 and CMD4 datagrams to the gateway's UDP port of this line.
#include "devices/lines/line_transport.h"
#include "devices/lines/zul73gw.h"
#include "devices/lines/zul73gw_client.h"

class GatewayLineTransport final : public NetworkLineTransport {
public:
    GatewayLineTransport(const std::string& host, int udpPort, const std::string& localInterface = {});

    // port: the gateway's serial line; opens the link.
    bool Open(int port) override;
    bool IsOpen() override;
    int PortNumber() const override;
    // Nothing to purge: every exchange drops late answers first.
    void Purge() override {}
    bool SetRts(bool) override { return false; }
    void SetTraceStream(int stream) override;
    bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
              std::uint8_t& first, std::uint8_t& second) override;
    bool Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data, int& outCount,
              std::uint8_t* outData) override;
    int ErrorCode() const override;
    std::string ErrorText() const override;
    void SetAnswerTimeout(int ms) override;
    // Without a UDP port, asks the gateway's text interface (TextPort) for the UDP port of its serial line
    // port.
    bool FindPort(int port) override;

    ZUL73GW& Gateway() { return Gateway_; }

    int TextPort = Z73Client::DefaultPort;
    int TextConnectTimeoutMs = Z73Client::DefaultConnectTimeoutMs;

private:
    ZUL73GW Gateway_;
};
