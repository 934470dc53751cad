#pragma once
// What the press paths need of the main window: the menu, the status bar, the map, the talk, the prompts,
// and the seam to the windows other parts build. No Qt.
#include "mainwindow/menu/object_press_rules.h"
#include "mainwindow/menu/object_windows.h"

#include <memory>
#include <optional>
#include <string>

class IAnswerHost;
class TGraphPoint;

class IObjectPressHost {
public:
    virtual ~IObjectPressHost() = default;
    // Pops the object menu up with its items at (x, y) of the map.
    virtual void PopupObjectMenu(const TObjectMenuState& menu, int x, int y) = 0;
    // Status panel 1 with a five-second countdown.
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void MarkMapModified() = 0;
    virtual void RedrawObject(TGraphPoint& object) = 0;
    virtual IAnswerHost& Answer() = 0;
    // The address prompt over the object: the typed text, none on cancel.
    virtual std::optional<std::string> AskAddress(const TGraphPoint& object) = 0;
    // The loop-number prompt: the chosen loop 1..count, none on cancel.
    virtual std::optional<int> AskLoopNumber(const TGraphPoint& object, int count, int position) = 0;
    // The threshold scan: the chosen stored threshold (+ 128 form), none on cancel.
    virtual std::optional<std::uint8_t> ScanThreshold(const TGraphPoint& object) = 0;
    virtual bool RunClickProgram(const std::shared_ptr<TGraphPoint>& object) = 0;
    virtual bool ShowObjectVideo(const std::shared_ptr<TGraphPoint>& object) = 0;
    virtual void PlayKeyClick() = 0;
    // Posts WM_MAIN_COMMAND with the object and code.
    virtual void PostMainCommand(const std::shared_ptr<TGraphPoint>& object, int code) = 0;
    // Rubber lines: the relations display and the link drag.
    virtual void ShowRelationLines() = 0;
    // The windows other parts build; the default says once that the window is not available.
    virtual void OpenWindow(ObjectWindow window, const std::shared_ptr<TGraphPoint>& object, int argument);
};
