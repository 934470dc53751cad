/*
 * Sets up each test with a fresh program folder whose files are written in CP1251, and leaves
 * starting the main window to Start, so a derived fixture can rewrite map pages in its own SetUp
 * before calling Start. FakePolling is handed to the window as its polling service. It answers
 * fixed line counts and records pauses, releases, restarts, ping starts and timeouts, and Agrees
 * decides what PauseAll returns. Start replaces the window's message and question hooks before
 * FormCreate, so every dialog lands in Messages instead of blocking. TearDown destroys the window
 * before emptying the shared point list.
 */
#pragma once
// A program folder with a map of two pages (".lmp" files with background pictures, device objects of
// several kinds, a text and a graph) and a main window started in it offscreen, its polling seam
// answering for three lines.
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/startup/system_services.h"
#include "platform/codec.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class FakePolling : public IPollingService {
public:
    void CreateChannels() override {}
    void SetGatewayTimeout(int ms) override { Timeouts.push_back(ms); }
    void ResumeAll() override {}
    // Each pause is counted, and the answer is Agrees, so a test can make the window's pause
    // request fail.
    bool PauseAll() override {
        ++Pauses;
        return Agrees;
    }
    void ReleaseAll() override { ++Releases; }
    void StopAll() override {}
    void RestartChannels() override { ++Restarts; }
    void StartPingThread() override { ++PingStarts; }
    void StopPingThread() override {}
    // The window sees three lines, none of them serial.
    int LineCount() const override { return 3; }
    int SerialLineCount() const override { return 0; }

    bool Agrees = true;
    int Pauses = 0, Releases = 0, PingStarts = 0, Restarts = 0;
    std::vector<int> Timeouts;
};

// Pixels of these colours show which page's background is drawn.
inline const QColor Page1Backdrop(200, 220, 255);
inline const QColor Page2Backdrop(230, 255, 210);

// Builds one object section in INI form with CRLF line ends; CaptionShown=1 gives every object a
// caption.
inline std::string ObjectSection(int n, const char* name, int type, int left, int top, int luch, int adr) {
    return "[OBJECT" + std::to_string(n) + "]\r\nName=" + name + "\r\nType=" + std::to_string(type) +
           "\r\nLeft=" + std::to_string(left) + "\r\nTop=" + std::to_string(top) +
           "\r\nLuch=" + std::to_string(luch) + "\r\nAdr=" + std::to_string(adr) +
           "\r\nCaptionShown=1\r\n\r\n";
}

class LiftMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // PointList is shared by all tests, so it is emptied before the pages are read.
        PointList.Clear();
        QImage backdrop(800, 600, QImage::Format_RGB32);
        // One 800x600 image is saved as page 1's BMP, then refilled and saved as page 2's PNG.
        backdrop.fill(Page1Backdrop);
        backdrop.save(QString::fromStdString(Folder.File("Фон1.bmp")), "BMP");
        backdrop.fill(Page2Backdrop);
        backdrop.save(QString::fromStdString(Folder.File("Фон2.png")), "PNG");
        // Lift.ini points the map at page 1 only; page 2 is loaded by the tests that need it.
        Write("Lift.ini", "[Map]\r\nFileName=Этаж 1.lmp\r\n[Setup]\r\nShowCmvLeds=1\r\nMapButtons=1\r\n");
        Write(
            "Этаж 1.lmp",
            "[Setup]\r\nMapPicture=Фон1.bmp\r\n\r\n" + ObjectSection(0, "Лифт 1", 0, 40, 40, 0, 1) +
                ObjectSection(1, "Лифт 2", 0, 140, 40, 0, 2) + ObjectSection(2, "Лифт 3", 0, 240, 40, 1, 1) +
                ObjectSection(3, "Машзал", 1, 40, 160, 1, 2) + ObjectSection(4, "Шлейф", 2, 140, 160, 1, 3) +
                "[GRAPH5]\r\nType=256\r\nName=Машзал\r\nLeft=400\r\nTop=300\r\nWidth=200\r\n"
                "Height=120\r\nParName=Температура\r\nBColor=16777215\r\nQHL=3\r\n\r\n"
                "[TEXT6]\r\nType=257\r\nName=Дом 5\r\nVisible=1\r\nAutoSize=1\r\nLeft=40\r\nTop=260\r\n"
                "FontName=DejaVu Sans\r\nFontSize=14\r\n\r\n");
        Write("Этаж 2.lmp", "[Setup]\r\nMapPicture=Фон2.png\r\n\r\n" +
                                ObjectSection(0, "Освещение", 4, 60, 60, 2, 1) +
                                ObjectSection(1, "Дым", 16, 160, 60, 2, 2) +
                                "[TEXT2]\r\nType=257\r\nName=Подвал\r\nVisible=1\r\nAutoSize=1\r\nLeft="
                                "60\r\nTop=200\r\n\r\n");
    }

    void TearDown() override {
        Window.reset();
        PointList.Clear();
    }

    // Files go to disk through Utf8ToCp1251, so the UTF-8 literals here reach the folder in that
    // code page.
    void Write(const char* name, const std::string& utf8) { Folder.Write(name, Utf8ToCp1251(utf8)); }

    // Starts the window; every message box goes into Messages.
    void Start() {
        // The copy keeps the fixture's Services as they are and swaps only Polling for the fake.
        TStartupServices services = Services;
        services.Polling = &Polling;
        Window = std::make_unique<TLiftMain>(services);
        Window->ShowMessage = [this](const QString& title, const QString& text) {
            Messages.push_back((title + ": " + text).toStdString());
        };
        // The close questions are answered "close" without a map save; each goes into Messages.
        Window->AskYesNo = [this](const QString& title, const QString& text) {
            Messages.push_back((title + "? " + text).toStdString());
            return true;
        };
        // Answering Discard lets a close go ahead without saving the map.
        Window->AskUnsavedMap = [this] {
            Messages.push_back("unsaved map?");
            return static_cast<int>(QMessageBox::Discard);
        };
        // The hooks are in place before FormCreate, so messages raised while the window starts are
        // collected too.
        Window->FormCreate();
        Window->resize(900, 700);
        Window->show();
        QApplication::processEvents();
    }

    QImage Grab() {
        // Pending paints are processed first, so the grab shows the latest state.
        QApplication::processEvents();
        return Window->grab().toImage();
    }

    static void SaveArtifact(const QImage& image, const char* name) {
        const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
        if (folder && *folder)
            image.save(QString::fromLocal8Bit(folder) + "/" + name);
    }

    // Settings is declared first, so it is built before the other members and destroyed after
    // them.
    SettingsSnapshot Settings;
    TempFolder Folder;
    FakePolling Polling;
    // The services the window starts with; Polling is always the fake.
    TStartupServices Services;
    std::unique_ptr<TLiftMain> Window;
    std::vector<std::string> Messages;
};
