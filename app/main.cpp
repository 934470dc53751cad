#include "script/program_interpreter.h"

#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("ЗОРВА-1"));
    CreateProgramInterpreter();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ЗОРВА-1"));
    window.resize(1024, 768);
    window.show();
    const int result = app.exec();
    DestroyProgramInterpreter();
    return result;
}
