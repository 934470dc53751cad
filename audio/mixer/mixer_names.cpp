/*
 * Turns mixer line and control records into names, descriptions and kind tests for display and
 * search. Line component types are looked up in two fixed tables, one for destinations and one for
 * sources, with a shared fallback. Control kinds come from bit fields of the type: the class from
 * the top four bits and the subclass from bits 24..27. Control type names come from an exact-match
 * table. The boost test also looks at the control's name text.
 */
#include "audio/mixer/mixer_names.h"

#include "platform/codec.h"

#include <array>

namespace {

// Name is the component's code name, and Text is a human description that may span several lines.
struct LineTypeTexts {
    const char* Name;
    const char* Text;
};

constexpr std::array<LineTypeTexts, 9> DestinationTypes{{
    {"DST_UNDEFINED", "Вход неопределенного типа"},
    {"DST_DIGITAL", "Нерегулируемый цифровой вход\n(DAT-магнитофона, CD-проигрывателя и т.п.)"},
    {"DST_LINE", "Аналоговая выходная линия"},
    {"DST_MONITOR",
     "Вход контрольного (мониторного) усилителя,\n используемого для слежения\n за проходящим в "
     "тракте сигналом"},
    {"DST_SPEAKERS",
     "Регулируемый вход оконечного\nусилителя мощности громкоговорителей\n(и наушников, если нет "
     "отдельного усилителя для них)"},
    {"DST_HEADPHONES", "Регулируемый вход отдельного оконечного\n усилителя мощности наушников"},
    {"DST_TELEPHONE", "Вход усилителя,\n выведенного в телефонную линию"},
    {"DST_WAVEIN",
     "Регулируемый вход АЦП цифрового\n (Wave) тракта адаптера, предназначенного\n для записи звука "
     "от внешних источников"},
    {"DST_VOICEIN", "Вход для записи/распознавания голоса"},
}};

constexpr std::array<LineTypeTexts, 11> SourceTypes{{
    {"SRC_UNDEFINED", "Выход источника неопределенного типа"},
    {"SRC_DIGITAL", "Нерегулируемый выход\n источника цифрового сигнала"},
    {"SRC_LINE", "Нерегулируемый выход дополнительного\n линейного предусилителя\n(поддерживается не всеми "
                 "микшерами)"},
    {"SRC_MICROPHONE", "Регулируемый выход\n микрофонного предусилителя"},
    {"SRC_SYNTHESIZER", "Выход встроенного музыкального синтезатора"},
    {"SRC_COMPACTDISC", "Выход предусилителя сигнала с компакт-диска"},
    {"SRC_TELEPHONE", "Выход предусилителя сигнала\n с телефонной линии"},
    {"SRC_PCSPEAKER", "Выход предусилителя сигнала\n с системного громкоговорителя\n (PC Speaker)"},
    {"SRC_WAVEOUT", "Выход ЦАП цифрового тракта адаптера"},
    {"SRC_AUXILIARY", "Регулируемый выход линейного предусилителя"},
    {"SRC_ANALOG", "Выход источника аналогового сигнала"},
}};

// Returned for any component type outside both tables, so callers always get non-null strings.
constexpr LineTypeTexts UnknownLineType{"Unknown...", "Unknown..."};

// Destinations index the first table directly (0..8), and sources index the second by their offset
// from 0x1000. For example, 0x1003 gives index 3, the microphone entry.
const LineTypeTexts& TextsOf(std::uint32_t type) {
    if (type < DestinationTypes.size())
        return DestinationTypes[type];
    // The lower-bound check comes before the subtraction so an unsigned type below 0x1000 cannot
    // wrap into a large index.
    if (type >= LineComponent::SrcUndefined && type - LineComponent::SrcUndefined < SourceTypes.size())
        return SourceTypes[type - LineComponent::SrcUndefined];
    return UnknownLineType;
}

struct TypeName {
    std::uint32_t Type;
    const char* Name;
};

// Looked up by exact type value, so a type that differs only in its low bits from an entry gets
// "?". Entries with an empty name yield an empty string.
constexpr std::array<TypeName, 31> ControlTypeNames{{
    {ControlType::Custom, "CUSTOM"},
    {ControlType::BooleanMeter, "BOOLEANMETER"},
    {ControlType::SignedMeter, "SIGNEDMETER"},
    {ControlType::PeakMeter, "PEAKMETER"},
    {ControlType::UnsignedMeter, "UNSIGNEDMETER"},
    {ControlType::Boolean, "BOOLEAN"},
    {ControlType::OnOff, "ONOFF"},
    {ControlType::Mute, "MUTE"},
    {ControlType::Mono, "MONO"},
    {ControlType::Loudness, "LOUDNESS"},
    {ControlType::StereoEnhance, "STEREOENH"},
    {ControlType::BassBoost, "BOOST"},
    {ControlType::Button, "BUTTON"},
    {ControlType::Signed, "SIGNED"},
    {ControlType::Unsigned, ""},
    {ControlType::Decibels, "DECIBELS"},
    {ControlType::Percent, "PERCENT"},
    {ControlType::Slider, "SLIDER"},
    {ControlType::Pan, "PAN"},
    {ControlType::SurroundPan, ""},
    {ControlType::Fader, "FADER"},
    {ControlType::Volume, "VOLUME"},
    {ControlType::Bass, "BASS"},
    {ControlType::Treble, "TREBLE"},
    {ControlType::Equalizer, "EQUALIZER"},
    {ControlType::MicroTime, "MICROTIME"},
    {ControlType::MilliTime, "MILLITIME"},
    {ControlType::SingleSelect, "SINGLESELECT"},
    {ControlType::Mux, "MUX"},
    {ControlType::MultipleSelect, "MULTIPLESELECT"},
    {ControlType::MixerList, "MIXER"},
}};

// A type with the top bit set has class -1, which never equals any class, so every class test is
// false for it.
bool IsClass(const MixerControl& control, std::uint32_t cls) {
    return ControlClassOf(control.Type) == static_cast<int>(cls);
}

} // namespace

bool IsLineType(const MixerLine& line, std::uint32_t type) {
    return line.ComponentType == type;
}

std::string LineTypeName(const MixerLine& line) {
    return TextsOf(line.ComponentType).Name;
}

std::string LineTypeText(const MixerLine& line) {
    return TextsOf(line.ComponentType).Text;
}

// Disconnected takes precedence over Active. A line with neither flag reads "SOURCE" or "Unknown".
std::string LineFlagsText(const MixerLine& line) {
    const bool source = (line.Flags & LineFlagSource) != 0;
    if (line.Flags & LineFlagDisconnected)
        return source ? "DISCONNECTED SOURCE" : "DISCONNECTED";
    if (line.Flags & LineFlagActive)
        return source ? "ACTIVE SOURCE" : "ACTIVE";
    return source ? "SOURCE" : "Unknown";
}

std::string DriverVersionText(std::uint32_t version) {
    // For example, version 0x0502 gives "5.2"; bits above 15 are ignored.
    return std::to_string(version >> 8 & 0xFF) + "." + std::to_string(version & 0xFF);
}

std::string LineDriverVersion(const MixerLine& line) {
    return DriverVersionText(line.Target.DriverVersion);
}

int ControlClassOf(std::uint32_t type) {
    // With bit 31 clear, the shift below can only give 0..7. For example, 0x50030001 gives 5, the
    // fader class.
    if (type & 0x80000000)
        return -1;
    return static_cast<int>(type >> 28);
}

bool IsCustomControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Custom);
}
bool IsMeterControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Meter);
}
bool IsSwitchControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Switch);
}
bool IsNumberControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Number);
}
bool IsSliderControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Slider);
}
bool IsFaderControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Fader);
}
bool IsTimeControl(const MixerControl& control) {
    return IsClass(control, ControlClass::Time);
}
bool IsListControl(const MixerControl& control) {
    return IsClass(control, ControlClass::List);
}

// Single select means subclass bits 0. For example, Mux 0x70010001 is single and MixerList
// 0x71010001 is multiple.
bool IsSingleSelectList(const MixerControl& control) {
    return IsListControl(control) && (control.Type & ControlType::SubclassMask) == 0;
}

bool IsMultipleSelectList(const MixerControl& control) {
    return IsListControl(control) && (control.Type & ControlType::SubclassMask) == 0x01000000;
}

bool IsAdjustableControl(const MixerControl& control) {
    const int cls = ControlClassOf(control.Type);
    // Classes 2 to 7, so custom and meter controls are excluded.
    return cls >= static_cast<int>(ControlClass::Switch) && cls <= static_cast<int>(ControlClass::List);
}

bool IsMuteControl(const MixerControl& control) {
    return control.Type == ControlType::Mute;
}
bool IsOnOffControl(const MixerControl& control) {
    return control.Type == ControlType::OnOff;
}
bool IsLoudnessControl(const MixerControl& control) {
    return control.Type == ControlType::Loudness;
}
bool IsVolumeControl(const MixerControl& control) {
    return control.Type == ControlType::Volume;
}

// Any switch type qualifies, not only on/off switches; the name decides.
bool IsBoostControl(const MixerControl& control) {
    if (!IsSwitchControl(control))
        return false;
    // The name is lowercased so the substring test ignores case, including for the Cyrillic word.
    const std::string name = Utf8ToLower(control.Name);
    for (const char* word : {"boost", "усиление", "+20"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

std::string ControlClassName(const MixerControl& control) {
    static const char* const names[] = {"CUSTOM", "METER", "SWITCH", "NUMBER",
                                        "SLIDER", "FADER", "TIME",   "LISTTEXT"};
    const int cls = ControlClassOf(control.Type);
    // The class is at most 7 here, so the index stays within the eight names.
    return cls < 0 ? "?" : names[cls];
}

std::string ControlTypeName(const MixerControl& control) {
    for (const TypeName& entry : ControlTypeNames)
        if (entry.Type == control.Type)
            return entry.Name;
    return "?";
}

// Each flag except DISABLED leaves a trailing space. For example, Uniform with Multiple gives
// "UNIFORM MULTIPLE ", and no flags give an empty string.
std::string ControlFlagsText(const MixerControl& control) {
    std::string text;
    if (control.Flags & ControlFlagUniform)
        text += "UNIFORM ";
    if (control.Flags & ControlFlagMultiple)
        text += "MULTIPLE ";
    if (control.Flags & ControlFlagDisabled)
        text += "DISABLED";
    return text;
}
