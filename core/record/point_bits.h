#pragma once
// Bits of a device record: the state words NewState and HandledState (one layout), the option word
// Attrib and the optional-read requests PendingReads. Where a bit means another thing for some kinds,
// a second name for the same bit says so.
#include <cstdint>

// NewState and HandledState; byte 0 is the lowest byte.
namespace StateBit {
// Kind 0 call from the car (or hoist), kind 5 call, kinds 14 and 22 call to the dispatcher; latched.
inline constexpr std::uint32_t CarCall = 1u << 0;
inline constexpr std::uint32_t MachineRoomCall = 1u << 1; // kind 0; latched
// Kind 2 loop tripped, kind 9 indicator on, kind 14 lever pulled, kind 16 smoke, kind 21 key presented.
inline constexpr std::uint32_t Tripped = 1u << 2;
inline constexpr std::uint32_t LiftControllerTrouble = 1u << 3; // second status byte bit 2 or 3
inline constexpr std::uint32_t LightOn = 1u << 4;               // kinds 4 and 20
inline constexpr std::uint32_t Starter = 1u << 5;               // kinds 4 and 20: the magnetic starter
inline constexpr std::uint32_t StopButton = 1u << 6;            // kind 0: STOP pressed
inline constexpr std::uint32_t Moving = 1u << 7;                // kind 0: car moving (hoist switched on)
inline constexpr std::uint32_t DoorOpen = 1u << 8;
inline constexpr std::uint32_t Fault = 1u << 9; // lift faulty
inline constexpr std::uint32_t Stopped = 1u << 10;
inline constexpr std::uint32_t MainsLost = 1u << 11;
inline constexpr std::uint32_t AboveThreshold = 1u << 12;  // kind 1: temperature above its threshold
inline constexpr std::uint32_t TemperatureJump = 1u << 13; // reading jumped: sensor fault suspected
inline constexpr std::uint32_t NoAnswer = 1u << 14;        // no link
inline constexpr std::uint32_t SensorFault = NoAnswer;     // kind 16: the smoke sensor reports a fault
inline constexpr std::uint32_t ExtendedStatus = 1u << 15;  // kind 0: extended status byte received
inline constexpr std::uint32_t NoMovement = 1u << 16;      // kind 0: not moved for NoMoveTime
inline constexpr std::uint32_t Passenger = 1u << 17;       // kind 0: passenger in the car
inline constexpr std::uint32_t PictureChanged = 1u << 18;  // kind 15
inline constexpr std::uint32_t AutoMachineRoomCall = 1u << 19;
inline constexpr std::uint32_t FirstStatusTaken = 1u << 20; // set in both words, never a change
inline constexpr std::uint32_t LocalTalk = 1u << 21;
inline constexpr std::uint32_t RemoteTalk = 1u << 22; // a remote client talks with the object
} // namespace StateBit

// Attrib; the quoted captions are those of the properties dialog.
namespace AttribBit {
inline constexpr std::uint32_t Refresh = 1u << 0;
inline constexpr std::uint32_t WaitingPhrase = 3u << 1; // bits 1-2: a counter 3, 2, 1, 0
inline constexpr std::uint32_t WaitingPhraseStep = 1u << 1;
inline constexpr std::uint32_t LiftControllerPolled = 1u << 3; // "Лифтовой контроллер установлен"
inline constexpr std::uint32_t Inverted = 1u << 4;       // invert the watched input (kinds 2, 9, 16)
inline constexpr std::uint32_t SecuritySensor = 1u << 5; // "Охранный датчик подключен"
inline constexpr std::uint32_t AlarmParameter = SecuritySensor; // kind 9: "Аварийный параметр"
inline constexpr std::uint32_t TemperatureSensor = 1u << 6; // "Датчик температуры подключен"
inline constexpr std::uint32_t SwitchedOff = 1u << 7;      // "Выключен"
inline constexpr std::uint32_t CarPanel = 1u << 8;         // intercom panel 1
inline constexpr std::uint32_t MachineRoomPanel = 1u << 9; // intercom panel 2
inline constexpr std::uint32_t PassengerSensor = 1u << 10;
inline constexpr std::uint32_t FourTemperatures = 1u << 11;           // kind 0
inline constexpr std::uint32_t CaptionTransparent = FourTemperatures; // kind 21
inline constexpr std::uint32_t AutoControl = 1u << 12; // "Автоматическое управление"
// Kind 16: ask the block to reset a tripped sensor; kind 21: clear the caption when the key hold ends.
inline constexpr std::uint32_t AutoReset = AutoControl;
inline constexpr std::uint32_t Horizontal = 1u << 13; // kind 2
inline constexpr std::uint32_t CaptionHidden = 1u << 14; // "Не отображать название объекта"
inline constexpr std::uint32_t DoorInverted = 1u << 15; // "Инвертировать сигнал РОД"
inline constexpr std::uint32_t ProtocolX = 1u << 16; // "Протокол обмена CRC": the 'X' requests
inline constexpr std::uint32_t UbLogging = 1u << 17; // "Протокол срабатывания УБ"
inline constexpr std::uint32_t UkslLogging = 1u << 18; // "Протокол срабатывания УКСЛ"
inline constexpr std::uint32_t SignalLogging = 1u << 19; // "Протокол сигналов"
inline constexpr std::uint32_t PassengerInverted = 1u << 20;
inline constexpr int IntercomShift = 21;                    // bits 21-22: the intercom connection 0..3
inline constexpr std::uint32_t StopRequested = 1u << 23;    // live: stop for motor overheating requested
inline constexpr std::uint32_t OverheatStop = 1u << 24;     // live: lift stopped for motor overheating
inline constexpr std::uint32_t Hoist = 1u << 25;            // "Подъемник для инвалидов"
inline constexpr std::uint32_t MovementInverted = 1u << 26; // "Инвертировать сигнал РTО"
inline constexpr std::uint32_t SerialLift = 1u << 27;       // the lift controller on a serial channel
inline constexpr std::uint32_t DigitalSound = 1u << 28;     // "Цифровой звук"
inline constexpr std::uint32_t InputTable = 1u << 29;       // the block's inputs described by Ablift
inline constexpr std::uint32_t Shown = 1u << 30;            // shown on the map ("Невидимый" clear)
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
inline constexpr std::uint8_t SerialValue = 1u << 0;    // a serial lift's SerialValue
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

// Clears bits of a shared bit word in one step and gives back those of them that were set: a bit another
// thread sets between a test and a clear is either taken here or stays set, never lost.
template <class Word, class Bits> Bits TakeBits(Word& word, Bits bits) {
    return static_cast<Bits>(word.fetch_and(static_cast<Bits>(~bits)) & bits);
}
