#pragma once
// A map window for the map file tests: two pages, a control program, and lists of the graphs, texts and
// plug-in objects it was asked to make, with a log of those requests. The test plug-in comes from the build.
#include "core/map/map_page.h"
#include "core/plugins/plugins.h"
#include "core/program/map_file_program.h"
#include "core/record/point_list.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TestMapHost : public TMapPageHost {
public:
    struct Page {
        std::string Picture, FileName;
    };

    ~TestMapHost() { DropPluginObjects(); }

    void SelectObjectImages(TGraphPoint&) override {}
    std::int32_t CurrentPageIndex() const override { return Current; }

    void CreateGraph(const TGraphFields& graph) override {
        Made.push_back("graph " + graph.Name);
        Graphs.push_back(graph);
    }
    void CreateMapText(const TTextFields& text) override {
        Made.push_back("text " + text.Text);
        Texts.push_back(text);
    }
    std::unique_ptr<TPluginObject> CreatePluginObject(int plugin, std::int32_t x, std::int32_t y,
                                                      std::int32_t page) override {
        AVPLUGIN* p = Plugins.Get(plugin);
        if (!p)
            return nullptr;
        std::vector<std::string> taken;
        for (const auto& object : PluginObjects)
            taken.push_back(object->GetProgName());
        return ::CreatePluginObject(*p, Owner, x, y, page, taken);
    }
    void AddPluginObject(std::unique_ptr<TPluginObject> object) override {
        Made.push_back("plugin " + object->GetProgName());
        PluginObjects.push_back(std::move(object));
    }

    std::int32_t MapPageCount() const override { return static_cast<std::int32_t>(Pages.size()); }
    std::string PagePicture(std::int32_t page) const override { return Pages.at(page).Picture; }
    void SetPagePicture(std::int32_t page, std::string_view fileName) override {
        Pages.at(page).Picture = fileName;
    }
    void SetPageFileName(std::int32_t page, std::string_view fileName) override {
        Pages.at(page).FileName = fileName;
    }
    std::string ProgramFileName() const override { return Program; }
    void SetProgramFileName(std::string_view fileName) override { Program = fileName; }
    void LoadControlProgram() override { LoadedPrograms.push_back(Program); }
    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const override { return Selection; }
    std::vector<TGraphFields> GraphList() const override { return Graphs; }
    std::vector<TTextFields> MapTextList() const override { return Texts; }
    void ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) override {
        for (const auto& object : PluginObjects)
            visit(*object);
    }
    void UpdateHint(TGraphPoint& record) override { record.UpdateHint({}); }

    // Empties the lists as the main window does before a page is loaded again.
    void Clear() {
        Graphs.clear();
        Texts.clear();
        DropPluginObjects();
        Made.clear();
    }
    void DropPluginObjects() {
        for (const auto& object : PluginObjects)
            PlugObjDone(object.get());
        PluginObjects.clear();
    }

    static constexpr HWND Owner = 42;
    std::vector<Page> Pages = std::vector<Page>(2);
    std::int32_t Current = 0;
    std::string Program;
    std::vector<std::string> LoadedPrograms;
    std::vector<std::shared_ptr<TGraphPoint>> Selection;
    std::vector<TGraphFields> Graphs;
    std::vector<TTextFields> Texts;
    std::vector<std::unique_ptr<TPluginObject>> PluginObjects;
    std::vector<std::string> Made; // "graph <source>", "text <text>", "plugin <program name>" in order
};

class MapPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PointList.Clear();
        ProgEnable = false;
    }
    void TearDown() override {
        Map.Clear();
        PointList.Clear();
        Plugins.Clear();
        ProgEnable = false;
    }

    // Loads the test plug-in ("Кнопка", program names "Knopka<n>") from a copy in the program folder.
    void LoadSamplePlugin() {
        const std::filesystem::path from = BuiltPluginFolder() / "test_plugin_sample.spi";
        ASSERT_TRUE(std::filesystem::exists(from)) << from << " is not built (target test_plugin_sample)";
        std::filesystem::create_directories(Folder.File("plugins"));
        const std::string to = Folder.File("plugins/sample.spi");
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Plugins.Load(to));
    }

    static std::filesystem::path BuiltPluginFolder() {
#ifdef PLUGIN_SAMPLE_DIR
        return PLUGIN_SAMPLE_DIR;
#else
        if (const char* folder = std::getenv("PLUGIN_SAMPLE_DIR"))
            return folder;
        // The build puts the test plug-ins beside the test programs.
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "test_plugins";
#endif
    }

    static std::string DataFile(std::string_view name) {
        return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
    }

    // Writes a map file of UTF-8 lines (LF) in Windows-1251 with CR LF line ends; returns its path.
    std::string WriteMap(std::string_view name, std::string_view lines) const {
        std::string text;
        for (char c : lines) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
        Folder.Write(name, Utf8ToCp1251(text));
        return Folder.File(name);
    }
    // A file of the folder as UTF-8 with LF line ends.
    std::string ReadMap(std::string_view name) const {
        std::string out;
        for (char c : Cp1251ToUtf8(Folder.Read(name)))
            if (c != '\r')
                out += c;
        return out;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& record : PointList.Snapshot())
            names.push_back(record->GetName());
        return names;
    }

    TempFolder Folder;
    TestMapHost Map;
};

inline std::shared_ptr<TGraphPoint> AddObject(std::string_view name, std::uint8_t kind, std::int32_t left,
                                              std::int32_t top, std::int32_t page = 0) {
    auto record = std::make_shared<TGraphPoint>(TestMapHost::Owner, left, page, name, top);
    record->SetType(kind);
    PointList.Add(record);
    return record;
}
