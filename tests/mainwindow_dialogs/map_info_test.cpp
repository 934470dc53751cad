// The map information window and its figures, the lamp picker and the object-variable picker.
#include "core/record/point_bits.h"
#include "mainwindow/dialogs/lamp_picker.h"
#include "mainwindow/dialogs/map_info_window.h"
#include "mainwindow/dialogs/map_statistics.h"
#include "mainwindow/dialogs/object_name_picker.h"
#include "platform/codec.h"
#include "tests/mainwindow_dialogs/dialog_fixture.h"

#include <QEnterEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>

// The table gives the caption row for each device kind, with -1 where a kind has no row of its
// own. The attribute argument changes the row only where the kind has a polled variant: a polled
// lift block moves from its plain row to row 4, while a smoke sensor stays on row 17. A kind code
// of 200 is past the table and yields -1.
TEST(MapStatistics, RowOfEachKind) {
    const int rows[DeviceKindCount] = {5,  9,  8,  -1, 7,  6,  10, 12, 11, 13, 14, 15,
                                       -1, 16, -1, -1, 17, 18, 19, 20, -1, 21, -1, -1};
    for (int kind = 0; kind < DeviceKindCount; ++kind)
        EXPECT_EQ(MapInfoRowOfKind(static_cast<std::uint8_t>(kind), 0), rows[kind]) << kind;
    EXPECT_EQ(MapInfoRowOfKind(KindLiftBlock, AttribBit::LiftControllerPolled), 4);
    EXPECT_EQ(MapInfoRowOfKind(KindSmokeSensor, AttribBit::LiftControllerPolled), 17);
    EXPECT_EQ(MapInfoRowOfKind(200, 0), -1);
    // Caption indexes are the same numbers as the rows: row 4 counts the polled lifts and row 23
    // is the grand total.
    EXPECT_STREQ(MapInfoCaptions[4], "Количество лифтов (ЖРНЛ):");
    EXPECT_STREQ(MapInfoCaptions[23], "Всего объектов:");
}

class MapInfoTest : public DialogTest {
protected:
    // Page 0 gets the two polled lift blocks, the key reader and the duplex block. Page 1 gets the
    // unpolled lift block, the loop and the panel. The fifth argument of AddObject is the program
    // name and the sixth is the attribute.
    void AddMap() {
        AddObject(KindLiftBlock, "Лифт 1", 0, "", AttribBit::LiftControllerPolled);
        AddObject(KindLiftBlock, "Лифт 2", 0, "", AttribBit::LiftControllerPolled);
        AddObject(KindLiftBlock, "ЖРН 3", 1);
        AddObject(KindSecurityLoop, "Шлейф", 1);
        AddObject(KindKeyReader, "Ключи", 0);
        AddObject(KindDuplexBlock, "Счётчик", 0); // no row, but an object of the total
        AddObject(KindControlPanel, "Пульт", 1);
    }
};

// The fourth argument fills the texts row and is added to the total: seven objects from AddMap
// plus 3 give the total 10.
TEST_F(MapInfoTest, CountsTheMapOrOnePage) {
    AddMap();
    TMapInfo whole;
    CountMapObjects(whole, PointList.Snapshot(), std::nullopt, 3);
    EXPECT_EQ(whole.Counts[4], 2);
    EXPECT_EQ(whole.Counts[5], 1);
    EXPECT_EQ(whole.Counts[8], 1);
    EXPECT_EQ(whole.Counts[21], 1);
    EXPECT_EQ(whole.Counts[MapInfoTextsRow], 3);
    EXPECT_EQ(whole.Counts[MapInfoTotalRow], 10);

    // With page 1 given, the per-kind rows count only that page. Row 4 drops to 0 because both
    // polled lifts lie on page 0.
    TMapInfo page;
    CountMapObjects(page, PointList.Snapshot(), 1, 3);
    EXPECT_EQ(page.Counts[4], 0);
    EXPECT_EQ(page.Counts[5], 1);
    EXPECT_EQ(page.Counts[8], 1);
    EXPECT_EQ(page.Counts[21], 0);
    // Texts and the total stay those of the whole map.
    EXPECT_EQ(page.Counts[MapInfoTextsRow], 3);
    EXPECT_EQ(page.Counts[MapInfoTotalRow], 10);
}

// Both exports end each row with CRLF and come out in CP1251, so they are turned into UTF-8 before
// comparing. The spreadsheet form splits on ';', quotes a value that holds ';' and leaves the
// caption row with an empty value after its ';'. The text form splits on a tab and does not quote.
TEST(MapStatistics, ExportBytes) {
    TMapInfo info;
    info.Caption = "Информация о карте";
    info.FileName = "a;b.lmp";
    info.Counts[4] = 2;
    const std::vector<TMapInfoRow> rows = MapInfoRows(info);
    // MapInfoRows always yields the same 24 rows, whether or not a count is zero.
    ASSERT_EQ(rows.size(), 24u);
    const std::string csv = Cp1251ToUtf8(MapInfoExportBytes(rows, ExportSpreadsheet));
    EXPECT_TRUE(csv.starts_with("Информация о карте;\r\nИмя файла:;\"a;b.lmp\"\r\n")) << csv;
    EXPECT_NE(csv.find("Количество лифтов (ЖРНЛ):;2\r\n"), std::string::npos);
    const std::string text = Cp1251ToUtf8(MapInfoExportBytes(rows, ExportText));
    EXPECT_NE(text.find("Имя файла:\ta;b.lmp\r\n"), std::string::npos);
}

TEST_F(MapInfoTest, WindowExportsWithCtrlEAndCloses) {
    AddMap();
    TMapInfo info;
    info.Caption = "Информация о странице";
    info.FileName = "page.lmp";
    info.PictureFileName = "fon.bmp";
    // Counting page 0 with 2 as the last argument: row 4 shows the two polled lifts of that page.
    CountMapObjects(info, PointList.Snapshot(), 0, 2);
    TFormMapInfo form(&Owner);
    form.SetValues(info);
    EXPECT_EQ(form.windowTitle(), "Информация о странице");
    EXPECT_EQ(form.ValueLabel(4)->text(), "2");
    EXPECT_EQ(form.ValueLabel(1)->text(), "page.lmp");
    EXPECT_EQ(form.CaptionLabel(17)->text(), "Дымовых датчиков:");
    SaveScreenshot(form, "map_info_window");

    const std::string file = Folder.File("stat.csv");
    int asked = -1;
    // The hook stands in for the file dialog and receives the export mode. Returning a path makes
    // the form write the file there.
    form.AskExportFile = [&](int mode) {
        asked = mode;
        return QString::fromStdString(file);
    };
    QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    QCoreApplication::sendEvent(&form, &ctrlE);
    EXPECT_EQ(asked, ExportSpreadsheet);
    // A finished export accepts and hides the form.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    const std::string csv = Cp1251ToUtf8(Folder.Read("stat.csv"));
    int lines = 0;
    // Adding 2 moves past the CRLF just found, so each pair is counted once; 24 pairs means one
    // line per row.
    for (std::size_t at = 0; (at = csv.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, 24);
    EXPECT_TRUE(csv.starts_with("Информация о странице;\r\nИмя файла:;page.lmp\r\n")) << csv;
    EXPECT_NE(csv.find("Количество лифтов (ЖРНЛ):;2\r\n"), std::string::npos);
    EXPECT_EQ(form.Grid()->item(23, 0)->text(), "Всего объектов:");
}

// An empty path from the hook means no file was chosen. The form then stays open and the grid is
// unchanged.
TEST_F(MapInfoTest, CancelledExportKeepsTheWindowOpen) {
    TFormMapInfo form(&Owner);
    form.show();
    form.AskExportFile = [](int) { return QString(); };
    QKeyEvent ctrlT(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);
    QCoreApplication::sendEvent(&form, &ctrlT);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Grid()->item(1, 0)->text(), "Имя файла:");
}

// With the interval cut to 1 ms, exec returns Accepted by itself. The counter connected beside the
// form's own handler sees 61 timeouts before that.
TEST_F(MapInfoTest, ClosesItselfAfterSixtyOneTicks) {
    TFormMapInfo form(&Owner);
    form.Timer1()->setInterval(1);
    int ticks = 0;
    QObject::connect(form.Timer1(), &QTimer::timeout, [&] { ++ticks; });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(ticks, 61);
}

class LampPickerTest : public DialogTest {};

// Entry 1 with Mode 2 marks lamp 1 as used and paints its text silver (C0C0C0), while lamp 0 stays
// unused. Hovering paints a lamp blue and bold, and leaving drops the bold. Captions number lamps
// from 1, so index 3 reads "Светодиод 4". A left-button release on a lamp stores its index and
// accepts.
TEST_F(LampPickerTest, UsedLampsAreSilverAndAClickChoosesTheLamp) {
    auto panel = AddObject(KindControlPanel, "Пульт");
    panel->KindArea.Lcz.CreateEntries();
    LCZENTRY entry;
    entry.Mode = 2;
    entry.SetName("Лифт 1");
    // SetEntry succeeds only after CreateEntries has made the entry table.
    ASSERT_TRUE(panel->KindArea.Lcz.SetEntry(1, entry));
    TFormSelLed picker(&Owner);
    picker.SetUsed(*panel);
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "Выбор");
    EXPECT_TRUE(picker.Used(1));
    EXPECT_FALSE(picker.Used(0));
    EXPECT_EQ(picker.Lamp(1)->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(picker.Lamp(3), &enter);
    EXPECT_EQ(picker.Lamp(3)->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    EXPECT_TRUE(picker.Lamp(3)->font().bold());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picker.Lamp(3), &leave);
    EXPECT_FALSE(picker.Lamp(3)->font().bold());
    SaveScreenshot(picker, "lamp_picker");

    EXPECT_EQ(picker.Lamp(3)->text(), "Светодиод 4");
    // The choice is made on the release, not on a press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picker.Lamp(3), &release);
    EXPECT_EQ(picker.Result(), 3);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

// Escape rejects the picker and leaves Result at -1.
TEST_F(LampPickerTest, EscapeGivesMinusOne) {
    TFormSelLed picker(&Owner);
    picker.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&picker, &escape);
    EXPECT_EQ(picker.Result(), -1);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

class ObjectPickerTest : public DialogTest {};

// In name mode the list starts with "@Map" and "@This". Then come, in this order, objects with a
// program name, graphs with a program name and live texts with a program name. Entries without a
// program name are left out, so "Лифт 2" and the second, default graph are missing.
TEST_F(ObjectPickerTest, ListsNamedObjectsThenTheirProperties) {
    AddObject(KindLiftBlock, "Лифт 1", 0, "Lift1");
    AddObject(KindLiftBlock, "Лифт 2", 0, ""); // no program name: not listed
    AddObject(KindTemperatureSensor, "Т1", 1, "Temp1");
    TGraphFields graph;
    graph.ProgName = "Graph1";
    Map.Graphs = {graph, TGraphFields{}};
    AddLiveText("Заголовок").SetProgName("Title");

    std::vector<std::pair<std::int32_t, bool>> asked;
    // The callback fills in the property names for a kind; with the common flag set it also adds
    // "Name". In this test it runs only in properties mode, and `asked` records each call.
    TFormSelObjName picker(&Owner, Map, [&](std::vector<std::string>& names, std::int32_t kind, bool common) {
        asked.emplace_back(kind, common);
        names.push_back("Temperature");
        if (common)
            names.push_back("Name");
    });
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "Переменная объекта");
    QStringList rows;
    for (int i = 0; i < picker.ListBox1()->count(); ++i)
        rows << picker.ListBox1()->item(i)->text();
    EXPECT_EQ(rows, (QStringList{"@Map", "@This", "Lift1", "Temp1", "Graph1", "Title"}));
    SaveScreenshot(picker, "object_name_picker");

    // Choosing "@This" gives the result with a dot appended and kind code 0.
    picker.ListBox1()->setCurrentRow(1);
    picker.ListBox1DblClick();
    EXPECT_EQ(picker.Result(), "@This.");
    EXPECT_EQ(picker.KindCode(), 0);

    // Return on the list chooses like a double click. Row 3 is Temp1, so the kind and the weak
    // pointer to the picked object come from "Т1".
    picker.ListBox1()->setCurrentRow(3);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(picker.ListBox1(), &enter);
    EXPECT_EQ(picker.Result(), "Temp1.");
    EXPECT_EQ(picker.KindCode(), KindTemperatureSensor);
    EXPECT_EQ(picker.Object().lock()->GetName(), "Т1");

    // Showing again in properties mode asks the callback once, for the kind picked before. With
    // CommonProperties set it lists the two names returned.
    picker.Mode = TFormSelObjName::ModeProperties;
    picker.CommonProperties = true;
    picker.show();
    ASSERT_EQ(picker.ListBox1()->count(), 2);
    EXPECT_EQ(asked, (std::vector<std::pair<std::int32_t, bool>>{{KindTemperatureSensor, true}}));
    picker.ListBox1()->setCurrentRow(0);
    picker.ListBox1DblClick();
    EXPECT_EQ(picker.Result(), "Temperature");
    EXPECT_TRUE(MainSettingsFile->ValueExists("FormSelObjName", "FontSize"));
}
