// The main window's key table on the real window, and the editing rights: each edit refused without its
// right.
#include "core/record/device_kinds.h"
#include "devices/polling/talk_state.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/objects/lift_main_objects.h"
#include "tests/mainwindow_editing/editing_fixture.h"
#include "tests/mainwindow_menu/recording_talk.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include <chrono>
#include <filesystem>

namespace {

// Adds to the editing fixture raw key events with chosen texts and scan codes, and a shared
// rubber-band selection; TearDown sets the answer window back to false with no window before the
// base fixture is torn down.
class KeysTest : public EditingTest {
protected:
    void TearDown() override {
        SetAnswerWindow(false, nullptr);
        EditingTest::TearDown();
    }
    // The point (505, 405) lies 5 pixels inside the text placed at (500, 400); on another page the
    // lookup returns null, as the page test shows.
    TText* Text() { return Edit->TextAtPoint(505, 405); }
    // A key as the xcb platform gives it: the layout's key and text with the xkb key code (evdev + 8).
    void SendKey(QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers modifiers,
                 quint32 evdev) {
        // The native scan code is the evdev code plus 8, so evdev 46 arrives as 54; the native
        // virtual key and modifiers stay 0.
        QKeyEvent event(type, key, modifiers, evdev + 8, 0, 0, text);
        QApplication::sendEvent(Window.get(), &event);
    }
    void ScanKey(int key, const QString& text, Qt::KeyboardModifiers modifiers, quint32 evdev) {
        SendKey(QEvent::KeyPress, key, text, modifiers, evdev);
        SendKey(QEvent::KeyRelease, key, text, modifiers, evdev);
    }
    // A key with a text and no scan code, as offscreen.
    void TextKey(QTest::KeyAction action, int key, const QString& text,
                 Qt::KeyboardModifiers modifiers = {}) {
        // QTest sends the given text with the key but no native scan code, so only the key and
        // text can identify it; the action chooses press, release or click.
        QTest::sendKeyEvent(action, Window.get(), Qt::Key(key), text, modifiers);
    }
    // A plain left drag with no Shift draws a rubber band from (80, 20) to (420, 130), which is
    // the frame {80, 20, 340, 110}: 420 - 80 wide and 130 - 20 high. It encloses the lift block at
    // (100, 40) and the sensor at (300, 40), but not the loops at top 150.
    void SelectTopRow() { Drag(QPoint(80, 20), QPoint(420, 130)); }
};

TEST_F(KeysTest, DigitsChooseExistingPagesAndKeypadKeysPage) {
    StartEditing();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
    Window->SelectMapPage(0);
    // Only two pages exist, so the digit 5 names no page and the index stays 0; the digit 2 then
    // selects index 1.
    Key(Qt::Key_5);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    Key(Qt::Key_2);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    // The text of page 1 is found on any page only.
    EXPECT_EQ(Edit->TextAtPoint(505, 405), nullptr);
    ASSERT_NE(Edit->TextAtPointAnyPage(505, 405), nullptr);
    EXPECT_EQ(Edit->TextAtPointAnyPage(505, 405)->MapIndex.load(), 0);
    // From index 1, keypad plus goes to index 0, and keypad minus from there goes back to 1.
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    // Keypad digits are no page keys.
    Key(Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
}

TEST_F(KeysTest, FontKeysChangeTheTextUnderTheCursor) {
    StartEditing();
    TText* text = Text();
    ASSERT_TRUE(text);
    // Starting at 7 lets one Shift+keypad minus reach 6. The second press leaves 6 and does not
    // mark the map modified, so 6 is where shrinking stops.
    text->Label()->SetFontSize(7);
    // The font keys act on the text under the mouse cursor that the fixture keeps, not on a
    // selection.
    Cursor = QPoint(505, 405);
    Key(Qt::Key_Minus, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(text->Label()->FontSize(), 6);
    EXPECT_EQ(Window->StatusText(1), "Размер шрифта: 6");
    EXPECT_TRUE(Window->MapModified);
    Window->MapModified = false;
    Key(Qt::Key_Minus, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(text->Label()->FontSize(), 6);
    EXPECT_FALSE(Window->MapModified);
    Key(Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(text->Label()->FontSize(), 7);

    // Shift+T picks Times New Roman and reports it in status field 1; Shift+B sets bold on the
    // same text.
    Key(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(text->Label()->FontName(), "Times New Roman");
    EXPECT_EQ(Window->StatusText(1), "Шрифт: Times New Roman");
    Key(Qt::Key_B, Qt::ShiftModifier);
    EXPECT_TRUE(text->Label()->Bold());

    auto file = Saved();
    bool found = false;
    // Sections TEXT0 to TEXT9 are searched by name rather than assuming a section number, and
    // found proves that the text was saved at all.
    for (int n = 0; n < 10; ++n) {
        const std::string section = "TEXT" + std::to_string(n);
        if (file->ReadString(section, "Name", "") == "Дом 5") {
            found = true;
            EXPECT_EQ(file->ReadString(section, "FontName", ""), "Times New Roman");
            EXPECT_EQ(file->ReadInteger(section, "FontSize", 0), 7);
        }
    }
    EXPECT_TRUE(found);

    // Away from the text nothing changes.
    Cursor = QPoint(700, 100);
    // No text lies under (700, 100), so Shift+A leaves the font from the earlier key.
    Key(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(text->Label()->FontName(), "Times New Roman");
}

// On a Russian layout letters arrive as Cyrillic letters and Shift+digit as the shifted character: the
// keys are still read by their place, with and without a scan code.
TEST_F(KeysTest, KeysAreReadByTheirPlaceWhateverTheLayout) {
    StartEditing();
    Window->mAddPageClick();
    ASSERT_TRUE(Window->LoadMapPage("Этаж 2.lmp", 1));
    Window->SelectMapPage(0);
    // Without a scan code, Shift with the digit 2 gives the text '"' on a Russian layout; it still
    // selects page index 1, and '!' from the digit 1 selects index 0.
    TextKey(QTest::Click, Qt::Key_QuoteDbl, "\"", Qt::ShiftModifier);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    TextKey(QTest::Click, Qt::Key_Exclam, "!", Qt::ShiftModifier);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    // With scan codes, evdev 3 is the digit 2 place, 4 the digit 3 place and 2 the digit 1 place.
    // '№' at the 3 place names no page, so the index stays 1.
    ScanKey(Qt::Key_At, "@", Qt::ShiftModifier, 3);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    ScanKey(0x2116, "№", Qt::ShiftModifier, 4);
    EXPECT_EQ(Window->CurrentPageIndex(), 1);
    ScanKey(Qt::Key_Exclam, "!", Qt::ShiftModifier, 2);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    // The keypad stays the keypad.
    ScanKey(Qt::Key_Asterisk, "*", Qt::ShiftModifier | Qt::KeypadModifier, 55);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);

    TText* text = Text();
    ASSERT_TRUE(text);
    Cursor = QPoint(505, 405);
    // The Cyrillic letter on T's place gives Times New Roman like Shift+T. The one on C's place,
    // evdev 46, gives Courier.
    TextKey(QTest::Click, 0x0415, "Е", Qt::ShiftModifier);
    EXPECT_EQ(text->Label()->FontName(), "Times New Roman");
    EXPECT_EQ(Window->StatusText(1), "Шрифт: Times New Roman");
    ScanKey(0x0421, "С", Qt::ShiftModifier, 46);
    EXPECT_EQ(text->Label()->FontName(), "Courier");
    const bool bold = text->Label()->Bold();
    // Even with Qt::Key_unknown, the text on B's place is enough to flip bold, so the check
    // compares against the earlier state.
    TextKey(QTest::Click, Qt::Key_unknown, "И", Qt::ShiftModifier);
    EXPECT_NE(text->Label()->Bold(), bold);
    // Shift+"/" on a US keyboard arrives as "?".
    Window->MapModified = false;
    Window->SetStatusText(1, "");
    // Shift+/ arriving as '?' with evdev 53 is read as a font key: the status shows Courier and
    // the map is modified. It is not read as a page key, so the index stays 0.
    ScanKey(Qt::Key_Question, "?", Qt::ShiftModifier, 53);
    EXPECT_EQ(Window->StatusText(1), "Шрифт: Courier");
    EXPECT_TRUE(Window->MapModified);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);

    // Held keys of the object press.
    TMapMouse& mouse = Window->Mouse();
    // The Cyrillic letter on Q's place is stored as the held key 'Q' for both the object press and
    // the edit state; release sets both back to 0.
    TextKey(QTest::Press, 0x0419, "й");
    EXPECT_EQ(mouse.Press.HeldKey, 'Q');
    EXPECT_EQ(Edit->State.LastKeyDown, 'Q');
    TextKey(QTest::Release, 0x0419, "й");
    EXPECT_EQ(mouse.Press.HeldKey, 0);
    EXPECT_EQ(Edit->State.LastKeyDown, 0);
    // A layout letter with scan code evdev 38 is read by place as 'L'.
    SendKey(QEvent::KeyPress, 0x0414, "д", {}, 38);
    EXPECT_EQ(mouse.Press.HeldKey, 'L');
    EXPECT_EQ(Edit->State.LastKeyDown, 'L');
    SendKey(QEvent::KeyRelease, 0x0414, "д", {}, 38);
    EXPECT_EQ(mouse.Press.HeldKey, 0);
}

TEST_F(KeysTest, EnterAnswersTheWaitingCall) {
    StartEditing();
    RecordingTalk talk;
    Window->Mouse().AnswerHost.Talk = &talk;
    auto lift = Find("Лифт 1", KindLiftBlock);
    // Marking the lift with a car call and queuing it gives Return a waiting call; Return opens
    // one talk to ("Лифт 1", 0) and makes the lift the menu object.
    lift->HandledState = StateBit::CarCall;
    Window->Events().CallQueue.Add(lift);
    Key(Qt::Key_Return);
    ASSERT_EQ(talk.Opened.size(), 1u);
    EXPECT_EQ(talk.Opened[0], std::make_pair(std::string("Лифт 1"), 0));
    EXPECT_EQ(Window->Mouse().Press.MenuObject.lock(), lift);
}

TEST_F(KeysTest, RightPressOnTheEmptyMapOpensThePopupMenuForTheRights) {
    StartEditing();
    // Nothing lies at (600, 300), so the right click opens the map's popup menu and records that
    // point.
    QTest::mouseClick(Canvas(), Qt::RightButton, {}, QPoint(600, 300));
    ASSERT_TRUE(Edit->PopupMenu2->isVisible());
    EXPECT_EQ(Edit->State.PopupPoint, (TEditPoint{600, 300}));
    EXPECT_TRUE(Edit->pmNewPoint->isVisible());
    EXPECT_TRUE(Edit->pmLoadFromFile->isVisible());
    // Nothing copied: no paste and no move.
    EXPECT_FALSE(Edit->pmPaste->isVisible());
    EXPECT_FALSE(Edit->pmMove->isVisible());
    Edit->PopupMenu2->hide();
}

// Each edit with its right off does nothing.
TEST_F(KeysTest, EachEditIsRefusedWithoutItsRight) {
    StartEditing();
    auto lift = Find("Лифт 1", KindLiftBlock);
    auto sensor = Find("Машзал", KindTemperatureSensor);
    auto loop = Find("Шлейф", KindSecurityLoop);

    // MapMove: drags, captions, keyboard moves and the rubber band.
    MapMove = false;
    Drag(OnPicture(*sensor), OnPicture(*sensor) + QPoint(20, 0), Qt::ShiftModifier);
    Cursor = OnPicture(*sensor);
    ShiftKeys({Qt::Key_Right});
    Cursor = OnCaption(*sensor);
    ShiftKeys({Qt::Key_Right});
    Drag(OnCaption(*sensor), OnCaption(*sensor) + QPoint(20, 0), Qt::ShiftModifier);
    SelectTopRow();
    EXPECT_EQ(sensor->Left.load(), 300);
    EXPECT_EQ(sensor->Displacement.load(), 0);
    EXPECT_FALSE(Edit->FrameVisible());
    EXPECT_TRUE(Edit->SelectionList().empty());
    EXPECT_FALSE(Window->MapModified);
    MapMove = true;

    // MapEditPoint: the text keys.
    MapEditPoint = false;
    Cursor = QPoint(505, 405);
    const std::string font = Text()->Label()->FontName();
    const int size = Text()->Label()->FontSize();
    Key(Qt::Key_A, Qt::ShiftModifier);
    Key(Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(Text()->Label()->FontName(), font);
    EXPECT_EQ(Text()->Label()->FontSize(), size);
    EXPECT_FALSE(Window->MapModified);
    MapEditPoint = true;

    // MapCopy: moving to the popup point.
    SelectTopRow();
    // A selection exists, but MapCopy off hides move and paste. Calling the move handler directly
    // still leaves the lift at 100 and asks nothing.
    MapCopy = false;
    QTest::mouseClick(Canvas(), Qt::RightButton, {}, QPoint(600, 300));
    EXPECT_FALSE(Edit->pmMove->isVisible());
    EXPECT_FALSE(Edit->pmPaste->isVisible());
    Edit->PopupMenu2->hide();
    Edit->pmMoveClick();
    EXPECT_EQ(lift->Left.load(), 100);
    EXPECT_TRUE(Questions.empty());
    MapCopy = true;

    // MapAdd: creating objects and inserting fragments are not offered.
    MapAdd = false;
    // MapCopy is on again and the selection remains, so move shows while the MapAdd items are
    // hidden.
    QTest::mouseClick(Canvas(), Qt::RightButton, {}, QPoint(600, 300));
    EXPECT_FALSE(Edit->pmNewPoint->isVisible());
    EXPECT_FALSE(Edit->pmLoadFromFile->isVisible());
    EXPECT_TRUE(Edit->pmMove->isVisible());
    Edit->PopupMenu2->hide();

    // MapDelete: the Delete key leaves the selection.
    SelectTopRow();
    // With MapDelete off, Delete asks nothing and keeps both selected objects. With it on, one
    // question removes the lift and the sensor but not the loop outside the band, and the frame is
    // hidden.
    MapDelete = false;
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Questions.empty());
    EXPECT_TRUE(IsValidPoint(lift));
    EXPECT_EQ(Edit->SelectionList().size(), 2u);
    MapDelete = true;
    Key(Qt::Key_Delete);
    EXPECT_EQ(Questions, (std::vector<std::string>{"Удалить выделенные объекты?"}));
    EXPECT_FALSE(IsValidPoint(lift));
    EXPECT_FALSE(IsValidPoint(sensor));
    EXPECT_TRUE(IsValidPoint(loop));
    EXPECT_FALSE(Edit->FrameVisible());
    EXPECT_TRUE(Window->MapModified);

    // The object menu's deletion asks nothing without the right.
    Questions.clear();
    MapDelete = false;
    // Without the right, the object menu's deletion returns false before its question callback
    // runs.
    EXPECT_FALSE(pmHideClick(*Window, loop, [this](const QString&, const QString& text) {
        Questions.push_back(text.toStdString());
        return true;
    }));
    EXPECT_TRUE(Questions.empty());
    EXPECT_TRUE(IsValidPoint(loop));
}

TEST_F(KeysTest, TheFrameIsNotDraggedWithoutMapMove) {
    StartEditing();
    auto lift = Find("Лифт 1", KindLiftBlock);
    SelectTopRow();
    MapMove = false;
    QWidget* frame = Edit->ShapeSelect;
    // The press lands inside the frame widget, in its own coordinates; with MapMove off the frame
    // keeps the band's rectangle and the lift stays.
    QTest::mousePress(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTest::mouseMove(frame, QPoint(25, 25));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::ShiftModifier, QPoint(25, 25));
    EXPECT_EQ(Edit->FrameRect(), (TEditRect{80, 20, 340, 110}));
    EXPECT_EQ(lift->Left.load(), 100);
    EXPECT_FALSE(Window->MapModified);
}

TEST_F(KeysTest, EscapeDropsADragAndSStopsTheAnnouncements) {
    StartEditing();
    auto sensor = Find("Машзал", KindTemperatureSensor);
    const QPoint from = OnPicture(*sensor);
    QTest::mousePress(Canvas(), Qt::LeftButton, Qt::ShiftModifier, from);
    // Escape between press and move drops the drag, so the later move and release change nothing.
    Key(Qt::Key_Escape);
    QTest::mouseMove(Canvas(), from + QPoint(30, 30));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::ShiftModifier, from + QPoint(30, 30));
    EXPECT_EQ(sensor->Left.load(), 300);
    EXPECT_FALSE(Window->MapModified);

    Window->Events().AnnouncementQueue().Add("Wave\\Вызов.wav");
    // S empties the announcement queue and is still recorded as a held key on press.
    Key(Qt::Key_S);
    EXPECT_EQ(Window->Events().AnnouncementQueue().Count(), 0u);
    // S is also a held key of the object press.
    QTest::keyPress(Window.get(), Qt::Key_S);
    EXPECT_EQ(Window->Mouse().Press.HeldKey, 'S');
    QTest::keyRelease(Window.get(), Qt::Key_S);
}

TEST_F(KeysTest, F5ReloadsAChangedBackgroundAndCtrlF5FillsTheScreen) {
    StartEditing();
    const QColor before = Canvas()->grab().toImage().pixelColor(700, 500);
    EXPECT_EQ(before, Page1Backdrop);
    QImage changed(800, 600, QImage::Format_RGB32);
    changed.fill(QColor(255, 200, 200));
    const std::string path = Folder.File("Фон1.bmp");
    ASSERT_TRUE(changed.save(QString::fromStdString(path), "BMP"));
    // The file's write time is pushed 5 seconds on, so it differs from the time before the
    // rewrite.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    Key(Qt::Key_F5);
    QApplication::processEvents();
    // After F5 the pixel at (700, 500), which showed the page backdrop, shows the new fill.
    EXPECT_EQ(Canvas()->grab().toImage().pixelColor(700, 500), QColor(255, 200, 200));

    Key(Qt::Key_F5, Qt::ControlModifier);
    const QRect screen = Window->screen()->geometry();
    // Ctrl+F5 makes the window as wide as the screen and 32 pixels shorter.
    EXPECT_EQ(Window->geometry().size(), QSize(screen.width(), screen.height() - 32));
}

TEST_F(KeysTest, SoundOfAllObjectsAfterTheQuestion) {
    StartEditing();
    auto lift = Find("Лифт 1", KindLiftBlock);
    lift->Sound = 0;
    // The first question is answered no and leaves Sound at 0; both triggers ask the same
    // question.
    AnswerYes = false;
    Edit->pmSoundAll->trigger();
    EXPECT_EQ(lift->Sound.load(), 0);
    AnswerYes = true;
    Edit->pmSoundAll->trigger();
    EXPECT_EQ(Questions, (std::vector<std::string>{"Действительно включить звук всех объектов ?",
                                                   "Действительно включить звук всех объектов ?"}));
    for (const auto& p : PointList.Snapshot())
        EXPECT_EQ(p->Sound.load(), 1) << p->GetName();
    EXPECT_TRUE(Window->MapModified);
    // Nothing left to change: the map stays as it is.
    Window->MapModified = false;
    // Every object already has sound on, so a further trigger leaves the map unmodified.
    Edit->pmSoundAll->trigger();
    EXPECT_FALSE(Window->MapModified);
}

TEST_F(KeysTest, DeleteKeepsTheSelectionWhenTheLinesDoNotPause) {
    StartEditing();
    auto lift = Find("Лифт 1", KindLiftBlock);
    SelectTopRow();
    // When polling does not agree to pause the lines, Delete removes nothing and keeps the frame
    // and both selected objects.
    Polling.Agrees = false;
    Key(Qt::Key_Delete);
    EXPECT_TRUE(IsValidPoint(lift));
    EXPECT_TRUE(Edit->FrameVisible());
    EXPECT_EQ(Edit->SelectionList().size(), 2u);
    EXPECT_FALSE(Window->MapModified);
}

// A band around nothing leaves an empty frame: Delete then removes nothing and leaves the map unchanged.
TEST_F(KeysTest, DeleteOfAnEmptySelectionLeavesTheMapUnchanged) {
    StartEditing();
    const std::size_t count = PointList.Count();
    // This band encloses no object, so the frame shows an empty selection; Delete asks once, hides
    // the frame, and leaves the count and modified flag unchanged.
    Drag(QPoint(420, 250), QPoint(480, 320));
    ASSERT_TRUE(Edit->FrameVisible());
    ASSERT_TRUE(Edit->SelectionList().empty());
    Key(Qt::Key_Delete);
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_FALSE(Edit->FrameVisible());
    EXPECT_EQ(PointList.Count(), count);
    EXPECT_FALSE(Window->MapModified);
}

} // namespace
