#pragma once
// The click action of a map text (go to a page, an operator command, save the maps, close, run a program,
// the object table, video) and what it asks of the main window. Non-visual.
#include <cstdint>
#include <string>

class ITextActionHost {
public:
    virtual ~ITextActionHost() = default;
    virtual void SelectMapPage(std::int32_t page) = 0;
    // Posts the operator command to the main window.
    virtual void PostOperatorCommand(std::int32_t command) = 0;
    // Saves the map set under its name.
    virtual void SaveMapSet() = 0;
    virtual void CloseMainWindow() = 0;
    // Runs the control program file once when it exists and holds a program.
    virtual void RunProgramFile(const std::string& fileName) = 0;
    virtual void OpenObjectTable(std::int32_t viewKind) = 0;
    virtual void ShowObjectVideo(const std::string& videoTag, const std::string& caption) = 0;
};

// What a click on the text needs of it.
struct TTextClick {
    std::int32_t Action = 0;
    std::int32_t ActionParam = 0;
    std::string Basic;
    std::string VideoTag;
    std::string Caption;
};

// Runs the text's action; false when it has none (action 0, an unknown action, a page below 0).
bool RunTextAction(const TTextClick& click, ITextActionHost& host);
