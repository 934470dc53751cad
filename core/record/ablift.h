#pragma once
// Wired signals of a lift whose controller the block cannot read: twelve inputs with names, use and
// inversion masks, alarm inputs with an optional delay, and the inputs that carry the passenger,
// movement and door-open signals. A plain value: the device record guards its copy with a lock.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ABLIFT {
public:
    static constexpr std::size_t InputCount = 12;
    static constexpr std::size_t NameSize = 64; // 63 characters
    static constexpr std::int16_t DefaultDelay = 300;
    static constexpr std::size_t AlarmTextSize = 256; // 255 characters

    ABLIFT() { Reset(); }

    // Every value zero, every delay 300, the default input names.
    void Reset();

    // Name of input i; 12 or more gives input 0's name.
    const std::string& GetName(unsigned i) const;
    // Copies at most 63 characters into name i; i above 11 is ignored.
    void SetName(unsigned i, std::string_view text);

    // Low byte of Inputs := (raw XOR low byte of XorMask) AND low byte of UseMask.
    void SetInputsLow(std::uint8_t raw);
    // High byte of Inputs := (raw XOR high byte of XorMask) AND (high byte of UseMask OR 0xF0):
    // bits 12-15 pass unmasked.
    void SetInputsHigh(std::uint8_t raw);

    // One poll: counts the delays and sets Alarms.
    void Tick();

    // Writes the keys of section "Setup" into the file, keeping its other sections and keys.
    bool Save(const std::string& fileName) const;
    // False when the file does not exist; otherwise reads section "Setup", a missing key keeping the
    // current value.
    bool Load(const std::string& fileName);

    // Bit i of the masks; indexes 16 and above test or change nothing.
    bool IsUsed(unsigned i) const { return TestBit(UseMask, i); }
    bool IsInverted(unsigned i) const { return TestBit(XorMask, i); }
    bool IsAlarmInput(unsigned i) const { return TestBit(AlarmMask, i); }
    bool IsDelayed(unsigned i) const { return TestBit(DelayMask, i); }
    bool IsPassenger(unsigned i) const { return TestBit(PassengerMask, i); }
    bool IsMove(unsigned i) const { return TestBit(MoveMask, i); }
    bool IsOpen(unsigned i) const { return TestBit(OpenMask, i); }
    void SetUsed(unsigned i, bool on) { ChangeBit(UseMask, i, on); }
    void SetInverted(unsigned i, bool on) { ChangeBit(XorMask, i, on); }
    void SetAlarmInput(unsigned i, bool on) { ChangeBit(AlarmMask, i, on); }
    void SetDelayed(unsigned i, bool on) { ChangeBit(DelayMask, i, on); }
    void SetPassenger(unsigned i, bool on) { ChangeBit(PassengerMask, i, on); }
    void SetMove(unsigned i, bool on) { ChangeBit(MoveMask, i, on); }
    void SetOpen(unsigned i, bool on) { ChangeBit(OpenMask, i, on); }
    bool IsInputOn(unsigned i) const { return TestBit(Inputs, i); }
    bool IsAlarmOn(unsigned i) const { return TestBit(Alarms, i); }

    // Names of the inputs in alarm, separated by ";", at most 255 characters; "..." stands for the
    // names that do not fit.
    std::string AlarmText() const;

    bool operator==(const ABLIFT&) const = default;

    std::array<std::string, InputCount> Names;
    std::array<std::int16_t, InputCount> Counters{};
    std::uint16_t UseMask = 0;
    std::uint16_t XorMask = 0;
    std::uint16_t AlarmMask = 0;
    std::uint16_t DelayMask = 0;
    std::uint16_t PassengerMask = 0;
    std::uint16_t MoveMask = 0;
    std::uint16_t OpenMask = 0;
    std::array<std::int16_t, InputCount> Delays{};
    std::uint16_t Inputs = 0;
    std::uint16_t Alarms = 0;

private:
    static bool TestBit(std::uint16_t word, unsigned i) { return i < 16 && (word >> i & 1u) != 0; }
    static void ChangeBit(std::uint16_t& word, unsigned i, bool on) {
        if (i >= 16)
            return;
        const auto bit = static_cast<std::uint16_t>(1u << i);
        word = on ? static_cast<std::uint16_t>(word | bit) : static_cast<std::uint16_t>(word & ~bit);
    }
};
