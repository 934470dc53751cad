#pragma once
// Error codes of a line exchange (the error field of LIFTBLOCK) and their texts on the serial lines.
#include <cstdint>
#include <string>

namespace LineError {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t NoRsAnswer = 1;     // the line controller sent nothing or too few bytes
inline constexpr std::uint8_t NoDeviceAnswer = 2; // status 0, or no device answer on a network line
inline constexpr std::uint8_t PortClosed = 3;     // the transport is not open
inline constexpr std::uint8_t BadRsByte = 4;      // wrong echo, answer letter or status
inline constexpr std::uint8_t CrcError = 5;       // status 3: the device's answer had a wrong check
inline constexpr std::uint8_t RsCrcError = 6;     // in the table only
inline constexpr std::uint8_t NoAck = 7;          // missing acknowledgement or wrong service echo
inline constexpr std::uint8_t LineStuck = 8;      // status 2
inline constexpr std::uint8_t ExtraPulse = 9;     // status 4
inline constexpr std::uint8_t NotOnThisLine = 10; // the request does not exist on this line kind
inline constexpr std::uint8_t GatewayFailed = 11; // the gateway failed otherwise than by a silent device
} // namespace LineError

// Text of codes 0..9 on the serial lines; "Неизвестная ошибка" for any other code.
std::string SerialLineErrorText(std::uint8_t code);
