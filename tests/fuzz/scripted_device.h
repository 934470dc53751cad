#pragma once
// A serial port for the fuzz targets whose far side sends the input bytes and then falls silent.
#include "devices/transport/serial_device.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>

// The far side sends the input bytes once; writes are all taken.
class ScriptedDevice : public SerialDevice {
public:
    explicit ScriptedDevice(Bytes answer) : Answer_(answer) {}
    bool Open(const std::string&) override { return Open_ = true; }
    void Close() override { Open_ = false; }
    bool IsOpen() const override { return Open_; }
    bool SetQueueSizes(std::uint32_t, std::uint32_t) override { return true; }
    bool SetLineSettings(const SerialLineSettings&) override { return true; }
    bool SetTimeouts(const SerialTimeouts&) override { return true; }
    bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override {
        got = static_cast<std::uint32_t>(std::min<std::size_t>(count, Answer_.size() - Position_));
        std::copy_n(Answer_.begin() + static_cast<std::ptrdiff_t>(Position_), got,
                    static_cast<std::uint8_t*>(buffer));
        Position_ += got;
        return true;
    }
    bool Write(const void*, std::uint32_t count, std::uint32_t& written) override {
        written = count;
        return true;
    }
    bool Escape(std::uint32_t) override { return true; }
    bool Purge(std::uint32_t) override { return true; } // the answer is already on its way
    bool GetModemStatus(std::uint32_t& status) override {
        status = 0;
        return true;
    }
    bool ClearErrors(std::uint32_t& errors, SerialPortStatus& status) override {
        errors = 0;
        status = {};
        return true;
    }

private:
    Bytes Answer_;
    std::size_t Position_ = 0;
    bool Open_ = false;
};
