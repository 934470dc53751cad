// The map clipboard in the main window offscreen: copy and paste of an object, of the selection, of a
// text and of a graph; delete of the selection through the one removal; fragments saved and inserted.
#include "core/plugins/plugins.h"
#include "core/record/device_kinds.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/texts/map_graph_gestures.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "tests/mainwindow_objects/without_permission_override.h"

#include <QAction>

#include <sys/stat.h>

namespace {

// Returns the first record in PointList whose name matches exactly, or an empty pointer when none
// does; the tests compare that to nullptr to check that a record is gone or that a paste made one.
std::shared_ptr<TGraphPoint> Named(const std::string& name) {
    return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
}

// Collects the names of the records from index first to the end of a snapshot, in list order.
// Taking a count before a paste and passing it here gives just the appended records; a first at or
// past the end gives an empty vector.
std::vector<std::string> NamesFrom(std::size_t first) {
    std::vector<std::string> names;
    const auto all = PointList.Snapshot();
    for (std::size_t i = first; i < all.size(); ++i)
        names.push_back(all[i]->GetName());
    return names;
}

// Fixture that swaps the clipboard's and the editing's prompts for recorders, so no modal box
// opens offscreen. Questions and Infos keep each prompt as "title: text", and Answer is returned
// to every yes/no question.
class ClipboardTest : public LiftMainTest {
protected:
    // Each test calls this before touching Clip. The base Start runs first, then the window's
    // clipboard and editing get their prompts replaced.
    void Start() {
        LiftMainTest::Start();
        Clip = &Window->Clipboard();
        Clip->AskYesNo = [this](const QString& title, const QString& text) {
            Questions.push_back((title + ": " + text).toStdString());
            return Answer;
        };
        // The editing's question has no title of its own, so "Внимание: " is put in front. Its
        // questions then read like the clipboard's "title: text" ones in the same Questions list.
        Window->Editing().Ask = [this](const QString& text) {
            Questions.push_back(("Внимание: " + text).toStdString());
            return Answer;
        };
        Clip->ShowInfo = [this](const QString& title, const QString& text) {
            Infos.push_back((title + ": " + text).toStdString());
        };
        // Cleared so that a later check of MapModified sees only what the test itself changed.
        Window->MapModified = false;
    }
    TMapEditing& Selection() { return Window->Editing(); }
    // The paste command places at PopupPoint, so the point is set before the click. For example,
    // PasteAt(300, 320) with one copied object puts the copy at Left 300, Top 320.
    void PasteAt(int x, int y) {
        Clip->PopupPoint = QPoint(x, y);
        Clip->pmPasteClick();
    }
    // Searches the canvas's labels for the caption and maps the label back to its text. Returns
    // null when no label has that caption.
    TText* TextNamed(const QString& caption) {
        for (TMapLabel* label : Window->Canvas()->findChildren<TMapLabel*>())
            if (label->Caption() == caption)
                return Window->TextOfLabel(label);
        return nullptr;
    }

    TMapClipboard* Clip = nullptr;
    // True by default, so every question is agreed to unless a test sets it to false.
    bool Answer = true;
    std::vector<std::string> Questions, Infos;
};

} // namespace

TEST_F(ClipboardTest, CopiedObjectPastesUnderAFreshNameUntilItIsDeleted) {
    Start();
    // The object menu's "&Копировать" holds the object.
    Window->Mouse().Press.MenuObject = Named("Лифт 1");
    Window->Mouse().Press.MenuCommand(MenuItem::pmCopy);
    // CopiedObject is weak: lock gives the record only while it is still alive.
    ASSERT_EQ(Clip->CopiedObject.lock(), Named("Лифт 1"));

    PasteAt(300, 320);
    const auto copy = Named("Новый");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Left, 300);
    EXPECT_EQ(copy->Top, 320);
    // The copy keeps the kind but gets address 255 and MapIndex 0.
    EXPECT_EQ(copy->Adr, 255);
    EXPECT_EQ(copy->Type, KindLiftBlock);
    EXPECT_EQ(copy->MapIndex, 0);
    EXPECT_TRUE(Window->MapModified);
    SaveArtifact(Grab(), "clipboard_pasted_object.png");

    // Deleting the original empties the clipboard: the next paste does nothing.
    ASSERT_TRUE(Window->RunTime().Removal.Remove({Named("Лифт 1")}));
    EXPECT_TRUE(Clip->CopiedObject.expired());
    // Reset so that an unchanged count and a false flag show that the paste did nothing at all.
    Window->MapModified = false;
    const std::size_t count = PointList.Count();
    PasteAt(10, 10);
    EXPECT_EQ(PointList.Count(), count);
    EXPECT_FALSE(Window->MapModified);
}

TEST_F(ClipboardTest, SelectionCopiedPastedAndDeletedThroughTheOneRemoval) {
    Start();
    // SelectFrame returns how many records lie inside the rectangle.
    ASSERT_EQ(Selection().SelectFrame(QRect(30, 30, 250, 60)), 3); // the three lifts
    Clip->pm3CopyClick();
    // Status panel 1 reports the count, and copying leaves the selection frame in place.
    EXPECT_EQ(Window->StatusText(1).toStdString(), "Скопировано объектов: 3");
    EXPECT_TRUE(Selection().FrameVisible());

    const std::size_t before = PointList.Count();
    PasteAt(130, 330);
    ASSERT_EQ(PointList.Count(), before + 3);
    // The three pasted records get fresh names in list order, with a number added from the second
    // one on.
    EXPECT_EQ(NamesFrom(before), (std::vector<std::string>{"Новый", "Новый 1", "Новый 2"}));
    const auto first = Named("Новый");
    // The paste point minus the frame corner gives the shift. Here (130, 330) minus (30, 30) is
    // (100, 300), so the lift at (40, 40) lands at (140, 340).
    EXPECT_EQ(first->Left, 40 + 100);
    EXPECT_EQ(first->Top, 40 + 300);
    EXPECT_EQ(first->Adr, 255);
    EXPECT_TRUE(Window->MapModified);

    // A line that cannot be paused keeps every object.
    Polling.Agrees = false;
    Clip->pmDeleteSelectedClick();
    EXPECT_EQ(PointList.Count(), before + 3);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Внимание: Не удается удалить выделенные объекты...");

    // Without the right the menu item is off and the command does nothing.
    Polling.Agrees = true;
    // With the delete right off, PopupMenu3Popup disables the item. The click handler also does
    // nothing, so the right is checked at both points.
    MapDelete = false;
    Clip->PopupMenu3Popup();
    EXPECT_FALSE(Clip->pmDeleteSelected->isEnabled());
    Clip->pmDeleteSelectedClick();
    EXPECT_EQ(PointList.Count(), before + 3);
    MapDelete = true;
    Clip->PopupMenu3Popup();
    EXPECT_TRUE(Clip->pmDeleteSelected->isEnabled());

    // A declined confirmation keeps all the objects.
    Answer = false;
    Clip->pmDeleteSelectedClick();
    EXPECT_EQ(PointList.Count(), before + 3);
    Answer = true;
    Window->MapModified = false;
    // The selection still holds the three original lifts: they go and the pasted copies stay. The
    // frame is cleared, and Releases shows one release in total across the refused and the
    // completed delete.
    Clip->pmDeleteSelectedClick();
    EXPECT_EQ(Questions.back(), "Внимание: Удалить выделенные объекты?");
    EXPECT_EQ(PointList.Count(), before);
    EXPECT_EQ(Named("Лифт 1"), nullptr);
    EXPECT_NE(Named("Новый"), nullptr);
    EXPECT_TRUE(Selection().SelectionList().empty());
    EXPECT_FALSE(Selection().FrameVisible());
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Polling.Releases, 1);
}

TEST_F(ClipboardTest, FragmentSavedAndInsertedAtThePopupPoint) {
    Start();
    ASSERT_EQ(Selection().SelectFrame(QRect(40, 40, 150, 40)), 2); // "Лифт 1" at the corner, "Лифт 2"
    std::string asked;
    // Stands in for the file dialog: save tells which command asks. Both answers give the same
    // path, so the insert reads what the save wrote.
    Clip->AskFragmentFile = [&](bool save) {
        asked += save ? "save;" : "open;";
        return Folder.File("Фрагмент.lmp");
    };
    // Success goes through ShowInfo, with the file path as the title.
    Clip->pmSaveToFileClick();
    ASSERT_EQ(Infos.size(), 1u);
    EXPECT_EQ(Infos[0], Folder.File("Фрагмент.lmp") + ": Фрагмент карты сохранен...");

    const std::size_t before = PointList.Count();
    // The fragment keeps its internal offsets and is placed at the popup point. "Лифт 1" at the
    // corner goes to (100, 50), and "Лифт 2", 100 to its right, goes to Left 200.
    Clip->PopupPoint = QPoint(100, 50);
    Clip->pmLoadFromFileClick();
    // Exactly one dialog for each command, in call order.
    EXPECT_EQ(asked, "save;open;");
    ASSERT_EQ(PointList.Count(), before + 2);
    const auto all = PointList.Snapshot();
    EXPECT_EQ(all[before]->Left, 100);
    EXPECT_EQ(all[before]->Top, 50);
    EXPECT_EQ(all[before + 1]->Left, 200);
    // Both names were on the map: each got a fresh one.
    EXPECT_EQ(NamesFrom(before), (std::vector<std::string>{"Новый", "Новый 1"}));
    EXPECT_TRUE(Window->MapModified);
}

TEST_F(ClipboardTest, FailedFragmentInsertIsReportedAndChangesNothing) {
    Start();
    // Three failing inputs: Нет.lmp does not exist, Пусто.lmp has no objects, and Чужой.lmp has an
    // object but mode 0 makes it unreadable. Each must report the same warning and leave the map
    // untouched.
    Folder.Write("Пусто.lmp", "[Setup]\r\nMapPicture=\r\n");
    // A fragment that is there but cannot be read.
    Folder.Write("Чужой.lmp", "[Setup]\r\nMapPicture=\r\n[OBJECT0]\r\nName=Чужой\r\nType=6\r\n");
    // Mode 0 takes away every permission bit.
    ASSERT_EQ(::chmod(Folder.File("Чужой.lmp").c_str(), 0), 0);
    for (const char* name : {"Нет.lmp", "Пусто.lmp", "Чужой.lmp"}) {
        Messages.clear();
        // Capturing name by reference is fine here: the lambda runs only inside this iteration.
        Clip->AskFragmentFile = [&](bool) { return Folder.File(name); };
        const std::size_t before = PointList.Count();
        {
            WithoutPermissionOverride asUser;
            Clip->pmLoadFromFileClick();
        }
        EXPECT_EQ(PointList.Count(), before) << name;
        EXPECT_FALSE(Window->MapModified) << name;
        ASSERT_EQ(Messages.size(), 1u) << name;
        EXPECT_EQ(Messages[0], "Внимание: Не удается вставить фрагмент карты...");
    }
    // A fragment that cannot be written is reported.
    Messages.clear();
    // The subfolder Нет does not exist, so the save fails. The failure shows a warning and no info
    // message.
    Selection().SelectFrame(QRect(30, 30, 250, 60));
    Clip->AskFragmentFile = [&](bool) { return Folder.File("Нет/Фрагмент.lmp"); };
    Clip->pmSaveToFileClick();
    EXPECT_TRUE(Infos.empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Внимание: Не удается сохранить фрагмент карты...");

    // A cancelled dialog asks nothing more.
    Messages.clear();
    // An empty path means the dialog was cancelled: neither command shows any message.
    Clip->AskFragmentFile = [](bool) { return std::string(); };
    Clip->pmLoadFromFileClick();
    Clip->pmSaveToFileClick();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ClipboardTest, TextAndGraphPasteAsCopiesAndNotAfterDeletion) {
    Start();
    TText* text = TextNamed("Дом 5");
    ASSERT_NE(text, nullptr);
    // Action fields are set so the test can check that they travel to the copy.
    text->Action = TextActionGoToPage;
    text->ActionParam = 3;
    Clip->pmTextCopyClick(text->Label());
    PasteAt(500, 100);
    // The copy has the same caption as the original, so it is found by its position instead.
    ASSERT_EQ(Window->MapTextCount(), 2u);
    TText* copy = nullptr;
    for (TMapLabel* label : Window->Canvas()->findChildren<TMapLabel*>())
        if (label->pos() == QPoint(500, 100))
            copy = Window->TextOfLabel(label);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Label()->Caption(), "Дом 5");
    EXPECT_EQ(copy->ActionParam, 3);
    EXPECT_TRUE(copy->Label()->isVisible());
    EXPECT_TRUE(Window->MapModified);

    // The original text goes: nothing is left to paste.
    ASSERT_TRUE(Window->RemoveMapText(text));
    Window->MapModified = false;
    PasteAt(600, 100);
    EXPECT_EQ(Window->MapTextCount(), 1u);
    EXPECT_FALSE(Window->MapModified);

    TGraph* graph = Window->Canvas()->findChild<TGraph*>();
    ASSERT_NE(graph, nullptr);
    // Copying the graph drops the copied text: the clipboard holds one thing at a time.
    Clip->pmGrCopyClick(graph);
    EXPECT_EQ(Clip->CopiedText, nullptr) << "one thing at a time";
    PasteAt(50, 400);
    ASSERT_EQ(Window->GraphCount(), 2u);
    TGraph* pasted = nullptr;
    for (TGraph* g : Window->Canvas()->findChildren<TGraph*>())
        if (g != graph)
            pasted = g;
    ASSERT_NE(pasted, nullptr);
    // The pasted graph's top-left is the paste point, with a 200 by 120 size.
    EXPECT_EQ(pasted->geometry(), QRect(50, 400, 200, 120));
    EXPECT_EQ(pasted->Fields().ParName, "Температура");
    EXPECT_TRUE(pasted->isVisible());
    SaveArtifact(Grab(), "clipboard_pasted_text_graph.png");

    // Deleting the copied graph empties the clipboard.
    TMapGraphGestures& graphs = Window->Graphs();
    // Answers the graph delete confirmation with yes so the deletion goes ahead.
    graphs.AskYesNo = [](const QString&, const QString&) { return true; };
    graphs.MenuGraph = graph;
    // Deleting the copied graph through the graph menu clears CopiedGraph, and the later paste
    // adds no graph.
    graphs.pmGrDelClick();
    EXPECT_EQ(Window->GraphCount(), 1u);
    EXPECT_EQ(Clip->CopiedGraph, nullptr);
    PasteAt(60, 60);
    EXPECT_EQ(Window->GraphCount(), 1u);
}

TEST_F(ClipboardTest, MapMenuShowsPasteWithSomethingCopiedAndTheRight) {
    Start();
    TMapEditing& editing = Window->Editing();
    // The menu's item visibility is set when it pops up, so the helper opens it and then hides it
    // before the checks.
    const auto popup = [&] {
        editing.PopupMenu2Popup(10, 10);
        editing.PopupMenu2->hide();
    };
    // With nothing copied, paste is hidden but insert from a file is still offered.
    popup();
    EXPECT_FALSE(editing.pmPaste->isVisible());
    EXPECT_TRUE(editing.pmLoadFromFile->isVisible());
    Clip->pmCopyClick(Named("Машзал"));
    popup();
    EXPECT_TRUE(editing.pmPaste->isVisible());
    // With both rights off, both paste and insert from a file are hidden.
    MapCopy = false;
    MapAdd = false;
    popup();
    EXPECT_FALSE(editing.pmPaste->isVisible());
    EXPECT_FALSE(editing.pmLoadFromFile->isVisible());
    MapCopy = true;
    MapAdd = true;

    // A right press on the empty map opens the menu there; its paste goes to that point.
    Window->Mouse().FormMouseDown(Qt::RightButton, Qt::NoModifier, 700, 500);
    ASSERT_TRUE(editing.PopupMenu2->isVisible());
    editing.PopupMenu2->hide();
    editing.pmPaste->trigger();
    EXPECT_EQ(Clip->PopupPoint, QPoint(700, 500));
    const auto copy = Named("Новый");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Left, 700);
    EXPECT_EQ(copy->Type, 1);
}

TEST_F(ClipboardTest, PluginObjectPastesWithThePluginsOwnCopy) {
    Start();
    // Plugins is shared by all tests, so the sample plug-in is cleared again at the end of the
    // test.
    ASSERT_TRUE(Plugins.Load(std::string(PLUGIN_SAMPLE_DIR) + "/test_plugin_sample.spi"));
    const int plugin = Plugins.IndexOf("Кнопка");
    ASSERT_GE(plugin, 0);
    // The window takes ownership of the object through AddPluginObject. source stays a raw
    // pointer, used for comparisons while the window holds the object.
    std::unique_ptr<TPluginObject> made = Window->CreatePluginObject(plugin, 10, 10, 0);
    ASSERT_NE(made, nullptr);
    TPluginObject* source = made.get();
    // A marked value in property 0 shows that the paste carries the object's properties over to
    // the copy.
    PlugObjGetProperty(source, 0)->Integer = 0x123456;
    Window->AddPluginObject(std::move(made));

    Clip->pmPlugCopyClick(source);
    ASSERT_EQ(Clip->CopiedPlugin, source);
    PasteAt(200, 150);
    ASSERT_EQ(Window->PluginObjectCount(), 2u);
    TPluginObject* pasted = nullptr;
    Window->ForEachPluginObject([&](TPluginObject& object) {
        if (&object != source)
            pasted = &object;
    });
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Object()->Left, 200);
    EXPECT_EQ(pasted->Object()->Top, 150);
    EXPECT_EQ(PlugObjGetProperty(pasted, 0)->Integer, 0x123456);
    // The copy gets a program name of its own.
    EXPECT_NE(pasted->GetProgName(), source->GetProgName());
    EXPECT_TRUE(Window->MapModified);

    // An object no longer on the map is not pasted from.
    Clip->ForgetPlugin(source);
    EXPECT_EQ(Clip->CopiedPlugin, nullptr);
    Window->MapModified = false;
    PasteAt(300, 150);
    EXPECT_EQ(Window->PluginObjectCount(), 2u);
    EXPECT_FALSE(Window->MapModified);
    Window->FreePluginObjects();
    Plugins.Clear();
}

// A copied plug-in object that goes with its page, or with all plug-in objects, leaves the clipboard: the map
// menu offers nothing, and a later object of the map is neither pasted from nor moved in its stead.
TEST_F(ClipboardTest, PluginObjectClearedWithItsPageLeavesTheClipboard) {
    Start();
    ASSERT_TRUE(Plugins.Load(std::string(PLUGIN_SAMPLE_DIR) + "/test_plugin_sample.spi"));
    const int plugin = Plugins.IndexOf("Кнопка");
    ASSERT_GE(plugin, 0);
    TMapEditing& editing = Window->Editing();
    // Creates an object, hands it to the window and returns a raw pointer to it.
    const auto place = [&](int x, int y) {
        std::unique_ptr<TPluginObject> made = Window->CreatePluginObject(plugin, x, y, 0);
        TPluginObject* object = made.get();
        Window->AddPluginObject(std::move(made));
        return object;
    };

    Clip->pmPlugCopyClick(place(10, 10));
    ASSERT_NE(Clip->CopiedPlugin, nullptr);
    // Clearing page 0 frees its plug-in objects and also clears the clipboard's pointer to them.
    Window->ClearMapPage(0);
    ASSERT_EQ(Window->PluginObjectCount(), 0u);
    EXPECT_EQ(Clip->CopiedPlugin, nullptr);
    EXPECT_FALSE(Clip->HoldsSomething());
    editing.PopupMenu2Popup(10, 10);
    editing.PopupMenu2->hide();
    EXPECT_FALSE(editing.pmPaste->isVisible());
    EXPECT_FALSE(editing.pmMove->isVisible());

    // A new object, perhaps where the old one was in memory, stays where it is.
    TPluginObject* later = place(30, 30);
    editing.State.PopupPoint = {300, 200};
    editing.pmMoveClick();
    EXPECT_EQ(later->Object()->Left, 30);
    PasteAt(300, 200);
    EXPECT_EQ(Window->PluginObjectCount(), 1u);

    Clip->pmPlugCopyClick(later);
    ASSERT_EQ(Clip->CopiedPlugin, later);
    // Freeing all plug-in objects also clears the clipboard.
    Window->FreePluginObjects();
    EXPECT_EQ(Clip->CopiedPlugin, nullptr);
    Plugins.Clear();
}

// The editing lock may take the rights while the map menu is open: its paste and insert then do nothing.
TEST_F(ClipboardTest, PasteAndInsertRunOnlyWithTheirRightsAtTheClick) {
    Start();
    TMapEditing& editing = Window->Editing();
    Clip->pmCopyClick(Named("Машзал"));
    // The menu is opened while both rights are on, so both items show. The rights are then taken
    // away before the items are triggered.
    editing.PopupMenu2Popup(300, 300);
    ASSERT_TRUE(editing.pmPaste->isVisible());
    ASSERT_TRUE(editing.pmLoadFromFile->isVisible());
    editing.PopupMenu2->hide();
    editing.State.PopupPoint = {300, 300};
    int asked = 0;
    // Counts file dialogs. The empty answer cancels the insert, so only the count matters.
    Clip->AskFragmentFile = [&](bool) {
        ++asked;
        return std::string();
    };

    // With the rights off at the click, paste adds nothing and insert does not open a dialog.
    MapCopy = false;
    MapAdd = false;
    const std::size_t before = PointList.Count();
    editing.pmPaste->trigger();
    editing.pmLoadFromFile->trigger();
    EXPECT_EQ(PointList.Count(), before);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(Window->MapModified);

    // With the rights back, paste adds one object and insert asks once.
    MapCopy = true;
    MapAdd = true;
    editing.pmPaste->trigger();
    editing.pmLoadFromFile->trigger();
    EXPECT_EQ(PointList.Count(), before + 1);
    EXPECT_EQ(asked, 1);
}
