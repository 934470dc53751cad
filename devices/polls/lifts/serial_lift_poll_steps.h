#pragma once
// Steps shared by the serial lift polls.
#include <cstdint>

class ComThread;
class LIFTBLOCK;

namespace SerialLiftCommand {
inline constexpr std::uint8_t Status = 1;
inline constexpr std::uint8_t Telemetry = 2;
inline constexpr std::uint8_t Faults = 5;
} // namespace SerialLiftCommand

// One request to the device at the block's current address.
bool SerialLiftRequest(LIFTBLOCK& block, std::uint8_t command, std::uint8_t parameter);

// For its lifetime the block's requests go to the lift controller (Adr485); then to the block's Adr again.
class ControllerAddress {
public:
    explicit ControllerAddress(ComThread& thread);
    ~ControllerAddress();
    ControllerAddress(const ControllerAddress&) = delete;
    ControllerAddress& operator=(const ControllerAddress&) = delete;

private:
    LIFTBLOCK& Block_;
    std::uint8_t Adr_;
};
