#pragma once
// A pseudo-terminal pair for serial tests: the port under test opens the slave path, the test plays the
// device on the master. Both sides raw. A pseudo-terminal carries no modem lines; PtySerialDevice stands
// in for the driver where DTR, RTS and the modem status matter.
#include "devices/transport/termios_serial_device.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class PtyPair {
public:
    // Throws std::runtime_error when no pseudo-terminal can be made.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return SlavePath_; }
    int MasterFd() const { return Master_; }

    // Writes every byte to the master side.
    bool Write(std::string_view bytes);
    // Reads from the master until count bytes came or timeoutMs passed; returns what came.
    std::string Read(std::size_t count, int timeoutMs);
    // Everything that is waiting now (after a short settle of settleMs).
    std::string ReadAvailable(int settleMs = 50);
    // Closes the master: the slave side hangs up.
    void CloseMaster();

private:
    int Master_ = -1;
    int Slave_ = -1; // held open so the master never sees a hang-up between opens of the port
    std::string SlavePath_;
};

// Modem lines as a fake driver sees them; shared between the test and the device the port owns.
class FakeModemLines {
public:
    bool Dtr() const;
    bool Rts() const;
    // Status word the driver answers (SerialModem bits).
    void SetStatus(std::uint32_t status);
    std::uint32_t Status() const;
    // Every line change and write in order: "DTR=1", "RTS=0", "W=0A1B" (bytes in hex).
    std::vector<std::string> Events() const;
    void ClearEvents();

    void Record(const std::string& event);
    void SetDtr(bool on);
    void SetRts(bool on);

private:
    mutable std::mutex Lock_;
    bool Dtr_ = false;
    bool Rts_ = false;
    std::uint32_t Status_ = 0;
    std::vector<std::string> Events_;
};

// A termios device on a pseudo-terminal whose modem lines live in FakeModemLines.
class PtySerialDevice : public TermiosSerialDevice {
public:
    explicit PtySerialDevice(std::shared_ptr<FakeModemLines> lines);

    bool Write(const void* buffer, std::uint32_t count, std::uint32_t& written) override;
    bool Escape(std::uint32_t code) override;
    bool GetModemStatus(std::uint32_t& status) override;

private:
    std::shared_ptr<FakeModemLines> Lines_;
};
