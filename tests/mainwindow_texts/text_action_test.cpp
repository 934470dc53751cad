// The click actions of map texts, by action number.
#include "mainwindow/texts/text_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingActions : public ITextActionHost {
public:
    void SelectMapPage(std::int32_t page) override { Calls.push_back("page " + std::to_string(page)); }
    void PostOperatorCommand(std::int32_t command) override {
        Calls.push_back("command " + std::to_string(command));
    }
    void SaveMapSet() override { Calls.push_back("save"); }
    void CloseMainWindow() override { Calls.push_back("close"); }
    void RunProgramFile(const std::string& fileName) override { Calls.push_back("run " + fileName); }
    void OpenObjectTable(std::int32_t viewKind) override {
        Calls.push_back("table " + std::to_string(viewKind));
    }
    void ShowObjectVideo(const std::string& tag, const std::string& caption) override {
        Calls.push_back("video " + tag + "|" + caption);
    }
    std::vector<std::string> Calls;
};

} // namespace

TEST(TextAction, EachActionAsksItsCommand) {
    struct Row {
        std::int32_t Action, Param;
        const char* Expected; // "" for none
    };
    const Row rows[] = {
        {0, 5, ""},
        {1, -1, ""},
        {1, 0, "page 0"},
        {1, 2, "page 2"},
        {2, 17, "command 17"},
        {3, 0, "save"},
        {4, 0, "close"},
        {5, 0, "run Prog\\click.bas"},
        {6, 3, "table 17"},
        {7, 0, "video CamId=4|Вход"},
        {8, 1, ""},
        {-1, 1, ""},
    };
    for (const Row& row : rows) {
        RecordingActions host;
        TTextClick click;
        click.Action = row.Action;
        click.ActionParam = row.Param;
        click.Basic = "Prog\\click.bas";
        click.VideoTag = "CamId=4";
        click.Caption = "Вход";
        const bool ran = RunTextAction(click, host);
        const std::string expected = row.Expected;
        EXPECT_EQ(ran, !expected.empty()) << row.Action << " " << row.Param;
        EXPECT_EQ(host.Calls,
                  expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
            << row.Action << " " << row.Param;
    }
}
