// Objects made from the new-object template: names, common and per-kind defaults, the properties dialog
// and the ping thread after a single object, and the two multi-object templates.
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "tests/objects_model/fake_creation_host.h"

#include <gtest/gtest.h>

namespace {

class ObjectCreationTest : public ::testing::Test {
protected:
    // Every creation joins the global PointList, so the list is emptied after each test.
    void TearDown() override { PointList.Clear(); }
    FakeCreationHost Host;
    TObjectCreation Creation{Host};
};

TEST_F(ObjectCreationTest, LiftBlockFromTheFirstItem) {
    // Code 0 at 100,50 makes a lift block with the full set of defaults, then goes through hint,
    // menu object and properties.
    const auto p = Creation.CreateFromResult(0, 100, 50);
    ASSERT_TRUE(p);
    EXPECT_EQ(PointList.Count(), 1u);
    EXPECT_EQ(p->GetName(), "Новый");
    EXPECT_EQ(p->Type, KindLiftBlock);
    EXPECT_EQ(p->Attrib, (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 28) |
                             (1u << 30));
    EXPECT_EQ(p->Left, 100);
    EXPECT_EQ(p->Top, 50);
    EXPECT_EQ(p->Adr, 255);
    EXPECT_EQ(p->PulseWidth, 1);
    EXPECT_EQ(p->Porog, 78);
    EXPECT_EQ(p->Attem, 10);
    EXPECT_EQ(p->MicVolume, 8192);
    EXPECT_EQ(p->AuxVolumeMO, 8192);
    EXPECT_EQ(p->Sound, 1);
    EXPECT_EQ(p->GetTemplate(), "%d");
    EXPECT_EQ(p->Panel1Level, 255);
    EXPECT_EQ(p->Panel2Level, 255);
    // Only checked to be set, since its value comes from the clock.
    EXPECT_GT(p->LastMoveTime, 0);
    EXPECT_EQ(Host.MenuObject, p);
    EXPECT_EQ(Host.Calls.back(), "properties Новый");
    EXPECT_TRUE(Host.MapModified);
    EXPECT_EQ(Host.Hints, 1);

    // The next one gets the next free name; a display object none.
    EXPECT_EQ(Creation.CreateFromResult(1, 0, 0)->GetName(), "Новый 1");
    // Code 20 also moves its caption, by -8 across and 2 down.
    const auto sensor = Creation.CreateFromResult(20, 0, 0);
    EXPECT_EQ(sensor->GetName(), "");
    EXPECT_EQ(sensor->Displacement, -8);
    EXPECT_EQ(sensor->DisplacementY, 2);
}

TEST_F(ObjectCreationTest, PerKindDefaults) {
    // Code 13 makes a concentrator with the four-temperatures bit and a caption offset of -4.
    const auto fqt = Creation.CreateFromResult(13, 0, 0);
    EXPECT_EQ(fqt->Type, KindConcentrator);
    EXPECT_TRUE(fqt->Attrib & AttribBit::FourTemperatures);
    EXPECT_EQ(fqt->Displacement, -4);

    // The picture is created without SwitchedOff, and its hint is its kind name.
    const auto picture = Creation.CreateFromResult(28, 0, 0);
    EXPECT_EQ(picture->Type, KindProgramPicture);
    EXPECT_FALSE(picture->Attrib & AttribBit::SwitchedOff);
    EXPECT_EQ(picture->GetHint(), picture->KindName());

    const auto loop = Creation.CreateFromResult(21, 0, 0);
    EXPECT_EQ(loop->GetTextNorma(), "Дверь закрыта");
    EXPECT_EQ(loop->GetTextAlarm(), "Дверь открыта");
    EXPECT_EQ(loop->GetSubName(), "Вход в машинное помещение");

    // Code 24 sets analog defaults: only positive values, a factor of 1 and a zero and change step
    // of 8192.
    const auto analog = Creation.CreateFromResult(24, 0, 0);
    EXPECT_EQ(analog->Displacement, 4);
    EXPECT_EQ(analog->DisplacementY, -19);
    EXPECT_EQ(analog->KindArea.OnlyPositive, 1);
    EXPECT_EQ(analog->KindArea.K, 1.0f);
    EXPECT_EQ(analog->KindArea.Zero, 8192);
    EXPECT_EQ(analog->KindArea.Change, 8192u);

    const auto smoke = Creation.CreateFromResult(29, 0, 0);
    EXPECT_EQ(smoke->GetTextAlarm(), "Обнаружен дым");
    EXPECT_TRUE(smoke->Attrib & AttribBit::AutoControl);

    // Code 101 starts with a reader number of 1 and a time of 60.
    const auto reader = Creation.CreateFromResult(101, 0, 0);
    EXPECT_EQ(reader->KindArea.TMNumber, 1);
    EXPECT_EQ(reader->KindArea.CntTime, 60);
    EXPECT_EQ(reader->GetSubName(), "Дверь машинного помещения");

    const auto fqts = Creation.CreateFromResult(17, 0, 0);
    EXPECT_EQ(fqts->KindArea.StatusFlags, 32);
    EXPECT_EQ(fqts->KindArea.EventCount, 255);

    const auto panel = Creation.CreateFromResult(19, 0, 0);
    // A new control panel starts with a bind pending and with entries already present.
    EXPECT_EQ(panel->KindArea.Lcz.BindPending, 1);
    EXPECT_TRUE(panel->KindArea.Lcz.HasEntries());

    const auto voice = Creation.CreateFromResult(7, 0, 0);
    EXPECT_EQ(voice->KindArea.PanelLevel, 255);
}

TEST_F(ObjectCreationTest, NetworkDeviceIsPingedAfterItsProperties) {
    // The host clears SwitchedOff during properties, so the object is switched on and the ping
    // request follows right after the properties.
    Host.SwitchOnInProperties = true;
    const auto p = Creation.CreateFromResult(50, 0, 0);
    EXPECT_EQ(p->KindArea.Period, 5000);
    EXPECT_EQ(p->KindArea.TimeOut, 2000);
    EXPECT_EQ(p->KindArea.GetIP(), "192.168.1.1");
    EXPECT_EQ(p->GetTextNorma(), "Доступен по сети");
    EXPECT_EQ(p->Displacement, -16);
    ASSERT_GE(Host.Calls.size(), 2u);
    EXPECT_EQ(Host.Calls[Host.Calls.size() - 2], "properties Новый");
    EXPECT_EQ(Host.Calls.back(), "ping");

    // Code 51 differs from 50 only in timing and subname, and it also ends with a ping.
    const auto fqte = Creation.CreateFromResult(51, 0, 0);
    EXPECT_EQ(fqte->KindArea.Period, 2000);
    EXPECT_EQ(fqte->KindArea.TimeOut, 200);
    EXPECT_EQ(fqte->GetSubName(), "Блок ФЩТ-Е");
    EXPECT_EQ(Host.Calls.back(), "ping");
}

TEST_F(ObjectCreationTest, GraphTextPluginAndNothing) {
    // With two plug-ins, code 41 reaches plug-in 1. The graph, text and plug-in requests return no
    // object but are passed to the host at the given place.
    Host.Plugins = 2;
    EXPECT_FALSE(Creation.CreateFromResult(26, 10, 20));
    EXPECT_FALSE(Creation.CreateFromResult(27, 10, 20));
    EXPECT_FALSE(Creation.CreateFromResult(41, 10, 20));
    EXPECT_EQ(Host.Calls,
              (std::vector<std::string>{"graph 10,20", "text 10,20 Новый текст...", "plugin 1 10,20"}));
    Host.MapModified = false;
    Host.Calls.clear();
    // Codes that name nothing leave the host calls, the modified flag and the list untouched.
    for (int code : {-1, 9, 42, 200})
        EXPECT_FALSE(Creation.CreateFromResult(code, 0, 0));
    EXPECT_TRUE(Host.Calls.empty());
    EXPECT_FALSE(Host.MapModified);
    EXPECT_EQ(PointList.Count(), 0u);
}

TEST_F(ObjectCreationTest, PageAndPlaceAreKeptInRange) {
    Host.Pages = 2;
    Host.Page = 5;
    // Page 5 of 2 is clamped to 1, the last page. The negative place is raised to 4,4.
    const auto p = Creation.SetObjectDefaults(-3, -1, KindLiftBlock, TGraphPoint::NewAttrib);
    EXPECT_EQ(p->MapIndex, 1);
    EXPECT_EQ(p->Left, 4);
    EXPECT_EQ(p->Top, 4);
}

TEST_F(ObjectCreationTest, MachineRoomTemplateMakesTenObjectsOfOneName) {
    // Code 30 at 100,100 places ten objects at fixed offsets from that point, all with one name,
    // and opens no properties dialog.
    Creation.CreateFromResult(30, 100, 100);
    const auto all = PointList.Snapshot();
    ASSERT_EQ(all.size(), 10u);
    for (const auto& p : all)
        EXPECT_EQ(p->GetName(), "Новый");
    EXPECT_EQ(all[0]->Type, KindLiftBlock);
    EXPECT_EQ(all[0]->Attrib, 0xE8u | AttribBit::Shown) << "a lift block is always shown";
    EXPECT_EQ(all[1]->Type, KindTemperatureSensor);
    EXPECT_EQ(all[1]->Top, 72);
    const char* doors[] = {"Вход в машинное помещение", "Люк на крышу", "Выход на крышу", "Вход в подвал 1",
                           "Вход в подвал 2"};
    for (int i = 0; i < 5; ++i) {
        const auto& loop = all[2 + i];
        EXPECT_EQ(loop->Type, KindSecurityLoop);
        // The five loops sit 13 apart from left 136 in one row at top 104, numbered 0 to 4, each
        // with its own door subname.
        EXPECT_EQ(loop->Left, 136 + 13 * i);
        EXPECT_EQ(loop->Top, 104);
        EXPECT_EQ(loop->KindArea.OhranaNum, i);
        EXPECT_EQ(loop->GetSubName(), doors[i]);
    }
    EXPECT_EQ(all[7]->Type, KindVoiceBlock);
    EXPECT_EQ(all[7]->Attrib, 0x180u | AttribBit::Shown);
    EXPECT_EQ(all[7]->KindArea.Podval, 1);
    EXPECT_EQ(all[7]->GetSubName(), "Подвал");
    // The second voice block differs from the first in Podval, its subname and its left of 176.
    EXPECT_EQ(all[8]->Type, KindVoiceBlock);
    EXPECT_EQ(all[8]->KindArea.Podval, 0);
    EXPECT_EQ(all[8]->GetSubName(), "Электрощитовая");
    EXPECT_EQ(all[8]->Left, 176);
    EXPECT_EQ(all[9]->Type, KindLightingControl);
    EXPECT_EQ(all[9]->Top, 72);
    EXPECT_TRUE(Host.MapModified);
    EXPECT_EQ(std::count(Host.Calls.begin(), Host.Calls.end(), "properties Новый"), 0);
}

TEST_F(ObjectCreationTest, HoistTemplate) {
    // The name "Новый" is already taken, so every hoist template object gets "Новый 1". The
    // template adds six objects after the existing one.
    PointList.Add(std::make_shared<TGraphPoint>(0, 0, 0, "Новый", 0));
    Creation.CreateFromResult(31, 10, 10);
    const auto all = PointList.Snapshot();
    ASSERT_EQ(all.size(), 7u);
    const auto& block = all[1];
    EXPECT_EQ(block->GetName(), "Новый 1");
    EXPECT_FALSE(block->Attrib & AttribBit::SwitchedOff);
    EXPECT_TRUE(block->Attrib & AttribBit::Hoist);
    EXPECT_EQ(block->GetImageListFile(), "Bmp\\Zov_104x87.iml");
    EXPECT_EQ(block->KindArea.BzlType, 6);
    EXPECT_EQ(block->UseX, 255);
    for (std::size_t i = 2; i < all.size(); ++i)
        EXPECT_EQ(all[i]->GetName(), "Новый 1");
    // Objects 3 and 4 read their data from the hoist block.
    EXPECT_EQ(all[3]->GetDataSource(), block);
    EXPECT_EQ(all[4]->GetDataSource(), block);
    EXPECT_EQ(all[4]->GetSubName(), "ПУ подъёмника нижнее");
    EXPECT_EQ(all[6]->GetTextAlarm(), "Крышка открыта");
    // The hoist template also asks the host to enable speech polling.
    EXPECT_NE(std::find(Host.Calls.begin(), Host.Calls.end(), "speak"), Host.Calls.end());
}

} // namespace
