// Names, descriptions and kind tests of mixer lines and controls.
#include "audio/mixer/mixer_names.h"

#include <gtest/gtest.h>

namespace {

// Sets only the component type and the flags.
MixerLine LineOf(std::uint32_t type, std::uint32_t flags = 0) {
    MixerLine line;
    line.ComponentType = type;
    line.Flags = flags;
    return line;
}

// Sets only the type, the name and the flags.
MixerControl ControlOf(std::uint32_t type, const std::string& name = "", std::uint32_t flags = 0) {
    MixerControl control;
    control.Type = type;
    control.Name = name;
    control.Flags = flags;
    return control;
}

} // namespace

// Destination types run from 0 to 8 and source types from 0x1000 to 0x100A; values just past
// either range, or just below the sources, give "Unknown..." for both name and description.
TEST(MixerLineNames, TypesHaveNamesAndDescriptions) {
    const std::tuple<std::uint32_t, const char*, const char*> cases[] = {
        {0, "DST_UNDEFINED", "Вход неопределенного типа"},
        {8, "DST_VOICEIN", "Вход для записи/распознавания голоса"},
        {9, "Unknown...", "Unknown..."},
        {0x1000, "SRC_UNDEFINED", "Выход источника неопределенного типа"},
        {0x1002, "SRC_LINE",
         "Нерегулируемый выход дополнительного\n линейного предусилителя\n(поддерживается не всеми "
         "микшерами)"},
        {0x100A, "SRC_ANALOG", "Выход источника аналогового сигнала"},
        {0x100B, "Unknown...", "Unknown..."},
        {0x0FFF, "Unknown...", "Unknown..."},
    };
    for (const auto& [type, name, text] : cases) {
        EXPECT_EQ(LineTypeName(LineOf(type)), name) << type;
        EXPECT_EQ(LineTypeText(LineOf(type)), text) << type;
    }
    // The component type is compared exactly.
    EXPECT_TRUE(IsLineType(LineOf(7), 7));
    EXPECT_FALSE(IsLineType(LineOf(7), 4));
}

// 0x80000000 reads as SOURCE, 0x1 as ACTIVE and 0x8000 as DISCONNECTED; when DISCONNECTED and
// ACTIVE are both set, only DISCONNECTED shows, and no flag gives "Unknown".
TEST(MixerLineNames, FlagsTexts) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x80000001, "ACTIVE SOURCE"}, {0x00000001, "ACTIVE"}, {0x80008001, "DISCONNECTED SOURCE"},
        {0x00008000, "DISCONNECTED"},  {0x80000000, "SOURCE"}, {0, "Unknown"},
    };
    for (const auto& [flags, text] : cases)
        EXPECT_EQ(LineFlagsText(LineOf(0, flags)), text) << std::hex << flags;
    MixerLine line;
    line.Target.DriverVersion = 0x0A03;
    // The high and low bytes print in decimal, so 0x0A03 reads "10.3".
    EXPECT_EQ(LineDriverVersion(line), "10.3");
}

// Class and type are named separately: a type whose class is known but whose value is not listed
// gets the class and "?", an unknown class gives "?" for both, and some listed types have a class
// but an empty type name.
TEST(MixerControlNames, ClassesAndTypes) {
    const std::tuple<std::uint32_t, const char*, const char*> cases[] = {
        {ControlType::Custom, "CUSTOM", "CUSTOM"},
        {ControlType::PeakMeter, "METER", "PEAKMETER"},
        {ControlType::BassBoost, "SWITCH", "BOOST"},
        {ControlType::Button, "SWITCH", "BUTTON"},
        {ControlType::Unsigned, "NUMBER", ""},
        {ControlType::SurroundPan, "SLIDER", ""},
        {ControlType::Volume, "FADER", "VOLUME"},
        {ControlType::MilliTime, "TIME", "MILLITIME"},
        {ControlType::MixerList, "LISTTEXT", "MIXER"},
        {0x50030009, "FADER", "?"},
        {0x80000000, "?", "?"},
        {0xF0000000, "?", "?"},
    };
    for (const auto& [type, cls, name] : cases) {
        EXPECT_EQ(ControlClassName(ControlOf(type)), cls) << std::hex << type;
        EXPECT_EQ(ControlTypeName(ControlOf(type)), name) << std::hex << type;
    }
}

// Fader shares the volume's class but is not a volume; type 0 counts as custom; list controls
// count as adjustable, while meters and custom controls do not.
TEST(MixerControlNames, KindTests) {
    EXPECT_TRUE(IsSingleSelectList(ControlOf(ControlType::Mux)));
    EXPECT_FALSE(IsMultipleSelectList(ControlOf(ControlType::Mux)));
    EXPECT_TRUE(IsMultipleSelectList(ControlOf(ControlType::MixerList)));
    EXPECT_FALSE(IsSingleSelectList(ControlOf(ControlType::Volume)));
    EXPECT_TRUE(IsAdjustableControl(ControlOf(ControlType::MilliTime)));
    EXPECT_TRUE(IsAdjustableControl(ControlOf(ControlType::Mux)));
    EXPECT_FALSE(IsAdjustableControl(ControlOf(ControlType::PeakMeter)));
    EXPECT_FALSE(IsAdjustableControl(ControlOf(ControlType::Custom)));
    EXPECT_FALSE(IsAdjustableControl(ControlOf(0xA0000000)));
    EXPECT_TRUE(IsMuteControl(ControlOf(ControlType::Mute)));
    EXPECT_TRUE(IsOnOffControl(ControlOf(ControlType::OnOff)));
    EXPECT_TRUE(IsLoudnessControl(ControlOf(ControlType::Loudness)));
    EXPECT_TRUE(IsVolumeControl(ControlOf(ControlType::Volume)));
    EXPECT_FALSE(IsVolumeControl(ControlOf(ControlType::Fader)));
    EXPECT_TRUE(IsCustomControl(ControlOf(0)));
    EXPECT_TRUE(IsNumberControl(ControlOf(ControlType::Decibels)));
    EXPECT_TRUE(IsSliderControl(ControlOf(ControlType::Pan)));
    EXPECT_TRUE(IsTimeControl(ControlOf(ControlType::MicroTime)));
    EXPECT_TRUE(IsMeterControl(ControlOf(ControlType::BooleanMeter)));
}

// A boost needs a switch type (OnOff or Boolean) and a boost-like name, matched regardless of
// letter case, Russian names included; volumes named "Mic Boost" or "+20" are not boosts.
TEST(MixerControlNames, BoostSwitches) {
    const std::tuple<std::uint32_t, const char*, bool> cases[] = {
        {ControlType::OnOff, "Mic +20dB", true},          {ControlType::OnOff, "MIC BOOST", true},
        {ControlType::Boolean, "Microphone Boost", true}, {ControlType::OnOff, "УСИЛЕНИЕ микрофона", true},
        {ControlType::OnOff, "Усиление", true},           {ControlType::OnOff, "Mute", false},
        {ControlType::Volume, "Mic Boost", false},        {ControlType::Volume, "+20", false},
    };
    for (const auto& [type, name, boost] : cases)
        EXPECT_EQ(IsBoostControl(ControlOf(type, name)), boost) << name;
}

TEST(MixerControlNames, FlagsTexts) {
    // Flag 1 gives UNIFORM, 2 gives MULTIPLE and 0x80000000 gives DISABLED; every word except
    // DISABLED is followed by a space, so the text can end in a space.
    EXPECT_EQ(ControlFlagsText(ControlOf(0, "", 3)), "UNIFORM MULTIPLE ");
    EXPECT_EQ(ControlFlagsText(ControlOf(0, "", 0x80000003)), "UNIFORM MULTIPLE DISABLED");
    EXPECT_EQ(ControlFlagsText(ControlOf(0, "", 2)), "MULTIPLE ");
    EXPECT_EQ(ControlFlagsText(ControlOf(0, "", 0)), "");
}
