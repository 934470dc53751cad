#pragma once
// A serial port on termios: non-blocking descriptor, waits done with poll, modem lines by ioctl.
#include "devices/transport/serial_device.h"

#include <cstdint>

class TermiosSerialDevice : public SerialDevice {
public:
    TermiosSerialDevice() = default;
    ~TermiosSerialDevice() override;
    TermiosSerialDevice(const TermiosSerialDevice&) = delete;
    TermiosSerialDevice& operator=(const TermiosSerialDevice&) = delete;

    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return Fd_ >= 0; }

    bool SetQueueSizes(std::uint32_t inBytes, std::uint32_t outBytes) override;
    bool SetLineSettings(const SerialLineSettings& settings) override;
    bool SetTimeouts(const SerialTimeouts& timeouts) override;

    bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override;
    bool Write(const void* buffer, std::uint32_t count, std::uint32_t& written) override;

    bool Escape(std::uint32_t code) override;
    bool Purge(std::uint32_t flags) override;
    bool GetModemStatus(std::uint32_t& status) override;
    bool ClearErrors(std::uint32_t& errors, SerialPortStatus& status) override;

protected:
    int Fd() const { return Fd_; }

private:
    struct ErrorCounts {
        int Frame = 0, Overrun = 0, Parity = 0, Break = 0, BufferOverrun = 0;
    };
    bool ReadErrorCounts(ErrorCounts& counts) const;

    int Fd_ = -1;
    SerialTimeouts Timeouts_;
    ErrorCounts LastCounts_;
};

// Sets a rate that has no termios constant (56000); the rest of the settings are already applied.
bool SetCustomBaudRate(int fd, std::uint32_t rate);
