// The settings dialog's binding table: ranges, conversions, masks and the text rules, as one table.
#include "mainwindow/settings/setting_binding.h"

#include "core/settings/settings.h"
#include "tests/support/settings_snapshot.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const SettingBinding& Row(const char* name) {
    const SettingBinding* row = FindSetupBinding(name);
    EXPECT_NE(row, nullptr) << name;
    return *row;
}

} // namespace

TEST(SetupBindings, EveryRowIsComplete) {
    std::set<std::string> names;
    for (const SettingBinding& row : SetupBindings()) {
        EXPECT_TRUE(names.insert(row.Name).second) << "name used twice: " << row.Name;
        EXPECT_FALSE(std::holds_alternative<std::monostate>(row.Target)) << row.Name;
        EXPECT_GE(row.Page, 1) << row.Name;
        EXPECT_LE(row.Page, 25) << row.Name;
        if (row.Control == BindControl::Choice) {
            EXPECT_FALSE(row.Items.empty()) << row.Name;
        }
        if (row.Control == BindControl::UpDown) {
            EXPECT_LT(row.Min, row.Max) << row.Name;
        }
        if (row.Control == BindControl::Text || row.Control == BindControl::Password) {
            EXPECT_TRUE(std::holds_alternative<std::string*>(row.Target)) << row.Name;
        }
    }
}

// The defaults pass through the dialog unchanged, so OK without a change changes no setting.
TEST(SetupBindings, DefaultsComeBackUnchanged) {
    SettingsSnapshot snapshot;
    for (const SettingBinding& row : SetupBindings()) {
        const std::int32_t before = ReadSettingValue(row.Target);
        const std::string text = ShownText(row);
        if (IsTextBinding(row))
            StoreShownText(row, text);
        else
            StoreShownValue(row, ShownValue(row));
        EXPECT_EQ(ReadSettingValue(row.Target), before) << row.Name;
        EXPECT_EQ(ShownText(row), text) << row.Name;
    }
}

TEST(SetupBindings, ValuesPassThroughTheirControls) {
    struct Case {
        const char* Name;
        std::int32_t Stored;
        int Shown;       // what the control shows
        int Entered;     // what the user leaves in the control
        std::int32_t Ok; // stored after OK
    };
    const Case cases[] = {
        {"OprosPeriod", 20000, 10000, 10000, 10000}, // clamped into the up-down's range
        {"OprosPeriod", -5, 0, 0, 0},
        {"TempGradient", 1, 3, 3, 3},
        {"NoMoveTime", 900, 15, 15, 900}, // seconds shown in minutes
        {"NoMoveTime", 90, 1, 1, 60},
        {"AvtoporogStartPos", 0, -128, -128, 0}, // a negative position read back signed
        {"AvtoporogEndPos", 168, 40, 40, 168},
        {"AvtoporogEndPos", 168, 40, 127, 255},
        {"ScreenSaverBit0", 0x81, 1, 0, 0x80}, // bit 7 lies outside the page's bits and stays
        {"ScreenSaverBit6", 0x81, 0, 1, 0xC1},
        {"AutoSwitch", 0x21E, 2, 1, 0x21D}, // bits 0..1 as the item, bit 9 stays
        {"AutoSwitchBit3", 0x21E, 1, 0, 0x216},
        {"Filter", 1, 1, 0, 0},
        {"SndRecAll", 0, 0, 1, 1},
        {"SndRecAll", 5, 1, 0, 0},
        {"CallMORepeat", 4, 2, 2, 2},      // an item past the list shows the last one
        {"FilterOnHour", 300, 23, 23, 23}, // the low byte (44) clamped into the hour
        {"FilterOnMin", 59, 59, 59, 59},
        {"KpwMax", 32767, 32767, 32767, 32767},
        {"MaxClients", 50, 20, 20, 20},
        {"MapMove", 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SettingsSnapshot snapshot;
        const SettingBinding& row = Row(c.Name);
        WriteSettingValue(row.Target, c.Stored);
        EXPECT_EQ(ShownValue(row), c.Shown) << c.Name << " " << c.Stored;
        StoreShownValue(row, c.Entered);
        EXPECT_EQ(ReadSettingValue(row.Target), c.Ok) << c.Name << " " << c.Stored;
    }
}

TEST(SetupBindings, EditTextsAreReadAsTheirRowsSay) {
    struct Case {
        const char* Name;
        const char* Text;
        std::int32_t Stored;
    };
    const Case cases[] = {
        {"Port", "80", 9900},   {"Port", "нет", 9900},  {"Port", "5000", 5000}, {"Port", "40000", 9900},
        {"Port", "1024", 1024}, {"Port", "1023", 9900}, {"LogMax", "abc", 0},   {"LogMax", " 250x", 250},
        {"A1", "12", 12},       {"A2", "", 0},
    };
    for (const Case& c : cases) {
        SettingsSnapshot snapshot;
        const SettingBinding& row = Row(c.Name);
        StoreShownText(row, c.Text);
        EXPECT_EQ(ReadSettingValue(row.Target), c.Stored) << c.Name << " '" << c.Text << "'";
    }
}

TEST(SetupBindings, TextsAreCopiedUnchanged) {
    SettingsSnapshot snapshot;
    StoreShownText(Row("TempTemplate"), "t=%d\nград");
    EXPECT_EQ(TempTemplate, "t=%d\nград");
    Pass = "секрет";
    EXPECT_EQ(ShownText(Row("Pass")), "секрет");
    EXPECT_EQ(Row("Pass").Control, BindControl::Password);
}
