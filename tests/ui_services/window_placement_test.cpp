/*
 * Tests the form placement helpers. KeepFormOnScreen moves a form whose top-left corner lies off a
 * given desktop rectangle back onto it, keeping the form's size. GetDesktopRect must equal the
 * union of all screens. LoadFormPosition and SaveFormPosition read and write Left, Top, Width and
 * Height in the section named after the form's object name in MainSettingsFile. The settings tests
 * set MainSettingsFile while a SettingsSnapshot is alive.
 */
#include "ui/form_placement.h"

#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

// The cases check each coordinate on its own. x goes to the desktop's left only when the left edge
// lies outside the desktop, so 1920 on a 0..1919 desktop becomes 0 while 1919 stays. y works the
// same way, so 1080 and -20 both become 0. A form that only overlaps the right and bottom edges
// stays put, because only its corner counts.
TEST(KeepFormOnScreen, MovesOnlyACornerOffTheDesktop) {
    const QRect twoMonitors(0, 0, 3840, 1080);
    const QRect oneMonitor(0, 0, 1920, 1080);
    // This desktop runs from x -1280 to 1919, so a form at -1000 is already on it and stays there.
    const QRect leftMonitor = QRect(-1280, 0, 1280, 1024).united(oneMonitor);
    struct Case {
        const char* Name;
        QRect Desktop;
        QRect Form;
        QPoint Expected;
    };
    const Case cases[] = {
        {"on the desktop", oneMonitor, {100, 200, 640, 480}, {100, 200}},
        {"second monitor gone", oneMonitor, {2500, 300, 640, 480}, {0, 300}},
        {"second monitor still there", twoMonitors, {2500, 300, 640, 480}, {2500, 300}},
        {"left edge at the right edge", oneMonitor, {1920, 10, 100, 100}, {0, 10}},
        {"last column", oneMonitor, {1919, 1079, 100, 100}, {1919, 1079}},
        {"overlaps right and bottom", oneMonitor, {1800, 1000, 640, 480}, {1800, 1000}},
        {"left of the desktop", oneMonitor, {-300, 50, 640, 480}, {0, 50}},
        {"on a monitor left of the first", leftMonitor, {-1000, 50, 640, 480}, {-1000, 50}},
        {"below the desktop", oneMonitor, {300, 1080, 640, 480}, {300, 0}},
        {"above the desktop", oneMonitor, {300, -20, 640, 480}, {300, 0}},
        {"both off", oneMonitor, {5000, 5000, 640, 480}, {0, 0}},
        {"no monitor", QRect(0, 0, 0, 0), {10, 10, 640, 480}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget form;
        form.setGeometry(c.Form);
        KeepFormOnScreen(&form, c.Desktop);
        EXPECT_EQ(form.pos(), c.Expected);
        EXPECT_EQ(form.size(), c.Form.size()); // the size never changes
    }
    // A null form must be ignored rather than dereferenced.
    KeepFormOnScreen(nullptr, oneMonitor);
}

TEST(GetDesktopRect, IsTheUnionOfTheScreens) {
    QRect expected;
    for (const QScreen* screen : QGuiApplication::screens())
        expected = expected.united(screen->geometry());
    // With no screens the expected rect would be empty, and the comparison would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(GetDesktopRect(), expected);
}

// The saved Left lies 500 pixels past the desktop's right edge. Loading therefore restores width,
// height and top but moves left to 0. A section without Left leaves its form untouched, and
// loading alone must not mark the file modified.
TEST(FormPosition, RestoredFromLiftIniAndKeptOnScreen) {
    const QRect desktop = GetDesktopRect();
    TempFolder folder;
    // Saved on a monitor right of today's desktop, top within it.
    folder.Write("Lift.ini", "[FormSetup]\r\nLeft=" + std::to_string(desktop.right() + 500) +
                                 "\r\nTop=20\r\nWidth=300\r\nHeight=200\r\n"
                                 "[FormNoLeft]\r\nTop=30\r\nWidth=310\r\nHeight=210\r\n");
    TFastIniFile ini(folder.File("Lift.ini"));
    SettingsSnapshot settings;
    MainSettingsFile = &ini;

    QWidget form;
    form.setObjectName("FormSetup");
    form.setGeometry(40, 50, 100, 100);
    LoadFormPosition(&form);
    EXPECT_EQ(form.geometry(), QRect(0, 20, 300, 200));

    QWidget noLeft; // not restored at all
    noLeft.setObjectName("FormNoLeft");
    noLeft.setGeometry(40, 50, 100, 100);
    LoadFormPosition(&noLeft);
    EXPECT_EQ(noLeft.geometry(), QRect(40, 50, 100, 100));
    EXPECT_FALSE(ini.Modified());

    form.setGeometry(15, 25, 350, 250);
    SaveFormPosition(&form);
    EXPECT_TRUE(ini.Modified());
    ASSERT_TRUE(ini.Save());
    // A fresh reader on the saved file shows that Save wrote to disk what SaveFormPosition set.
    TFastIniFile reread(folder.File("Lift.ini"));
    EXPECT_EQ(reread.ReadInteger("FormSetup", "Left", -1), 15);
    EXPECT_EQ(reread.ReadInteger("FormSetup", "Top", -1), 25);
    EXPECT_EQ(reread.ReadInteger("FormSetup", "Width", -1), 350);
    EXPECT_EQ(reread.ReadInteger("FormSetup", "Height", -1), 250);
}

// With no settings file, loading still applies the on-screen rule, and saving or loading a null
// form must do nothing harmful.
TEST(FormPosition, WithoutSettingsFileOnlyKeepsOnScreen) {
    SettingsSnapshot settings;
    MainSettingsFile = nullptr;
    const QRect desktop = GetDesktopRect();
    QWidget form;
    form.setObjectName("FormSetup");
    form.setGeometry(desktop.right() + 10, 5, 100, 100);
    LoadFormPosition(&form);
    EXPECT_EQ(form.geometry(), QRect(0, 5, 100, 100));
    SaveFormPosition(&form);
    LoadFormPosition(nullptr);
}
