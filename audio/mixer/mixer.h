#pragma once
// The mixer cursor: stands on one mixer, one destination line, one source line of it (or the
// destination line itself) and one control of that line, and holds that control's value. Every volume,
// mute, recording input and boost of the sound cards is set by moving the cursor and writing the value.
// Controls are named outside the cursor by a packed 32-bit address: mixer in bits 24..31, destination
// in 16..23, source in 8..15 (255 = the destination line), control in 0..7.
#include "audio/mixer/mixer_backend.h"
#include "audio/mixer/mixer_records.h"

#include <array>
#include <cstdint>
#include <string>

// One control named outside the cursor; a field of -1 means not set up.
struct MIXERADDR {
    std::int32_t Ctrl = -1;
    std::int32_t Src = -1;
    std::int32_t Dst = -1;
    std::int32_t Mix = -1;
    bool operator==(const MIXERADDR&) const = default;
};

// The source index that stands for the destination line itself.
inline constexpr std::uint32_t MixerDestinationLine = 255;
// Packed addresses from this one up name no control.
inline constexpr std::uint32_t MixerNoControl = 0xFF000000;

class MIXER {
public:
    // Counts the mixers and selects mixer 0 when there is one.
    explicit MIXER(MixerBackend& backend);
    MIXER(const MIXER&) = delete;
    MIXER& operator=(const MIXER&) = delete;

    // Selecting operations leave their outcome in LastResult; an index out of range is ignored.
    void SelectMixer(std::uint32_t index);
    void SelectDestination(std::uint32_t index);
    // MixerDestinationLine selects the destination line itself.
    void SelectSource(std::uint32_t index);
    void SelectControl(std::uint32_t index);
    // Loads the first controls of the line (at most 20); control 0 becomes current without a read.
    bool LoadLineControls(const MixerLine& line);

    std::string GetName() const;
    std::string GetManufacturerName() const;
    std::string GetProductName() const;
    // "major.minor".
    std::string GetDriverVersion() const;
    std::uint32_t GetDestinationCount() const;

    // The current control's value(s) by its class: one value for switches, numbers, sliders, faders and
    // times, item names and values for lists; false for custom and meter controls (no call made).
    bool ReadValue();
    bool WriteValue();
    bool ReadSingleValue();
    bool WriteSingleValue();
    bool ReadListValues();
    bool WriteListValues();
    bool ReadListTexts();
    // The name of an item of the current list control; empty past its items.
    std::string GetListItemName(std::uint32_t item) const;

    std::uint32_t GetControlAddr() const;
    // Selects mixer, destination, source and control of the address in turn; false for an address that
    // names no control or when a step fails.
    bool SelectControlAddr(std::uint32_t addr);

    // The mixer whose name is that of wave input (output) device 0, or the given name.
    bool SelectWaveInMixer();
    bool SelectWaveOutMixer();
    bool SelectMixerByName(const std::string& name);
    // The n-th recording (playing) destination over all mixers.
    bool SelectRecordDestination(std::uint32_t n);
    bool SelectPlayDestination(std::uint32_t n);

    // Searches by kind; each leaves the cursor where it stopped.
    bool FindRecordSource(std::uint32_t type, std::uint32_t n);
    bool FindPlaySource(std::uint32_t type, std::uint32_t n);
    bool FindRecordMicrophone(std::uint32_t n);
    bool FindRecordLine(std::uint32_t n);
    bool FindRecordWaveOut(std::uint32_t n);
    bool FindPlayMicrophone(std::uint32_t n);
    bool FindPlayLine(std::uint32_t n);
    bool FindAnyRecordMicrophone(std::uint32_t n);
    bool FindAnyPlayMicrophone(std::uint32_t n);
    bool FindAnyPlayLine(std::uint32_t n);
    bool SelectVolumeControl();
    bool SelectMuteControl();
    bool SelectBoostControl();
    bool HasMuteControl();
    bool HasListControl();
    bool SelectRecordMicVolume(std::uint32_t n);
    bool SelectRecordMicMute(std::uint32_t n);
    bool SelectRecordMicBoost(std::uint32_t n);
    bool SelectPlayMicVolume(std::uint32_t n);
    bool SelectPlayMicBoost(std::uint32_t n);
    bool SelectPlayLineVolume(std::uint32_t n);
    bool SelectPlayLineMute(std::uint32_t n);
    // Makes the current source line the selected input of its destination's list control.
    bool SelectAsRecordInput();
    // The hint text of the current control and its line.
    std::string DescribeControl() const;

    std::string ErrorText() const;
    static std::string ErrorText(std::uint32_t result);

    // One line of "Mixer.log" in the program folder, with the date and time in front when stamped.
    void Log(const char* text, bool stamped = true) const;
    void LogText(const std::string& text, bool stamped = true) const;

    // The current control, or null when there is none.
    const MixerControl* CurrentControl() const;
    // The destination line while SrcIndex is MixerDestinationLine, else the source line.
    const MixerLine& CurrentLine() const;

    std::uint32_t MixerCount = 0;
    std::uint32_t ControlCount = 0;
    std::int32_t Value = 0;
    std::array<std::int32_t, MixerMaxItems> ItemValues{};
    std::uint32_t LastResult = 0;
    MixerLine DestLine;
    MixerLine SrcLine;
    std::array<MixerListText, MixerMaxItems> ListTexts{};
    MixerCaps Caps;
    std::uint32_t MixerIndex = 0;
    std::uint32_t DestIndex = 0;
    std::uint32_t SrcIndex = MixerDestinationLine;
    std::int32_t ControlIndex = -1;
    std::array<MixerControl, MixerMaxControls> Controls{};
    MixerDetailsQuery DetailsQuery;
    bool LogEnabled = true;

private:
    bool HasCurrentControl() const;
    // Fills DetailsQuery for the current control with the bytes of one item.
    void PrepareDetails(std::uint32_t itemBytes);
    // Looks through the sources of the current mixer's recording (or other) destinations; count carries
    // the matches already passed over from earlier mixers.
    template <class Match>
    bool FindSourceInMixer(bool record, Match match, std::uint32_t n, std::uint32_t& count);
    template <class Match> bool FindSourceInAllMixers(bool record, Match match, std::uint32_t n);
    bool SelectDestinationOfKind(bool record, std::uint32_t n);
    // Selects the first loaded control that matches, loading the destination line's controls first when
    // the current line has none.
    template <class Match> bool SelectLineControl(Match match);

    MixerBackend& Backend_;
};

// The program's mixer cursor; made at start before the main window, null until then.
extern MIXER* Mixer;

std::uint32_t MixerAddrToInt(const MIXERADDR& addr);
void IntToMixerAddr(MIXERADDR& addr, std::uint32_t value);
// Selects the control of the address in Mixer.
bool SelectMixerControl(const MIXERADDR& addr);
// Selects the control and writes the value; false (nothing written) when it cannot be selected.
bool SetMixerControlValue(const MIXERADDR& addr, std::int32_t value);
// The name of a multimedia maker id; empty for an id not known.
std::string MultimediaManufacturerName(std::uint16_t id);
