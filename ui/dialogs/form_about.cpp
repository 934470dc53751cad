/*
 * Builds the About dialog: the application's window icon down the left and an OK button that
 * accepts. Beside the icon it shows the display name, a version built from ProgramVersionMajor and
 * ProgramVersionMinor, and the compile date and time. The labels are public members, so a caller
 * can change their text after construction.
 */
#include "ui/dialogs/form_about.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFormAbout::TFormAbout(QWidget* owner) : QDialog(owner) {
    setObjectName("FormAbout");
    setWindowTitle(QStringLiteral("О программе"));
    // Title and close hints only, so the dialog gets no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    ProductName = new QLabel(QApplication::applicationDisplayName(), this);
    Version = new QLabel(QStringLiteral("Версия  ") + QString::number(ProgramVersionMajor) + "." +
                             QString::number(ProgramVersionMinor),
                         this);
    // __DATE__ and __TIME__ are fixed when this file is compiled, so they change only when it is
    // rebuilt.
    BuildDate = new QLabel(QStringLiteral(__DATE__), this);
    BuildTime = new QLabel(QStringLiteral(__TIME__), this);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(BuildDate, 2, 1);
    grid->addWidget(BuildTime, 3, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 4, 0, 1, 2, Qt::AlignHCenter);
    // Centres on the owner using the size the dialog has at this point in construction.
    if (owner)
        move(owner->geometry().center() - rect().center());
}
