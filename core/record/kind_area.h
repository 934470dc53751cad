#pragma once
// Kind data of a device record. Every kind has its own members; members that several kinds
// use with one meaning (KeyGroup, PanelLevel, OhranaNum, TripCount, MP, ParNum, Ctrl, the network
// settings) are shared between those kinds. Configuration members are filled by the map reader and
// the properties dialog, live members by the polls; texts, the kind-21 key and the owned tables are
// behind the area's lock.
//
// Byte(kind, n) and SetByte(kind, n, value) address the members of a kind by their byte offset in the
// stored 32-bit layout of the area (little-endian); bytes that the kind does not name read 0 and
// ignore writes, as do texts, the key record and the owned tables.
#include "core/record/lcz_state.h"
#include "core/record/qem_state.h"
#include "core/record/shared_value.h"
#include "platform/window_messages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The plain values of every kind; copied member by member.
struct TKindValues {
    // Kind 0, lift block.
    SharedValue<std::uint8_t> BzlType;      // key "BzlType"; serial lifts: the lift number
    SharedValue<std::uint8_t> LiftMode;     // mode code 0..15; serial lifts: SerialType (key "SerialType")
    SharedValue<std::uint8_t> FaultBits;    // fault bits set in two answers in a row
    SharedValue<std::uint8_t> Reg109Value;  // service register 109
    SharedValue<std::uint8_t> Cmd11Value;   // answer low byte of command 11
    SharedValue<std::uint8_t> MotorTempRaw; // raw motor temperature
    SharedValue<std::uint8_t> SerialStatus; // serial lifts: mode bits 0-2, passenger bit 6; else register 42
    std::array<SharedValue<std::uint8_t>, 2> SerialFault; // serial fault bytes; else registers 43 and 44
    SharedValue<std::uint8_t> Adr485;                     // key "Adr485"; else register 54
    SharedValue<std::uint8_t> Cmd10Value;    // answer low byte of command 10; serial lifts: FloorCorr (int8)
    SharedValue<std::uint8_t> Telemetry;     // command 2 answer low; bit 7 local talk
    SharedValue<std::uint8_t> ExtStatus;     // last extended status byte
    SharedValue<std::uint8_t> InputBits;     // command 1 answer low
    SharedValue<std::uint8_t> StatusBits2;   // command 1 answer high
    SharedValue<std::uint8_t> LiftFlags;     // command 5 answer high
    SharedValue<std::uint8_t> InputBitsHigh; // service register 108
    SharedValue<std::uint8_t> SerialValue;   // serial type 1: value read by the serial poll
    SharedValue<std::uint8_t> ReadLowByte;   // answer high byte of the last read of command 10 or 11
    SharedValue<std::uint8_t> K110;          // key "K110"; serial lifts: KmzOhrana (key "KmzOhrana")
    SharedValue<std::uint8_t> CallReminderCar;
    SharedValue<std::uint8_t> CallReminderMO;
    SharedValue<std::uint8_t> JrnAlarm1; // key "JrnAlarm1": bits 0-2 input 1..5, bit 7 inverted
    SharedValue<std::uint8_t> JrnAlarm2; // key "JrnAlarm2"
    SharedValue<std::uint8_t> JrnOpen;   // key "JrnOpen"
    SharedValue<std::uint8_t> JrnMove;   // key "JrnMove"
    SharedValue<std::uint8_t> ExtraTempIndex;
    SharedValue<std::uint8_t> CallMORepeatCount;
    SharedValue<std::uint8_t> PrevInputBits;
    SharedValue<std::uint8_t> PrevFaultBits;
    SharedValue<std::uint8_t> EngineIndex; // key "EngineIndex"
    SharedValue<std::uint32_t> LastUbValue;
    SharedValue<HWND> ViewWindow; // the object's open safety-device view window, 0 = none
    SharedValue<std::uint16_t> CallReminderCountCar;
    SharedValue<std::uint16_t> CallReminderCountMO;
    SharedValue<std::uint8_t> Floor;
    SharedValue<std::uint8_t> CallFilterLimit;
    SharedValue<std::uint8_t> CallFilterCount;
    SharedValue<std::uint16_t> BlockComplexTimer;
    // Kinds 0, 18, 19, 21, 22: key "KeyGroup", the touch-key group of the block's reader.
    SharedValue<std::uint8_t> KeyGroup;

    // Kind 1, temperature.
    SharedValue<std::uint8_t> TempNum; // key "TempNum"
    SharedValue<std::uint8_t> OverheatCount;
    SharedValue<std::int32_t> LastReading;
    SharedValue<std::int32_t> LoggedTemperature;
    SharedValue<std::uint8_t> BadReadingCount;

    // Kind 2, security loop (OhranaNum and TripCount also kind 16, smoke sensor).
    SharedValue<std::uint8_t> OhranaNum; // key "OhranaNum"
    SharedValue<std::uint8_t> Delay;     // key "Delay"
    SharedValue<std::uint8_t> DelayCount;
    SharedValue<std::uint8_t> IsLift; // key "IsLift"
    SharedValue<std::uint8_t> UnblockCount;
    SharedValue<std::int32_t> TripCount;

    // Kind 3, lift parameter.
    SharedValue<std::uint8_t> Value8;
    SharedValue<std::uint16_t> Value16;
    SharedValue<std::uint8_t> BytesCnt; // key "BytesCnt"
    SharedValue<std::uint8_t> BitNum;   // key "BitNum"
    SharedValue<std::uint8_t> PAdr;     // key "PAdr"
    SharedValue<std::uint8_t> ValueShown;
    SharedValue<std::uint8_t> ParamStandart; // key "ParamStandart"

    // Kind 4, lighting, and kind 20, channel switch.
    SharedValue<std::uint8_t> MP; // key "MP"
    SharedValue<std::uint8_t> LightState;
    SharedValue<std::uint8_t> CheckFaza; // kind 4, key "CheckFaza"
    SharedValue<std::uint8_t> Connected; // kind 4
    SharedValue<std::uint8_t> FazaNum;   // kind 20, key "FazaNum"
    SharedValue<std::uint8_t> UprNum;    // kind 20, key "UprNum"

    // Kind 5, voice block (PanelLevel also kinds 14 and 22).
    SharedValue<std::uint8_t> Podval; // key "Podval"
    SharedValue<std::uint8_t> VoiceCallPhase;
    SharedValue<std::uint16_t> VoiceCallCount;
    SharedValue<std::uint8_t> VoiceCallFilter;
    SharedValue<std::uint8_t> PanelLevel; // dB, 255 = not measured

    // Kind 6, analog sensor block.
    std::array<SharedValue<std::uint16_t>, 4> Measurement;

    // Kind 7, indication/control block.
    QEMSTATE Qem;
    SharedValue<std::uint8_t> DoorFlag;
    SharedValue<std::uint8_t> QemTempRaw;
    std::array<SharedValue<std::uint8_t>, 8> QemConfig;
    SharedValue<std::uint8_t> QemIdent;

    // Kind 8, contact-sensor concentrator (Ctrl also kind 19).
    std::array<SharedValue<std::uint8_t>, 8> Ctrl; // keys "Ctrl0".."Ctrl7"
    std::array<SharedValue<std::uint8_t>, 8> Inputs;
    SharedValue<std::uint8_t> ConcTempRaw;
    std::array<SharedValue<std::int8_t>, 5> ConcTemps;
    SharedValue<std::uint8_t> ConcTempPhase;
    SharedValue<std::uint8_t> PrevInputs;
    SharedValue<std::uint8_t> SmokeState;
    SharedValue<std::uint8_t> SmokeFault;
    SharedValue<std::uint8_t> SmokeReset;

    // Kind 9, indicator, and kind 10, analog parameter.
    SharedValue<std::uint8_t> ParNum; // key "ParNum"
    SharedValue<std::uint8_t> InputState;

    // Kind 10, analog parameter.
    SharedValue<std::uint8_t> OnlyPositive; // key "OnlyPositive"
    SharedValue<float> K;                   // key "K"
    SharedValue<std::int32_t> Zero;         // key "Zero"
    SharedValue<std::uint32_t> Change;      // key "Change": integer, or the bits of a float
    SharedValue<std::int32_t> RawInt;
    SharedValue<std::uint32_t> LoggedValue;
    SharedValue<std::uint8_t> RawIsFloat;
    SharedValue<float> RawFloat;
    SharedValue<std::uint8_t> HaveValue;

    // Kind 11, controlled switch.
    SharedValue<std::uint8_t> State; // key "State"
    SharedValue<std::uint8_t> AppliedState;
    SharedValue<std::uint8_t> Link;    // key "Link"
    SharedValue<std::uint8_t> AutoOff; // key "AutoOff"
    SharedValue<std::uint32_t> OnTick;

    // Kind 12, duplex data block (its table of 32 values is owned by the area).
    SharedValue<std::uint8_t> Device;    // key "Device"
    SharedValue<std::uint8_t> OprosTime; // key "OprosTime"
    SharedValue<std::uint8_t> PollCountdown;
    // The read period in force when the meter type needs a longer one than OprosTime (0 = none); the
    // poll reads at the larger of the two and leaves OprosTime as the map set it.
    SharedValue<std::uint8_t> ReadPeriod;
    SharedValue<std::int32_t> Id; // key "Id"
    SharedValue<std::uint8_t> StatusByte;
    SharedValue<std::uint8_t> Aux1;
    SharedValue<std::uint8_t> Aux2;
    SharedValue<std::uint8_t> DataValid;
    std::array<SharedValue<std::uint16_t>, 6> RrWords;

    // Kind 13, level meter.
    SharedValue<std::uint8_t> LevelTempRaw;
    SharedValue<std::uint8_t> PrevLevelStates;
    std::array<SharedValue<std::uint8_t>, 5> LevelStates;

    // Kind 14, manual call point.
    SharedValue<std::uint8_t> Zona;       // key "Zona"
    SharedValue<std::uint8_t> ZonaType;   // key "ZonaType"
    SharedValue<std::uint8_t> SpeakOpros; // key "SpeakOpros"
    SharedValue<std::uint8_t> CallStatus1;
    SharedValue<std::uint8_t> CallStatus2;

    // Kind 15, programmable picture.
    SharedValue<std::int32_t> ProgPicture;
    SharedValue<std::int32_t> PictureCount; // pictures in the object's list

    // Kinds 17 and 18, network devices (IP is a text of the area).
    SharedValue<std::int32_t> Period;  // key "Period", ms
    SharedValue<std::int32_t> TimeOut; // key "TimeOut", ms
    SharedValue<std::uint32_t> LastPollTick;
    SharedValue<std::uint8_t> CloseSocket;  // kind 18
    SharedValue<std::uint8_t> RestartOrder; // kind 18
    SharedValue<std::uint8_t> EventCount;   // kind 18
    SharedValue<std::uint16_t> StatusCount; // kind 18
    SharedValue<std::uint8_t> OutputsOnOrder;
    SharedValue<std::uint8_t> OutputsOffOrder;

    // Kind 19, sensor concentrator.
    std::array<SharedValue<std::uint8_t>, 8> InputStatus;
    SharedValue<std::uint8_t> AlarmBits;
    SharedValue<std::uint8_t> StatusFlags;
    SharedValue<std::uint8_t> LastAlarmBits;
    SharedValue<std::uint8_t> FqtTempRaw;
    SharedValue<std::uint8_t> ResetOrder;

    // Kind 21, reader controller (the key code and time are behind the area's lock).
    SharedValue<std::uint8_t> TMNumber; // key "TMNumber"
    SharedValue<std::uint8_t> TMOhr;    // key "TMOhr"
    SharedValue<std::uint8_t> CntTime;  // key "CntTime"
    SharedValue<std::uint8_t> KeyPending;
    SharedValue<std::uint8_t> KeyHoldCount;
    SharedValue<std::uint8_t> KeyAccepted;
    SharedValue<std::uint8_t> KeyBlink;

    // Kind 22, emergency block.
    SharedValue<std::uint8_t> EmergencyStatus1;
    SharedValue<std::uint8_t> EmergencyStatus2;

    // Kind 23, control-panel block.
    LCZSTATE Lcz;

    // Members that share a byte with another member of the same kind.
    std::uint8_t GetSerialType() const { return LiftMode; }
    void SetSerialType(std::uint8_t value) { LiftMode = value; }
    std::int8_t GetFloorCorr() const { return static_cast<std::int8_t>(Cmd10Value.load()); }
    void SetFloorCorr(std::int8_t value) { Cmd10Value = static_cast<std::uint8_t>(value); }
    std::uint8_t GetKmzOhrana() const { return K110; }
    void SetKmzOhrana(std::uint8_t value) { K110 = value; }
};

class TKindArea : public TKindValues {
public:
    static constexpr std::size_t IpSize = 32; // 31 characters
    static constexpr std::size_t DuplexValueCount = 32;
    static constexpr std::size_t StatusRecordSize = 62;
    using KeyCodeBytes = std::array<std::uint8_t, 8>;
    using StatusRecordBytes = std::array<std::uint8_t, StatusRecordSize>;

    TKindArea() = default;
    // Copies own their tables.
    TKindArea(const TKindArea& other);
    TKindArea& operator=(const TKindArea& other);

    // Byte n of the kind's stored layout.
    std::uint8_t Byte(std::uint8_t kind, std::size_t n) const;
    void SetByte(std::uint8_t kind, std::size_t n, std::uint8_t value);

    // Kinds 17 and 18: the device address, at most 31 characters.
    std::string GetIP() const;
    void SetIP(std::string_view text);

    // Kind 21: code and time of the last presented key, written together.
    void SetKey(const KeyCodeBytes& code, double time);
    KeyCodeBytes GetKeyCode() const;
    double GetKeyTime() const;

    // Kind 12: the table of 32 values.
    bool HasDuplexValues() const;
    // Makes the table, all values 0, unless there is one.
    void CreateDuplexValues();
    // A new table with all values 0.
    void ClearDuplexValues();
    void FreeDuplexValues();
    // Value index 0..31; 0.0 without a table or outside the range.
    float GetDuplexValue(int index) const;
    // Nothing without a table or outside the range.
    void SetDuplexValue(int index, float value);

    // Kind 18: the last status answer of the block.
    bool HasStatusRecord() const;
    void SetStatusRecord(const StatusRecordBytes& bytes);
    bool GetStatusRecord(StatusRecordBytes& bytes) const;
    void FreeStatusRecord();
    // Runs f(StatusRecordBytes&) under the area's lock; false without a record. f must not call back
    // into this area.
    template <class F> bool WithStatusRecord(F&& f) {
        std::lock_guard lock(Lock_);
        if (!StatusRecord_)
            return false;
        f(*StatusRecord_);
        return true;
    }

private:
    mutable std::mutex Lock_;
    std::string IP_;
    KeyCodeBytes KeyCode_{};
    double KeyTime_ = 0.0;
    std::unique_ptr<std::array<float, DuplexValueCount>> DuplexValues_;
    std::unique_ptr<StatusRecordBytes> StatusRecord_;
};
