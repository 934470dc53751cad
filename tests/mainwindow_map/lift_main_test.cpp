// The main window offscreen: start-up with a map of two pages, the canvas, the status-bar lamps, clearing
// and saving pages.
#include "core/pictures/picture_set_file.h"
#include "core/plugins/plugins.h"
#include "mainwindow/channel_lamps.h"
#include "mainwindow/map_canvas.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QLabel>
#include <QStatusBar>

#include <filesystem>

namespace {

// Returns the first point in the global PointList whose name equals name, as FindFirst finds it;
// callers dereference the result at once, so they pass only names the start maps contain.
std::shared_ptr<TGraphPoint> Named(const std::string& name) {
    return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
}

// Counts over a snapshot of PointList; each comparison adds 1 when the point's MapIndex is page
// and 0 otherwise.
int CountOnPage(int page) {
    int count = 0;
    for (const auto& p : PointList.Snapshot())
        count += p->MapIndex == page;
    return count;
}

// Two colours count as equal when each of red, green and blue differs by less than 8, and alpha is
// ignored: (255,0,0) and (250,5,3) are near, while (255,0,0) and (247,0,0) are not.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}

// Start alone loads the start map into page 0 with five points, one graph and one map text, and
// starts pinging once; a second page is added afterwards.
TEST_F(LiftMainTest, StartsWithTheStartMapAndShowsTwoPages) {
    Start();
    ASSERT_EQ(Window->MapPageCount(), 1);
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 1.lmp");
    EXPECT_EQ(Window->StatusText(0).toStdString(), "Этаж 1.lmp");
    EXPECT_EQ(CountOnPage(0), 5);
    EXPECT_EQ(Window->GraphCount(), 1u);
    EXPECT_EQ(Window->MapTextCount(), 1u);
    EXPECT_EQ(Polling.PingStarts, 1);

    // mAddPageClick first makes page slot 1, which LoadMapPage then fills; MapPageCount goes from
    // 1 to 2.
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
    EXPECT_EQ(Window->MapPageCount(), 2);
    EXPECT_EQ(CountOnPage(1), 2);
    EXPECT_EQ(Window->GetMapPage(1)->UserName, "Карта 2");

    // Every object got a picture list of its kind's size.
    for (const auto& p : PointList.Snapshot())
        ASSERT_NE(p->Images.load(), nullptr) << p->GetName();
    // Each object's picture count follows its kind: 28 for the lift, 2 for the machine room and 6
    // for the lighting.
    EXPECT_EQ(Named("Лифт 1")->Images.load()->Count(), 28);
    EXPECT_EQ(Named("Машзал")->Images.load()->Count(), 2);
    EXPECT_EQ(Named("Освещение")->Images.load()->Count(), 6);

    Window->SelectMapPage(1);
    const QImage page2 = Grab();
    SaveArtifact(page2, "main_window_page2.png");
    // Grab returns the whole window, so canvas points are shifted by the canvas's top-left in
    // window coordinates; (700,500) is therefore a point inside the canvas.
    const QPoint origin = Window->Canvas()->mapTo(Window.get(), QPoint(0, 0));
    EXPECT_TRUE(Near(page2.pixelColor(origin + QPoint(700, 500)), Page2Backdrop));

    Window->SelectMapPage(0);
    const QImage page1 = Grab();
    SaveArtifact(page1, "main_window.png");
    EXPECT_TRUE(Near(page1.pixelColor(origin + QPoint(700, 20)), Page1Backdrop));
    // The lift's picture covers its place; the backdrop is not seen there.
    EXPECT_FALSE(Near(page1.pixelColor(origin + QPoint(40 + 16, 40 + 16)), Page1Backdrop));
    // Five painted objects match the five points on page 0.
    EXPECT_EQ(Window->Canvas()->PaintedObjects(), 5);
    // The canvas holds two labels; both have a non-empty size, but only the one reading "Дом 5" is
    // visible.
    const QList<QLabel*> labels = Window->Canvas()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* label : labels) {
        EXPECT_FALSE(label->size().isEmpty()) << label->text().toStdString();
        EXPECT_EQ(label->isVisible(), label->text() == "Дом 5");
    }
}

// Start itself shows no warning; ShowStartupWarnings is called twice, yet only one message
// appears.
TEST_F(LiftMainTest, StartupWarningIsShownOnceAfterTheWindowIsUp) {
    Start();
    EXPECT_TRUE(Messages.empty());
    Window->ShowStartupWarnings();
    Window->ShowStartupWarnings();
    ASSERT_EQ(Messages.size(), 1u);
    // rfind with position 0 returns 0 only when the message starts with the given text, so any
    // tail after it is allowed.
    EXPECT_EQ(Messages[0].rfind("Внимание: Не выполнена настройка аудиовходов...", 0), 0u);
}

TEST_F(LiftMainTest, ChannelLampsOfThreeLines) {
    Start();
    TChannelLampPanel* lamps = Window->LampPanel();
    // With three lines the panel is 3 × 16 + 24 = 72 pixels wide.
    EXPECT_EQ(lamps->width(), 3 * 16 + 24);
    Grab();
    // Lamp positions are read after Grab has rendered the window; the first lamp starts at 3, and
    // lamp 2 at 3 + 32 + 3 = 38.
    EXPECT_EQ(lamps->ChannelLampLeft(), 3);
    EXPECT_EQ(lamps->LampRect(2).left(), 3 + 32 + 3);
    // Before any message arrives, the lamp shows grey (0x80,0x80,0x80).
    EXPECT_EQ(lamps->LampColour(2), QColor(0x80, 0x80, 0x80));

    // The polling thread's lamp codes reach the lamps through the window's messages.
    ASSERT_TRUE(PostMessage(Window->Handle(), WM_MAIN_COMMAND, 2, MC_LAMP_ERROR));
    // The word parameter selects the line and the long parameter the lamp code; processEvents
    // delivers both posted messages before the colours are checked.
    ASSERT_TRUE(PostMessage(Window->Handle(), WM_MAIN_COMMAND, 1, MC_LAMP_CYCLE));
    QApplication::processEvents();
    EXPECT_EQ(lamps->LampColour(2), QColor(255, 0, 0));
    EXPECT_EQ(lamps->LampColour(1), QColor(0, 255, 0));
    // The colour is checked twice: once as the lamp's state and once as the pixel actually painted
    // at the lamp's centre.
    const QImage panel = lamps->grab().toImage();
    EXPECT_EQ(panel.pixelColor(lamps->LampRect(2).center()), QColor(255, 0, 0));
}

// Clearing page 1 removes only its two points. The graph and the text belong to page 0 and stay,
// and page 1 loses its file and picture names.
TEST_F(LiftMainTest, ClearingPageOneLeavesPageZero) {
    Start();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
    Window->ClearMapPage(1);
    EXPECT_EQ(CountOnPage(1), 0);
    EXPECT_EQ(CountOnPage(0), 5);
    EXPECT_EQ(Window->GraphCount(), 1u);
    EXPECT_EQ(Window->MapTextCount(), 1u);
    EXPECT_EQ(Window->GetMapPage(1)->FileName, "");
    EXPECT_EQ(Window->GetMapPage(1)->PictureFile, "");
    EXPECT_TRUE(Window->MapModified);
    // Polling is released once, and its recorded timeouts are, in order, 1500, 1 and 1500.
    EXPECT_EQ(Polling.Releases, 1);
    EXPECT_EQ(Polling.Timeouts, (std::vector<int>{1500, 1, 1500}));
}

// With Polling.Agrees false, the clear is refused: all five points and the file name stay, and
// exactly one warning is shown.
TEST_F(LiftMainTest, ClearingRefusedByALineRemovesNothing) {
    Start();
    Polling.Agrees = false;
    Window->ClearMapPage(0);
    EXPECT_EQ(CountOnPage(0), 5);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Внимание: Не удается очистить карту...");
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 1.lmp");
}

// The sample plugin's file must exist before the window starts; its objects are put once on page 0
// and twice on page 1.
TEST_F(LiftMainTest, ClearingAPageRemovesItsPluginObjects) {
    const std::filesystem::path plugin = std::filesystem::path(PLUGIN_SAMPLE_DIR) / "test_plugin_sample.spi";
    ASSERT_TRUE(std::filesystem::exists(plugin));
    Start();
    ASSERT_TRUE(Plugins.Load(plugin.string()));
    Window->mAddPageClick();
    for (int page : {0, 1, 1}) {
        // Plugins.Count() - 1 is the last index in Plugins, which the test uses for the plugin it
        // has just loaded.
        auto object = Window->CreatePluginObject(Plugins.Count() - 1, 300, 300, page);
        ASSERT_TRUE(object);
        Window->AddPluginObject(std::move(object));
    }
    // Of the three plugin objects, only the one on page 0 survives.
    Window->ClearMapPage(1);
    EXPECT_EQ(Window->PluginObjectCount(), 1u);
    // FormDestroy runs before Plugins.Clear, so the window is torn down while the plugin is still
    // loaded.
    Window->FormDestroy();
    Plugins.Clear();
}

// Saving page 0 to a copy works; saving into a folder that does not exist fails, and so does
// saving page 7 when only one page exists.
TEST_F(LiftMainTest, SavedPageLoadsBackAndAFailedSaveLeavesTheOldFile) {
    Start();
    ASSERT_TRUE(Window->SaveMapPage(Folder.File("Копия.lmp"), 0));
    const std::string before = Folder.Read("Этаж 1.lmp");
    EXPECT_FALSE(Window->SaveMapPage(Folder.File("нет/Копия.lmp"), 0));
    EXPECT_FALSE(Window->SaveMapPage(Folder.File("Копия2.lmp"), 7));
    // Neither failed save touched the start map's file.
    EXPECT_EQ(Folder.Read("Этаж 1.lmp"), before);
    Window->mAddPageClick();
    // The copy loads back into page 1 with the same five points and the same picture name.
    ASSERT_TRUE(Window->LoadMapPage("Копия.lmp", 1));
    EXPECT_EQ(CountOnPage(1), 5);
    EXPECT_EQ(Window->GetMapPage(1)->PictureFile, "Фон1.bmp");
}

// Five 20×20 blue bitmaps are written, then two picture sets are built: one from all five and one
// from the first two.
TEST_F(LiftMainTest, OwnPictureListOfTheWrongSizeFallsBackToTheKindsList) {
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    std::vector<std::string> names;
    for (int n = 0; n < 5; ++n) {
        const std::string name = "p" + std::to_string(n) + ".bmp";
        picture.save(QString::fromStdString(Folder.File(name)), "BMP");
        names.push_back(name);
    }
    ASSERT_TRUE(WritePictureSet(Folder.File("five.iml"), false, names));
    ASSERT_TRUE(WritePictureSet(Folder.File("two.iml"), false, {names[0], names[1]}));
    Start();
    TGraphPoint loop(Window->Handle(), 0, 0, "loop", 0);
    loop.Type = 2;
    loop.SetImageListFile("five.iml");
    // For type 2, the five-picture list is not taken; the object ends up with a list of four.
    Window->SelectObjectImages(loop);
    EXPECT_EQ(loop.Images.load()->Count(), 4);
    TGraphPoint sensor(Window->Handle(), 0, 0, "t", 0);
    sensor.Type = 1;
    sensor.SetImageListFile("two.iml");
    // For type 1, the two-picture list is kept, so the list width is that of the 20-pixel bitmaps.
    Window->SelectObjectImages(sensor);
    EXPECT_EQ(sensor.Images.load()->Width(), 20);
}

// The start map file is deleted, so no points load.
TEST_F(LiftMainTest, MissingStartMapKeepsItsNameInTheSettings) {
    std::filesystem::remove(Folder.File("Этаж 1.lmp"));
    Start();
    EXPECT_EQ(PointList.Count(), 0u);
    Window->close();
    Window->FormDestroy();
    // Closing and destroying the window writes Lift.ini; it is read back from CP1251, and the old
    // file name must still be there.
    EXPECT_NE(Cp1251ToUtf8(Folder.Read("Lift.ini")).find("FileName=Этаж 1.lmp"), std::string::npos);
}

// The map editor that hangs past its time limit is ended then: it cannot write its bitmap later, into the
// conversion of another page whose editor writes none. The stand-in editor of page A waits for a sign;
// that of page B gives the sign and waits while the first one lives and no bitmap has come.
TEST_F(LiftMainTest, MapEditorPastItsTimeLimitIsEndedAndLeavesNoPictureForLater) {
    // FileName is empty, so no start map loads, and MapEditor names the script written below.
    Write("Lift.ini", "[Map]\r\nFileName=\r\n[Setup]\r\nMapEditor=editor.sh\r\n");
    // The script strips -L and -S from its two arguments. For A it writes its pid, waits for "go",
    // then copies the bitmap; for B it creates "go" and loops while A's process lives and B's
    // bitmap is missing; for C it copies at once.
    Folder.Write(
        "editor.sh",
        "#!/bin/sh\n"
        "drawing=${1#-L}\n"
        "bitmap=${2#-S}\n"
        "case \"$drawing\" in\n"
        "*A.pdl) echo $$ > hung.pid\n"
        "  while [ ! -e go ]; do sleep 0.01; done\n"
        "  cp picture.bmp \"$bitmap\" ;;\n"
        "*B.pdl) touch go\n"
        "  while kill -0 \"$(cat hung.pid)\" 2>/dev/null && [ ! -e \"$bitmap\" ]; do sleep 0.01; done ;;\n"
        "*C.pdl) cp picture.bmp \"$bitmap\" ;;\n"
        "esac\n");
    // owner_all includes execute, so the window can run the script.
    std::filesystem::permissions(Folder.File("editor.sh"), std::filesystem::perms::owner_all);
    QImage red(50, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(Folder.File("picture.bmp")), "BMP"));
    Folder.Write("A.pdl", "drawing A");
    Folder.Write("B.pdl", "drawing B");
    Write("A.lmp", "[Setup]\r\nMapPicture=A.pdl\r\n");
    Write("B.lmp", "[Setup]\r\nMapPicture=B.pdl\r\n");
    Start();
    // The window waits only 200 ms for the editor.
    Window->MapEditorWaitMs = 200;

    // A's editor blocks past 200 ms, so page 0 gets no background and no picture name; hung.pid
    // shows that the editor did run.
    ASSERT_TRUE(Window->LoadMapPage("A.lmp", 0));
    EXPECT_TRUE(Window->GetMapPage(0)->Background.isNull());
    EXPECT_EQ(Window->GetMapPage(0)->PictureFile, "");
    ASSERT_TRUE(Folder.Exists("hung.pid"));

    Window->mAddPageClick();
    // B's editor returns only once A's process is gone or B's bitmap exists. Page 1 still has no
    // background, so A's late copy did not reach it, and no tmp#.bmp is left behind.
    ASSERT_TRUE(Window->LoadMapPage("B.lmp", 1));
    EXPECT_TRUE(Window->GetMapPage(1)->Background.isNull());
    EXPECT_EQ(Window->GetMapPage(1)->PictureFile, "");
    EXPECT_FALSE(Folder.Exists("tmp#.bmp"));

    // An editor that writes its bitmap in time gives the page its picture.
    Folder.Write("C.pdl", "drawing C");
    Write("C.lmp", "[Setup]\r\nMapPicture=C.pdl\r\n");
    Window->mAddPageClick();
    // C's editor copies the red bitmap in time, so page 2 gets a red background, its picture name
    // and a non-zero age, and the temporary bitmap is removed afterwards.
    ASSERT_TRUE(Window->LoadMapPage("C.lmp", 2));
    ASSERT_FALSE(Window->GetMapPage(2)->Background.isNull());
    EXPECT_EQ(Window->GetMapPage(2)->Background.toImage().pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(Window->GetMapPage(2)->PictureFile, "C.pdl");
    EXPECT_NE(Window->GetMapPage(2)->PictureAge, 0);
    EXPECT_FALSE(Folder.Exists("tmp#.bmp"));
}

} // namespace
