/*
 * Maps a text's numeric action to one host call. Action 1 selects page ActionParam, 2 posts
 * ActionParam as an operator command, 3 saves, 4 closes, 5 runs the program named in Basic, 6
 * opens the object table and 7 shows the video.
 */
#include "mainwindow/texts/text_action.h"

namespace {

// The object table's view kinds start after the service views.
constexpr std::int32_t FirstCategoryView = 14;

} // namespace

bool RunTextAction(const TTextClick& click, ITextActionHost& host) {
    switch (click.Action) {
    case 1:
        // A negative page is refused without calling the host.
        if (click.ActionParam < 0)
            return false;
        host.SelectMapPage(click.ActionParam);
        return true;
    case 2:
        host.PostOperatorCommand(click.ActionParam);
        return true;
    case 3:
        host.SaveMapSet();
        return true;
    case 4:
        host.CloseMainWindow();
        return true;
    case 5:
        host.RunProgramFile(click.Basic);
        return true;
    case 6:
        // Example: ActionParam 2 opens view kind 16.
        host.OpenObjectTable(click.ActionParam + FirstCategoryView);
        return true;
    case 7:
        host.ShowObjectVideo(click.VideoTag, click.Caption);
        return true;
    default:
        return false;
    }
}
