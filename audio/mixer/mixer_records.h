#pragma once
// The records of the sound-card mixers as the mixer cursor sees them: a mixer's capabilities, its
// destination and source lines, the controls of a line and the values and item names of a control,
// with the type, class, unit and flag codes they carry and the result codes of the mixer calls.
#include <array>
#include <cstdint>
#include <string>

// Result codes of the mixer calls (0 = success); MIXER::ErrorText gives their texts.
namespace MixerResult {
inline constexpr std::uint32_t NoError = 0;
inline constexpr std::uint32_t Error = 1;
inline constexpr std::uint32_t BadDeviceId = 2;
inline constexpr std::uint32_t NoDriver = 6;
inline constexpr std::uint32_t NoMemory = 7;
inline constexpr std::uint32_t NotSupported = 8;
inline constexpr std::uint32_t InvalidFlag = 10;
inline constexpr std::uint32_t InvalidParameter = 11;
inline constexpr std::uint32_t InvalidLine = 1024;
inline constexpr std::uint32_t InvalidControl = 1025;
inline constexpr std::uint32_t InvalidValue = 1026;
} // namespace MixerResult

// Component types of lines: destinations 0..8, sources 0x1000..0x100A.
namespace LineComponent {
inline constexpr std::uint32_t DstUndefined = 0;
inline constexpr std::uint32_t DstDigital = 1;
inline constexpr std::uint32_t DstLine = 2;
inline constexpr std::uint32_t DstMonitor = 3;
inline constexpr std::uint32_t DstSpeakers = 4;
inline constexpr std::uint32_t DstHeadphones = 5;
inline constexpr std::uint32_t DstTelephone = 6;
inline constexpr std::uint32_t DstWaveIn = 7;
inline constexpr std::uint32_t DstVoiceIn = 8;
inline constexpr std::uint32_t SrcUndefined = 0x1000;
inline constexpr std::uint32_t SrcDigital = 0x1001;
inline constexpr std::uint32_t SrcLine = 0x1002;
inline constexpr std::uint32_t SrcMicrophone = 0x1003;
inline constexpr std::uint32_t SrcSynthesizer = 0x1004;
inline constexpr std::uint32_t SrcCompactDisc = 0x1005;
inline constexpr std::uint32_t SrcTelephone = 0x1006;
inline constexpr std::uint32_t SrcPcSpeaker = 0x1007;
inline constexpr std::uint32_t SrcWaveOut = 0x1008;
inline constexpr std::uint32_t SrcAuxiliary = 0x1009;
inline constexpr std::uint32_t SrcAnalog = 0x100A;
} // namespace LineComponent

// Line flags.
inline constexpr std::uint32_t LineFlagActive = 0x1;
inline constexpr std::uint32_t LineFlagDisconnected = 0x8000;
inline constexpr std::uint32_t LineFlagSource = 0x80000000;

// Control flags.
inline constexpr std::uint32_t ControlFlagUniform = 0x1;
inline constexpr std::uint32_t ControlFlagMultiple = 0x2;
inline constexpr std::uint32_t ControlFlagDisabled = 0x80000000;

// Control types: class in bits 28..31 (0 custom .. 7 list; a type with bit 31 set has no class),
// subclass in bits 24..27, units in bits 16..23.
namespace ControlType {
inline constexpr std::uint32_t ClassMask = 0xF0000000;
inline constexpr std::uint32_t SubclassMask = 0x0F000000;
inline constexpr std::uint32_t UnitsMask = 0x00FF0000;
inline constexpr std::uint32_t Custom = 0x00000000;
inline constexpr std::uint32_t BooleanMeter = 0x10010000;
inline constexpr std::uint32_t SignedMeter = 0x10020000;
inline constexpr std::uint32_t PeakMeter = 0x10020001;
inline constexpr std::uint32_t UnsignedMeter = 0x10030000;
inline constexpr std::uint32_t Boolean = 0x20010000;
inline constexpr std::uint32_t OnOff = 0x20010001;
inline constexpr std::uint32_t Mute = 0x20010002;
inline constexpr std::uint32_t Mono = 0x20010003;
inline constexpr std::uint32_t Loudness = 0x20010004;
inline constexpr std::uint32_t StereoEnhance = 0x20010005;
inline constexpr std::uint32_t BassBoost = 0x20012277;
inline constexpr std::uint32_t Button = 0x21010000;
inline constexpr std::uint32_t Decibels = 0x30040000;
inline constexpr std::uint32_t Signed = 0x30020000;
inline constexpr std::uint32_t Unsigned = 0x30030000;
inline constexpr std::uint32_t Percent = 0x30050000;
inline constexpr std::uint32_t Slider = 0x40020000;
inline constexpr std::uint32_t Pan = 0x40020001;
inline constexpr std::uint32_t SurroundPan = 0x40020002;
inline constexpr std::uint32_t Fader = 0x50030000;
inline constexpr std::uint32_t Volume = 0x50030001;
inline constexpr std::uint32_t Bass = 0x50030002;
inline constexpr std::uint32_t Treble = 0x50030003;
inline constexpr std::uint32_t Equalizer = 0x50030004;
inline constexpr std::uint32_t SingleSelect = 0x70010000;
inline constexpr std::uint32_t Mux = 0x70010001;
inline constexpr std::uint32_t MultipleSelect = 0x71010000;
inline constexpr std::uint32_t MixerList = 0x71010001;
inline constexpr std::uint32_t MicroTime = 0x60030000;
inline constexpr std::uint32_t MilliTime = 0x61030000;
} // namespace ControlType

// Control classes (the top four bits of the type).
namespace ControlClass {
inline constexpr std::uint32_t Custom = 0;
inline constexpr std::uint32_t Meter = 1;
inline constexpr std::uint32_t Switch = 2;
inline constexpr std::uint32_t Number = 3;
inline constexpr std::uint32_t Slider = 4;
inline constexpr std::uint32_t Fader = 5;
inline constexpr std::uint32_t Time = 6;
inline constexpr std::uint32_t List = 7;
} // namespace ControlClass

// The most controls of a line and items of a list control the cursor handles.
inline constexpr std::uint32_t MixerMaxControls = 20;
inline constexpr std::uint32_t MixerMaxItems = 20;

// A mixer's capabilities. Ids and version are those of the card's driver; ALSA has no maker ids, so
// its cards carry the maker and product as texts.
struct MixerCaps {
    std::uint16_t ManufacturerId = 0;
    std::uint16_t ProductId = 0;
    std::uint32_t DriverVersion = 0; // major in bits 8..15, minor in bits 0..7
    std::string Name;                // at most 31 characters
    std::uint32_t Support = 0;
    std::uint32_t Destinations = 0;
    std::string Manufacturer;
    std::string Product;
};

// The device a line leads to.
struct MixerLineTarget {
    std::uint32_t Type = 0;
    std::uint32_t DeviceId = 0;
    std::uint16_t ManufacturerId = 0;
    std::uint16_t ProductId = 0;
    std::uint32_t DriverVersion = 0;
    std::string Name;
};

struct MixerLine {
    std::uint32_t Destination = 0;
    std::uint32_t Source = 0;
    std::uint32_t LineId = 0;
    std::uint32_t Flags = 0;
    std::uint32_t ComponentType = 0;
    std::uint32_t Channels = 0;
    std::uint32_t Connections = 0; // source lines of a destination
    std::uint32_t Controls = 0;
    std::string ShortName; // at most 15 characters
    std::string Name;      // at most 63 characters
    MixerLineTarget Target;
};

struct MixerControl {
    std::uint32_t ControlId = 0;
    std::uint32_t Type = 0;
    std::uint32_t Flags = 0;
    std::uint32_t Items = 0; // of a list control
    std::string ShortName;
    std::string Name;
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    std::uint32_t Steps = 0;
};

// One item name of a list control.
struct MixerListText {
    std::uint32_t Param1 = 0;
    std::uint32_t Param2 = 0;
    std::string Name; // at most 63 characters
};

// What one value call asks: the control, its channels and items, and the bytes of one item
// (4 for values, 72 for item names).
struct MixerDetailsQuery {
    std::uint32_t ControlId = 0;
    std::uint32_t Channels = 0;
    std::uint32_t Items = 0; // 0 for a control of one value
    std::uint32_t ItemBytes = 0;
};
