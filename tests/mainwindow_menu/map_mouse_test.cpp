// Mouse presses and held keys on the real main window offscreen: the object menu of a lift block, the
// keypad loop keys on a security loop, and answering a car call.
#include "devices/polling/talk_state.h"
#include "journal/journal.h"
#include "journal/journal_files.h"
#include "journal/journal_kinds.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/menu/map_mouse.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "tests/mainwindow_menu/recording_talk.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Tests drive the real main window that LiftMainTest builds, and each one calls Start before
// looking up points by name.
class MapMouseTest : public LiftMainTest {
protected:
    void TearDown() override {
        // The answer window flag is set through SetAnswerWindow, not through the fixture, so it is
        // cleared before the base teardown to keep it from reaching the next test.
        SetAnswerWindow(false, nullptr);
        LiftMainTest::TearDown();
    }
    std::shared_ptr<TGraphPoint> Find(const std::string& name) {
        // Returns the first point with exactly this name; tests assert the result before using it.
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
    }
    // A point of the object that the map finds it under.
    QPoint Where(const TGraphPoint& p) {
        const TPointPainter& painter = Window->Canvas()->Painter();
        // Tries a pixel just inside the object's top-left corner first; if the picture does not
        // cover it, the centre of the caption rectangle is used instead, so the click still lands
        // on the object.
        if (painter.HitPicture(p, p.Left + 1, p.Top + 1))
            return {p.Left + 1, p.Top + 1};
        return ToQRect(painter.CaptionRect(p)).center();
    }
    void Click(const TGraphPoint& p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint at = Where(p);
        // Press and release are sent synchronously to the canvas; the release carries no held
        // buttons, as a real release does, and the global position comes from mapToGlobal.
        QMouseEvent press(QEvent::MouseButtonPress, at, Window->Canvas()->mapToGlobal(at), button, button,
                          modifiers);
        QApplication::sendEvent(Window->Canvas(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Window->Canvas()->mapToGlobal(at), button, {},
                            modifiers);
        QApplication::sendEvent(Window->Canvas(), &release);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(type, key, modifiers);
        // Keys go to the main window, not the canvas; the tests then read the held key from
        // Window->Mouse().Press.
        QApplication::sendEvent(Window.get(), &event);
    }
};

TEST_F(MapMouseTest, RightPressOnALiftBlockShowsItsMenu) {
    Start();
    auto lift = Find("Лифт 1");
    ASSERT_TRUE(lift);
    // The CarPanel bit gives pmTestLift its external-panel caption. With MapDelete off, pmHide is
    // hidden. With no controller bit, pmCheckUB is shown but disabled.
    lift->Attrib = lift->Attrib | AttribBit::CarPanel;
    MapDelete = false;
    Click(*lift, Qt::RightButton);
    TMapMouse& mouse = Window->Mouse();
    EXPECT_EQ(mouse.Press.MenuObject.lock(), lift);
    EXPECT_TRUE(mouse.PopupMenu1->isVisible());
    EXPECT_TRUE(mouse.Item(MenuItem::pmAswer)->isVisible());
    EXPECT_TRUE(mouse.Item(MenuItem::pmTestLift)->isVisible());
    EXPECT_EQ(mouse.Item(MenuItem::pmTestLift)->text(), "Тест-контроль внешнего ПУ ЖРН");
    EXPECT_FALSE(mouse.Item(MenuItem::pmHide)->isVisible());
    EXPECT_FALSE(mouse.Item(MenuItem::pmStopLift)->isVisible());
    EXPECT_FALSE(mouse.Item(MenuItem::pmCheckUB)->isEnabled());
    // A picture of the menu is saved only when the variable names a non-empty folder.
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (folder && *folder)
        mouse.PopupMenu1->grab().save(QString::fromLocal8Bit(folder) + "/object_menu.png");

    // The pmSound command sets the lift's Sound from 0 to 1 and marks the map modified.
    mouse.Item(MenuItem::pmSound)->trigger();
    EXPECT_EQ(lift->Sound.load(), 1);
    EXPECT_TRUE(Window->MapModified);
    // The menu is hidden so it is not left on screen for teardown.
    mouse.PopupMenu1->hide();
}

TEST_F(MapMouseTest, KeypadKeyWithNumLockOffSetsTheLoop) {
    Start();
    auto loop = Find("Шлейф");
    ASSERT_TRUE(loop);
    // PageDown with the keypad modifier is keypad 3 with NumLock off. It is held as VkPageDown and
    // sets loop number 2, which the status line shows one higher, as "Шлейф 3".
    Key(QEvent::KeyPress, Qt::Key_PageDown, Qt::KeypadModifier);
    EXPECT_EQ(Window->Mouse().Press.HeldKey, VkPageDown);
    Click(*loop, Qt::LeftButton);
    EXPECT_EQ(loop->KindArea.OhranaNum.load(), 2);
    EXPECT_EQ(Window->StatusText(1), "Шлейф - Шлейф 3");
    EXPECT_TRUE(Window->MapModified);
    // With Shift it falls through to the loop's default action.
    Click(*loop, Qt::LeftButton, Qt::ShiftModifier);
    // Releasing the key clears the held key back to 0.
    Key(QEvent::KeyRelease, Qt::Key_PageDown, Qt::KeypadModifier);
    EXPECT_EQ(Window->Mouse().Press.HeldKey, 0);

    // Held Q without the commissioning right does nothing.
    MapPuskoNal = false;
    Key(QEvent::KeyPress, Qt::Key_Q);
    Click(*Find("Лифт 2"), Qt::LeftButton);
    EXPECT_EQ(Window->Mouse().Press.HeldKey, 'Q');
}

// A held key on a Russian layout is the Latin key at its place: held "Д" (L) starts a link drag.
TEST_F(MapMouseTest, HeldCyrillicLetterIsTheLatinKeyAtItsPlace) {
    Start();
    auto lift = Find("Лифт 2");
    ASSERT_TRUE(lift);
    // Scan code and native codes are zero, so the key is mapped by its Cyrillic letter alone: Д
    // becomes 'L'.
    QKeyEvent key(QEvent::KeyPress, 0x0414, {}, 0, 0, 0, "д");
    QApplication::sendEvent(Window.get(), &key);
    EXPECT_EQ(Window->Mouse().Press.HeldKey, 'L');
    const QPoint at = Where(*lift);
    QMouseEvent press(QEvent::MouseButtonPress, at, Window->Canvas()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(Window->Canvas(), &press);
    // The link drag starts on the press itself, before any release; L does not clear the held key,
    // so the release of Д is what sets it to 0.
    EXPECT_TRUE(Window->Mouse().Press.LinkDrag.Active);
    EXPECT_EQ(Window->Mouse().Press.LinkDrag.Source.lock(), lift);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Window->Canvas()->mapToGlobal(at), Qt::LeftButton, {},
                        {});
    QApplication::sendEvent(Window->Canvas(), &release);
    Key(QEvent::KeyRelease, 0x0414);
    EXPECT_EQ(Window->Mouse().Press.HeldKey, 0);
}

TEST_F(MapMouseTest, PressOnACallingLiftAnswersTheCar) {
    Start();
    RecordingTalk talk;
    // The recorder logs each opened talk as (name, channel), so the test can count talks.
    Window->Mouse().AnswerHost.Talk = &talk;
    auto lift = Find("Лифт 3");
    ASSERT_TRUE(lift);
    // Both calls are pending and the lift is queued. Answering the car takes channel 0, clears
    // only CarCall, empties the queue, opens the answer window and writes a JK_TALK record whose
    // value is the channel.
    lift->HandledState = StateBit::CarCall | StateBit::MachineRoomCall;
    Window->Events().CallQueue.Add(lift);
    Click(*lift, Qt::LeftButton);
    ASSERT_EQ(talk.Opened.size(), 1u);
    EXPECT_EQ(talk.Opened[0], std::make_pair(std::string("Лифт 3"), 0));
    EXPECT_EQ(lift->HandledState.load(), StateBit::MachineRoomCall);
    EXPECT_EQ(Window->Events().CallQueue.Count(), 0u);
    EXPECT_TRUE(AnswerWindowOpen());
    const int count = JournalRecordCount(MainJournal.Path());
    ASSERT_GT(count, 0);
    JOURNALREC last;
    // The newest record is read by index count - 1.
    ASSERT_TRUE(JournalReadRecord(MainJournal.Path(), last, count - 1));
    EXPECT_EQ(last.Kind, JK_TALK);
    EXPECT_EQ(last.Value, 0);
    // The answer window is open: the next press does not start a second talk.
    Click(*lift, Qt::LeftButton);
    EXPECT_EQ(talk.Opened.size(), 1u);
}

} // namespace
