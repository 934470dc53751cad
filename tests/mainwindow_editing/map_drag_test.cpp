// Dragging objects and captions with Shift and the mouse on the real main window, and the saved page.
#include "core/record/device_kinds.h"
#include "tests/mainwindow_editing/editing_fixture.h"

namespace {

TEST_F(EditingTest, ShiftDragMovesABlockWithTheObjectsOfItsName) {
    StartEditing();
    auto lift = Find("Лифт 1", KindLiftBlock);
    auto loop = At(100, 150);
    auto edgeLoop = At(2, 150);
    ASSERT_TRUE(lift && loop && edgeLoop);

    Drag(OnPicture(*lift), OnPicture(*lift) + QPoint(30, 20), Qt::ShiftModifier);
    EXPECT_EQ(QPoint(lift->Left, lift->Top), QPoint(130, 60));
    EXPECT_EQ(QPoint(loop->Left, loop->Top), QPoint(130, 170));
    EXPECT_EQ(QPoint(edgeLoop->Left, edgeLoop->Top), QPoint(32, 170));
    EXPECT_TRUE(Window->MapModified);
    Screenshot("editing_drag.png");

    // The loop at the edge follows while it stays on the map: 32 to 12, then the step to -8 would leave it.
    Drag(OnPicture(*lift), OnPicture(*lift) + QPoint(-40, 0), Qt::ShiftModifier);
    EXPECT_EQ(lift->Left.load(), 90);
    EXPECT_EQ(loop->Left.load(), 90);
    EXPECT_EQ(edgeLoop->Left.load(), 12);

    auto file = Saved();
    const std::string section = SectionOf(*file, "Лифт 1", KindLiftBlock);
    EXPECT_EQ(file->ReadInteger(section, "Left", 0), 90);
    EXPECT_EQ(file->ReadInteger(section, "Top", 0), 60);

    // The block itself may leave the map (in two steps: to 40, then to -10); off the map nothing moves along.
    Drag(OnPicture(*lift), OnPicture(*lift) + QPoint(-100, 0), Qt::ShiftModifier);
    EXPECT_EQ(lift->Left.load(), -10);
    EXPECT_EQ(loop->Left.load(), 40);
    EXPECT_EQ(edgeLoop->Left.load(), 12);

    // MoveLinked off: the block moves alone.
    MoveLinked = false;
    Drag(OnPicture(*lift), OnPicture(*lift) + QPoint(110, 0), Qt::ShiftModifier);
    EXPECT_EQ(lift->Left.load(), 100);
    EXPECT_EQ(loop->Left.load(), 40);
}

TEST_F(EditingTest, CaptionDragStopsAtTheByteLimits) {
    StartEditing();
    auto sensor = Find("Машзал", KindTemperatureSensor);
    ASSERT_TRUE(sensor);
    const QPoint caption = OnCaption(*sensor);
    Drag(caption, caption + QPoint(200, 0), Qt::ShiftModifier);
    EXPECT_EQ(sensor->Displacement.load(), 127);
    EXPECT_EQ(sensor->Left.load(), 300); // the object stays
    EXPECT_TRUE(Window->MapModified);
    Screenshot("editing_caption.png");

    auto file = Saved();
    EXPECT_EQ(file->ReadInteger(SectionOf(*file, "Машзал", KindTemperatureSensor), "Displacement", 0), 127);

    const QPoint moved = OnCaption(*sensor);
    Drag(moved, moved + QPoint(0, -300), Qt::ShiftModifier);
    EXPECT_EQ(sensor->DisplacementY.load(), -128);
    EXPECT_EQ(sensor->Displacement.load(), 127);
}

TEST_F(EditingTest, DragWithoutShiftOrRightMovesNothing) {
    StartEditing();
    auto sensor = Find("Машзал", KindTemperatureSensor);
    ASSERT_TRUE(sensor);
    Drag(OnPicture(*sensor), OnPicture(*sensor) + QPoint(40, 40));
    EXPECT_EQ(sensor->Left.load(), 300);

    MapMove = false;
    Drag(OnPicture(*sensor), OnPicture(*sensor) + QPoint(40, 40), Qt::ShiftModifier);
    EXPECT_EQ(sensor->Left.load(), 300);
    const QPoint caption = OnCaption(*sensor);
    Drag(caption, caption + QPoint(40, 0), Qt::ShiftModifier);
    EXPECT_EQ(sensor->Displacement.load(), 0);
    EXPECT_FALSE(Window->MapModified);
}

TEST_F(EditingTest, ADeletedObjectIsNotMovedThroughTheEditState) {
    StartEditing();
    auto sensor = Find("Машзал", KindTemperatureSensor);
    ASSERT_TRUE(sensor);
    const QPoint from = OnPicture(*sensor);
    QTest::mousePress(Canvas(), Qt::LeftButton, Qt::ShiftModifier, from);
    ASSERT_TRUE(Window->RunTime().Removal.Remove({sensor}));
    Window->MapModified = false;
    QTest::mouseMove(Canvas(), from + QPoint(20, 20));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::ShiftModifier, from + QPoint(20, 20));
    EXPECT_EQ(sensor->Left.load(), 300);
    EXPECT_FALSE(Window->MapModified);

    // The same for a keyboard move: the next key finds what is under the cursor now.
    auto lift = Find("Лифт 1", KindLiftBlock);
    Cursor = OnPicture(*lift);
    PressShift();
    ShiftKey(Qt::Key_Right);
    EXPECT_EQ(lift->Left.load(), 101);
    ASSERT_TRUE(Window->RunTime().Removal.Remove({lift}));
    ShiftKey(Qt::Key_Right);
    ReleaseShift();
    EXPECT_EQ(lift->Left.load(), 101);
}

} // namespace
