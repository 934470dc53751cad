#pragma once
// Bits of the device record that the polls read and write: the state words NewState and HandledState, the
// option word Attrib and the optional-read requests PendingReads.
#include <cstdint>

inline constexpr std::uint8_t KindLiftBlockPoll = 0;
inline constexpr std::uint8_t KindDuplexBlock = 12;
inline constexpr std::uint8_t KindProgramPicture = 15;
inline constexpr std::uint8_t KindControlledSwitch = 11;
inline constexpr std::uint8_t KindConcentrator = 8;
inline constexpr std::uint8_t KindVoiceBlock = 5;

// NewState and HandledState.
namespace StateBit {
inline constexpr std::uint32_t CarCall = 1u << 0;
inline constexpr std::uint32_t MachineRoomCall = 1u << 1;
inline constexpr std::uint32_t LiftControllerTrouble = 1u << 3; // second status byte bit 2 or 3
inline constexpr std::uint32_t StopButton = 1u << 6;
inline constexpr std::uint32_t Moving = 1u << 7;
inline constexpr std::uint32_t DoorOpen = 1u << 8;
inline constexpr std::uint32_t Fault = 1u << 9;
inline constexpr std::uint32_t Stopped = 1u << 10;
inline constexpr std::uint32_t MainsLost = 1u << 11;
inline constexpr std::uint32_t Bit12 = 1u << 12;
inline constexpr std::uint32_t Overheat = 1u << 13;
inline constexpr std::uint32_t NoAnswer = 1u << 14;
inline constexpr std::uint32_t ExtendedStatus = 1u << 15;
inline constexpr std::uint32_t NoMovement = 1u << 16;
inline constexpr std::uint32_t Bit17 = 1u << 17;
inline constexpr std::uint32_t AutoMachineRoomCall = 1u << 19;
inline constexpr std::uint32_t FirstStatusTaken = 1u << 20;
inline constexpr std::uint32_t LocalTalk = 1u << 21;
inline constexpr std::uint32_t RemoteTalk = 1u << 22;
} // namespace StateBit

// Attrib.
namespace AttribBit {
inline constexpr std::uint32_t Refresh = 1u << 0;
inline constexpr std::uint32_t WaitingPhrase = 3u << 1; // bits 1-2: a counter 3, 2, 1, 0
inline constexpr std::uint32_t WaitingPhraseStep = 1u << 1;
inline constexpr std::uint32_t LiftControllerPolled = 1u << 3;
inline constexpr std::uint32_t SwitchedOff = 1u << 7;
inline constexpr std::uint32_t CarPanel = 1u << 8;
inline constexpr std::uint32_t MachineRoomPanel = 1u << 9;
inline constexpr std::uint32_t PassengerSensor = 1u << 10;
inline constexpr std::uint32_t FourTemperatures = 1u << 11;
inline constexpr std::uint32_t DoorInverted = 1u << 15;
inline constexpr std::uint32_t UkslLogging = 1u << 18;
inline constexpr int IntercomShift = 21; // bits 21-22: the intercom connection
inline constexpr std::uint32_t StopRequested = 1u << 23;
inline constexpr std::uint32_t OverheatStop = 1u << 24;
inline constexpr std::uint32_t Hoist = 1u << 25;
inline constexpr std::uint32_t MovementInverted = 1u << 26;
inline constexpr std::uint32_t SerialLift = 1u << 27;
inline constexpr std::uint32_t DigitalSound = 1u << 28;
inline constexpr std::uint32_t InputTable = 1u << 29;
} // namespace AttribBit

// The first byte of PendingReads.
namespace ReadBit {
inline constexpr std::uint8_t LiftMode = 1u << 0;     // service register 83
inline constexpr std::uint8_t Register109 = 1u << 1;  // service register 109
inline constexpr std::uint8_t Command11 = 1u << 2;    // command 11
inline constexpr std::uint8_t SerialStatus = 1u << 3; // service register 42
inline constexpr std::uint8_t SerialFault1 = 1u << 4; // service register 43
inline constexpr std::uint8_t SerialFault2 = 1u << 5; // service register 44
inline constexpr std::uint8_t Adr485 = 1u << 6;       // service register 54
inline constexpr std::uint8_t Command10 = 1u << 7;    // command 10
} // namespace ReadBit

// The second byte of PendingReads.
namespace ReadBit2 {
inline constexpr std::uint8_t InputBitsHigh = 1u << 1;  // service register 108
inline constexpr std::uint8_t SyncRegister19 = 1u << 2; // service register 19
inline constexpr std::uint8_t SyncRegister46 = 1u << 3; // service register 46
} // namespace ReadBit2

// Sets or clears bits of a shared bit word in one step.
template <class Word, class Bits> void SetBits(Word& word, Bits bits, bool on) {
    if (on)
        word.fetch_or(bits);
    else
        word.fetch_and(static_cast<Bits>(~bits));
}
