/*
 * Keeps the program's single hint pop-up and the setting that names its background picture. The
 * constructor builds a frameless tool-tip window with its painter at the corner, loads the picture
 * found under the program path and registers itself in FormHint if no window is there yet. The
 * destructor clears FormHint only while it still points here. Callers size the window with
 * FitToHint, then place it with PlaceNearMouse.
 */
#include "mainwindow/dialogs/hint_window.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "mainwindow/dialogs/hint_style.h"
#include "platform/program_path.h"

#include <QGuiApplication>
#include <QScreen>

TFormHint* FormHint = nullptr;

std::string HintPictureFile() {
    return MainSettingsFile ? MainSettingsFile->ReadString("Setup", "HintBmp", "Hint.bmp") : "Hint.bmp";
}

void SetHintPictureFile(const std::string& fileName) {
    if (MainSettingsFile)
        MainSettingsFile->WriteString("Setup", "HintBmp", fileName);
}

TFormHint::TFormHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Hint_(new THint(this)) {
    setObjectName("FormHint");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    Hint_->move(0, 0);
    Hint_->show();
    LoadPicture(MakeProgramPath(HintPictureFile()));
    if (!FormHint)
        FormHint = this;
}

TFormHint::~TFormHint() {
    if (FormHint == this)
        FormHint = nullptr;
}

bool TFormHint::LoadPicture(const std::string& fileName) {
    // Emptying first means a failed load leaves no picture from an earlier file.
    Picture_ = QPixmap();
    return Picture_.load(QString::fromStdString(fileName));
}

void TFormHint::FitToHint() {
    resize(Hint_->size());
}

void TFormHint::ShowHintWindow(bool show) {
    if (show)
        QWidget::show();
    else
        hide();
    Shown_ = show;
}

void TFormHint::PlaceNearMouse(const QPoint& mouse) {
    const QScreen* screen = QGuiApplication::screenAt(mouse);
    // A point on no screen uses the primary screen; with no screen at all the area is zero-sized.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    const THintPlace place = PlaceHintWindow(mouse.x(), mouse.y(), {width(), height()},
                                             {area.left(), area.top(), area.width(), area.height()});
    move(place.Left, place.Top);
}
