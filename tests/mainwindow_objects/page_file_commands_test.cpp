// "Сохранить карту &как ..." and "&Открыть карту ...": a page saved under a new name loads back on another
// page, a failed save keeps the chosen file and the page's name and says so, opening is refused over
// objects, and a file that does not load gives the page its previous file again.
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/objects/lift_main_page_file.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "tests/mainwindow_objects/without_permission_override.h"

#include <QFileDialog>

#include <sys/stat.h>

namespace {

class PageFileCommandsTest : public LiftMainTest {
protected:
    // The file dialogs answer with the name, or are cancelled when it is empty; each title is kept.
    void AnswerFileDialogs(const std::string& name) {
        Window->RunModal = [this, name](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return static_cast<int>(QDialog::Rejected);
            Titles.push_back(files->windowTitle().toStdString());
            EXPECT_EQ(files->nameFilters(), QStringList{"Карта лифтов (*.lmp)"});
            if (name.empty())
                return static_cast<int>(QDialog::Rejected);
            files->selectFile(QString::fromStdString(Folder.File(name)));
            return static_cast<int>(QDialog::Accepted);
        };
    }

    static int CountOnPage(int page) {
        int count = 0;
        for (const auto& p : PointList.Snapshot())
            count += p->MapIndex == page;
        return count;
    }

    std::vector<std::string> Titles;
};

TEST_F(PageFileCommandsTest, SavedUnderANewNameAndOpenedOnAnEmptyPage) {
    Start();
    Window->MapModified = false;
    AnswerFileDialogs("Копия.lmp");
    ASSERT_TRUE(mSaveAsClick(*Window));
    EXPECT_EQ(Titles, std::vector<std::string>{"Сохранить карту"});
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Копия.lmp");
    EXPECT_EQ(Window->StatusText(0).toStdString(), "Копия.lmp");
    EXPECT_TRUE(Window->MapModified);
    EXPECT_FALSE(Folder.Exists("Копия.tmp")) << "no temporary file left";

    Window->mAddPageClick();
    ASSERT_EQ(Window->CurrentPageIndex(), 1);
    ASSERT_TRUE(mOpenClick(*Window));
    EXPECT_EQ(Titles.back(), "Открыть карту");
    EXPECT_EQ(CountOnPage(1), 5);
    EXPECT_EQ(Window->GetMapPage(1)->FileName, "Копия.lmp");
    EXPECT_EQ(Window->GetMapPage(1)->PictureFile, "Фон1.bmp");
    EXPECT_EQ(Window->StatusText(0).toStdString(), "Копия.lmp");
    SaveArtifact(Grab(), "page_opened_from_file.png");

    // A cancelled dialog does nothing.
    AnswerFileDialogs("");
    Window->SelectMapPage(0);
    EXPECT_FALSE(mSaveAsClick(*Window));
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Копия.lmp");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PageFileCommandsTest, FailedSaveKeepsTheOldFileAndThePageName) {
    Start();
    const std::string old = "[Setup]\r\nMapPicture=Фон2.png\r\n";
    Folder.Write("Копия.lmp", old);
    Window->MapModified = false;
    AnswerFileDialogs("Копия.lmp");
    {
        ASSERT_EQ(::chmod(Folder.Path().c_str(), 0555), 0);
        WithoutPermissionOverride asUser;
        EXPECT_FALSE(mSaveAsClick(*Window));
        ::chmod(Folder.Path().c_str(), 0755);
    }
    EXPECT_EQ(Folder.Read("Копия.lmp"), old);
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 1.lmp");
    EXPECT_EQ(Window->StatusText(0).toStdString(), "Этаж 1.lmp");
    EXPECT_FALSE(Window->MapModified);
    EXPECT_EQ(Messages, std::vector<std::string>{"Внимание: Не удалось записать файл: Копия.lmp"});
    EXPECT_FALSE(Folder.Exists("Копия.tmp"));
    // Saved on its own into a folder that is not there, the page keeps its name too.
    EXPECT_FALSE(Window->SaveMapPage("нет/Копия.lmp", 0));
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 1.lmp");
}

TEST_F(PageFileCommandsTest, OpeningOverObjectsIsRefused) {
    Start();
    bool asked = false;
    Window->RunModal = [&](QDialog&) {
        asked = true;
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_FALSE(mOpenClick(*Window));
    EXPECT_FALSE(asked);
    EXPECT_EQ(Messages,
              std::vector<std::string>{
                  "Внимание: На текущей странице обнаружены объекты...\nЗагрузка карты невозможна..."});
    EXPECT_EQ(CountOnPage(0), 5);
}

TEST_F(PageFileCommandsTest, FileThatDoesNotLoadGivesThePageItsPreviousFile) {
    Start();
    ASSERT_TRUE(Window->RunTime().Removal.RemoveIf([](const TGraphPoint& p) { return p.MapIndex == 0; }));
    ASSERT_EQ(CountOnPage(0), 0);
    AnswerFileDialogs("Нет такой.lmp");
    EXPECT_FALSE(mOpenClick(*Window));
    EXPECT_EQ(CountOnPage(0), 5);
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 1.lmp");

    // A file that is there but cannot be read does not load either: the page must not take its name, or the
    // next save of the map would write the empty page over it.
    ASSERT_TRUE(Window->RunTime().Removal.RemoveIf([](const TGraphPoint& p) { return p.MapIndex == 0; }));
    const std::string locked = "[Setup]\r\nMapPicture=Фон2.png\r\n[OBJECT0]\r\nName=Чужой\r\n";
    Folder.Write("Чужая.lmp", locked);
    ASSERT_EQ(::chmod(Folder.File("Чужая.lmp").c_str(), 0), 0);
    AnswerFileDialogs("Чужая.lmp");
    {
        WithoutPermissionOverride asUser;
        EXPECT_FALSE(mOpenClick(*Window));
    }
    ::chmod(Folder.File("Чужая.lmp").c_str(), 0644);
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 1.lmp");
    EXPECT_EQ(CountOnPage(0), 5);
    EXPECT_EQ(Folder.Read("Чужая.lmp"), locked);
}

} // namespace
