// The rubber band, the selection frame with its handles, keyboard moves and the move to the popup point on
// the real main window, and the saved page after each.
#include "core/record/device_kinds.h"
#include "tests/mainwindow_editing/editing_fixture.h"

#include "mainwindow/map_graph.h"

#include <QMenu>

namespace {

// Fixture over EditingTest with two helpers: SelectTopRow drags a band whose right and bottom
// edges are fixed at (420, 130), so only its left edge varies, and SelectedNames reads back the
// editor's selection.
class SelectionTest : public EditingTest {
protected:
    // Selects the block and the sensor of the top row with a band from (left, 20) to (420, 130).
    void SelectTopRow(int left = 80) { Drag(QPoint(left, 20), QPoint(420, 130)); }
    // Copies the names from Edit->SelectionList() in the order that list gives them, so a test can
    // compare the whole selection against one vector literal, order included.
    std::vector<std::string> SelectedNames() {
        std::vector<std::string> names;
        for (const auto& p : Edit->SelectionList())
            names.push_back(p->GetName());
        return names;
    }
};

TEST_F(SelectionTest, RubberBandSelectsAndATooSmallBandDropsIt) {
    StartEditing();
    SelectTopRow();
    EXPECT_TRUE(Edit->FrameVisible());
    EXPECT_TRUE(Edit->ShapeSelect->isVisible());
    // TEditRect reads left, top, width, height: the band from (80, 20) to (420, 130) gives width
    // 420 - 80 = 340 and height 130 - 20 = 110.
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{80, 20, 340, 110}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Лифт 1", "Машзал"}));
    EXPECT_EQ(Window->StatusText(1), "Выделено объектов: 2");
    // The bottom-right handle sits 4 pixels up and left of the frame corner (420, 130), at (416,
    // 126).
    EXPECT_EQ(Edit->Handle(HandleRB)->pos(), QPoint(416, 126));
    EXPECT_EQ(Window->SelectionList().size(), 2u);
    Screenshot("editing_selection.png");

    // 7 x 100 pixels: nothing is selected and the frame goes.
    Drag(QPoint(600, 100), QPoint(607, 200));
    EXPECT_FALSE(Edit->FrameVisible());
    EXPECT_TRUE(Edit->SelectionList().empty());

    // Esc hides the frame of a selection.
    SelectTopRow();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Edit->FrameVisible());
}

// SelectTopRow(0) puts the frame's left edge at 0. The lift starts at Left 100 and the sensor at
// (300, 40), so every step of the frame shows up one for one in both objects.
TEST_F(SelectionTest, ShiftArrowsMoveTheSelectionUntilTheLeftLimit) {
    StartEditing();
    SelectTopRow(0);
    auto lift = Find("Лифт 1", KindLiftBlock);
    auto sensor = Find("Машзал", KindTemperatureSensor);
    ShiftKeys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    // Four Shift+Left steps move the frame from 0 to -4, and the lift with it from 100 to 96.
    EXPECT_EQ(Edit->FrameRect().Left, -4);
    EXPECT_EQ(lift->Left.load(), 96);
    // From -4 to -5, then nothing at all, not even the upward half of Home.
    ShiftKeys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Home});
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{-5, 20, 420, 110}));
    // Of the second batch only the first Left moved anything: the lift went from 96 to 95, and its
    // top stays 40 because Home did nothing.
    EXPECT_EQ(QPoint(lift->Left, lift->Top), QPoint(95, 40));
    ShiftKeys({Qt::Key_PageDown});
    // PageDown is a diagonal step of +1, +1. The sensor went from 300 to 295 in the two batches of
    // Left, so it ends at (296, 41).
    EXPECT_EQ(QPoint(sensor->Left, sensor->Top), QPoint(296, 41));
    // The frame moved with PageDown to (-4, 21), and the top-left handle sits 4 pixels up and left
    // of it, at (-8, 17).
    EXPECT_EQ(Edit->Handle(HandleLT)->pos(), QPoint(-8, 17));
    EXPECT_TRUE(Window->MapModified);

    auto file = Saved();
    // The saved Left is the lift's final 96: 95 after the Left steps, then +1 from PageDown.
    EXPECT_EQ(file->ReadInteger(SectionOf(*file, "Лифт 1", KindLiftBlock), "Left", 0), 96);
    EXPECT_EQ(file->ReadInteger(SectionOf(*file, "Машзал", KindTemperatureSensor), "Top", 0), 41);
}

// With the cursor on the sensor's picture and Shift held, each key moves both the object and the
// cursor. Starting from (300, 40), Right gives +1 in x and PageUp gives +1 in x and -1 in y, which
// makes (302, 39).
TEST_F(SelectionTest, ShiftArrowsMoveTheObjectUnderTheCursorUntilShiftIsReleased) {
    StartEditing();
    auto sensor = Find("Машзал", KindTemperatureSensor);
    Cursor = OnPicture(*sensor);
    const QPoint start = Cursor;
    PressShift();
    ShiftKey(Qt::Key_Right);
    ShiftKey(Qt::Key_PageUp);
    EXPECT_EQ(QPoint(sensor->Left, sensor->Top), QPoint(302, 39));
    EXPECT_EQ(Cursor, start + QPoint(2, -1));
    // While Shift is down the object keeps moving, wherever the cursor is.
    Cursor = QPoint(700, 500);
    ShiftKey(Qt::Key_Down);
    // The cursor is now far from the sensor, yet Down still moves it by +1 from 39 to 40, because
    // the object was taken while Shift was held.
    EXPECT_EQ(sensor->Top.load(), 40);
    ReleaseShift();
    // After the release the next key takes what is under the cursor: nothing there.
    ShiftKeys({Qt::Key_Right});
    // Left stays 302 because nothing lies under (700, 500) when the key comes after the release.
    EXPECT_EQ(sensor->Left.load(), 302);

    auto file = Saved();
    EXPECT_EQ(file->ReadInteger(SectionOf(*file, "Машзал", KindTemperatureSensor), "Left", 0), 302);
}

TEST_F(SelectionTest, ShiftArrowsMoveACaptionUpToTheByteLimit) {
    StartEditing();
    auto sensor = Find("Машзал", KindTemperatureSensor);
    // Displacement starts at 125, so three Right steps would give 128. It stops at 127, the
    // largest signed 8-bit value.
    sensor->Displacement = 125;
    Cursor = OnCaption(*sensor);
    ShiftKeys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up});
    EXPECT_EQ(sensor->Displacement.load(), 127);
    EXPECT_EQ(sensor->DisplacementY.load(), -1);
    // Only the caption offset changes. The picture's Left stays at its start value of 300.
    EXPECT_EQ(sensor->Left.load(), 300);
    EXPECT_TRUE(Window->MapModified);

    auto file = Saved();
    const std::string section = SectionOf(*file, "Машзал", KindTemperatureSensor);
    EXPECT_EQ(file->ReadInteger(section, "Displacement", 0), 127);
    EXPECT_EQ(file->ReadInteger(section, "DisplacementY", 0), -1);
}

TEST_F(SelectionTest, DraggingTheFrameWithShiftMovesTheSelection) {
    StartEditing();
    SelectTopRow();
    auto lift = Find("Лифт 1", KindLiftBlock);
    QWidget* frame = Edit->ShapeSelect;
    // With Shift held, the frame carries the selection with it. The frame moves under the mouse,
    // so the second move to the same widget-relative point (15, 10) adds another (10, 5). The
    // total is (20, 10): the frame goes from (80, 20) to (100, 30) and the lift from (100, 40) to
    // (120, 50).
    QTest::mousePress(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTest::mouseMove(frame, QPoint(15, 10));
    QTest::mouseMove(frame, QPoint(15, 10)); // the frame followed: 10 more to the right and 5 down
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{100, 30, 340, 110}));
    EXPECT_EQ(QPoint(lift->Left, lift->Top), QPoint(120, 50));
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Edit->State.FrameMode, FrameIdle);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Лифт 1", "Машзал"}));

    // Without Shift the frame moves alone and then selects what lies under it.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(5, 5));
    // The frame moves down by 125 - 5 = 120, from top 30 to 150, while the lift stays at Top 50.
    // The selection is then taken again from what lies under the moved frame.
    QTest::mouseMove(frame, QPoint(5, 125));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(lift->Top.load(), 50);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Лифт 1", "Шлейф"}));
}

TEST_F(SelectionTest, BandAroundATextFitsTheFrameAndAHandleResizesTheText) {
    StartEditing();
    TText* text = Edit->TextAtPoint(505, 405);
    ASSERT_TRUE(text);
    const QRect label = text->Label()->geometry();
    // The band is larger than the label on every side, yet the frame below snaps to the label's
    // own geometry and enters FrameOnText.
    Drag(QPoint(480, 380), label.bottomRight() + QPoint(20, 20));
    EXPECT_EQ(Edit->State.FrameMode, FrameOnText);
    EXPECT_EQ(Edit->FrameText(), text);
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{label.x(), label.y(), label.width(), label.height()}));
    // MapModified is cleared here so that the next check shows the handle resize alone sets it.
    Window->MapModified = false;

    QWidget* handle = Edit->Handle(HandleRB);
    // Dragging the bottom-right handle from (4, 4) to (34, 14) grows the label by 30 in width and
    // 10 in height. AutoSize is switched off so that this explicit size is kept.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(handle, QPoint(34, 14));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(text->Label()->geometry(), label.adjusted(0, 0, 30, 10));
    EXPECT_FALSE(text->Label()->AutoSize());
    EXPECT_TRUE(Window->MapModified);
    Screenshot("editing_text_frame.png");

    auto file = Saved();
    bool found = false;
    // Looks through sections TEXT0 to TEXT9 for the one named "Дом 5" and checks that its saved
    // size includes the +30/+10.
    for (int n = 0; n < 10 && !found; ++n) {
        const std::string section = "TEXT" + std::to_string(n);
        if (file->ReadString(section, "Name", "") != "Дом 5")
            continue;
        found = true;
        EXPECT_EQ(file->ReadInteger(section, "Width", 0), label.width() + 30);
        EXPECT_EQ(file->ReadInteger(section, "Height", 0), label.height() + 10);
    }
    EXPECT_TRUE(found);

    // With Shift and no selection the frame takes its text along.
    QWidget* frame = Edit->ShapeSelect;
    // A Shift drag of (20, 10) moves the label by that amount and keeps the size it got from the
    // resize, hence adjusted(20, 10, 50, 20). The frame stays in FrameOnText.
    QTest::mousePress(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTest::mouseMove(frame, QPoint(25, 15));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(25, 15));
    EXPECT_EQ(text->Label()->geometry(), label.adjusted(20, 10, 50, 20));
    EXPECT_EQ(Edit->State.FrameMode, FrameOnText);

    // The text goes with its page: the frame no longer reaches it.
    Window->ClearMapPage(0);
    EXPECT_EQ(Edit->FrameText(), nullptr);
    // No expectation follows this drag. The handle is dragged while FrameText() is null and the
    // test only has to run through it.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(handle, QPoint(14, 14));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(14, 14));
}

TEST_F(SelectionTest, MoveToThePopupPointTakesTheSelectionToAnotherPage) {
    StartEditing();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
    Window->SelectMapPage(0);
    // The page from the file is loaded into index 1, then page 0 is shown again so that the
    // selection is made there. Pressing 2 then switches to page 1, which hides the frame.
    SelectTopRow();
    auto lift = Find("Лифт 1", KindLiftBlock);
    auto sensor = Find("Машзал", KindTemperatureSensor);
    Key(Qt::Key_2);
    ASSERT_EQ(Window->CurrentPageIndex(), 1);
    EXPECT_FALSE(Edit->FrameVisible());

    // The right click at (200, 300) becomes the popup point that pmMove uses below.
    QTest::mouseClick(Canvas(), Qt::RightButton, {}, QPoint(200, 300));
    ASSERT_TRUE(Edit->PopupMenu2->isVisible());
    EXPECT_TRUE(Edit->pmMove->isVisible());
    EXPECT_TRUE(Edit->pmNewPoint->isVisible());
    SaveArtifact(Edit->PopupMenu2->grab().toImage(), "editing_popup_menu.png");
    Edit->PopupMenu2->hide();
    // The menu is hidden and its action is triggered directly. The confirmation question is
    // recorded in Questions and answered with AnswerYes.
    Edit->pmMove->trigger();
    EXPECT_EQ(Questions, (std::vector<std::string>{"Переместить выделенные объекты?"}));
    // Each object keeps its offset from the frame corner (80, 20). The lift at (100, 40) lands at
    // (200 + 20, 300 + 20), and the sensor at (300, 40) lands at (200 + 220, 300 + 20). MapIndex 1
    // shows both moved to the second page.
    EXPECT_EQ(QPoint(lift->Left, lift->Top), QPoint(220, 320));
    EXPECT_EQ(QPoint(sensor->Left, sensor->Top), QPoint(420, 320));
    EXPECT_EQ(lift->MapIndex.load(), 1);
    EXPECT_TRUE(Edit->FrameVisible());
    EXPECT_EQ(Edit->FrameRect().Left, 200);
    EXPECT_TRUE(Window->MapModified);

    auto file = Saved();
    EXPECT_EQ(file->ReadInteger(SectionOf(*file, "Лифт 1", KindLiftBlock), "Left", 0), 220);

    // Answered No: nothing moves.
    AnswerYes = false;
    // The popup point is set by hand and the click handler is called without the menu.
    Edit->State.PopupPoint = {10, 10};
    Edit->pmMoveClick();
    EXPECT_EQ(lift->Left.load(), 220);
}

TEST_F(SelectionTest, MovingACopiedObjectTakesItsLoopsAndMarksTheMap) {
    StartEditing();
    auto lift = Find("Лифт 1", KindLiftBlock);
    auto loop = At(100, 150);
    // The clipboard view holds only the lift, so the question is the one for a single object.
    Edit->Clipboard = [lift] { return TMapClipboardView{lift, {}, {}, nullptr}; };
    Edit->State.PopupPoint = {400, 300};
    Edit->pmMoveClick();
    EXPECT_EQ(Questions, (std::vector<std::string>{"Переместить объект?"}));
    EXPECT_EQ(QPoint(lift->Left, lift->Top), QPoint(400, 300));
    // The loop keeps its offset from the lift. The loop is at (100, 150) and the lift at (100,
    // 40), an offset of (0, 110), so moving the lift to (400, 300) puts the loop at (400, 410).
    EXPECT_EQ(QPoint(loop->Left, loop->Top), QPoint(400, 410));
    EXPECT_TRUE(Window->MapModified);

    // A copied object deleted since is not moved.
    ASSERT_TRUE(Window->RunTime().Removal.Remove({lift}));
    Questions.clear();
    Edit->State.PopupPoint = {10, 10};
    Edit->pmMoveClick();
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(lift->Left.load(), 400);
}

TEST_F(SelectionTest, ShiftArrowsMoveATextOrAGraphUnderTheCursor) {
    StartEditing();
    TText* text = Edit->TextAtPoint(505, 405);
    ASSERT_TRUE(text);
    Cursor = QPoint(505, 405);
    // The label at (500, 400) is under the cursor, so two Right steps move it to (502, 400), and
    // the cursor follows by 2.
    ShiftKeys({Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(text->Label()->pos(), QPoint(502, 400));
    EXPECT_EQ(Cursor, QPoint(507, 405));
    Cursor = QPoint(620, 120);
    // At (620, 120) the cursor is over a graph. Down moves that graph from Top 100 to the saved
    // 101, and the cursor follows by 1.
    ShiftKeys({Qt::Key_Down});
    EXPECT_EQ(Cursor, QPoint(620, 121));
    EXPECT_TRUE(Window->MapModified);

    auto file = Saved();
    EXPECT_EQ(file->ReadInteger("TEXT6", "Left", 0), 502);
    EXPECT_EQ(file->ReadString("GRAPH5", "Name", ""), "Машзал");
    EXPECT_EQ(file->ReadInteger("GRAPH5", "Top", 0), 101);
}

TEST_F(SelectionTest, AHandleResizesTheFrameAndSelectsAgain) {
    StartEditing();
    SelectTopRow();
    QWidget* rb = Edit->Handle(HandleRB);
    QTest::mousePress(rb, Qt::LeftButton, {}, QPoint(4, 4));
    // Dragging the bottom-right handle up by 60 shrinks the height from 110 to 50. The bottom-left
    // handle then sits at (80 - 4, 70 - 4) and the top-right one at (420 - 4, 20 - 4).
    QTest::mouseMove(rb, QPoint(4, -56));
    QTest::mouseRelease(rb, Qt::LeftButton, {}, QPoint(4, -56));
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{80, 20, 340, 50}));
    EXPECT_EQ(Edit->Handle(HandleLB)->pos(), QPoint(76, 66));
    EXPECT_EQ(Edit->Handle(HandleRT)->pos(), QPoint(416, 16));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Лифт 1", "Машзал"}));

    QWidget* lt = Edit->Handle(HandleLT);
    QTest::mousePress(lt, Qt::LeftButton, {}, QPoint(4, 4));
    // Dragging the top-left handle right by 250 moves the left edge from 80 to 330 and cuts the
    // width from 340 to 90. The selection is taken again and now holds the sensor only.
    QTest::mouseMove(lt, QPoint(254, 4));
    QTest::mouseRelease(lt, Qt::LeftButton, {}, QPoint(254, 4));
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{330, 20, 90, 50}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Машзал"}));
    EXPECT_EQ(Window->StatusText(1), "Выделено объектов: 1");
    // The frame alone changes nothing of the map.
    EXPECT_FALSE(Window->MapModified);
}

TEST_F(SelectionTest, MovingACopiedGraphOrTextToThePopupPoint) {
    StartEditing();
    // The first TGraph child of the canvas is used, which is the graph saved in section GRAPH5.
    TGraph* graph = Canvas()->findChild<TGraph*>();
    ASSERT_TRUE(graph);
    Edit->Clipboard = [graph] { return TMapClipboardView{{}, graph, {}, nullptr}; };
    Edit->State.PopupPoint = {50, 300};
    Edit->pmMoveClick();
    EXPECT_EQ(graph->pos(), QPoint(50, 300));
    EXPECT_TRUE(Window->MapModified);

    TText* text = Edit->TextAtPoint(505, 405);
    ASSERT_TRUE(text);
    Edit->Clipboard = [text] { return TMapClipboardView{{}, {}, text->Label(), nullptr}; };
    Edit->State.PopupPoint = {200, 500};
    Edit->pmMoveClick();
    EXPECT_EQ(text->Label()->pos(), QPoint(200, 500));
    // Neither the graph move nor the text move asked a question.
    EXPECT_TRUE(Questions.empty());

    auto file = Saved();
    EXPECT_EQ(file->ReadInteger("GRAPH5", "Left", 0), 50);
    EXPECT_EQ(file->ReadInteger("TEXT6", "Top", 0), 500);
}

} // namespace
