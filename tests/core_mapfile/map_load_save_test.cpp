// Whole map pages: saving a page, loading it back, fragments of selected objects.
#include "core/map/map_page.h"
#include "platform/file_replace.h"
#include "tests/core_mapfile/map_page_fixture.h"
#include "tests/mainwindow_objects/without_permission_override.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class MapLoadSaveTest : public MapPageTest {
protected:
    // Page 1 of a map set: a lift block and its derived value on a picture, a graph, a text and a plug-in
    // object; page 0 holds one of each besides.
    void BuildPages() {
        LoadSamplePlugin();
        Map.Pages[1].Picture = "Фон 1.bmp";
        Map.Program = "Prog\\main.bas";
        ProgEnable = true;

        AddObject("Котельная", 6, 5, 5, 0);
        auto lift = AddObject("Лифт 1", 0, 130, 70, 1);
        lift->Attrib = TGraphPoint::NewAttrib | 0x08;
        auto value = AddObject("Лифт 1", 3, 160, 70, 1);
        value->SetTemplate("T = %d °C");
        value->KindArea.BytesCnt = 2; // as its hint leaves it

        TGraphFields graph;
        graph.Name = "Дуплекс 1";
        graph.MapIndex = 1;
        graph.FloatType = 1;
        graph.Min.SetFloat(-10.0f);
        graph.Max.SetFloat(50.0f);
        Map.Graphs.push_back(graph);
        graph.Name = "Другая страница";
        graph.MapIndex = 0;
        Map.Graphs.push_back(graph);

        TTextFields text;
        text.Text = "Подъезд 1";
        text.MapIndex = 1;
        text.FontHeight = -21;
        Map.Texts.push_back(text);

        auto object = Map.CreatePluginObject(0, 300, 400, 1);
        ASSERT_TRUE(object);
        Map.AddPluginObject(std::move(object));
        Map.Made.clear();
    }

    std::string Golden() const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(DataFile("whole_page.lmp"), bytes));
        return bytes;
    }
};

// Makes writes of more than a few bytes fail while it lives.
class SmallFileLimit {
public:
    SmallFileLimit() {
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old_);
        rlimit lim = Old_;
        lim.rlim_cur = 16;
        Active_ = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~SmallFileLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old_);
        std::signal(SIGXFSZ, OldHandler_);
    }
    bool Active() const { return Active_; }

private:
    rlimit Old_{};
    void (*OldHandler_)(int) = nullptr;
    bool Active_ = false;
};

} // namespace

TEST_F(MapLoadSaveTest, SavedPageIsTheGoldenFileAndReadsBackByteForByte) {
    BuildPages();
    const std::string first = Folder.File("first.lmp");
    ASSERT_TRUE(SaveMap(Map, first, 1));
    EXPECT_EQ(Folder.Read("first.lmp"), Golden());
    EXPECT_EQ(Map.Pages[1].FileName, first);
    EXPECT_EQ(Map.Pages[0].FileName, "");

    // Everything gone, then the page is loaded again while page 0 is current and a program is active.
    Map.Clear();
    PointList.Clear();
    Map.Pages[1].Picture.clear();
    ProgEnable = false;
    ASSERT_TRUE(LoadMap(Map, first, 1, TestMapHost::Owner));
    EXPECT_EQ(Map.Pages[1].Picture, "Фон 1.bmp");
    EXPECT_TRUE(ProgEnable);
    EXPECT_EQ(Map.Program, "Prog\\main.bas");
    EXPECT_TRUE(Map.LoadedPrograms.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Лифт 1", "Лифт 1"}));
    for (const auto& record : PointList.Snapshot()) {
        EXPECT_EQ(record->MapIndex, 1);
        EXPECT_EQ(record->Owner, TestMapHost::Owner);
        EXPECT_FALSE(record->GetHint().empty()); // built once it was in the list
    }
    EXPECT_EQ(Map.Made, (std::vector<std::string>{"graph Дуплекс 1", "text Подъезд 1", "plugin Knopka1"}));
    ASSERT_EQ(Map.Graphs.size(), 1u);
    EXPECT_EQ(Map.Graphs[0].Min.Float(), -10.0f);
    EXPECT_FALSE(Map.Graphs[0].Shown);
    EXPECT_FALSE(Map.Texts.at(0).Shown);
    EXPECT_EQ(Map.PluginObjects.at(0)->Object()->MapIndex, 1);
    EXPECT_EQ(Map.PluginObjects.at(0)->Object()->Left, 300);

    ASSERT_TRUE(SaveMap(Map, Folder.File("second.lmp"), 1));
    EXPECT_EQ(Folder.Read("second.lmp"), Folder.Read("first.lmp"));
}

TEST_F(MapLoadSaveTest, SectionsShareOneRunningNumber) {
    AddObject("A", 6, 1, 1, 1);
    AddObject("B", 6, 2, 2, 1);
    AddObject("C", 6, 3, 3, 0);
    TGraphFields graph;
    graph.MapIndex = 1;
    Map.Graphs.push_back(graph);
    TTextFields text;
    text.MapIndex = 1;
    Map.Texts.push_back(text);
    ASSERT_TRUE(SaveMap(Map, Folder.File("page.lmp"), 1));

    TFastIniFile ini(Folder.File("page.lmp"));
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < ini.SectionCount(); ++i)
        sections.push_back(ini.GetSection(i)->Name());
    EXPECT_EQ(sections, (std::vector<std::string>{"Setup", "OBJECT0", "OBJECT1", "GRAPH2", "TEXT3"}));
    EXPECT_EQ(ini.ReadString("OBJECT1", "Name", ""), "B");
    // [Setup] names the map set's program whatever page is saved.
    EXPECT_EQ(ini.ReadString("Setup", "Program", "-"), "");
    EXPECT_EQ(ini.ReadString("Setup", "ProgEnable", "-"), "0");

    PointList.Clear();
    Map.Clear();
    ASSERT_TRUE(LoadMap(Map, Folder.File("page.lmp"), 0, TestMapHost::Owner));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Map.Made, (std::vector<std::string>{"graph ", "text "}));
    EXPECT_TRUE(Map.Graphs.at(0).Shown); // page 0 is current
    EXPECT_TRUE(Map.Texts.at(0).Shown);
}

TEST_F(MapLoadSaveTest, GapsAndRefusedSections) {
    struct Row {
        std::string File;
        std::vector<std::string> Objects;
        std::vector<std::string> Made;
    };
    const Row rows[] = {
        // A missing number ends a kind; what comes after the gap is not read.
        {"[OBJECT0]\nName=A\n[OBJECT1]\nName=B\n[OBJECT3]\nName=D\n", {"A", "B"}, {}},
        // Section names match with Latin letters in any case; of two of one name the first counts.
        {"[object0]\nName=a\n[OBJECT0]\nName=b\n[Object1]\nName=c\n", {"a", "c"}, {}},
        // A refused object still takes its number.
        {"[OBJECT0]\nName=A\nType=300\n[OBJECT1]\nName=B\nType=6\n", {"B"}, {}},
        {"[OBJECT0]\nName=A\n[GRAPH1]\nName=g\n[TEXT2]\nType=256\nName=t\n[TEXT3]\nType=257\nName=u\n"
         "[PLUGIN4]\nType=258\nName=Лампа\n",
         {"A"},
         {"graph g", "text u"}},
        // Kinds come in their order only: a GRAPH after a TEXT is not read.
        {"[TEXT0]\nType=257\nName=t\n[GRAPH1]\nName=g\n", {}, {"text t"}},
        {"[GRAPH0]\nName=g\n[OBJECT1]\nName=A\n", {}, {"graph g"}},
    };
    for (const Row& row : rows) {
        PointList.Clear();
        Map.Clear();
        ASSERT_TRUE(LoadMap(Map, WriteMap("page.lmp", row.File), 0, TestMapHost::Owner)) << row.File;
        EXPECT_EQ(Names(), row.Objects) << row.File;
        EXPECT_EQ(Map.Made, row.Made) << row.File;
    }
}

TEST_F(MapLoadSaveTest, ProgramOfTheMapSet) {
    const std::string path =
        WriteMap("page.lmp", "[Setup]\nMapPicture=a.bmp\nProgram=Prog\\b.bas\nProgEnable=1\n");

    // No program yet: the file's becomes the map set's and is loaded.
    ASSERT_TRUE(LoadMap(Map, path, 0, TestMapHost::Owner));
    EXPECT_EQ(Map.Program, "Prog\\b.bas");
    EXPECT_EQ(Map.LoadedPrograms, (std::vector<std::string>{"Prog\\b.bas"}));
    EXPECT_TRUE(ProgEnable);

    // A program is active: it stays, but the run flag comes from the file.
    Map.Program = "Prog\\a.bas";
    WriteMap("page.lmp", "[Setup]\nProgram=Prog\\c.bas\nProgEnable=0\n");
    ASSERT_TRUE(LoadMap(Map, path, 1, TestMapHost::Owner));
    EXPECT_EQ(Map.Program, "Prog\\a.bas");
    EXPECT_EQ(Map.LoadedPrograms.size(), 1u);
    EXPECT_FALSE(ProgEnable);
    EXPECT_EQ(Map.Pages[1].Picture, "");
}

TEST_F(MapLoadSaveTest, RefusedCallsChangeNothing) {
    AddObject("A", 6, 1, 1, 0);
    const std::string path =
        WriteMap("page.lmp", "[Setup]\nMapPicture=x.bmp\nProgEnable=1\n[OBJECT0]\nName=B\n");
    for (const std::int32_t page : {2, 5, -1}) {
        EXPECT_FALSE(LoadMap(Map, path, page, TestMapHost::Owner)) << page;
        EXPECT_FALSE(ImportMap(Map, path, page, TestMapHost::Owner, 0, 0)) << page;
    }
    EXPECT_FALSE(LoadMap(Map, Folder.File("missing.lmp"), 0, TestMapHost::Owner));
    EXPECT_FALSE(ImportMap(Map, Folder.File("missing.lmp"), 0, TestMapHost::Owner, 0, 0));
    EXPECT_FALSE(SaveMap(Map, "", 0));
    EXPECT_FALSE(SaveMap(Map, Folder.File("saved.lmp"), 2));
    EXPECT_FALSE(Folder.Exists("saved.lmp"));
    EXPECT_FALSE(SaveSelection(Map, "", 0, 0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Map.Pages[0].Picture, "");
    EXPECT_EQ(Map.Pages[0].FileName, "");
    EXPECT_FALSE(ProgEnable);
}

TEST_F(MapLoadSaveTest, AFileThatCannotBeReadIsRefusedAndChangesNothing) {
    AddObject("A", 6, 1, 1, 0);
    const std::string path = WriteMap("locked.lmp", "[Setup]\nMapPicture=x.bmp\n[OBJECT0]\nName=B\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    {
        WithoutPermissionOverride asUser;
        EXPECT_FALSE(ImportMap(Map, path, 0, TestMapHost::Owner, 10, 10));
        EXPECT_FALSE(LoadMap(Map, path, 0, TestMapHost::Owner));
    }
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Map.Pages[0].Picture, "");
    EXPECT_EQ(Map.Pages[0].FileName, "");
    // Readable again, the same file is imported.
    EXPECT_TRUE(ImportMap(Map, path, 0, TestMapHost::Owner, 10, 10));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MapLoadSaveTest, FailedSaveKeepsTheOldFile) {
    AddObject("A", 6, 1, 1, 0);
    Map.Selection = PointList.Snapshot();
    const std::string old = "[Setup]\r\nMapPicture=old.bmp\r\n";
    Folder.Write("page.lmp", old);
    {
        SmallFileLimit limit;
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(SaveMap(Map, Folder.File("page.lmp"), 0));
        EXPECT_FALSE(SaveSelection(Map, Folder.File("page.lmp"), 0, 0));
    }
    EXPECT_EQ(Folder.Read("page.lmp"), old);
    EXPECT_EQ(std::filesystem::directory_iterator(Folder.Path()) == std::filesystem::directory_iterator(),
              false);
    for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
        EXPECT_EQ(entry.path().filename(), "page.lmp"); // no temporary file left behind

    // A folder that does not exist: nothing is written, and that is said.
    EXPECT_FALSE(SaveMap(Map, Folder.File("none/page.lmp"), 0));
}

TEST_F(MapLoadSaveTest, FragmentOfTheSelection) {
    auto a = AddObject("A", 6, 130, 70, 0);
    auto b = AddObject("B", 6, 90, 40, 0);
    AddObject("C", 6, 10, 10, 0);
    Map.Selection = {b, a};
    Map.Graphs.push_back(TGraphFields{});
    Map.Texts.push_back(TTextFields{});
    Map.Program = "Prog\\main.bas";
    ProgEnable = true;
    ASSERT_TRUE(SaveSelection(Map, Folder.File("part.lmp"), 100, 50));

    TFastIniFile ini(Folder.File("part.lmp"));
    EXPECT_EQ(ini.SectionCount(), 3u); // [Setup], OBJECT0, OBJECT1: no graphs or texts
    EXPECT_EQ(ini.ReadString("Setup", "MapPicture", "-"), "");
    EXPECT_EQ(ini.ReadString("Setup", "Program", "-"), "");
    EXPECT_EQ(ini.ReadString("Setup", "ProgEnable", "-"), "0");
    EXPECT_EQ(ini.ReadString("OBJECT0", "Name", ""), "B");
    EXPECT_EQ(ini.ReadInteger("OBJECT0", "Left", 0), -10);
    EXPECT_EQ(ini.ReadInteger("OBJECT0", "Top", 0), -10);
    EXPECT_EQ(ini.ReadString("OBJECT1", "Name", ""), "A");
    EXPECT_EQ(ini.ReadInteger("OBJECT1", "Left", 0), 30);
    EXPECT_EQ(ini.ReadInteger("OBJECT1", "Top", 0), 20);
    EXPECT_EQ(Map.Pages[0].FileName, ""); // a fragment is not the page's file

    PointList.Clear();
    ASSERT_TRUE(ImportMap(Map, Folder.File("part.lmp"), 1, TestMapHost::Owner, 200, 200));
    const auto records = PointList.Snapshot();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->GetName(), "A");
    EXPECT_EQ(records[1]->Left, 230);
    EXPECT_EQ(records[1]->Top, 220);
    EXPECT_EQ(records[1]->MapIndex, 1);
    EXPECT_EQ(records[0]->Left, 190);
    EXPECT_EQ(records[0]->Top, 190);
    EXPECT_TRUE(ProgEnable);
    EXPECT_EQ(Map.Program, "Prog\\main.bas");
}
