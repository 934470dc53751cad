// The graph element dialog on a real map: value templates, look files, the value source, the heat-meter
// parameter choice and the program name, applied and read back from the saved ".lmp" and ".gfc".
#include "devicestate/point_hint_format.h"
#include "mainwindow/dialogs/color_shape.h"
#include "mainwindow/dialogs/free_prog_name.h"
#include "mainwindow/dialogs/graph_look_file.h"
#include "mainwindow/dialogs/graph_setup_dialog.h"
#include "mainwindow/dialogs/graph_source.h"
#include "mainwindow/dialogs/heat_meter_param_picker.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "tests/mainwindow_dialogs/dialog_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

// The pattern "%%" is a literal percent and does not count as a conversion, so "%%d" and "100%%"
// count 0. "%s" is not numeric, so "%1.2f %s" counts 1. "%123d" and "%n" count 0.
// IsGraphValueTemplate must hold only where the count is exactly one.
TEST(GraphTemplate, ExactlyOneNumericConversion) {
    struct Row {
        const char* Pattern;
        int Conversions;
    } rows[] = {
        {"%1.2f", 1}, {"%d °C", 1}, {"T=%5.1f%%", 1}, {"100%%", 0},      {"", 0},
        {"%s", 0},    {"%f %f", 2}, {"%d%", 1},       {"%-+08.3e", 1},   {"%ld", 1},
        {"%123d", 0}, {"%n", 0},    {"%%d", 0},       {"abc %x def", 1}, {"%1.2f %s", 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CountTemplateConversions(row.Pattern), row.Conversions) << row.Pattern;
        EXPECT_EQ(IsGraphValueTemplate(row.Pattern), row.Conversions == 1) << row.Pattern;
    }
}

TEST(GraphTemplate, FreeProgramNames) {
    // Takes the lowest unused number. Names match regardless of case, so "graph2" blocks 2, and
    // "Text" skips the empty name to give 2.
    EXPECT_EQ(FirstFreeProgName("Graph", {"Graph1", "graph2"}), "Graph3");
    EXPECT_EQ(FirstFreeProgName("Graph", {}), "Graph1");
    EXPECT_EQ(FirstFreeProgName("Text", {"TEXT1", "", "Text3"}), "Text2");
    // GraphLookFileName turns both '.' and ':' into '_'.
    EXPECT_EQ(GraphLookFileName("t.in"), "t_in");
    EXPECT_EQ(GraphLookFileName("Т:1.2"), "Т_1_2");
}

class GraphSetupTest : public DialogTest {
protected:
    // Every field is set away from its default, so a round trip that loses one is noticed.
    TGraphFields SampleGraph() {
        TGraphFields g;
        g.Name = "Счётчик 1";
        g.ParName = "t.in";
        g.ParNum = 4;
        g.Template = "%1.1f °C";
        g.FloatType = 1;
        g.Min.SetFloat(0.5f);
        g.Max.SetFloat(95.25f);
        g.BColor = 0x00FFFF;
        g.GColor = 0x0000FF;
        g.EColor = 0x808080;
        g.Period = 60;
        g.Kind = 1;
        g.Store = true;
        g.PenWidth = 2;
        g.QHL = 4;
        g.QHT = 2;
        g.QVL = 6;
        g.Left = 100;
        g.Top = 50;
        g.ProgName = "Graph1";
        return g;
    }
};

TEST_F(GraphSetupTest, LookFileRoundTripAndPartialLoad) {
    const TGraphFields g = SampleGraph();
    const std::string file = Folder.File("look.gfc");
    ASSERT_TRUE(SaveGraphLook(file, g));
    // The file is written in CP1251 and converted back to UTF-8 for comparison. Floats are written
    // with six decimals, and keys come in a fixed order.
    const std::string text = Cp1251ToUtf8(Folder.Read("look.gfc"));
    EXPECT_TRUE(
        text.starts_with("[Setup]\r\nHeight=100\r\nWidth=150\r\nTemplate=%1.1f °C\r\nParName=t.in\r\n"))
        << text;
    EXPECT_NE(text.find("Min=0.500000\r\nMax=95.250000\r\nGradient=0\r\nParNum=4\r\nKind=1\r\nStore=1\r\n"
                        "PenWidth=2\r\nFillColor=0\r\n"),
              std::string::npos)
        << text;

    TGraphFields other;
    ASSERT_TRUE(LoadGraphLook(file, other));
    TGraphFields expected = g;
    // Not kept in a look file.
    expected.Name = other.Name;
    expected.Left = other.Left;
    expected.Top = other.Top;
    expected.EColor = other.EColor;
    expected.ProgName = other.ProgName;
    EXPECT_EQ(other, expected);

    // Missing keys keep the value; a template without one numeric field is refused; integer limits.
    Folder.Write("part.gfc", "[Setup]\r\nWidth=300\r\nTemplate=%s\r\nFloat=0\r\nMin=-5\r\n");
    TGraphFields partial = g;
    ASSERT_TRUE(LoadGraphLook(Folder.File("part.gfc"), partial));
    EXPECT_EQ(partial.Width, 300);
    EXPECT_EQ(partial.Height, g.Height);
    EXPECT_EQ(partial.Template, g.Template);
    EXPECT_EQ(partial.FloatType, 0);
    EXPECT_EQ(partial.Min.Int(), -5);
    EXPECT_EQ(partial.Max, g.Max);
    // A missing file makes the load fail.
    EXPECT_FALSE(LoadGraphLook(Folder.File("missing.gfc"), partial));
}

TEST_F(GraphSetupTest, SourceValueOfADuplexBlock) {
    // The fixed test clock makes the seconds index read 47.
    SetTestClock(EncodeDateTime(2024, 3, 1, 12, 30, 47));
    auto block = AddObject(KindDuplexBlock, "Счётчик 1");
    AddObject(KindLiftBlock, "Лифт");
    double value = -1;
    EXPECT_TRUE(
        GraphSourceValue("Счётчик 1", GraphSecondsIndex, value)); // never answered: seconds all the same
    EXPECT_EQ(value, 47);
    // Before any duplex values exist, a real index fails. A block of another kind fails, and so
    // does an unknown name.
    EXPECT_FALSE(GraphSourceValue("Счётчик 1", 3, value));
    EXPECT_FALSE(GraphSourceValue("Лифт", GraphSecondsIndex, value)); // not a data block
    EXPECT_FALSE(GraphSourceValue("Нет", 3, value));
    // The value is read only after the values exist and DataValid is set.
    block->KindArea.CreateDuplexValues();
    block->KindArea.SetDuplexValue(3, 2.5f);
    block->KindArea.DataValid = 1;
    EXPECT_TRUE(GraphSourceValue("Счётчик 1", 3, value));
    EXPECT_EQ(value, 2.5);
    // Puts the real clock back for the tests that follow.
    ResetTestClock();
}

TEST_F(GraphSetupTest, DialogAppliesToTheMapAndTheSavedPage) {
    AddObject(KindDuplexBlock, "Счётчик 1");
    AddObject(KindLiftBlock, "Лифт");
    AddObject(KindDuplexBlock, "Счётчик 2");
    Map.Graphs = {SampleGraph()};
    // The dialog reports only through Applied, and the handler writes the graph back into the map
    // as a host would.
    TFormGraphSetup dialog(&Owner, Map, Map.Graphs[0]);
    std::vector<TGraphFields> applied;
    QObject::connect(&dialog, &TFormGraphSetup::Applied, [&](const TGraphFields& g) {
        applied.push_back(g);
        Map.Graphs[0] = g;
    });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Параметры графика");
    EXPECT_EQ(dialog.PageControl()->currentIndex(), 0);
    // The current row starts at the graph's Name.
    ASSERT_EQ(dialog.ListBoxSrc->count(), 2); // the kind-12 objects in list order
    EXPECT_EQ(dialog.ListBoxSrc->currentItem()->text(), "Счётчик 1");
    EXPECT_EQ(dialog.EditMin->text(), "0.500000");
    EXPECT_EQ(dialog.EditMax->text(), "95.250000");
    EXPECT_EQ(dialog.UpDownParNum->value(), 4);
    SaveScreenshot(dialog, "graph_setup_dialog");

    dialog.ListBoxSrc->setCurrentRow(1);
    dialog.EditParName->setText("Расход");
    dialog.RGFloatType->button(0)->click();
    dialog.EditMin->setText("-10");
    dialog.EditMax->setText("250");
    dialog.EditTemplate->setText("%d м3");
    dialog.UpDownPeriod->setValue(30);
    dialog.CheckBoxStore->setChecked(false);
    // A colour shape takes the colour chosen in the colour dialog; the graph only on Apply.
    OnNextModal([](QWidget* modal) {
        auto* colors = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(colors, nullptr);
        colors->setCurrentColor(QColor(0x12, 0x34, 0x56));
        static_cast<QDialog*>(colors)->accept();
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.ShapeBackground, &press);
    // Red sits in the low byte: 0x12, 0x34, 0x56 is stored as 0x563412.
    EXPECT_EQ(dialog.ShapeBackground->Color(), 0x563412u);
    EXPECT_TRUE(applied.empty());

    dialog.ButtonApply->click();
    ASSERT_EQ(applied.size(), 1u);
    const TGraphFields& g = applied[0];
    // Name comes from the chosen source row 1, while EColor, which was not edited, keeps its
    // value.
    EXPECT_EQ(g.Name, "Счётчик 2");
    EXPECT_EQ(g.ParName, "Расход");
    EXPECT_EQ(g.FloatType, 0);
    EXPECT_EQ(g.Min.Int(), -10);
    EXPECT_EQ(g.Max.Int(), 250);
    EXPECT_EQ(g.Template, "%d м3");
    EXPECT_EQ(g.Period, 30);
    EXPECT_FALSE(g.Store);
    EXPECT_EQ(g.BColor, 0x563412u);
    EXPECT_EQ(g.EColor, 0x808080u);

    // Cancel after Apply keeps what was applied.
    dialog.EditParName->setText("не применено");
    dialog.ButtonCancel->click();
    EXPECT_EQ(applied.size(), 1u);
    // The graph saved and read back equals the applied one except for Shown.
    const DialogMap loaded = SaveAndReload("graph.lmp");
    ASSERT_EQ(loaded.Graphs.size(), 1u);
    TGraphFields back = loaded.Graphs[0];
    back.Shown = g.Shown;
    EXPECT_EQ(back, g);
    EXPECT_TRUE(MainSettingsFile->ValueExists("FormGraphSetup", "Left"));
}

TEST_F(GraphSetupTest, TemplateWithoutOneNumberIsRefused) {
    Map.Graphs = {SampleGraph()};
    TFormGraphSetup dialog(&Owner, Map, Map.Graphs[0]);
    int applied = 0;
    QObject::connect(&dialog, &TFormGraphSetup::Applied, [&] { ++applied; });
    dialog.show();
    // Each bad template makes OK show a "Внимание" box and keep the dialog open. Applied is never
    // sent and the template stays as it was.
    for (const char* bad : {"%s", "%d из %d", "без числа"}) {
        dialog.EditTemplate->setText(bad);
        QString message;
        OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            message = box->windowTitle();
            box->accept();
        });
        dialog.ButtonOK->click();
        EXPECT_EQ(message, "Внимание") << bad;
        EXPECT_TRUE(dialog.isVisible()) << bad;
    }
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(dialog.Graph().Template, "%1.1f °C");
}

TEST_F(GraphSetupTest, SaveAndLoadLookThroughTheDialog) {
    Map.Graphs = {SampleGraph()};
    TFormGraphSetup dialog(&Owner, Map, Map.Graphs[0]);
    std::vector<TGraphFields> applied;
    QObject::connect(&dialog, &TFormGraphSetup::Applied,
                     [&](const TGraphFields& g) { applied.push_back(g); });
    dialog.show();
    // Changed controls are not saved: the look comes from the graph.
    dialog.UpDownWidth->setValue(999);
    QString proposed;
    OnNextModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "Сохранить оформление графика");
        proposed = files->selectedFiles().value(0);
        files->selectFile(QString::fromStdString(Folder.File("saved.gfc")));
        static_cast<QDialog*>(files)->accept();
    });
    dialog.SpeedButtonSave->click();
    // The proposed name is GraphLookFileName of ParName: "t.in" becomes "t_in".
    EXPECT_TRUE(proposed.endsWith("/t_in")) << proposed.toStdString();
    TFastIniFile look(Folder.File("saved.gfc"));
    EXPECT_EQ(look.ReadInteger("Setup", "Width", 0), 150);

    Folder.Write("other.gfc", "[Setup]\r\nWidth=420\r\nHeight=210\r\nKind=0\r\n");
    OnNextModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        files->selectFile(QString::fromStdString(Folder.File("other.gfc")));
        static_cast<QDialog*>(files)->accept();
    });
    // Load applies at once: Applied is sent with the loaded size and kind, the Template missing
    // from the file keeps its value, and the controls are refreshed.
    dialog.SpeedButtonLoad->click();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Width, 420);
    EXPECT_EQ(applied[0].Height, 210);
    EXPECT_EQ(applied[0].Kind, 0);
    EXPECT_EQ(applied[0].Template, "%1.1f °C");
    EXPECT_EQ(dialog.UpDownWidth->value(), 420);
    EXPECT_TRUE(dialog.RGKind->button(0)->isChecked());
}

TEST_F(GraphSetupTest, ProgramNameProposal) {
    TGraphFields a, b;
    a.ProgName = "Graph1";
    b.ProgName = "graph2";
    Map.Graphs = {a, b, TGraphFields{}};
    TFormGraphSetup dialog(&Owner, Map, Map.Graphs[2]);
    dialog.show();
    // Tab 2 holds the program name. The fill button is on while the name is empty, and once the
    // name is filled it is off after the tab is shown again.
    dialog.PageControl()->setCurrentIndex(2);
    EXPECT_TRUE(dialog.ButtonFillName->isEnabled());
    dialog.ButtonFillName->click();
    EXPECT_EQ(dialog.EditProgName->text(), "Graph3");
    dialog.PageControl()->setCurrentIndex(0);
    dialog.PageControl()->setCurrentIndex(2);
    EXPECT_FALSE(dialog.ButtonFillName->isEnabled());
}

TEST_F(GraphSetupTest, HeatMeterParameterChoice) {
    auto block = AddObject(KindDuplexBlock, "Счётчик 1");
    // Device 3 selects section [3] of Теплосчетчики.ini.
    block->KindArea.Device = 3;
    Map.Graphs = {SampleGraph()};
    TFormGraphSetup dialog(&Owner, Map, Map.Graphs[0]);
    dialog.show();

    const auto expectMessage = [&](const QString& title, const QString& text) {
        QString gotTitle, gotText;
        OnNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            gotTitle = box->windowTitle();
            gotText = box->text();
            box->accept();
        });
        dialog.ButtonSelParam->click();
        EXPECT_EQ(gotTitle, title);
        EXPECT_EQ(gotText, text);
    };
    // Each step adds one missing piece: first the index file, then the device's section, then the
    // meter file, whose path becomes the message title.
    expectMessage("Внимание", "Не найден файл \"Теплосчетчики.ini\"...");
    Folder.Write("Теплосчетчики.ini", Utf8ToCp1251("[1]\r\nFile=tm1.ini\r\nName=ТМ-1\r\n"));
    expectMessage("Внимание", "Не удается определить тип теплосчетчика...");
    Folder.Write(
        "Теплосчетчики.ini",
        Utf8ToCp1251("[3]\r\nFile=meters\\tm3.ini\r\nName=ТМ-3\r\n[4]\r\nFile=..\\..\\etc\\passwd\r\n"));
    expectMessage("meters\\tm3.ini", "Не найден файл...");
    // Listing stops at the first missing section number, so [5] is not offered. Row 2 gives ParNum
    // 2, and S, Min and Max fill the template and the limits.
    Folder.Write("meters/tm3.ini", Utf8ToCp1251("[1]\r\nName=Q1\r\n[2]\r\nName=V1\r\nS=%1.2f\r\n"
                                                "[3]\r\nName=t подачи\r\nS=%1.1f °C\r\nMin=0\r\nMax=150\r\n"
                                                "[5]\r\nName=пропущен\r\n"));
    QStringList listed;
    OnNextModal([&](QWidget* modal) {
        auto* picker = qobject_cast<TFormTSParam*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_TRUE(picker->windowTitle().endsWith(" ТМ-3"));
        for (int i = 0; i < picker->ListBox1()->count(); ++i)
            listed << picker->ListBox1()->item(i)->text();
        picker->ListBox1()->setCurrentRow(2);
        picker->accept();
    });
    dialog.ButtonSelParam->click();
    EXPECT_EQ(listed, (QStringList{"Q1", "V1", "t подачи"}));
    EXPECT_EQ(dialog.UpDownParNum->value(), 2);
    EXPECT_EQ(dialog.EditParName->text(), "t подачи");
    EXPECT_EQ(dialog.EditTemplate->text(), "%1.1f °C");
    EXPECT_EQ(dialog.EditMin->text(), "0");
    EXPECT_EQ(dialog.EditMax->text(), "150");

    // A type whose parameter file lies outside the program folder is not read.
    block->KindArea.Device = 4;
    expectMessage("..\\..\\etc\\passwd", "Не найден файл...");
}
