// Texts and graphs of the map in the main window offscreen: clicks run the text's action, highlight under
// the mouse, Shift resizes and moves, the double click edits in place, the text and graph menus.
#include "core/program/prog_vars.h"
#include "core/services/main_window_messages.h"
#include "mainwindow/dialogs/graph_setup_dialog.h"
#include "mainwindow/dialogs/text_label_dialog.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/texts/lift_main_text_actions.h"
#include "mainwindow/texts/map_graph_gestures.h"
#include "mainwindow/texts/map_text_gestures.h"
#include "mainwindow/timers/hover_hint.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "tests/mainwindow_texts/recording_actions.h"
#include "ui/dialogs/form_edit_text.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <cstdio>
#include <fstream>

namespace {

// Sends one mouse event straight to the widget. A release reports no held buttons, while a move
// reports the button as held, so a Mouse move acts as a drag and Hover is needed for plain
// movement.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    // sendEvent delivers synchronously, so the widget's state can be checked right after the call.
    QApplication::sendEvent(widget, &event);
}

// Movement with no button held.
void Hover(QWidget* widget, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Adds to the lift main window fixture the text and graph gesture handlers, with their yes/no
// questions answered yes and their modal dialogs replaced by a recorder.
class MapTextsTest : public LiftMainTest {
protected:
    void Start() {
        LiftMainTest::Start();
        Texts = &Window->Texts();
        Graphs = &Window->Graphs();
        // Each question is logged as "title: text" and answered yes, so delete commands go ahead
        // without a real box.
        Texts->AskYesNo = Graphs->AskYesNo = [this](const QString& title, const QString& text) {
            Questions.push_back((title + ": " + text).toStdString());
            return true;
        };
        // Each modal dialog is logged by its window title. OnModal decides the result, and without
        // OnModal the dialog is rejected, so none blocks the test.
        Texts->RunModal = Graphs->RunModal = [this](QDialog& dialog) {
            Dialogs.push_back(dialog.windowTitle().toStdString());
            return OnModal ? OnModal(dialog) : int(QDialog::Rejected);
        };
        // The tests drive the text label and the graph found on the canvas, and a missing one
        // stops the test at once.
        Label = Window->Canvas()->findChild<TMapLabel*>();
        Graph = Window->Canvas()->findChild<TGraph*>();
        ASSERT_NE(Label, nullptr);
        ASSERT_NE(Graph, nullptr);
        Text = Window->TextOfLabel(Label);
        ASSERT_NE(Text, nullptr);
        // MapModified is cleared after set-up, so each check sees only the test's own edits.
        Window->MapModified = false;
    }

    TMapTextGestures* Texts = nullptr;
    TMapGraphGestures* Graphs = nullptr;
    TMapLabel* Label = nullptr;
    TText* Text = nullptr;
    TGraph* Graph = nullptr;
    std::vector<std::string> Questions, Dialogs;
    std::function<int(QDialog&)> OnModal;
};

} // namespace

// Two added pages give page indices 0 to 2. ActionParam -1 names no page, so the plain click
// leaves page 0.
TEST_F(MapTextsTest, PlainClickRunsTheActionModifiedClicksDoNot) {
    Start();
    Window->mAddPageClick();
    Window->mAddPageClick();
    Window->SelectMapPage(0);
    Text->Action = TextActionGoToPage;
    Text->ActionParam = -1;
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    Text->ActionParam = 2;
    // A Shift press does not run the action, so page 2 is not reached until the plain press below.
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::ShiftModifier);
    EXPECT_EQ(Window->CurrentPageIndex(), 0);
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_EQ(Window->CurrentPageIndex(), 2);
    EXPECT_FALSE(Label->isVisible()) << "the text stays on its page";

    Window->SelectMapPage(0);
    // RecordingActions logs the program and exit actions as strings, which are compared at the
    // end.
    RecordingActions actions;
    Texts->Actions = &actions;
    Text->Action = TextActionRunProgram;
    Text->SetBasic("Prog\\click.bas");
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3));
    Text->Action = TextActionExit;
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_EQ(actions.Calls, (std::vector<std::string>{"run Prog\\click.bas", "close"}));
}

// Only a text with an action lights up: under the mouse its font takes the background colour.
// Leaving it, either onto the canvas or onto a text without an action, clears the highlight.
TEST_F(MapTextsTest, TextWithAnActionIsHighlightedWhileTheMouseIsOverIt) {
    Start();
    auto plain = std::make_unique<TText>(Window->Canvas(), 300, 300, "Без действия");
    TMapLabel* plainLabel = plain->Label();
    Window->AttachMapText(std::move(plain));
    Text->Action = TextActionSaveMaps;
    const std::uint32_t background = Label->Color();

    Hover(Label, QPoint(2, 2));
    EXPECT_TRUE(Text->Selected());
    EXPECT_EQ(Label->FontColor(), background);
    Hover(Window->Canvas(), QPoint(700, 500));
    EXPECT_FALSE(Text->Selected());
    // Once the highlight is gone, the background is back to the colour it had before.
    EXPECT_EQ(Label->Color(), background);

    Hover(Label, QPoint(2, 2));
    ASSERT_TRUE(Text->Selected());
    Hover(plainLabel, QPoint(2, 2));
    EXPECT_FALSE(Text->Selected());
    EXPECT_FALSE(Window->TextOfLabel(plainLabel)->Selected());
}

// The label is 120 by 40, so the press at 113, 33 is 7 from both the right and the bottom edge.
// Moving 20 right and 10 down gives 140 by 50.
TEST_F(MapTextsTest, ShiftResizesTextsAndGraphsNearTheirEdges) {
    Start();
    Label->SetAutoSize(false);
    Label->resize(120, 40);
    // 7 from both edges: both sides follow the mouse.
    Mouse(Label, QEvent::MouseButtonPress, QPoint(113, 33), Qt::ShiftModifier);
    EXPECT_EQ(Texts->Resize.Cursor, TResizeCursor::Diagonal);
    Mouse(Label, QEvent::MouseMove, QPoint(133, 43), Qt::ShiftModifier);
    EXPECT_EQ(Label->size(), QSize(140, 50));
    EXPECT_TRUE(Window->MapModified);
    // Below 16 either way is refused whole.
    Mouse(Label, QEvent::MouseMove, QPoint(133 - 130, 43), Qt::ShiftModifier);
    EXPECT_EQ(Label->size(), QSize(140, 50));
    // The release clears the resize target, so later moves no longer resize the label.
    Mouse(Label, QEvent::MouseButtonRelease, QPoint(3, 43));
    EXPECT_EQ(Texts->LabelResizeTarget, nullptr);

    // 5 from the right and 20 from the bottom of a graph: the width alone.
    Window->MapModified = false;
    // For the graph only the right edge is near the press. A move 30 right and 20 down widens it
    // by 30 and keeps its height.
    const QSize graphSize = Graph->size();
    Mouse(Graph, QEvent::MouseButtonPress, QPoint(graphSize.width() - 5, graphSize.height() - 20),
          Qt::ShiftModifier);
    EXPECT_EQ(Graphs->Resize.Cursor, TResizeCursor::Horizontal);
    Mouse(Graph, QEvent::MouseMove, QPoint(graphSize.width() + 25, graphSize.height()), Qt::ShiftModifier);
    EXPECT_EQ(Graph->size(), QSize(graphSize.width() + 30, graphSize.height()));
    EXPECT_TRUE(Window->MapModified);
    Mouse(Graph, QEvent::MouseButtonRelease, QPoint(0, 0));
    EXPECT_EQ(Graphs->GraphResizeTarget, nullptr);
    // Saves a grab of the window under the given file name.
    SaveArtifact(Grab(), "map_texts_resized.png");
}

// A Shift drag moves by the mouse offset from the press: 4, 4 to 54, 24 moves the text by 50, 20,
// and 10, 10 to -20, 40 moves the graph by -30, 30. Neither move marks the map.
TEST_F(MapTextsTest, ShiftDragMovesTextsAndGraphsWithoutMarkingTheMap) {
    Start();
    const QPoint textAt = Label->pos();
    Mouse(Label, QEvent::MouseButtonPress, QPoint(4, 4), Qt::ShiftModifier);
    ASSERT_EQ(Texts->DraggedLabel, Label);
    Mouse(Label, QEvent::MouseMove, QPoint(54, 24), Qt::ShiftModifier);
    EXPECT_EQ(Label->pos(), textAt + QPoint(50, 20));
    Mouse(Label, QEvent::MouseButtonRelease, QPoint(54, 24));
    EXPECT_EQ(Texts->DraggedLabel, nullptr);

    const QPoint graphAt = Graph->pos();
    Mouse(Graph, QEvent::MouseButtonPress, QPoint(10, 10), Qt::ShiftModifier);
    Mouse(Graph, QEvent::MouseMove, QPoint(-20, 40), Qt::ShiftModifier);
    EXPECT_EQ(Graph->pos(), graphAt + QPoint(-30, 30));
    // The graph's stored Left follows its widget position.
    EXPECT_EQ(Graph->Fields().Left, graphAt.x() - 30);
    Mouse(Graph, QEvent::MouseButtonRelease, QPoint(-20, 40));
    EXPECT_FALSE(Window->MapModified);

    // Without the right nothing moves.
    MapMove = false;
    // With MapMove off, the Shift press takes no label to drag.
    Mouse(Label, QEvent::MouseButtonPress, QPoint(4, 4), Qt::ShiftModifier);
    EXPECT_EQ(Texts->DraggedLabel, nullptr);
}

// The label is only 120 wide, yet the edit dialog opens 200 wide. Accepting the unchanged caption
// leaves MapModified false.
TEST_F(MapTextsTest, DoubleClickEditsTheCaptionInADialogAtLeast200Wide) {
    Start();
    Label->SetAutoSize(false);
    Label->resize(120, 30);
    int width = 0;
    OnModal = [&](QDialog& dialog) {
        width = dialog.width();
        return int(QDialog::Accepted);
    };
    Mouse(Label, QEvent::MouseButtonDblClick, QPoint(3, 3));
    EXPECT_EQ(width, 200);
    EXPECT_FALSE(Window->MapModified) << "unchanged";

    // The dialog is a TFormEditText; setting its edit and accepting changes the caption and marks
    // the map.
    OnModal = [](QDialog& dialog) {
        static_cast<TFormEditText&>(dialog).Edit->setText("Дом 7");
        return int(QDialog::Accepted);
    };
    Mouse(Label, QEvent::MouseButtonDblClick, QPoint(3, 3));
    EXPECT_EQ(Label->Caption(), "Дом 7");
    EXPECT_TRUE(Window->MapModified);

    // Without MapEditPoint a double click opens no dialog at all.
    MapEditPoint = false;
    Dialogs.clear();
    Mouse(Label, QEvent::MouseButtonDblClick, QPoint(3, 3));
    EXPECT_TRUE(Dialogs.empty());
}

// A Ctrl press opens the text settings dialog, and accepting it marks the map. The right button
// then opens the text menu, which is hidden at once so the menu commands below are called
// directly.
TEST_F(MapTextsTest, TextMenuCommands) {
    Start();
    // Ctrl opens the settings; OK marks the map.
    OnModal = [](QDialog&) { return int(QDialog::Accepted); };
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::ControlModifier);
    EXPECT_EQ(Dialogs, std::vector<std::string>{"Параметры текста"});
    EXPECT_TRUE(Window->MapModified);

    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(Texts->MenuLabel, Label);
    Texts->LabelPopupMenu->hide();

    Window->MapModified = false;
    // Centering turns auto size off and centres the text both ways.
    Texts->pmLabelCenterClick();
    EXPECT_FALSE(Label->AutoSize());
    EXPECT_EQ(Label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_TRUE(Window->MapModified);

    Window->MapModified = false;
    // FontDialog stands in for the font box; returning true applies the family, size 20 and bold
    // to the label.
    Texts->FontDialog = [](QWidget*, QFont& font) {
        font.setFamily("DejaVu Serif");
        font.setPointSize(20);
        font.setBold(true);
        return true;
    };
    Texts->pmLabelFontClick();
    EXPECT_EQ(Label->FontSize(), 20);
    EXPECT_TRUE(Label->Bold());
    EXPECT_TRUE(Window->MapModified);

    // The size command shows the editing frame over the label's geometry.
    Texts->pmLabelSizeClick();
    EXPECT_TRUE(Window->Editing().FrameVisible());
    EXPECT_EQ(Window->Editing().Frame(), Label->geometry());

    // Delete of the highlighted text.
    Text->Action = TextActionSaveMaps;
    // Giving the text an action lets the hover highlight it, so the delete below must also drop
    // the hover pointer.
    Hover(Label, QPoint(2, 2));
    ASSERT_EQ(Texts->HoveredLabel, Label);
    Window->MapModified = false;
    // The delete asks first, then removes the only text. Unlike the graph delete, it leaves
    // MapModified false.
    Texts->pmLabelDeleteClick();
    EXPECT_EQ(Questions.back(), "Удаление текста: Вы действительно хотите удалить текст?...");
    EXPECT_EQ(Window->MapTextCount(), 0u);
    // Both pointers are cleared, so nothing points at the removed label, and the later centre
    // command finds no label and changes nothing.
    EXPECT_EQ(Texts->MenuLabel, nullptr);
    EXPECT_EQ(Texts->HoveredLabel, nullptr);
    EXPECT_FALSE(Window->MapModified);
    // Nothing is left for the menu.
    Texts->pmLabelCenterClick();
    EXPECT_FALSE(Window->MapModified);
}

// With MapDelete off, the graph menu disables delete while copy and properties stay enabled.
TEST_F(MapTextsTest, GraphMenuPropertiesDeleteAndHint) {
    Start();
    MapDelete = false;
    Mouse(Graph, QEvent::MouseButtonPress, QPoint(30, 30), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Graphs->MenuGraph, Graph);
    EXPECT_FALSE(Graphs->pmGrDel->isEnabled());
    EXPECT_TRUE(Graphs->pmGrCopy->isEnabled());
    EXPECT_TRUE(Graphs->pmGrProp->isEnabled());
    Graphs->PopupMenuGraph->hide();
    MapDelete = true;

    // Ctrl opens the settings; their apply changes the graph and marks the map.
    OnModal = [](QDialog& dialog) {
        // Apply inside the dialog writes the new parameter name to the graph before the dialog
        // returns.
        auto& form = static_cast<TFormGraphSetup&>(dialog);
        form.EditParName->setText("Давление");
        form.ButtonApplyClick();
        return int(QDialog::Accepted);
    };
    Mouse(Graph, QEvent::MouseButtonPress, QPoint(30, 30), Qt::ControlModifier);
    EXPECT_EQ(Dialogs, std::vector<std::string>{"Параметры графика"});
    EXPECT_EQ(Graph->Fields().ParName, "Давление");
    EXPECT_TRUE(Window->MapModified);

    // A plain press shows the value under the cursor.
    Graph->Model().CheckData();
    // After CheckData, one value 42 is added at the current time. A press at the last column then
    // shows a hint that starts with the parameter name and holds 42, with a countdown of 6.
    Graph->Model().AddValue(std::int32_t{42}, Now());
    Mouse(Graph, QEvent::MouseButtonPress, QPoint(Graph->width() - 1, 30));
    EXPECT_EQ(Graphs->HintText.left(9), "Давление\n");
    EXPECT_TRUE(Graphs->HintText.contains("42"));
    EXPECT_EQ(Window->HoverHint().HintCountdown, 6);

    Window->MapModified = false;
    // The delete question uses the graph's parameter name as its title, and the delete marks the
    // map.
    Graphs->pmGrDelClick();
    EXPECT_EQ(Questions.back(), "Давление: Вы действительно хотите удалить график?...");
    EXPECT_EQ(Window->GraphCount(), 0u);
    EXPECT_EQ(Graphs->MenuGraph, nullptr);
    EXPECT_TRUE(Window->MapModified);
}

// The editing lock may take the rights while a menu is open: the text menu's edits then do nothing, nor
// does the graph menu's delete.
TEST_F(MapTextsTest, MenuEditsRunOnlyWithTheirRightsAtTheClick) {
    Start();
    Mouse(Label, QEvent::MouseButtonPress, QPoint(3, 3), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(Texts->MenuLabel, Label);
    Texts->LabelPopupMenu->hide();
    // MapEditPoint is taken away after the menu opened, so centre and delete both do nothing; once
    // it is back, centre works again.
    MapEditPoint = false;
    Texts->pmLabelCenter->trigger();
    Texts->pmLabelDelete->trigger();
    EXPECT_TRUE(Label->AutoSize());
    EXPECT_EQ(Window->MapTextCount(), 1u);
    EXPECT_FALSE(Window->MapModified);
    MapEditPoint = true;
    Texts->pmLabelCenter->trigger();
    EXPECT_FALSE(Label->AutoSize());
    Window->MapModified = false;

    Mouse(Graph, QEvent::MouseButtonPress, QPoint(30, 30), Qt::NoModifier, Qt::RightButton);
    ASSERT_TRUE(Graphs->pmGrDel->isEnabled());
    Graphs->PopupMenuGraph->hide();
    // MapDelete is taken away after the menu enabled delete, so the trigger asks nothing and keeps
    // the graph.
    MapDelete = false;
    Graphs->pmGrDel->trigger();
    EXPECT_EQ(Window->GraphCount(), 1u);
    EXPECT_TRUE(Questions.empty());
    EXPECT_FALSE(Window->MapModified);
    MapDelete = true;
    Graphs->pmGrDel->trigger();
    EXPECT_EQ(Window->GraphCount(), 0u);
}

// Program names that reach outside the program folder do not run, whether they use a relative path
// with either separator or an absolute path. A name inside the folder does run and sets ran to 2.
TEST_F(MapTextsTest, TextProgramRunsOnlyFromInsideTheProgramFolder) {
    Start();
    // A program beside the program folder, named by the map as a way out of it.
    const std::string folder = Folder.Path().substr(0, Folder.Path().size() - 1);
    const std::string leaf = folder.substr(folder.rfind('/') + 1);
    const std::string outside = folder + "-outside.bas";
    {
        std::ofstream file(outside, std::ios::binary);
        file << "ran = 1\r\n";
    }
    Folder.Write("inside.bas", "ran = 2\r\n");
    MyProgVars.Clear();
    TLiftMainTextActions actions(*Window);
    // All three names point at the same outside file, and ran must stay unset after each one.
    for (const std::string& name : {"..\\" + leaf + "-outside.bas", "../" + leaf + "-outside.bas", outside}) {
        actions.RunProgramFile(name);
        VARIABLE ran;
        EXPECT_FALSE(MyProgVars.Get("ran", ran)) << name;
    }
    actions.RunProgramFile("inside.bas");
    VARIABLE ran;
    EXPECT_TRUE(MyProgVars.Get("ran", ran));
    EXPECT_EQ(ran.Integer(), 2);
    // Clears the variables for later tests and removes the file written outside the program
    // folder.
    MyProgVars.Clear();
    std::remove(outside.c_str());
}
