/*
 * Keeps a cursor over the sound system's mixers and reads and writes the value of the control
 * under it through a MixerBackend. Selecting cascades downward: choosing a mixer selects its first
 * destination, and choosing a destination loads that line's controls and stands on the line
 * itself. SelectControl then reads the value into Value, or into ItemValues and ListTexts for list
 * controls. Controls are also named by a packed 32-bit address that SelectControlAddr walks in
 * that order. LastResult holds the outcome of the most recent backend call and is what callers
 * check after each step.
 */
#include "audio/mixer/mixer.h"

#include "audio/mixer/mixer_names.h"
#include "core/files/file.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <algorithm>

MIXER* Mixer = nullptr;

namespace {

// Bytes per item given to the backend when list item names are fetched.
constexpr std::uint32_t ListTextBytes = 72;
constexpr std::uint32_t ValueBytes = 4;

} // namespace

// Selecting mixer 0 also selects its first destination and loads that line's controls, so a new
// cursor stands on real controls when the card has any.
MIXER::MIXER(MixerBackend& backend) : Backend_(backend) {
    LogEnabled = true;
    MixerCount = Backend_.MixerCount();
    if (MixerCount > 0)
        SelectMixer(0);
}

void MIXER::SelectMixer(std::uint32_t index) {
    if (index >= MixerCount)
        return;
    MixerIndex = index;
    // The destination is reselected only on success; after a failure Caps is cleared and the old
    // destination fields stay as they were.
    LastResult = Backend_.GetCaps(index, Caps);
    if (LastResult == MixerResult::NoError && Caps.Destinations > 0)
        SelectDestination(0);
}

std::string MIXER::GetName() const {
    return Caps.Name;
}

std::string MIXER::GetManufacturerName() const {
    return Caps.Manufacturer.empty() ? MultimediaManufacturerName(Caps.ManufacturerId) : Caps.Manufacturer;
}

std::string MIXER::GetProductName() const {
    return Caps.Product.empty() ? MultimediaManufacturerName(Caps.ProductId) : Caps.Product;
}

std::string MIXER::GetDriverVersion() const {
    return DriverVersionText(Caps.DriverVersion);
}

std::uint32_t MIXER::GetDestinationCount() const {
    return Caps.Destinations;
}

void MIXER::SelectDestination(std::uint32_t index) {
    if (index >= GetDestinationCount())
        return;
    DestIndex = index;
    // Cleared before the fetch, so a failed fetch leaves no controls from the previous line.
    ControlCount = 0;
    LastResult = Backend_.GetDestination(MixerIndex, index, DestLine);
    if (LastResult != MixerResult::NoError)
        return;
    LoadLineControls(DestLine);
    // Set after loading, so the cursor stands on the destination line itself.
    SrcIndex = MixerDestinationLine;
}

void MIXER::SelectSource(std::uint32_t index) {
    if (index == MixerDestinationLine) {
        SrcIndex = MixerDestinationLine;
        // DestLine is not fetched again; its stored record is used.
        LoadLineControls(DestLine);
        return;
    }
    // Sources run from 0 to the destination's connection count minus 1; indices past the end are
    // ignored without touching LastResult.
    if (index >= DestLine.Connections)
        return;
    SrcIndex = index;
    LastResult = Backend_.GetSource(MixerIndex, DestIndex, index, SrcLine);
    if (LastResult == MixerResult::NoError)
        LoadLineControls(SrcLine);
}

bool MIXER::LoadLineControls(const MixerLine& line) {
    ControlCount = 0;
    ControlIndex = 0;
    // Stale records from a longer line must not remain past the new count. ControlCount stays 0
    // until the backend succeeds, so no control is current after a failure.
    Controls.fill({});
    const std::uint32_t count = std::min(line.Controls, MixerMaxControls);
    LastResult = Backend_.GetLineControls(MixerIndex, line.LineId, count, Controls.data());
    if (LastResult != MixerResult::NoError)
        return false;
    ControlCount = count;
    return true;
}

void MIXER::SelectControl(std::uint32_t index) {
    if (index >= ControlCount)
        return;
    ControlIndex = static_cast<std::int32_t>(index);
    // Moving onto a control reads its value at once, so Value or ItemValues always follows the
    // current control.
    ReadValue();
}

bool MIXER::HasCurrentControl() const {
    return ControlIndex >= 0 && static_cast<std::uint32_t>(ControlIndex) < ControlCount;
}

const MixerControl* MIXER::CurrentControl() const {
    return HasCurrentControl() ? &Controls[static_cast<std::size_t>(ControlIndex)] : nullptr;
}

const MixerLine& MIXER::CurrentLine() const {
    return SrcIndex == MixerDestinationLine ? DestLine : SrcLine;
}

bool MIXER::ReadValue() {
    const MixerControl* control = CurrentControl();
    if (!control)
        return false;
    if (IsListControl(*control))
        return ReadListTexts() && ReadListValues();
    if (IsAdjustableControl(*control))
        return ReadSingleValue();
    return false;
}

bool MIXER::WriteValue() {
    const MixerControl* control = CurrentControl();
    if (!control)
        return false;
    if (IsListControl(*control))
        return WriteListValues();
    if (IsAdjustableControl(*control))
        return WriteSingleValue();
    return false;
}

void MIXER::PrepareDetails(std::uint32_t itemBytes) {
    // Callers check HasCurrentControl before calling this, so the pointer is not null here.
    const MixerControl& control = *CurrentControl();
    DetailsQuery = {};
    DetailsQuery.ControlId = control.ControlId;
    // A custom control (neither class nor units) is asked for no channel.
    DetailsQuery.Channels = (control.Type & 0xF0FF0000) == 0 ? 0 : 1;
    DetailsQuery.ItemBytes = itemBytes;
    // Only multiple-item controls get an item count, capped so the backend never writes past
    // ItemValues or ListTexts. Other controls keep Items at 0 from the reset above.
    if (control.Flags & ControlFlagMultiple)
        DetailsQuery.Items = std::min(control.Items, MixerMaxItems);
}

bool MIXER::ReadSingleValue() {
    if (!HasCurrentControl())
        return false;
    PrepareDetails(ValueBytes);
    LastResult = Backend_.GetValues(MixerIndex, DetailsQuery, &Value);
    return LastResult == MixerResult::NoError;
}

bool MIXER::WriteSingleValue() {
    if (!HasCurrentControl())
        return false;
    PrepareDetails(ValueBytes);
    LastResult = Backend_.SetValues(MixerIndex, DetailsQuery, &Value);
    return LastResult == MixerResult::NoError;
}

bool MIXER::ReadListValues() {
    if (!HasCurrentControl())
        return false;
    PrepareDetails(ValueBytes);
    LastResult = Backend_.GetValues(MixerIndex, DetailsQuery, ItemValues.data());
    return LastResult == MixerResult::NoError;
}

bool MIXER::WriteListValues() {
    if (!HasCurrentControl())
        return false;
    PrepareDetails(ValueBytes);
    LastResult = Backend_.SetValues(MixerIndex, DetailsQuery, ItemValues.data());
    return LastResult == MixerResult::NoError;
}

bool MIXER::ReadListTexts() {
    if (!HasCurrentControl())
        return false;
    PrepareDetails(ListTextBytes);
    LastResult = Backend_.GetListTexts(MixerIndex, DetailsQuery, ListTexts.data());
    return LastResult == MixerResult::NoError;
}

std::string MIXER::GetListItemName(std::uint32_t item) const {
    const MixerControl* control = CurrentControl();
    // Both the control's own item count and the array size bound the index.
    if (!control || item >= control->Items || item >= MixerMaxItems)
        return {};
    return ListTexts[item].Name;
}

std::uint32_t MIXER::GetControlAddr() const {
    // The destination line packs as source 255, and no current control (-1) packs as 255. Mixer 1,
    // destination 0, the destination line itself and control 2 give 0x0100FF02.
    return (MixerIndex & 0xFF) << 24 | (DestIndex & 0xFF) << 16 | (SrcIndex & 0xFF) << 8 |
           (static_cast<std::uint32_t>(ControlIndex) & 0xFF);
}

bool MIXER::SelectControlAddr(std::uint32_t addr) {
    // Without a mixer nothing can be selected.
    if (addr >= MixerNoControl || MixerCount == 0)
        return false;
    // Only the steps of this call count; an index out of range leaves the result as it is.
    LastResult = MixerResult::NoError;
    // Each step selects the first item of the level below it, and the next step overrides that;
    // the backend is called again at every level.
    SelectMixer(addr >> 24 & 0xFF);
    if (LastResult != MixerResult::NoError)
        return false;
    SelectDestination(addr >> 16 & 0xFF);
    if (LastResult != MixerResult::NoError)
        return false;
    SelectSource(addr >> 8 & 0xFF);
    if (LastResult != MixerResult::NoError)
        return false;
    SelectControl(addr & 0xFF);
    return LastResult == MixerResult::NoError;
}

bool MIXER::SelectWaveInMixer() {
    std::string name;
    if (Backend_.WaveDeviceName(WaveDirection::Input, name) != MixerResult::NoError || name.empty())
        return false;
    return SelectMixerByName(name);
}

bool MIXER::SelectWaveOutMixer() {
    std::string name;
    if (Backend_.WaveDeviceName(WaveDirection::Output, name) != MixerResult::NoError || name.empty())
        return false;
    return SelectMixerByName(name);
}

bool MIXER::SelectMixerByName(const std::string& name) {
    for (std::uint32_t i = 0; i < MixerCount; ++i) {
        // Each mixer tried is really selected. When no name matches, the cursor is left on the
        // last mixer.
        SelectMixer(i);
        if (LastResult == MixerResult::NoError && Caps.Name == name)
            return true;
    }
    return false;
}

bool MIXER::SelectDestinationOfKind(bool record, std::uint32_t n) {
    std::uint32_t count = 0;
    // n counts from 0 over all mixers. If mixer 0 has one recording destination and mixer 1 has
    // another, n = 1 stops on mixer 1's.
    for (std::uint32_t m = 0; m < MixerCount; ++m) {
        SelectMixer(m);
        if (LastResult != MixerResult::NoError)
            continue;
        for (std::uint32_t d = 0; d < GetDestinationCount(); ++d) {
            SelectDestination(d);
            if (LastResult != MixerResult::NoError)
                continue;
            // A destination counts as recording when IsLineType reports DstWaveIn for it; every
            // other destination counts as playing.
            if (IsLineType(DestLine, LineComponent::DstWaveIn) != record)
                continue;
            if (count++ == n)
                return true;
        }
    }
    return false;
}

bool MIXER::SelectRecordDestination(std::uint32_t n) {
    return SelectDestinationOfKind(true, n);
}

bool MIXER::SelectPlayDestination(std::uint32_t n) {
    return SelectDestinationOfKind(false, n);
}

std::string MIXER::ErrorText() const {
    return ErrorText(LastResult);
}

std::string MIXER::ErrorText(std::uint32_t result) {
    static const char* const general[] = {
        "No error",
        "Unspecified error",
        "Device ID out of range",
        "Driver failed enable",
        "Device already allocated",
        "Device handle is invalid",
        "No device driver present",
        "Memory allocation error",
        "Function isn't supported",
        "Error value out of range",
        "Invalid flag passed",
        "Invalid parameter passed",
        "Handle being used simultaneously on another thread (eg callback)",
        "Specified alias not found",
        "Bad registry database",
        "Registry key not found",
        "Registry read error",
        "Registry write error",
        "Registry delete error",
        "Registry value not found",
        "Driver does not call DriverCallback",
        "More data to be returned",
    };
    // Codes below the table's size index it directly, so 0 gives "No error". Only the three mixer
    // codes have texts of their own.
    if (result < std::size(general))
        return general[result];
    switch (result) {
    case MixerResult::InvalidLine:
        return "MIXERR_INVALLINE Invalid line";
    case MixerResult::InvalidControl:
        return "MIXERR_INVALCONTROL Invalid Control";
    case MixerResult::InvalidValue:
        return "MIXERR_INVALVALUE Invalid value";
    default:
        return "Unknown...";
    }
}

void MIXER::Log(const char* text, bool stamped) const {
    LogText(text ? std::string(text) : std::string(), stamped);
}

void MIXER::LogText(const std::string& text, bool stamped) const {
    if (!LogEnabled)
        return;
    // The date and time use the FormatDateTime pattern with Now(), followed by a colon and a
    // space.
    std::string line = stamped ? FormatDateTime("dd.mm.yyyy hh:nn:ss: ", Now()) : std::string();
    line += text;
    // One entry stays one line of the file.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // The file is opened for every entry. When it cannot be opened, the entry is dropped and
    // nothing is reported.
    TAppendFile file(MakeProgramPath("Mixer.log"));
    if (!file.IsOpen())
        return;
    // The line is written in CP1251, not UTF-8.
    file.WriteLine(Utf8ToCp1251(line));
}

std::uint32_t MixerAddrToInt(const MIXERADDR& addr) {
    const auto byte = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFF; };
    // A field of -1 packs as 0xFF, so a default MIXERADDR gives 0xFFFFFFFF. That is at or above
    // MixerNoControl, so SelectControlAddr refuses it.
    return byte(addr.Mix) << 24 | byte(addr.Dst) << 16 | byte(addr.Src) << 8 | byte(addr.Ctrl);
}

void IntToMixerAddr(MIXERADDR& addr, std::uint32_t value) {
    addr.Ctrl = static_cast<std::int32_t>(value & 0xFF);
    addr.Src = static_cast<std::int32_t>(value >> 8 & 0xFF);
    addr.Dst = static_cast<std::int32_t>(value >> 16 & 0xFF);
    addr.Mix = static_cast<std::int32_t>(value >> 24 & 0xFF);
}

bool SelectMixerControl(const MIXERADDR& addr) {
    // False while the global cursor does not exist yet.
    return Mixer && Mixer->SelectControlAddr(MixerAddrToInt(addr));
}

bool SetMixerControlValue(const MIXERADDR& addr, std::int32_t value) {
    if (!SelectMixerControl(addr))
        return false;
    // Value is set only after the control is selected, because selecting reads the control's
    // current value into Value.
    Mixer->Value = value;
    return Mixer->WriteValue();
}

std::string MultimediaManufacturerName(std::uint16_t id) {
    // Cards are named by what the sound system reports; only the "not given" maker is kept.
    return id == 65535 ? "Не указан" : std::string();
}
