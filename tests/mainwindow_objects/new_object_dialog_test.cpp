// The new-object dialog and the main window's object commands: the result code of each page, a chosen
// item made on the map, deletion asked first and done through the one removal.
#include "core/plugins/plugins.h"
#include "core/record/device_kinds.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/objects/form_new_obj.h"
#include "mainwindow/objects/lift_main_objects.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// PLUGINS none gives the dialog no plug-ins, which hides page 4, so no case uses that page.
TEST(FormNewObj, ResultCodeOfEachPage) {
    PLUGINS none;
    TFormNewObj dialog(nullptr, none);
    EXPECT_EQ(dialog.windowTitle(), "Создать новый объект");
    ASSERT_EQ(dialog.PageControl->count(), 6);
    EXPECT_FALSE(dialog.PageControl->isTabVisible(4)) << "no plug-ins: the page is hidden";
    struct Case {
        int Page, Item, Code;
    };
    // Codes follow page*10+item, except page 2 items 10 and 11, which give 100 and 101: page 1
    // item 3 gives 13, and page 5 item 1 gives 51.
    for (const Case c :
         {Case{0, 0, 0}, Case{0, 7, 7}, Case{1, 3, 13}, Case{1, 9, 19}, Case{2, 0, 20}, Case{2, 8, 28},
          Case{2, 10, 100}, Case{2, 11, 101}, Case{3, 1, 31}, Case{5, 1, 51}}) {
        dialog.PageControl->setCurrentIndex(c.Page);
        dialog.Lists[c.Page]->setCurrentRow(c.Item);
        dialog.ButtonCreateClick();
        EXPECT_EQ(dialog.Result, c.Code) << c.Page << "/" << c.Item;
    }
    // No item chosen on a page gives nothing.
    dialog.PageControl->setCurrentIndex(1);
    dialog.Lists[1]->setCurrentRow(-1);
    dialog.ButtonCreateClick();
    EXPECT_EQ(dialog.Result, -1);
    EXPECT_EQ(dialog.Lists[0]->item(2)->text(), "Блок диспетчерского контроля  ЖРН-4");
    // The screenshot of the first page is saved only when the artifact folder variable is set and
    // non-empty.
    if (const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS"); folder && *folder) {
        dialog.PageControl->setCurrentIndex(0);
        dialog.grab().save(QString::fromLocal8Bit(folder) + "/form_new_obj.png");
    }
}

// Runs against the full main window fixture, using its Polling and the global PointList.
class ObjectCommandsTest : public LiftMainTest {};

TEST_F(ObjectCommandsTest, ChosenItemIsMadeAndDeletedAfterAsking) {
    Start();
    const std::size_t before = PointList.Count();
    // RunModal replaces the modal loop: the hook picks page 0 item 0, which gives result code 0,
    // clicks Create and returns the dialog's result.
    Window->RunModal = [](QDialog& dialog) {
        auto& form = static_cast<TFormNewObj&>(dialog);
        form.PageControl->setCurrentIndex(0);
        form.Lists[0]->setCurrentRow(0);
        form.ButtonCreate->click();
        return dialog.result();
    };
    // Code 0 gives a lift block with the default name on the current map page, with its pictures
    // loaded and the map marked modified.
    const auto made = CreateNewObject(*Window, 300, 200);
    ASSERT_TRUE(made);
    EXPECT_EQ(PointList.Count(), before + 1);
    EXPECT_EQ(made->Type, KindLiftBlock);
    EXPECT_EQ(made->GetName(), "Новый");
    EXPECT_EQ(made->MapIndex, Window->CurrentPageIndex());
    EXPECT_TRUE(made->Images.load() != nullptr) << "the object has its pictures";
    EXPECT_TRUE(Window->MapModified);
    SaveArtifact(Grab(), "new_object_on_map.png");

    // Cancel and an empty choice make nothing.
    Window->RunModal = [](QDialog& dialog) {
        static_cast<TFormNewObj&>(dialog).ButtonCancel->click();
        return dialog.result();
    };
    EXPECT_FALSE(CreateNewObject(*Window, 0, 0));
    // Create with no row chosen gives result -1, which CreateNewObject also treats as nothing to
    // make.
    Window->RunModal = [](QDialog& dialog) {
        static_cast<TFormNewObj&>(dialog).ButtonCreate->click();
        return dialog.result();
    };
    EXPECT_FALSE(CreateNewObject(*Window, 0, 0));
    EXPECT_EQ(PointList.Count(), before + 1);

    // Deletion asks first; No keeps the object.
    QString asked;
    // The callback stands in for the question box; returning false is the No answer.
    EXPECT_FALSE(pmHideClick(*Window, made, [&](const QString& title, const QString& text) {
        asked = title + ": " + text;
        return false;
    }));
    EXPECT_EQ(asked, "Внимание: Удалить объект?");
    EXPECT_TRUE(IsValidPoint(made));
    // Cleared so that the assertion below sees only the mark set by this deletion.
    Window->MapModified = false;
    const int pauses = Polling.Pauses;
    EXPECT_TRUE(pmHideClick(*Window, made, [](const QString&, const QString&) { return true; }));
    EXPECT_FALSE(IsValidPoint(made));
    EXPECT_EQ(PointList.Count(), before);
    // Exactly one more pause: the deletion pauses the lines once.
    EXPECT_EQ(Polling.Pauses, pauses + 1) << "removed with the lines paused";
    EXPECT_TRUE(Window->MapModified);
}

TEST_F(ObjectCommandsTest, RightLockedWhileAskingKeepsTheObject) {
    Start();
    auto lift = std::make_shared<TGraphPoint>(Window->Handle(), 40, 0, "Лифт", 40);
    lift->SetType(KindLiftBlock);
    PointList.Add(lift);
    // The right is granted first, so the refusal below can come only from losing it during the
    // question.
    MapDelete = true;
    // The editing lock takes the right while the question is open.
    EXPECT_FALSE(pmHideClick(*Window, lift, [](const QString&, const QString&) {
        MapDelete = false;
        return true;
    }));
    EXPECT_TRUE(IsValidPoint(lift));
    EXPECT_TRUE(PointList.IndexOf(lift.get()).has_value());
}

TEST_F(ObjectCommandsTest, DeleteRefusedByTheLinesKeepsTheObjectAndSaysSo) {
    Start();
    auto lift = std::make_shared<TGraphPoint>(Window->Handle(), 40, 0, "Лифт", 40);
    lift->SetType(KindLiftBlock);
    PointList.Add(lift);
    MapDelete = true;
    std::vector<std::string> shown;
    Window->ShowMessage = [&](const QString& title, const QString& text) {
        shown.push_back((title + ": " + text).toStdString());
    };
    Window->MapModified = false;
    // Agrees false makes the lines refuse the pause; it is set back right after the call so that
    // nothing later runs with refusing lines.
    Polling.Agrees = false;
    EXPECT_FALSE(pmHideClick(*Window, lift, [](const QString&, const QString&) { return true; }));
    Polling.Agrees = true;
    EXPECT_TRUE(IsValidPoint(lift));
    // A refused deletion leaves the map unmarked and shows exactly one warning.
    EXPECT_FALSE(Window->MapModified);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Внимание: Не удается удалить объект...");
}

TEST_F(ObjectCommandsTest, RightLockedWhileChoosingMakesNothing) {
    Start();
    const std::size_t before = PointList.Count();
    // MapAdd is granted first, so an empty result can come only from losing it while the dialog is
    // open; the right is checked again after the choice.
    MapAdd = true;
    Window->RunModal = [](QDialog& dialog) {
        auto& form = static_cast<TFormNewObj&>(dialog);
        form.PageControl->setCurrentIndex(0);
        form.Lists[0]->setCurrentRow(0);
        // The editing lock takes the right while the dialog is open.
        MapAdd = false;
        form.ButtonCreate->click();
        return dialog.result();
    };
    EXPECT_FALSE(CreateNewObject(*Window, 300, 200));
    EXPECT_EQ(PointList.Count(), before);
}

TEST_F(ObjectCommandsTest, DeletedObjectLeavesTheCallQueues) {
    Start();
    auto lift = std::make_shared<TGraphPoint>(Window->Handle(), 40, 0, "Лифт", 40);
    lift->SetType(KindLiftBlock);
    PointList.Add(lift);
    TLiftMainEvents& events = Window->Events();
    // The lift is put in both queues; the deletion must take it out of each, and the call
    // indicator must end off.
    events.AddToCallQueue(lift);
    events.QueueAutoThreshold(lift);
    ASSERT_TRUE(pmHideClick(*Window, lift, [](const QString&, const QString&) { return true; }));
    EXPECT_FALSE(events.CallQueue.Contains(lift.get()));
    EXPECT_FALSE(events.AutoThresholdQueue.Contains(lift.get()));
    EXPECT_FALSE(events.CallIndicatorActive);
}

TEST_F(ObjectCommandsTest, NothingWithoutMapAdd) {
    Start();
    MapAdd = false;
    bool ran = false;
    // The hook records whether the dialog ran; without MapAdd it never does, so no dialog is shown
    // at all.
    Window->RunModal = [&](QDialog&) {
        ran = true;
        return 1;
    };
    EXPECT_FALSE(CreateNewObject(*Window, 0, 0));
    EXPECT_FALSE(ran);
}

} // namespace
