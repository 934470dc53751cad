// Importing a map fragment: offsets and the renaming of names that the map already has.
#include "core/map/map_page.h"
#include "core/map/map_page_names.h"
#include "tests/core_mapfile/map_page_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Object {
    std::string Name;
    int Kind;
};

class MapImportTest : public MapPageTest {
protected:
    // A fragment of the objects, in order.
    std::string Fragment(const std::vector<Object>& objects) const {
        std::string text = "[Setup]\nMapPicture=other.bmp\nProgram=other.bas\nProgEnable=1\n";
        for (std::size_t i = 0; i < objects.size(); ++i)
            text += "[OBJECT" + std::to_string(i) + "]\nName=" + objects[i].Name +
                    "\nType=" + std::to_string(objects[i].Kind) + "\nLeft=" + std::to_string(i) + "\n";
        text += "[GRAPH" + std::to_string(objects.size()) + "]\nName=g\n";
        return WriteMap("part.lmp", text);
    }

    std::vector<std::string> Imported(std::size_t onMapBefore) const {
        std::vector<std::string> names = Names();
        names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(onMapBefore));
        return names;
    }
};

} // namespace

TEST_F(MapImportTest, NamesTakenOnTheMapAreRenamedPerName) {
    struct Row {
        std::string Case;
        std::vector<std::string> OnMap;
        std::vector<Object> File;
        std::vector<std::string> Expected;
    };
    const Row rows[] = {
        // Objects of one name that is free on the map all keep it; a taken name gets one fresh name.
        {"shared free name", {"B"}, {{"A", 6}, {"A", 6}, {"B", 6}}, {"A", "A", "Новый"}},
        // A lift block and its derived objects stay together under one fresh name.
        {"block and derived objects",
         {"Лифт 1", "Новый"},
         {{"Лифт 1", 0}, {"Лифт 1", 3}, {"Лифт 1", 9}, {"Лифт 2", 0}, {"Лифт 2", 3}},
         {"Новый 1", "Новый 1", "Новый 1", "Лифт 2", "Лифт 2"}},
        // Unnamed line devices each get a name; an unnamed object of another kind keeps none.
        {"unnamed", {}, {{"", 0}, {"", 6}, {"", 9}}, {"Новый", "Новый 1", ""}},
        // A fresh name passes over the names the file brings itself.
        {"file brings Новый", {"X"}, {{"X", 6}, {"Новый", 6}, {"", 7}}, {"Новый 1", "Новый", "Новый 2"}},
        // Letter case counts.
        {"case", {"a"}, {{"A", 6}}, {"A"}},
    };
    for (const Row& row : rows) {
        PointList.Clear();
        for (const std::string& name : row.OnMap)
            AddObject(name, 6, 0, 0);
        ASSERT_TRUE(ImportMap(Map, Fragment(row.File), 0, TestMapHost::Owner, 0, 0)) << row.Case;
        EXPECT_EQ(Imported(row.OnMap.size()), row.Expected) << row.Case;
    }
}

TEST_F(MapImportTest, RenamedObjectsGetTheirCaptionAndTheRestOfThePageStays) {
    AddObject("Лифт 1", 0, 0, 0);
    Map.Pages[1].Picture = "own.bmp";
    Map.Program = "own.bas";
    ASSERT_TRUE(ImportMap(Map, Fragment({{"Лифт 1", 0}, {"Лифт 1", 3}}), 1, TestMapHost::Owner, 5, -5));
    const auto records = PointList.Snapshot();
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(records[i]->GetName(), "Новый");
        EXPECT_EQ(records[i]->MapIndex, 1);
        EXPECT_EQ(records[i]->Left, static_cast<std::int32_t>(i - 1) + 5);
        EXPECT_EQ(records[i]->Top, -5);
        EXPECT_FALSE(records[i]->GetHint().empty());
    }
    EXPECT_EQ(records[1]->GetCaptionText(), "Новый"); // a lift block shows its name
    // No [Setup] and no graph, text or plug-in section is read.
    EXPECT_EQ(Map.Pages[1].Picture, "own.bmp");
    EXPECT_EQ(Map.Program, "own.bas");
    EXPECT_FALSE(ProgEnable);
    EXPECT_TRUE(Map.Made.empty());
    EXPECT_TRUE(Map.LoadedPrograms.empty());
}

TEST_F(MapImportTest, NewObjectNames) {
    EXPECT_EQ(MakeNewObjectName(), "Новый");
    AddObject("Новый", 6, 0, 0);
    AddObject("Новый 2", 6, 0, 0);
    EXPECT_EQ(MakeNewObjectName(), "Новый 1");
    AddObject("Новый 1", 6, 0, 0);
    EXPECT_EQ(MakeNewObjectName(), "Новый 3");
    EXPECT_EQ(FindObjectByName("Новый 2"), PointList.At(1));
    EXPECT_EQ(FindObjectByName("новый 2"), nullptr);
}
