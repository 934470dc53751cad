// Fuzz target of whole map pages: the input is a map page file. It is loaded onto a page with its device
// objects, graphs and texts and saved, three times over: the second and third saved files are the same bytes.
#include "core/map/map_page.h"
#include "core/program/map_file_program.h"
#include "core/record/point_list.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of this run, removed at exit.
char WorkFolderName[] = "/tmp/kavlo-fuzz-page-XXXXXX";

const std::string& WorkFolder() {
    static const std::string folder = [] {
        FUZZ_CHECK(::mkdtemp(WorkFolderName) != nullptr);
        std::atexit([] { std::filesystem::remove_all(WorkFolderName); });
        return std::string(WorkFolderName) + "/";
    }();
    return folder;
}

constexpr HWND Owner = 1;
constexpr std::int32_t Page = 1;

// A map window with two pages whose second is shown.
class PageHost : public TMapPageHost {
public:
    void SelectObjectImages(TGraphPoint& record) override { FUZZ_CHECK(IsValidPoint(&record)); }
    std::int32_t CurrentPageIndex() const override { return Page; }
    void CreateGraph(const TGraphFields& graph) override {
        FUZZ_CHECK(Utf8Length(graph.Name) < TGraphFields::NameSize);
        FUZZ_CHECK(!graph.Template.empty() && Utf8Length(graph.Template) < TGraphFields::TemplateSize);
        FUZZ_CHECK(Utf8Length(graph.ParName) < TGraphFields::ParNameSize);
        FUZZ_CHECK(Utf8Length(graph.ProgName) < TGraphFields::ProgNameSize);
        FUZZ_CHECK(graph.MapIndex == Page && graph.Shown);
        Graphs.push_back(graph);
    }
    void CreateMapText(const TTextFields& text) override {
        FUZZ_CHECK(Utf8Length(text.ProgName) < TTextFields::ProgNameSize);
        FUZZ_CHECK(Utf8Length(text.Basic) < TTextFields::BasicSize);
        FUZZ_CHECK(Utf8Length(text.VideoTag) < TTextFields::VideoTagSize);
        FUZZ_CHECK(text.MapIndex == Page && text.Shown);
        Texts.push_back(text);
    }
    std::int32_t MapPageCount() const override { return 2; }
    std::string PagePicture(std::int32_t) const override { return Picture; }
    void SetPagePicture(std::int32_t page, std::string_view fileName) override {
        FUZZ_CHECK(page == Page);
        Picture = fileName;
    }
    void SetPageFileName(std::int32_t, std::string_view) override {}
    std::string ProgramFileName() const override { return Program; }
    void SetProgramFileName(std::string_view fileName) override { Program = fileName; }
    void LoadControlProgram() override {}
    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const override { return {}; }
    std::vector<TGraphFields> GraphList() const override { return Graphs; }
    std::vector<TTextFields> MapTextList() const override { return Texts; }
    void ForEachPluginObject(const std::function<void(TPluginObject&)>&) override {}
    void UpdateHint(TGraphPoint& record) override { record.UpdateHint({}); }

    std::string Picture, Program;
    std::vector<TGraphFields> Graphs;
    std::vector<TTextFields> Texts;
};

// Loads the file onto a fresh page and saves the page; returns the saved bytes.
std::string LoadAndSave(const std::string& from, const std::string& to) {
    PointList.Clear();
    ProgEnable = false;
    PageHost host;
    FUZZ_CHECK(LoadMap(host, from, Page, Owner));
    for (const auto& record : PointList.Snapshot())
        FUZZ_CHECK(record->MapIndex == Page && record->Owner == Owner);
    FUZZ_CHECK(SaveMap(host, to, Page));
    std::string bytes;
    FUZZ_CHECK(ReadWholeFile(to, bytes));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WorkFolder() + "input.lmp";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A text cut to its field may end in a blank, which the file does not keep; from the second save on
    // nothing changes.
    LoadAndSave(input, WorkFolder() + "first.lmp");
    const std::string second = LoadAndSave(WorkFolder() + "first.lmp", WorkFolder() + "second.lmp");
    const std::string third = LoadAndSave(WorkFolder() + "second.lmp", WorkFolder() + "third.lmp");
    FUZZ_CHECK(second == third);
    PointList.Clear();
    return 0;
}
