// Program entry: one copy per user, the main window brought up and taken down around the message loop.
#include "app/main_window_block_target.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "app/test_screenshot.h"
#include "core/files/serial_log.h"
#include "mainwindow/lift_main.h"
#include "script/program_interpreter.h"

#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <exception>
#include <memory>

namespace {

// The running copy's main window comes to the front, with its open dialog above it.
void BringToFront() {
    if (SerialLog)
        SerialLog->Write("Second copy started: the main window is brought to the front");
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<TLiftMain*>(widget);
        if (!main)
            continue;
        if (main->isMinimized())
            main->showNormal();
        main->raise();
        main->activateWindow();
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != main) {
            dialog->raise();
            dialog->activateWindow();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    // Line requests of other programs reach the main window once it is up; the target outlives the
    // sessions, which end with the instance, after the window is gone.
    TMainWindowBlockTarget blockRequests;
    TSingleInstance instance;
    instance.SetBlockRequestTarget(&blockRequests);
    const bool first =
        instance.Acquire([] { QMetaObject::invokeMethod(qApp, &BringToFront, Qt::QueuedConnection); });
    // Without a usable lock file the program starts all the same.
    if (!first && !instance.Failed()) {
        instance.AskRunningCopy();
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("ЗОРВА-1"));
    QApplication::setApplicationDisplayName(QStringLiteral("ЗОРВА-1"));
    // The control-program interpreter lives for the whole run: the polling thread of channel 0 and
    // the click programs of map objects run through it.
    CreateProgramInterpreter();
    try {
        auto window = std::make_unique<TLiftMain>();
        window->SetHelpFile((QCoreApplication::applicationDirPath() + "/Kavlo.chm").toStdString());
        // Asked to end by the system or the session: no question, the normal shut-down below.
        bool ending = false;
        TTerminationSignals termination([&] {
            ending = true;
            SaveTestScreenshot(*window);
            QCoreApplication::exit(0);
        });
        window->FormCreate();
        window->show();
        window->ShowStartupWarnings();
        if (!ending)
            app.exec();
        window.reset();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("ЗОРВА-1"), QString::fromStdString(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("ЗОРВА-1"), QString());
    }
    // The window's shut-down has stopped and joined the polling threads.
    DestroyProgramInterpreter();
    return 0;
}
