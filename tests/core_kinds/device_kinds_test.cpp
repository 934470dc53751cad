#include "core/record/device_kinds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

// Group membership per kind, one letter per group: Line, Network, Polled, needs Data source,
// data-source Page, state Texts, always Visible.
std::string Groups(std::uint8_t kind) {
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
    const char* expected[DeviceKindCount] = {
        "L-P---V", "---DS-V", "---DSTV", "---DS--", "---DS-V", "---DS-V", "L-P----", "L-P----",
        "L-P----", "----STV", "----S-V", "----STV", "L-P----", "L-P----", "L-P---V", "------V",
        "---DSTV", "-N---T-", "-NP--T-", "L-P----", "---DS-V", "---DST-", "L-P---V", "L-P----",
    };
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
    for (int kind = 0; kind < DeviceKindCount; ++kind) {
        ASSERT_NE(KindShortName(static_cast<std::uint8_t>(kind)), nullptr);
        longNames.insert(KindLongName(static_cast<std::uint8_t>(kind)));
    }
    EXPECT_EQ(longNames.size(), static_cast<std::size_t>(DeviceKindCount));
}

TEST(DeviceKinds, ObjectShortNameFollowsTheLiftController) {
    EXPECT_STREQ(PointKindShortName(0, 0x40000080), "ЖРН");
    EXPECT_STREQ(PointKindShortName(0, 0x40000080 | AttribLiftControllerPolled), "ЖРН-Л");
    EXPECT_STREQ(PointKindShortName(8, AttribLiftControllerPolled), "ФЩТ");
    EXPECT_STREQ(PointKindShortName(30, 0), "Неизв.");
}

TEST(DeviceKinds, HiddenObjectShownWhileTheOperatorMayMoveOrEdit) {
    const std::uint32_t hidden = 0x00000080;
    EXPECT_FALSE(PointIsShown(hidden, false, false));
    EXPECT_TRUE(PointIsShown(hidden, true, false));
    EXPECT_TRUE(PointIsShown(hidden, false, true));
    EXPECT_TRUE(PointIsShown(hidden | AttribShown, false, false));
}

TEST(DeviceKinds, LiftStateAndHoistBlock) {
    struct Case {
        std::uint8_t Kind;
        std::uint32_t Attrib;
        std::uint8_t Alarm1, Alarm2;
        bool Expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false},
        {0, AttribLiftControllerPolled, 0, 0, true},
        {0, AttribSerialLift, 0, 0, true},
        {0, 0, 3, 0, true},
        {0, 0, 0, 0x85, true},                    // input 5, inverted
        {0, 0, 0x80, 0x08, false},                // inversion bit and a bit outside the input field
        {0, AttribFourTemperatures, 3, 4, false}, // the bytes carry temperatures
        {0, AttribFourTemperatures | AttribLiftControllerPolled, 0, 0, true},
        {7, AttribLiftControllerPolled, 3, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointHasLiftState(c.Kind, c.Attrib, c.Alarm1, c.Alarm2), c.Expected)
            << "kind " << int(c.Kind) << " attrib " << std::hex << c.Attrib;

    EXPECT_FALSE(PointIsFrjBlock(AttribLiftControllerPolled, 99));
    EXPECT_TRUE(PointIsFrjBlock(AttribLiftControllerPolled, 100));
    EXPECT_FALSE(PointIsFrjBlock(0, 200));
}

TEST(DeviceKinds, ProposedProgramNameTakesTheFirstFreeNumber) {
    const std::set<std::string> taken = {"lift1", "LIFT2", "Lift4"};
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
    EXPECT_EQ(ProposeProgName(0, isTaken), "Lift3");
    EXPECT_EQ(ProposeProgName(4, isTaken), "Qem1");
    EXPECT_EQ(ProposeProgName(23, isTaken), "");
    EXPECT_EQ(ProposeProgName(40, isTaken), "");
}
