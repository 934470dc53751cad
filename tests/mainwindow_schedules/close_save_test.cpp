// Closing with a modified map and choosing "Сохранить": what is open is saved (the page file of a
// single-page map, the map set and its pages otherwise), a failed save keeps the program open, and the
// map links go with the close.
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/links/map_links.h"
#include "mainwindow/texts/lift_main_text_actions.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

namespace {

class CloseSaveTest : public LiftMainTest {
protected:
    void StartSaving() {
        Start();
        Window->AskUnsavedMap = [this] {
            Messages.push_back("unsaved map?");
            return static_cast<int>(QMessageBox::Save);
        };
        Window->AskMapSetFile = [this](const QString& title, const std::string& preset, bool) {
            Messages.push_back(title.toStdString() + ": " + preset);
            return SetAnswer;
        };
    }
    // Moves the first lift and marks the map modified.
    void MoveLift(std::int32_t left) {
        auto lift = PointList.FindFirst([](const TGraphPoint& p) { return p.GetName() == "Лифт 1"; });
        ASSERT_TRUE(lift);
        lift->Left = left;
        Window->MapModified = true;
    }
    std::string Read(const char* name) const { return Cp1251ToUtf8(Folder.Read(name)); }
    bool HasMessage(const std::string& part) const {
        for (const auto& m : Messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::string SetAnswer;
};

TEST_F(CloseSaveTest, SinglePageMapSavesItsPageFile) {
    StartSaving();
    const std::string before = Read("Этаж 1.lmp");
    MoveLift(77);
    EXPECT_TRUE(Window->close());
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(HasMessage("совпадает"));
    EXPECT_FALSE(Window->MapModified);
    EXPECT_NE(Read("Этаж 1.lmp"), before);
    EXPECT_NE(Read("Этаж 1.lmp").find("Left=77"), std::string::npos);
    EXPECT_NE(Read("Этаж 1.lmp").find("[Setup]"), std::string::npos);
    EXPECT_FALSE(Folder.Exists("Этаж 1.lms"));
    EXPECT_EQ(::FileName, "Этаж 1.lmp");
}

TEST_F(CloseSaveTest, SinglePageThatCannotBeWrittenKeepsTheProgramOpen) {
    StartSaving();
    MoveLift(77);
    Window->SetPageFileName(0, "нет/Этаж 1.lmp");
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(HasMessage("Не удалось записать файл: нет/Этаж 1.lmp"));
    EXPECT_TRUE(Window->MapModified);

    // A page without a file says so and keeps the program open too.
    Messages.clear();
    Window->SetPageFileName(0, "");
    std::vector<std::string> informed;
    Window->ShowInformation = [&](const QString& title, const QString& text) {
        informed.push_back((title + ": " + text).toStdString());
    };
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    ASSERT_EQ(informed.size(), 1u);
    EXPECT_NE(informed[0].find("Не задано имя файла страницы!"), std::string::npos);
}

TEST_F(CloseSaveTest, PagesAddedToAPageFileMakeASetWhoseNameIsAsked) {
    StartSaving();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
    MoveLift(77);

    // Cancelled: the program stays open.
    SetAnswer = "";
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(HasMessage("Сохранить набор карт: Этаж 1.lmp"));
    EXPECT_TRUE(Window->isVisible());

    SetAnswer = "Здание.lms";
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(::FileName, "Здание.lms");
    const std::string set = Read("Здание.lms");
    // Pages keep their files as the page records hold them (full paths).
    EXPECT_NE(set.find("Этаж 1.lmp\r\nUserName=Карта 1"), std::string::npos) << set;
    EXPECT_NE(set.find("Этаж 2.lmp\r\nUserName=Карта 2"), std::string::npos) << set;
    EXPECT_NE(Read("Этаж 1.lmp").find("Left=77"), std::string::npos);
}

TEST_F(CloseSaveTest, MapSetSavesTheSetAndItsPages) {
    Write("Lift.ini", "[Map]\r\nFileName=Дом.lms\r\n");
    Write("Дом.lms", "[Map1]\r\nFileName=Этаж 1.lmp\r\nUserName=Низ\r\n[Map2]\r\nFileName=Этаж 2.lmp\r\n"
                     "UserName=Верх\r\n[Setup]\r\nMapCurrent=0\r\n");
    StartSaving();
    ASSERT_EQ(Window->MapPageCount(), 2);
    MoveLift(77);
    Window->SelectMapPage(1);
    EXPECT_TRUE(Window->close());
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(HasMessage("Сохранить набор карт")); // the set's name is known
    const std::string set = Read("Дом.lms");
    EXPECT_NE(set.find("UserName=Низ"), std::string::npos);
    EXPECT_NE(set.find("MapCurrent=1"), std::string::npos);
    EXPECT_NE(Read("Этаж 1.lmp").find("Left=77"), std::string::npos);
    EXPECT_FALSE(Window->MapModified);
}

// The map text action "save the map set" saves what is open the same way.
TEST_F(CloseSaveTest, TextActionSavesTheSinglePage) {
    StartSaving();
    MoveLift(91);
    TLiftMainTextActions actions(*Window);
    actions.SaveMapSet();
    EXPECT_FALSE(HasMessage("совпадает"));
    EXPECT_FALSE(Window->MapModified);
    EXPECT_NE(Read("Этаж 1.lmp").find("Left=91"), std::string::npos);
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(CloseSaveTest, ClosingRemovesTheMapLinks) {
    Start();
    auto lift = PointList.FindFirst([](const TGraphPoint& p) { return p.GetName() == "Лифт 1"; });
    ASSERT_TRUE(lift);
    Window->Links().pmMapLinkClick(lift);
    ASSERT_GT(Window->Links().MapLinks.Count(), 0);
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Window->Links().MapLinks.Count(), 0);
}

} // namespace
