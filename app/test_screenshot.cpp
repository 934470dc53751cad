/*
 * Grabs the map canvas, or the whole main window when no canvas child exists, and saves it as PNG
 * to the path the environment variable names.
 */
#include "app/test_screenshot.h"

#include "mainwindow/map_canvas.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>

bool SaveTestScreenshot(QWidget& mainWindow) {
    const char* path = std::getenv("KAVLO_TEST_SCREENSHOT");
    if (!path || !*path)
        return false;
    QWidget* canvas = mainWindow.findChild<TMapCanvas*>();
    const QPixmap picture = (canvas ? canvas : &mainWindow)->grab();
    return picture.save(QString::fromLocal8Bit(path), "PNG");
}
