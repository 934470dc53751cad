// Map pages and map sets in the main window offscreen: a set of three pages saved and read back, pages
// added, switched with the wheel and deleted, the page buttons and menu, and saves that fail.
#include "core/program/map_file_program.h"
#include "journal/alarms.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/pages/map_set_file.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class MapPagesTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Write("Этаж 3.lmp",
              "[Setup]\r\n\r\n" + ObjectSection(0, "Чердак", 1, 80, 80, 2, 3) +
                  "[TEXT1]\r\nType=257\r\nName=Крыша\r\nVisible=1\r\nLeft=80\r\nTop=200\r\n\r\n");
    }

    void StartWithThreePages() {
        Start();
        Window->AskMapSetFile = [this](const QString& title, const std::string& preset, bool save) {
            Asked.push_back(title.toStdString() + "|" + preset + "|" + (save ? "save" : "open"));
            return Answer;
        };
        Window->ShowInformation = [this](const QString& title, const QString& text) {
            Messages.push_back((title + ": " + text).toStdString());
        };
        Window->AskUnsavedMap = [this] {
            ++UnsavedQuestions;
            return UnsavedAnswer;
        };
        Window->mAddPageClick();
        ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
        Window->mAddPageClick();
        ASSERT_TRUE(Window->LoadMapPage("Этаж 3.lmp", 2));
        Window->SelectMapPage(1);
    }

    static int CountOnPage(int page) {
        int count = 0;
        for (const auto& p : PointList.Snapshot())
            count += p->MapIndex == page;
        return count;
    }
    static std::shared_ptr<TGraphPoint> Named(const std::string& name) {
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
    }
    std::vector<std::string> PageNames() const {
        std::vector<std::string> names;
        for (int n = 0; n < Window->MapPageCount(); ++n)
            names.push_back(Window->GetMapPage(n)->UserName);
        return names;
    }
    QMenu* MapMenu() const {
        for (QAction* a : Window->menuBar()->actions())
            if (a->text() == "&Карта")
                return a->menu();
        return nullptr;
    }
    std::vector<QToolButton*> Buttons() const {
        std::vector<QToolButton*> buttons;
        for (int n = 0; n < Window->MapPageCount(); ++n)
            buttons.push_back(Window->GetMapPage(n)->Button);
        return buttons;
    }

    std::vector<std::string> Asked;
    std::string Answer = "Здание.lms";
    int UnsavedQuestions = 0;
    int UnsavedAnswer = QMessageBox::Discard;
};

TEST_F(MapPagesTest, ThreePagesSavedAsASetAndReadBack) {
    StartWithThreePages();
    ProgEnable = false;
    Window->MapModified = true;
    ASSERT_TRUE(Window->SaveMapSetAs(true));
    EXPECT_EQ(Asked, std::vector<std::string>{"Сохранить набор карт|Этаж 1.lmp|save"});
    EXPECT_FALSE(Window->MapModified);
    EXPECT_EQ(::FileName, "Здание.lms");
    EXPECT_EQ(Window->StatusText(1).toStdString(), "Набор карт сохранен: Здание.lms");
    EXPECT_EQ(Window->RunTime().Timers.StatusCountdown, 5);
    EXPECT_EQ(Cp1251ToUtf8(Folder.Read("Здание.lms")), "[Program]\r\nFileName=\r\nProgEnable=0\r\n"
                                                       "[Map1]\r\nFileName=" +
                                                           Folder.File("Этаж 1.lmp") +
                                                           "\r\nUserName=Карта 1\r\n"
                                                           "[Map2]\r\nFileName=" +
                                                           Folder.File("Этаж 2.lmp") +
                                                           "\r\nUserName=Карта 2\r\n"
                                                           "[Map3]\r\nFileName=" +
                                                           Folder.File("Этаж 3.lmp") +
                                                           "\r\nUserName=Карта 3\r\n"
                                                           "[Setup]\r\nMapCurrent=1\r\n");
    // Pages keep the full names of the files they were saved to; each page went to its own file.
    EXPECT_NE(Cp1251ToUtf8(Folder.Read("Этаж 3.lmp")).find("Name=Чердак"), std::string::npos);

    // A set with other names and another current page replaces the whole map.
    Write("Здание.lms", "[Program]\r\nProgEnable=1\r\n[Map1]\r\nFileName=Этаж 3.lmp\r\nUserName=Верх\r\n"
                        "[Map2]\r\nFileName=Этаж 1.lmp\r\n[Map3]\r\nFileName=Нет.lmp\r\nUserName=Пусто\r\n"
                        "[Setup]\r\nMapCurrent=1\r\n");
    ASSERT_TRUE(Window->LoadMapSet("Здание.lms"));
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Верх", "Карта 2", "Пусто"}));
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "Этаж 3.lmp");
    EXPECT_EQ(Window->GetMapPage(1)->FileName, "Этаж 1.lmp");
    EXPECT_EQ(Window->GetMapPage(2)->FileName, ""); // a missing page file leaves the page empty
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    EXPECT_EQ(Window->windowTitle().toStdString(), "Карта 2");
    EXPECT_EQ(CountOnPage(0), 1);
    EXPECT_EQ(CountOnPage(1), 5);
    EXPECT_EQ(CountOnPage(2), 0);
    EXPECT_EQ(PointList.Snapshot().size(), 6u);
    EXPECT_EQ(Window->GraphCount(), 1u);
    EXPECT_EQ(Window->MapTextCount(), 2u);
    EXPECT_FALSE(Window->MapModified);
    EXPECT_FALSE(ProgEnable); // no program in the set

    // The saved set cannot be saved while a page has no file.
    Messages.clear();
    Asked.clear();
    const std::string before = Folder.Read("Здание.lms");
    EXPECT_FALSE(Window->SaveMapSetAs(false));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Пусто: Не задано имя файла страницы!...\nВыполните\"Сохранить как...\" для вновь "
                           "созданной страницы... ");
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Folder.Read("Здание.lms"), before);
}

TEST_F(MapPagesTest, SetNamedAtStartIsLoaded) {
    Write("Lift.ini", "[Map]\r\nFileName=Дом.LMS\r\n[Setup]\r\nMapButtons=1\r\n");
    Write("Дом.LMS", "[Map1]\r\nFileName=Этаж 2.lmp\r\nUserName=Низ\r\n[Map2]\r\nFileName=Этаж 1.lmp\r\n"
                     "[Setup]\r\nMapCurrent=7\r\n");
    Start();
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Низ", "Карта 2"}));
    EXPECT_EQ(Window->CurrentPageIndex(), 1); // a MapCurrent beyond the pages leaves the last added current
    EXPECT_EQ(CountOnPage(0), 2);
    EXPECT_EQ(CountOnPage(1), 5);
}

TEST_F(MapPagesTest, DeletingPageTwoOfFourMovesTheLaterPagesDown) {
    StartWithThreePages();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 3));
    ASSERT_EQ(Window->MapPageCount(), 4);
    ASSERT_EQ(Window->CurrentPageIndex(), 3);
    Window->MapModified = false;

    ASSERT_TRUE(Window->DeleteMapPage(1));
    EXPECT_EQ(Window->MapPageCount(), 3);
    EXPECT_EQ(Window->CurrentPageIndex(), 2); // the former page 4, now the last
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Карта 1", "Карта 3", "Карта 4"}));
    EXPECT_EQ(Named("Чердак")->MapIndex, 1);
    EXPECT_EQ(CountOnPage(2), 2);
    EXPECT_EQ(CountOnPage(3), 0);
    EXPECT_EQ(PointList.Snapshot().size(), 8u);
    EXPECT_EQ(MapMenu()->actions().size(), 3);
    EXPECT_TRUE(MapMenu()->actions()[2]->isChecked());

    // Deleting the current page from the menu shows the page that moved into its place.
    Window->SelectMapPage(1);
    Window->mDelMapClick();
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    EXPECT_EQ(Window->GetMapPage(1)->UserName, "Карта 4");
    EXPECT_EQ(Window->StatusText(0).toStdString(), "Этаж 2.lmp");

    // The lines refuse to pause: the page and its objects stay.
    Polling.Agrees = false;
    EXPECT_FALSE(Window->DeleteMapPage(0));
    EXPECT_EQ(Window->MapPageCount(), 2);
    EXPECT_EQ(CountOnPage(0), 5);
    Polling.Agrees = true;

    // Deleting down to the only page leaves one empty page.
    ASSERT_TRUE(Window->DeleteMapPage(1));
    ASSERT_TRUE(Window->DeleteMapPage(0));
    EXPECT_EQ(Window->MapPageCount(), 1);
    EXPECT_EQ(PointList.Snapshot().size(), 0u);
    EXPECT_EQ(Window->GraphCount(), 0u);
    EXPECT_EQ(Window->GetMapPage(0)->FileName, "");
    EXPECT_EQ(Window->StatusText(0).toStdString(), "");
    EXPECT_FALSE(MapMenu()->menuAction()->isVisible());
}

// A page with texts and a graph but no objects, while the lines refuse to pause: it is not cleared, so it
// is not deleted either, and nothing of it moves onto the page after it.
TEST_F(MapPagesTest, PageThatCannotBeClearedStaysWithItsTextsAndGraphs) {
    Write("Схема.lmp", "[Setup]\r\n\r\n[GRAPH0]\r\nType=256\r\nName=Счётчик\r\nWidth=50\r\nHeight=40\r\n\r\n"
                       "[TEXT1]\r\nType=257\r\nName=Схема\r\nVisible=1\r\nLeft=80\r\nTop=200\r\n\r\n");
    StartWithThreePages();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Схема.lmp", 3));
    Window->SelectMapPage(3);
    ASSERT_TRUE(Window->DeleteMapPage(2)); // "Этаж 3" goes; "Схема" is page 2 now
    const auto texts = [this](int page) {
        std::vector<std::string> names;
        for (const TTextFields& text : Window->MapTextList())
            if (text.MapIndex == page)
                names.push_back(text.Text);
        return names;
    };
    const auto graphs = [this](int page) {
        int count = 0;
        for (const TGraphFields& graph : Window->GraphList())
            count += graph.MapIndex == page;
        return count;
    };
    ASSERT_EQ(texts(2), std::vector<std::string>{"Схема"});
    ASSERT_EQ(graphs(2), 1);

    Polling.Agrees = false;
    Messages.clear();
    EXPECT_FALSE(Window->DeleteMapPage(2));
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Window->MapPageCount(), 3);
    EXPECT_EQ(Window->GetMapPage(2)->FileName, "Схема.lmp");
    EXPECT_EQ(texts(2), std::vector<std::string>{"Схема"});
    EXPECT_EQ(graphs(2), 1);
    EXPECT_EQ(texts(1), std::vector<std::string>{"Подвал"});

    // Page 1 refused: page 2 does not move onto it.
    EXPECT_FALSE(Window->DeleteMapPage(1));
    EXPECT_EQ(Window->MapPageCount(), 3);
    EXPECT_EQ(texts(1), std::vector<std::string>{"Подвал"});
    EXPECT_EQ(texts(2), std::vector<std::string>{"Схема"});
    Polling.Agrees = true;
}

TEST_F(MapPagesTest, WheelPagesRoundAndButtonsShowTheCurrentPage) {
    StartWithThreePages();
    Window->SelectMapPage(2);
    Window->FormMouseWheelUp();
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    Window->FormMouseWheelDown();
    EXPECT_EQ(Window->CurrentPageIndex(), 2);
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window.get(), &up);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);

    // A page button selects its page even after pages moved.
    Buttons()[1]->click();
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    QApplication::processEvents();
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(Buttons()[n]->isVisible()) << n;
        EXPECT_EQ(Buttons()[n]->text().toStdString(),
                  "(" + std::to_string(n + 1) + ") Карта " + std::to_string(n + 1));
        EXPECT_EQ(Buttons()[n]->palette().color(QPalette::ButtonText),
                  n == 1 ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
    EXPECT_EQ(Buttons()[1]->x(), Buttons()[0]->width());
    SaveArtifact(Grab(), "map_pages.png");

    // Pages past the window's width hide the buttons that do not fit whole.
    for (int n = 0; n < 40; ++n)
        Window->mAddPageClick();
    QApplication::processEvents();
    int shown = 0;
    for (QToolButton* b : Buttons()) {
        if (b->isVisible()) {
            ++shown;
            EXPECT_LE(b->x() + b->width(), Window->centralWidget()->width());
        }
    }
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 43);
    EXPECT_TRUE(MapMenu()->menuAction()->isVisible());

    // MapButtons off: no button.
    MapButtons = false;
    Window->SelectMapPage(0);
    for (QToolButton* b : Buttons())
        EXPECT_FALSE(b->isVisible());
}

TEST_F(MapPagesTest, FailedSavesKeepTheOldFilesAndTheMapModified) {
    StartWithThreePages();
    ASSERT_TRUE(Window->SaveMapSetAs(true));
    const std::string set = Folder.Read("Здание.lms");
    const std::string page1 = Folder.Read("Этаж 1.lmp");

    // A page file that cannot be written: reported, nothing after it written, the map still modified.
    Window->MapModified = true;
    Window->SelectMapPage(2);
    Window->SetPageFileName(1, Folder.File("нет/Этаж 2.lmp"));
    Messages.clear();
    EXPECT_FALSE(Window->SaveMapSetAs(false));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("нет/Этаж 2.lmp"), std::string::npos);
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Folder.Read("Здание.lms"), set);

    // A page file whose name the set file cannot hold as it is: reported, the old set kept, so that the next
    // start does not lose that page.
    Window->SetPageFileName(1, "Этаж\n2.lmp");
    Messages.clear();
    EXPECT_FALSE(Window->SaveMapSetAs(false));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Внимание: Не удалось записать файл: Здание.lms");
    EXPECT_EQ(Folder.Read("Здание.lms"), set);
    EXPECT_TRUE(Window->MapModified);

    // A page file that is the set file itself is refused before anything is written.
    Window->SetPageFileName(1, "Здание.lms");
    Messages.clear();
    EXPECT_FALSE(Window->SaveMapSetAs(false));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Folder.Read("Здание.lms"), set);
    EXPECT_EQ(Folder.Read("Этаж 1.lmp"), page1);
    EXPECT_TRUE(Window->MapModified);

    // The save dialog cancelled.
    Answer = "";
    EXPECT_FALSE(Window->SaveMapSetAs(true));
    EXPECT_EQ(::FileName, "Здание.lms");
}

// Two pages naming one file: the later page would overwrite the earlier, so nothing is written.
TEST_F(MapPagesTest, TwoPagesNamingOneFileAreNotSaved) {
    StartWithThreePages();
    ASSERT_TRUE(Window->SaveMapSetAs(true));
    const std::string set = Folder.Read("Здание.lms");
    const std::string page1 = Folder.Read("Этаж 1.lmp");
    const std::string page3 = Folder.Read("Этаж 3.lmp");

    for (const char* name : {"Этаж 1.lmp", "./Этаж 1.lmp"}) {
        Window->SetPageFileName(2, name);
        Window->MapModified = true;
        Messages.clear();
        EXPECT_FALSE(Window->SaveMapSetAs(false)) << name;
        ASSERT_EQ(Messages.size(), 1u) << name;
        EXPECT_NE(Messages[0].find(name), std::string::npos) << Messages[0];
        EXPECT_EQ(Folder.Read("Этаж 1.lmp"), page1) << name;
        EXPECT_EQ(Folder.Read("Этаж 3.lmp"), page3) << name;
        EXPECT_EQ(Folder.Read("Здание.lms"), set) << name;
        EXPECT_TRUE(Window->MapModified);
    }
}

// The alarm lists belong to the map: they follow it to the file it is saved to as a set, and when another
// set replaces it they are kept in its files and the other map's own lists are loaded.
TEST_F(MapPagesTest, AlarmListsStayWithTheMapTheyBelongTo) {
    Write("Этаж 4.lmp", "[Setup]\r\n\r\n" + ObjectSection(0, "Лифт 9", 0, 80, 80, 2, 4));
    Write("Другой.lms", "[Map1]\r\nFileName=Этаж 4.lmp\r\n");
    {
        auto lift = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт 9", 0);
        lift->SetType(0);
        ALARMS other;
        other.Add(lift, Now() - 1, 0, 7, "Чужая авария");
        ASSERT_TRUE(other.Save(Folder.File("Другой.alr")));
    }
    StartWithThreePages();
    ASSERT_EQ(LiftAlarmList.Count(), 0);
    LiftAlarmList.Add(Named("Лифт 1"), Now(), 0, 5, "Авария");

    ASSERT_TRUE(Window->SaveMapSetAs(true));
    ASSERT_EQ(::FileName, "Здание.lms");
    Window->RunTime().Actions.TrimAndSaveAlarmLists();
    ASSERT_TRUE(Folder.Exists("Здание.alr"));
    EXPECT_EQ(ALARM_SAVE::FromBytes(Folder.Read("Здание.alr")).Name, "Лифт 1");

    Answer = "Другой.lms";
    Window->mLoadSetClick();
    ASSERT_EQ(::FileName, "Другой.lms");
    ASSERT_EQ(LiftAlarmList.Count(), 1);
    EXPECT_EQ(LiftAlarmList.Get(0)->GetPoint(), Named("Лифт 9"));
    Window.reset();
    const std::string kept = Folder.Read("Здание.alr");
    ASSERT_EQ(kept.size(), ALARM_SAVE_SIZE);
    EXPECT_EQ(ALARM_SAVE::FromBytes(kept).Name, "Лифт 1");
    const std::string other = Folder.Read("Другой.alr");
    ASSERT_EQ(other.size(), ALARM_SAVE_SIZE);
    EXPECT_EQ(ALARM_SAVE::FromBytes(other).Name, "Лифт 9");
    EXPECT_FALSE(Folder.Exists("Этаж 1.alr"));
    LiftAlarmList.Clear();
}

// Another set opened while the lines refuse to pause: the map keeps its pages and its control program, so
// a later save still names the program.
TEST_F(MapPagesTest, SetThatCannotReplaceTheMapLeavesItsProgram) {
    StartWithThreePages();
    Window->SetProgramFileName("Управление.bas");
    ASSERT_TRUE(Window->SaveMapSetAs(true));
    Write("Один.lms", "[Program]\r\nFileName=Другое.bas\r\n[Map1]\r\nFileName=Этаж 3.lmp\r\n");

    Polling.Agrees = false;
    Answer = "Один.lms";
    Messages.clear();
    Window->mLoadSetClick();
    Polling.Agrees = true;
    EXPECT_EQ(::FileName, "Здание.lms");
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Window->MapPageCount(), 3);
    EXPECT_EQ(Window->ProgramFileName(), "Управление.bas");
    ASSERT_TRUE(Window->SaveMapSetAs(false));
    const std::optional<TMapSet> set = ReadMapSet(Folder.File("Здание.lms"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ProgramFileName, "Управление.bas");
    EXPECT_EQ(set->Pages.size(), 3u);
}

TEST_F(MapPagesTest, OpeningASetThatCannotBeReadLeavesTheMap) {
    StartWithThreePages();
    Window->MapModified = true;

    // Cancel at the question about unsaved changes: no file is asked for.
    UnsavedAnswer = QMessageBox::Cancel;
    Window->mLoadSetClick();
    EXPECT_EQ(UnsavedQuestions, 1);
    EXPECT_TRUE(Asked.empty());

    // A set that does not exist: said so, the map and its changes stay.
    UnsavedAnswer = QMessageBox::Discard;
    Answer = "Нет.lms";
    Messages.clear();
    Window->mLoadSetClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("Нет.lms"), std::string::npos);
    EXPECT_EQ(Window->MapPageCount(), 3);
    EXPECT_EQ(PointList.Snapshot().size(), 8u);
    EXPECT_TRUE(Window->MapModified);
    EXPECT_FALSE(Window->LoadMapSet("Нет.lms"));
    EXPECT_EQ(Window->MapPageCount(), 3);

    // A set that exists replaces the map; its name becomes the map's.
    Write("Один.lms", "[Map1]\r\nFileName=Этаж 3.lmp\r\nUserName=Верх\r\n");
    Answer = "Один.lms";
    Window->mLoadSetClick();
    EXPECT_EQ(Window->MapPageCount(), 1);
    EXPECT_EQ(::FileName, "Один.lms");
    EXPECT_EQ(PointList.Snapshot().size(), 1u);
    EXPECT_FALSE(Window->MapModified);
    EXPECT_EQ(Asked.back(), "Открыть набор карт|Этаж 1.lmp|open");
}

} // namespace

// The page and map-set commands sit in "&Настройка", open while the map may be edited or moved.
TEST_F(MapPagesTest, PageCommandsOfTheSetupMenuFollowTheEditingRights) {
    StartWithThreePages();
    QMenu* setup = nullptr;
    for (QAction* a : Window->menuBar()->actions())
        if (a->text() == "&Настройка")
            setup = a->menu();
    ASSERT_NE(setup, nullptr);
    const auto item = [setup](const QString& text) -> QAction* {
        for (QAction* a : setup->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    QAction* add = item("&Добавить страницу для карты");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(item("&Удалить страницу"), nullptr);
    ASSERT_NE(item("Сохранить набор карт"), nullptr);
    ASSERT_NE(item("Открыть набор карт"), nullptr);

    struct Row {
        bool EditPoint, Move, Enabled;
    };
    for (const Row row : {Row{true, false, true}, Row{false, true, true}, Row{false, false, false}}) {
        MapEditPoint = row.EditPoint;
        MapMove = row.Move;
        emit setup->aboutToShow();
        EXPECT_EQ(add->isEnabled(), row.Enabled) << row.EditPoint << row.Move;
    }
    MapEditPoint = true;
    emit setup->aboutToShow();
    add->trigger();
    EXPECT_EQ(Window->MapPageCount(), 4);
    EXPECT_EQ(Window->CurrentPageIndex(), 3);
}
