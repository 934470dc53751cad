// Which control commands of the monitoring system act, and on which object.
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "remote/monitoring/nz_control_commands.h"

#include <gtest/gtest.h>

namespace {

// The fixture fills the global PointList with three objects, two of them at address 3.4. It saves
// RemoteControl, A1 and A2 and restores them afterwards.
class NorvekCommands : public ::testing::Test {
protected:
    void SetUp() override {
        SavedRemote = RemoteControl;
        SavedA1 = A1;
        SavedA2 = A2;
        RemoteControl = true;
        A1 = 2;
        A2 = 1;
        First = Add(3, 4);
        Second = Add(3, 4); // same address: the first one counts
        Other = Add(3, 5);
    }
    void TearDown() override {
        // Clearing PointList keeps objects from one test from being found by the next.
        PointList.Clear();
        RemoteControl = SavedRemote;
        A1 = SavedA1;
        A2 = SavedA2;
    }
    std::shared_ptr<TGraphPoint> Add(std::uint16_t a3, std::uint16_t a4) {
        auto p = std::make_shared<TGraphPoint>(0, 0, 0, "Объект", 0);
        p->A3 = a3;
        p->A4 = a4;
        PointList.Add(p);
        return p;
    }
    static SControlCommand Command(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3, std::uint16_t a4) {
        SControlCommand c;
        c.A1 = a1;
        c.A2 = a2;
        c.A3 = a3;
        c.A4 = a4;
        // The code value is fixed at 255; these tests only check which object a command targets.
        c.Code = 255;
        return c;
    }

    std::shared_ptr<TGraphPoint> First, Second, Other;
    bool SavedRemote = false;
    std::int16_t SavedA1 = 0, SavedA2 = 0;
};

} // namespace

TEST_F(NorvekCommands, OnlyCommandsForThisWorkstationAndAnObjectAct) {
    struct Row {
        const char* Name;
        SControlCommand Command;
        bool Remote;
        int Target; // 0 none, 1 First, 2 Other
    };
    const Row rows[] = {
        {"accepted", Command(2, 1, 3, 4), true, 1},
        {"second object", Command(2, 1, 3, 5), true, 2},
        {"remote control off", Command(2, 1, 3, 4), false, 0},
        {"other A1", Command(3, 1, 3, 4), true, 0},
        {"other A2", Command(2, 2, 3, 4), true, 0},
        {"A1 zero", Command(0, 1, 3, 4), true, 0},
        {"A3 zero", Command(2, 1, 0, 4), true, 0},
        {"A4 zero", Command(2, 1, 3, 0), true, 0},
        {"no such object", Command(2, 1, 9, 9), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        RemoteControl = row.Remote;
        const auto target = NorvekCommandTarget(row.Command);
        // Targets are compared as shared_ptr identity, so getting First rather than Second shows
        // that the first match wins.
        EXPECT_EQ(target, row.Target == 1 ? First : row.Target == 2 ? Other : nullptr);
    }
}

TEST_F(NorvekCommands, SettingsWithTheHighBitMatchAsUnsigned) {
    // 0x8001 stored in the int16 setting is negative. A command carrying unsigned 0x8001 must
    // still match it, so the comparison treats the setting as unsigned.
    A1 = static_cast<std::int16_t>(0x8001);
    EXPECT_EQ(NorvekCommandTarget(Command(0x8001, 1, 3, 4)), First);
}
