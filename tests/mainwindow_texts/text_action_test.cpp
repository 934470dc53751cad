// The click actions of map texts, by action number.
#include "tests/mainwindow_texts/recording_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {} // namespace

// Runs one click per row against a fresh recorder. RunTextAction must return true exactly when a
// call was recorded, and it may record at most that one call.
TEST(TextAction, EachActionAsksItsCommand) {
    struct Row {
        std::int32_t Action, Param;
        const char* Expected; // "" for none
    };
    // Action 1 refuses a negative page. Action 6 records 17 whatever its parameter 3. Action 5
    // uses the Basic file and 7 uses the video tag and caption. Actions 0, 8 and -1 do nothing.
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
