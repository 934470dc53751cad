#pragma once
// A line through the network line head (kinds 3 and 4): CMD3 and CMD4 frames on its serial port; with a
// host (kind 4) the driver refuses every request.
#include "devices/lines/cmvm.h"
#include "devices/lines/line_transport.h"

#include <memory>

class LineHeadTransport final : public NetworkLineTransport {
public:
    // host empty: the line head on a serial port.
    LineHeadTransport(const std::string& host, int udpPort, const std::string& localInterface = {});
    // Serial mode on the given port object.
    explicit LineHeadTransport(std::unique_ptr<COM> port);

    bool Open(int port) override;
    bool IsOpen() override;
    int PortNumber() const override;
    void Purge() override;
    // RTS of the serial port in serial mode.
    bool SetRts(bool on) override;
    void SetTraceStream(int stream) override;
    bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
              std::uint8_t& first, std::uint8_t& second) override;
    bool Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data, int& outCount,
              std::uint8_t* outData) override;
    int ErrorCode() const override;
    std::string ErrorText() const override;

    CMVM& Head() { return Head_; }

private:
    CMVM Head_;
};
