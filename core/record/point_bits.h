#pragma once
// Bits of a device record's state words and attributes.
#include <cstdint>

// State bits of NewState and HandledState.
namespace state_bit {
inline constexpr std::uint32_t Call = 1u << 0;
inline constexpr std::uint32_t MachineRoomCall = 1u << 1;
inline constexpr std::uint32_t Tripped = 1u << 2;
inline constexpr std::uint32_t StopPressed = 1u << 6;
inline constexpr std::uint32_t Moving = 1u << 7;
inline constexpr std::uint32_t DoorOpen = 1u << 8;
inline constexpr std::uint32_t Faulty = 1u << 9;
inline constexpr std::uint32_t Stopped = 1u << 10;
inline constexpr std::uint32_t PowerLost = 1u << 11;
inline constexpr std::uint32_t NoAnswer = 1u << 14;
inline constexpr std::uint32_t NoMovement = 1u << 16;
inline constexpr std::uint32_t Passenger = 1u << 17;
inline constexpr std::uint32_t PictureChanged = 1u << 18;
} // namespace state_bit

// Attrib bits read by the hint.
namespace attrib_bit {
inline constexpr std::uint32_t LiftPolled = 1u << 3;
inline constexpr std::uint32_t AlarmParameter = 1u << 5;
inline constexpr std::uint32_t SwitchedOff = 1u << 7;
inline constexpr std::uint32_t PassengerSensor = 1u << 10;
inline constexpr std::uint32_t FourTemperatures = 1u << 11;
inline constexpr std::uint32_t CaptionHidden = 1u << 14;
inline constexpr std::uint32_t PassengerInverted = 1u << 20;
inline constexpr std::uint32_t Hoist = 1u << 25;
inline constexpr std::uint32_t Serial = 1u << 27;
inline constexpr std::uint32_t ForeignLift = 1u << 29;
} // namespace attrib_bit
