/*
 * Forwards map text click actions and map dialog queries to the main window. Most methods call a
 * TLiftMain member directly, while the operator command is posted as a window message. The object
 * table, object video and category counts only report their service as unavailable.
 */
#include "mainwindow/texts/lift_main_text_actions.h"

#include "core/services/main_window_messages.h"
#include "core/services/unavailable_service.h"
#include "mainwindow/lift_main.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "script/click_program.h"

void TLiftMainTextActions::SelectMapPage(std::int32_t page) {
    Main_.SelectMapPage(page);
}

// Posted, not sent: the command runs later from the main window's queue, with the command in
// LPARAM.
void TLiftMainTextActions::PostOperatorCommand(std::int32_t command) {
    PostMessage(Main_.Handle(), WM_OPERATOR_COMMAND, 0, command);
}

void TLiftMainTextActions::SaveMapSet() {
    // As on closing: a single-page map opened from its page file is saved to that file.
    Main_.SaveOpenMap();
}

void TLiftMainTextActions::CloseMainWindow() {
    Main_.close();
}

// The path is checked before it is joined to the program folder, and a missing file is ignored
// without a message.
void TLiftMainTextActions::RunProgramFile(const std::string& fileName) {
    // The name comes from the map: it must stay inside the program folder.
    if (!IsSafeRelativePath(fileName))
        return;
    const std::string path = MakeProgramPath(fileName);
    if (FileExists(path))
        RunClickProgramFile(path);
}

void TLiftMainTextActions::OpenObjectTable(std::int32_t) {
    ReportServiceUnavailable("Object table window");
}

void TLiftMainTextActions::ShowObjectVideo(const std::string&, const std::string&) {
    ReportServiceUnavailable("Object video");
}

// One user name per map page, in page index order.
std::vector<std::string> TLiftMainDialogHost::MapPageNames() const {
    std::vector<std::string> names;
    for (std::int32_t page = 0; page < Main_.MapPageCount(); ++page)
        names.push_back(Main_.GetMapPage(page)->UserName);
    return names;
}

std::vector<TGraphFields> TLiftMainDialogHost::GraphList() const {
    return Main_.GraphList();
}

std::vector<TTextFields> TLiftMainDialogHost::MapTextList() const {
    return Main_.MapTextList();
}

void TLiftMainDialogHost::ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) {
    Main_.ForEachPluginObject(visit);
}

std::int32_t TLiftMainDialogHost::CountObjectsInCategory(std::int32_t) {
    ReportServiceUnavailable("Object counts by category");
    return 0;
}
