#pragma once
// Result codes of a firmware update and their texts. The loader ends with one code; the update windows
// show the text of the code (success, -1, shown as 0).
#include <cstdint>
#include <string>

namespace UpdResult {
inline constexpr std::int32_t Running = 0;
inline constexpr std::int32_t Success = -1;
inline constexpr std::int32_t NoHexData = 1;
inline constexpr std::int32_t NoPort = 2;
inline constexpr std::int32_t NoObject = 3;
inline constexpr std::int32_t Aborted = 4;
inline constexpr std::int32_t ReadFlashFailed = 5;
inline constexpr std::int32_t NoRemoteUpdate = 6;
inline constexpr std::int32_t WriteFlashFailed = 7;
inline constexpr std::int32_t CriticalWrite = 8;
inline constexpr std::int32_t NotLiftFirmware = 9;
inline constexpr std::int32_t NotLinkFirmware = 10;
inline constexpr std::int32_t BoardMismatch = 11;
inline constexpr std::int32_t NoVersion = 12;
inline constexpr std::int32_t TooLong8191 = 13;
inline constexpr std::int32_t Command129Failed = 14;
inline constexpr std::int32_t WriteCommandFailed = 15;
inline constexpr std::int32_t ReadBackFailed = 16;
inline constexpr std::int32_t LowByteMismatch = 17;
inline constexpr std::int32_t HighByteMismatch = 18;
inline constexpr std::int32_t WrongAddress = 19;
inline constexpr std::int32_t LiftExchangeFailed = 20;
inline constexpr std::int32_t TooLong16384 = 21;
inline constexpr std::int32_t Last = TooLong16384;
} // namespace UpdResult

// The text of a result code (0 or -1: success); "" for a code outside the table.
std::string UpdateResultText(std::int32_t code);
