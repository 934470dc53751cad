// The main window's close question and what it keeps of itself on closing.
#include "mainwindow/lift_main.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"

#include <QAction>
#include <QMessageBox>

namespace {

// The marker ellipse's pen as stored when nothing was stored yet: 1 pixel, red (red in the low byte).
constexpr std::int32_t MarkerPenWidth = 1;
constexpr std::int32_t MarkerPenColour = 0x0000FF;

} // namespace

bool TLiftMain::FormCloseQuery() {
    // With every edit right taken away the dispatcher cannot close the program at all.
    if (!MapMove.load() && !MapEditPoint.load() && !MapPuskoNal.load() && MapDisableClose.load())
        return false;
    const auto ask = AskYesNo ? AskYesNo : [this](const QString& title, const QString& text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    if (!MapModified)
        return ask("Внимание", "Действительно завершить программу?");
    const int answer = AskUnsavedMap();
    if (answer == QMessageBox::Cancel)
        return false;
    // Saving writes what is open, asking for a map set file only when none is known; a failed save keeps
    // the program running.
    if (answer == QMessageBox::Save)
        return SaveOpenMap();
    return ask("Подтверждение...", "Изменения не сохранены...\nВыйти из программы?");
}

void TLiftMain::SaveCloseSettings(TFastIniFile& ini) {
    ini.WriteInteger("Setup", "FontSize", font().pointSize());
    ini.WriteInteger("Setup", "ShapePenWidth", ini.ReadInteger("Setup", "ShapePenWidth", MarkerPenWidth));
    ini.WriteInteger("Setup", "ShapePenColor", ini.ReadInteger("Setup", "ShapePenColor", MarkerPenColour));
    ini.WriteString("Setup", "LocalNetInterface", ini.ReadString("Setup", "LocalNetInterface", ""));
}

void TLiftMain::EnableMenuItems() {
    if (auto* exit = findChild<QAction*>("mExit"))
        exit->setEnabled(!MapDisableClose.load());
}
