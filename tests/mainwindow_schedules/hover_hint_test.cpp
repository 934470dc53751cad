// The hover hint of the real main window, its 100-ms step driven tick by tick: shown over an object after
// the delay, hidden at the end, restarted by the mouse and the keys, kept away by menus, placed inside the
// screen.
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/dialogs/hint_window.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/menu/map_mouse.h"
#include "mainwindow/plugins/plugin_mouse.h"
#include "mainwindow/timers/hover_hint.h"
#include "tests/mainwindow_map/lift_main_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

namespace {

class HoverHintTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        // With these values and the test's own 100-ms ticks, the hint appears on tick 6 (600 /
        // 100) and is hidden after tick 46 ((600 + 4000) / 100).
        StartHintTime = 600;
        HintTime = 4000;
        Start();
        // The test drives the 100-ms step itself.
        Window->StopTimers();
        Hover = &Window->HoverHint();
        // The hover logic reads the cursor through CursorPos, so pointing it at Mouse makes every
        // hit test use the position the test set, in global coordinates, rather than the real
        // cursor.
        Hover->CursorPos = [this] { return Mouse; };
        // Every test below reads or drives FormHint, so the fixture stops here if Start did not
        // make it.
        ASSERT_NE(FormHint, nullptr);
    }

    // The mouse at a point of the map.
    void MouseAtMap(QPoint at) { Mouse = Window->Canvas()->mapToGlobal(at); }
    // Each call is one 100-ms step of the window's timers, the same step the stopped timer would
    // take.
    void Ticks(int count) {
        for (int n = 0; n < count; ++n)
            Window->RunTime().Timers.Tick100();
    }
    // Mouse is set before the move event is sent, so the window's move handler and CursorPos see
    // the same point.
    void MoveOnMap(QPoint at) {
        MouseAtMap(at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(Mouse), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Window->Canvas(), &move);
    }
    // Returns the first point with that name, or an empty pointer, which the callers assert on.
    std::shared_ptr<TGraphPoint> Object(const std::string& name) {
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
    }

    THoverHint* Hover = nullptr;
    QPoint Mouse;
};

// OverLift1 lies on the object named "Лифт 1" in the fixture's map, and OverNothing on empty map.
const QPoint OverLift1(50, 50);
const QPoint OverNothing(700, 20);

TEST_F(HoverHintTest, ShownAfterTheDelayOverAnObjectAndHiddenAtTheEnd) {
    const auto lift = Object("Лифт 1");
    ASSERT_TRUE(lift);
    lift->SetHint("Лифт 1\nВсё в норме");
    MoveOnMap(OverLift1);
    // A move over an object starts the attempt again from 0.
    ASSERT_EQ(Hover->HintCountdown, 0);

    Ticks(5);
    EXPECT_FALSE(FormHint->Shown());
    Ticks(1); // StartHintTime / 100
    ASSERT_TRUE(FormHint->Shown());
    EXPECT_EQ(FormHint->Hint()->Caption(), "Лифт 1\nВсё в норме");
    // The hint window takes the size of the hint control inside it.
    EXPECT_EQ(FormHint->size(), FormHint->Hint()->size());
    EXPECT_FALSE(FormHint->isActiveWindow());
    // A picture of the shown hint is saved only when the variable is set and not empty.
    if (const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS"); folder && *folder)
        FormHint->grab().save(QString::fromLocal8Bit(folder) + "/hover_hint.png");

    Ticks(40); // tick 46: (StartHintTime + HintTime) / 100
    EXPECT_TRUE(FormHint->Shown());
    Ticks(1);
    EXPECT_FALSE(FormHint->Shown());
    // Once the hint ends, the counter stays at 46, and further ticks neither advance it nor bring
    // the hint back.
    EXPECT_EQ(Hover->HintCountdown, 46);
    Ticks(20);
    EXPECT_FALSE(FormHint->Shown());
    EXPECT_EQ(Hover->HintCountdown, 46);
}

TEST_F(HoverHintTest, NothingUnderTheMouseEndsTheAttempt) {
    MoveOnMap(OverNothing);
    Ticks(6);
    EXPECT_FALSE(FormHint->Shown());
    // With nothing under the mouse, the counter jumps straight to 46, the same value an ended hint
    // leaves.
    EXPECT_EQ(Hover->HintCountdown, 46);

    // Another window on top under the mouse holds the counter at 0.
    MoveOnMap(OverLift1);
    // A tool window kept on top and covering the mouse holds the counter at 0 for as long as it is
    // shown; after it hides, the usual six ticks show the hint.
    QWidget other(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    other.setGeometry(QRect(Mouse - QPoint(20, 20), QSize(40, 40)));
    other.show();
    Ticks(10);
    EXPECT_EQ(Hover->HintCountdown, 0);
    EXPECT_FALSE(FormHint->Shown());
    other.hide();
    Ticks(6);
    EXPECT_TRUE(FormHint->Shown());
}

TEST_F(HoverHintTest, MovesOfMoreThanThreePixelsAndKeysRestartTheHint) {
    MoveOnMap(OverLift1);
    Ticks(6);
    ASSERT_TRUE(FormHint->Shown());

    // Within 3 pixels the mouse rests.
    MoveOnMap(OverLift1 + QPoint(3, -3));
    // A move of 3 pixels on each axis counts as resting, so the counter keeps the 6 it had reached
    // when the hint was shown.
    EXPECT_EQ(Hover->HintCountdown, 6);
    // Further, the hint goes and comes back after the delay.
    MoveOnMap(OverLift1 + QPoint(4, 0));
    // A move of 4 pixels on one axis is enough to restart the count.
    EXPECT_EQ(Hover->HintCountdown, 0);
    Ticks(1);
    EXPECT_FALSE(FormHint->Shown());
    Ticks(5);
    EXPECT_TRUE(FormHint->Shown());

    Ticks(10);
    // Shift is pressed and released after the hint has been up for 10 more ticks; both key events
    // go to the window, and the counter then reads 0.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(Window.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &release);
    EXPECT_EQ(Hover->HintCountdown, 0);
    Ticks(1);
    EXPECT_FALSE(FormHint->Shown());
}

TEST_F(HoverHintTest, MenusAndTheRelationsDisplayKeepTheHintAway) {
    const struct {
        const char* What;
        std::function<void()> Open;
        std::function<void()> Close;
    } rows[] = {
        {"object menu",
         [this] {
             const QPoint at = Window->Canvas()->mapToGlobal(OverLift1);
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(OverLift1), QPointF(at), Qt::RightButton,
                               Qt::RightButton, Qt::NoModifier);
             QApplication::sendEvent(Window->Canvas(), &press);
             QMouseEvent release(QEvent::MouseButtonRelease, QPointF(OverLift1), QPointF(at), Qt::RightButton,
                                 Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(Window->Canvas(), &release);
             ASSERT_TRUE(Window->Mouse().PopupMenu1->isVisible());
         },
         [this] { Window->Mouse().PopupMenu1->hide(); }},
        {"plug-in menu", [this] { Window->PluginMouse().PopupMenuPluginPopup(); }, [] {}},
        {"relations display", [this] { Window->Mouse().ShowRelationLines(); }, [] {}},
    };
    for (const auto& row : rows) {
        // Moving off and back starts each row from a fresh attempt, so the hint is up before the
        // row's Open.
        MoveOnMap(OverNothing);
        MoveOnMap(OverLift1);
        Ticks(6);
        ASSERT_TRUE(FormHint->Shown()) << row.What;
        row.Open();
        // Opening any of the three sets the counter to 46, as an ended hint does, so the hint goes
        // on the next tick and does not come back.
        EXPECT_EQ(Hover->HintCountdown, 46) << row.What;
        Ticks(1);
        EXPECT_FALSE(FormHint->Shown()) << row.What;
        Ticks(10);
        EXPECT_FALSE(FormHint->Shown()) << row.What;
        // Only the object menu has anything to close; the other rows' Close does nothing.
        row.Close();
    }
}

TEST_F(HoverHintTest, GraphsGiveHintsOnlyWithGraphHints) {
    TGraph* graph = nullptr;
    // After the loop, graph points at the last graph ForEachGraph visits.
    Window->ForEachGraph([&](TGraph& g) { graph = &g; });
    ASSERT_NE(graph, nullptr);
    graph->Model().CheckData();
    graph->Model().AddValue(std::int32_t{42}, Now());
    // The point lies in the graph's rightmost column, whose hint text is GetHint(width - 1).
    const QPoint over = graph->geometry().topLeft() + QPoint(graph->width() - 1, 20);

    GraphHints = false;
    MouseAtMap(over);
    // Restart is used because only Mouse changed; no move event is sent.
    Hover->Restart();
    Ticks(6);
    EXPECT_FALSE(FormHint->Shown());
    // With GraphHints off, a graph counts as nothing under the mouse, so the counter goes to 46.
    EXPECT_EQ(Hover->HintCountdown, 46);

    GraphHints = true;
    Hover->Restart();
    Ticks(6);
    ASSERT_TRUE(FormHint->Shown());
    EXPECT_EQ(FormHint->Hint()->Caption().toStdString(), graph->GetHint(graph->width() - 1));
    EXPECT_TRUE(FormHint->Hint()->Caption().contains("42"));
}

TEST(PluginHint, FirstTextElsePluginNameThenSecondText) {
    const struct {
        const char* First;
        const char* Second;
        const char* Hint;
    } rows[] = {
        {"Насос", "", "Насос"},
        {"", "", "Плагин: Пример"},
        {"", "Pump1", "Плагин: Пример\nPump1"},
        {"Насос", "Pump1", "Насос\nPump1"},
    };
    // The hint is the first text, or "Плагин: " with the plug-in name when the first text is
    // empty; the second text follows on a new line when it is not empty.
    for (const auto& row : rows)
        EXPECT_EQ(PluginHintText(row.First, row.Second, "Пример"), row.Hint)
            << row.First << "|" << row.Second;
}

// In the middle, the top-left corner lands 32 pixels left of the mouse and 16 below it; near an
// edge it is pulled inside the screen. At the left edge, x 10 - 32 = -22 becomes the screen's left
// and y is 100 + 16 = 116; on the right, x is kept to left + width - w - 2.
TEST_F(HoverHintTest, PlacedBesideTheMouseInsideTheScreen) {
    FormHint->Hint()->SetCaption("Подсказка\nв две строки");
    // The fit comes first so that w and h match the size the edge rows are clamped with.
    FormHint->FitToHint();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = FormHint->width();
    const int h = FormHint->height();
    const struct {
        const char* Where;
        QPoint Mouse;
        QPoint TopLeft;
    } rows[] = {
        {"middle", screen.center(), screen.center() + QPoint(-32, 16)},
        {"left edge", screen.topLeft() + QPoint(10, 100), screen.topLeft() + QPoint(0, 116)},
        {"right edge", QPoint(screen.right() - 5, screen.top() + 100),
         QPoint(screen.left() + screen.width() - w - 2, screen.top() + 116)},
        {"bottom edge", QPoint(screen.center().x(), screen.bottom() - 5),
         QPoint(screen.center().x() - 32, screen.top() + screen.height() - h)},
        {"bottom right corner", screen.bottomRight(),
         QPoint(screen.left() + screen.width() - w - 2, screen.top() + screen.height() - h)},
    };
    for (const auto& row : rows) {
        // ShowHoverHint is given the global mouse point directly, with no ticks.
        Hover->ShowHoverHint(row.Mouse);
        EXPECT_TRUE(FormHint->Shown()) << row.Where;
        EXPECT_EQ(FormHint->pos(), row.TopLeft) << row.Where;
        // Hiding the hint between rows starts each row from a hidden hint.
        FormHint->ShowHintWindow(false);
    }
}

} // namespace
