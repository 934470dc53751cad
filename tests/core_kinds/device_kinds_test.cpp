/*
 * Checks the tables that classify device kinds: which groups each kind belongs to, its short and
 * long names and its keyword. It also checks how a point's attribute word changes its short name,
 * visibility, lift state and block check, how a free program name is proposed, and that the named
 * kind and bit constants keep fixed numbers. Groups packs seven group predicates into one string,
 * so one table row per kind covers them all. Kinds 24, 99 and 255 check the fallback for unknown
 * kinds.
 */
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

// Group membership per kind, one letter per group: Line, Network, Polled, needs Data source,
// data-source Page, state Texts, always Visible.
std::string Groups(std::uint8_t kind) {
    // Each position is fixed, so a kind in no group gives "-------" and a kind in every group
    // would give "LNPDSTV".
    std::string s;
    s += IsLineKind(kind) ? 'L' : '-';
    s += IsNetworkKind(kind) ? 'N' : '-';
    s += IsPolledKind(kind) ? 'P' : '-';
    s += NeedsDataSourceKind(kind) ? 'D' : '-';
    s += HasDataSourceKind(kind) ? 'S' : '-';
    s += HasStateTextsKind(kind) ? 'T' : '-';
    s += IsAlwaysVisibleKind(kind) ? 'V' : '-';
    return s;
}

} // namespace

TEST(DeviceKinds, GroupsOfEveryKind) {
    // Row n is kind n, eight per source line. For example, kind 0 reads "L-P---V" (line, polled,
    // always visible) and kind 17 reads "-N---T-" (network with state texts, not always visible).
    const char* expected[DeviceKindCount] = {
        "L-P---V", "---DS-V", "---DSTV", "---DS--", "---DS-V", "---DS-V", "L-P----", "L-P----",
        "L-P----", "----STV", "----S-V", "----STV", "L-P----", "L-P----", "L-P---V", "------V",
        "---DSTV", "-N---T-", "-NP--T-", "L-P----", "---DS-V", "---DST-", "L-P---V", "L-P----",
    };
    // All rows share one assertion, so the kind is streamed into the failure message to name the
    // row that differs.
    for (int kind = 0; kind < DeviceKindCount; ++kind)
        EXPECT_EQ(Groups(static_cast<std::uint8_t>(kind)), expected[kind]) << "kind " << kind;
    // Unknown kinds belong to no group but are always visible.
    for (int kind : {24, 99, 255})
        EXPECT_EQ(Groups(static_cast<std::uint8_t>(kind)), "------V") << "kind " << kind;
}

TEST(DeviceKinds, NamesAndKeywords) {
    EXPECT_STREQ(KindShortName(0), "ЖРН(Л)");
    EXPECT_STREQ(KindLongName(0), "Блок дисп. контроля");
    EXPECT_STREQ(KindKeyword(0), "Lift");
    EXPECT_STREQ(KindShortName(17), "Сет.оборуд.");
    EXPECT_STREQ(KindLongName(18), "Блок ФЩТ-Ethernet");
    EXPECT_STREQ(KindKeyword(20), "TumblerQem");
    EXPECT_STREQ(KindLongName(23), "Блок пульта управления");
    // Shared entries.
    EXPECT_STREQ(KindKeyword(4), "Qem");
    EXPECT_STREQ(KindKeyword(7), "Qem");
    EXPECT_STREQ(KindShortName(3), "Парам.");
    EXPECT_STREQ(KindShortName(10), "Парам.");
    // No keyword for kind 23 and beyond; unknown kinds get the unknown names.
    EXPECT_EQ(KindKeyword(23), nullptr);
    EXPECT_EQ(KindKeyword(24), nullptr);
    EXPECT_STREQ(KindShortName(24), "Неизв.");
    EXPECT_STREQ(KindLongName(200), "Неизвестное оборудование");
    // Every kind 0..23 has names, and the long names are distinct.
    std::set<std::string> longNames;
    // A set drops duplicates, so a size equal to DeviceKindCount means no two long names coincide.
    for (int kind = 0; kind < DeviceKindCount; ++kind) {
        ASSERT_NE(KindShortName(static_cast<std::uint8_t>(kind)), nullptr);
        longNames.insert(KindLongName(static_cast<std::uint8_t>(kind)));
    }
    EXPECT_EQ(longNames.size(), static_cast<std::size_t>(DeviceKindCount));
}

TEST(DeviceKinds, ObjectShortNameFollowsTheLiftController) {
    // 0x40000080 is Shown | SwitchedOff by the bit table at the end of this file, and neither bit
    // changes the short name. LiftControllerPolled does, and in these cases only for kind 0, since
    // kind 8 keeps its name. Kind 30 lies past the table and gets the unknown short name.
    EXPECT_STREQ(PointKindShortName(0, 0x40000080), "ЖРН");
    EXPECT_STREQ(PointKindShortName(0, 0x40000080 | AttribBit::LiftControllerPolled), "ЖРН-Л");
    EXPECT_STREQ(PointKindShortName(8, AttribBit::LiftControllerPolled), "ФЩТ");
    EXPECT_STREQ(PointKindShortName(30, 0), "Неизв.");
}

TEST(DeviceKinds, HiddenObjectShownWhileTheOperatorMayMoveOrEdit) {
    // 0x80 is AttribBit::SwitchedOff. Either of the two flags alone shows the point, and so does
    // the Shown bit with both flags off.
    const std::uint32_t hidden = 0x00000080;
    EXPECT_FALSE(PointIsShown(hidden, false, false));
    EXPECT_TRUE(PointIsShown(hidden, true, false));
    EXPECT_TRUE(PointIsShown(hidden, false, true));
    EXPECT_TRUE(PointIsShown(hidden | AttribBit::Shown, false, false));
}

TEST(DeviceKinds, LiftStateAndHoistBlock) {
    struct Case {
        std::uint8_t Kind;
        std::uint32_t Attrib;
        std::uint8_t Alarm1, Alarm2;
        bool Expected;
    };
    // Each case holds a kind, an attribute word, the two alarm bytes and the expected
    // PointHasLiftState result. For kind 0, either LiftControllerPolled or SerialLift is enough.
    // Otherwise a nonzero input field in either alarm byte counts: 0x85 keeps input 5 beside the
    // 0x80 inversion bit, while 0x80 with 0x08 counts as nothing. FourTemperatures makes the alarm
    // bytes ignored but not the controller bit, and kind 7 gives false even with the bit and
    // nonzero bytes.
    const Case cases[] = {
        {0, 0, 0, 0, false},
        {0, AttribBit::LiftControllerPolled, 0, 0, true},
        {0, AttribBit::SerialLift, 0, 0, true},
        {0, 0, 3, 0, true},
        {0, 0, 0, 0x85, true},                         // input 5, inverted
        {0, 0, 0x80, 0x08, false},                     // inversion bit and a bit outside the input field
        {0, AttribBit::FourTemperatures, 3, 4, false}, // the bytes carry temperatures
        {0, AttribBit::FourTemperatures | AttribBit::LiftControllerPolled, 0, 0, true},
        {7, AttribBit::LiftControllerPolled, 3, 3, false},
    };
    // std::hex prints the attribute word in hex, so it can be matched against the AttribBit
    // values.
    for (const Case& c : cases)
        EXPECT_EQ(PointHasLiftState(c.Kind, c.Attrib, c.Alarm1, c.Alarm2), c.Expected)
            << "kind " << int(c.Kind) << " attrib " << std::hex << c.Attrib;

    // With LiftControllerPolled the answer switches between 99 and 100 in the second argument;
    // without that bit even 200 gives false.
    EXPECT_FALSE(PointIsFrjBlock(AttribBit::LiftControllerPolled, 99));
    EXPECT_TRUE(PointIsFrjBlock(AttribBit::LiftControllerPolled, 100));
    EXPECT_FALSE(PointIsFrjBlock(0, 200));
}

TEST(DeviceKinds, ProposedProgramNameTakesTheFirstFreeNumber) {
    const std::set<std::string> taken = {"lift1", "LIFT2", "Lift4"};
    // The lambda lowercases both sides, so "LIFT2" still blocks "Lift2".
    auto isTaken = [&](std::string_view name) {
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& t : taken) {
            std::string l = t;
            for (char& c : l)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (l == lower)
                return true;
        }
        return false;
    };
    // Kind 0's keyword is "Lift". Lift1 and Lift2 are taken and Lift3 is free, so the answer is
    // the first gap and not one past the highest number, which would be Lift5. "Qem" has no taken
    // names and gives Qem1. Kind 23 has no keyword and kind 40 is unknown, so both give an empty
    // name.
    EXPECT_EQ(ProposeProgName(0, isTaken), "Lift3");
    EXPECT_EQ(ProposeProgName(4, isTaken), "Qem1");
    EXPECT_EQ(ProposeProgName(23, isTaken), "");
    EXPECT_EQ(ProposeProgName(40, isTaken), "");
}

// The named kinds and bits stand for the numbers that map files, the journal and the devices store.
TEST(DeviceKinds, NamedKindsAndBitsKeepTheirNumbers) {
    // Pairs each named kind with the long name at its position; the loop requires the constants to
    // run from 0 to 23 in this order.
    const std::pair<std::uint8_t, const char*> kinds[] = {
        {KindLiftBlock, "Блок дисп. контроля"},
        {KindTemperatureSensor, "Температурный датчик"},
        {KindSecurityLoop, "Охранный датчик"},
        {KindLiftParameter, "Параметр лифта"},
        {KindLightingControl, "Управление освещением (ЧЭМ-Л)"},
        {KindVoiceBlock, "Блок голосовой связи"},
        {KindAnalogBlock, "Блок аналоговых датчиков"},
        {KindIndicationBlock, "Блок информационно-управляющий"},
        {KindConcentrator, "Концентратор контактных датчиков"},
        {KindIndicator, "Индикатор"},
        {KindAnalogParameter, "Аналоговый Параметр"},
        {KindControlledSwitch, "Управляемый переключатель"},
        {KindDuplexBlock, "Блок передачи данных дуплексный"},
        {KindLevelMeter, "Измеритель уровня"},
        {KindManualCallPoint, "Указатель извещатель ручной-РЦ"},
        {KindProgramPicture, "Программируемая картинка"},
        {KindSmokeSensor, "Дымовой датчик"},
        {KindNetworkDevice, "Сетевое оборудование"},
        {KindAccessBlock, "Блок ФЩТ-Ethernet"},
        {KindSensorConcentrator, "Концентратор ФЩТ-С"},
        {KindChannelSwitch, "Тумблер управления каналом ЧЭМ"},
        {KindKeyReader, "Контроллер ТМ-ЗОРВА"},
        {KindEmergencyBlock, "Блок экстренной связи"},
        {KindControlPanel, "Блок пульта управления"},
    };
    for (std::size_t n = 0; n < std::size(kinds); ++n) {
        EXPECT_EQ(kinds[n].first, n);
        EXPECT_STREQ(KindLongName(kinds[n].first), kinds[n].second);
    }

    // Each pair holds a named value and its fixed number, and combined entries check several bits
    // at once. For example, 3u << IntercomShift equals 0x600000, which puts the shift at 21, and
    // LightOn | Starter equals 0x30.
    const std::pair<std::uint32_t, std::uint32_t> bits[] = {
        {StateBit::CarCall, 0x1},
        {StateBit::Tripped, 0x4},
        {StateBit::LightOn | StateBit::Starter, 0x30},
        {StateBit::StopButton, 0x40},
        {StateBit::Fault, 0x200},
        {StateBit::MainsLost, 0x800},
        {StateBit::AboveThreshold, 0x1000},
        {StateBit::TemperatureJump, 0x2000},
        {StateBit::NoAnswer, 0x4000},
        {StateBit::Passenger, 0x20000},
        {StateBit::PictureChanged, 0x40000},
        {StateBit::RemoteTalk, 0x400000},
        {AttribBit::WaitingPhrase, 0x6},
        {AttribBit::LiftControllerPolled, 0x8},
        {AttribBit::SwitchedOff, 0x80},
        {AttribBit::CaptionTransparent, 0x800},
        {AttribBit::AutoReset, 0x1000},
        {AttribBit::CaptionHidden, 0x4000},
        {AttribBit::ProtocolX, 0x10000},
        {3u << AttribBit::IntercomShift, 0x600000},
        {AttribBit::StopRequested | AttribBit::OverheatStop, 0x1800000},
        {AttribBit::SerialLift, 0x8000000},
        {AttribBit::InputTable, 0x20000000},
        {AttribBit::Shown, 0x40000000},
    };
    for (const auto& [named, mask] : bits)
        EXPECT_EQ(named, mask);
}
