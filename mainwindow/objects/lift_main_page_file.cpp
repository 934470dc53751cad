/*
 * Lets the operator save the current map page to, or load it from, an .lmp file chosen in a file
 * dialog that opens in the program folder. AskPageFile returns the name relative to the program
 * folder. The two commands first check that the page exists, then hand the name to the window's
 * SaveMapPage or LoadMapPage.
 */
#include "mainwindow/objects/lift_main_page_file.h"

#include "core/record/point_list.h"
#include "mainwindow/lift_main.h"
#include "platform/program_path.h"

#include <QFileDialog>

namespace {

constexpr const char* Attention = "Внимание";
constexpr const char* PageFilter = "Карта лифтов (*.lmp)";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

std::string AskPageFile(TLiftMain& window, const QString& title, const std::string& preset, bool save) {
    QFileDialog dialog(&window, title, Q(ProgramFolder()), PageFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets .lmp.
    dialog.setDefaultSuffix("lmp");
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!preset.empty())
            dialog.selectFile(Q(MakeProgramPath(preset)));
    } else {
        // Open accepts any name, even one that does not exist; such a file then fails in
        // LoadMapPage and the previous page file is restored.
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    const int answer = window.RunModal ? window.RunModal(dialog) : dialog.exec();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().first();
    // The absolute path that was chosen is turned back into a name relative to the program folder.
    return chosen.isEmpty() ? std::string() : MakeRelativePath(chosen.toStdString());
}

bool mSaveAsClick(TLiftMain& window) {
    const std::int32_t page = window.CurrentPageIndex();
    const MAPINFO* info = window.GetMapPage(page);
    if (!info)
        return false;
    const std::string previous = info->FileName;
    const std::string name = AskPageFile(window, "Сохранить карту", previous, true);
    if (name.empty())
        return false;
    // The page goes to a temporary file renamed over the chosen one, so a failed write leaves that file.
    if (!window.SaveMapPage(name, page)) {
        window.ShowMessage(Attention, "Не удалось записать файл: " + Q(name));
        return false;
    }
    // Only after a successful write does the page take the new name and status text.
    window.SetPageFileName(page, name);
    window.SetStatusText(0, Q(name));
    window.MapModified = true;
    return true;
}

bool mOpenClick(TLiftMain& window) {
    const std::int32_t page = window.CurrentPageIndex();
    const MAPINFO* info = window.GetMapPage(page);
    if (!info)
        return false;
    // Loading is refused while any object in PointList has this page as its MapIndex.
    if (PointList.FindFirst([page](const TGraphPoint& p) { return p.MapIndex == page; })) {
        window.ShowMessage(Attention,
                           "На текущей странице обнаружены объекты...\nЗагрузка карты невозможна...");
        return false;
    }
    const std::string previous = info->FileName;
    const std::string name = AskPageFile(window, "Открыть карту", {}, false);
    if (name.empty())
        return false;
    if (window.LoadMapPage(name, page))
        return true;
    // The previous file is loaded again only if the page had one. That reload is not checked, and
    // false is returned either way.
    if (!previous.empty())
        window.LoadMapPage(previous, page);
    return false;
}
