// The event details window: filled from day and hour strips, row clicks marking intervals, export, print,
// copy, the font, resizing and closing.
#include "journal/intervals/duration.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/map_object_service.h"
#include "platform/codec.h"
#include "tests/journal_windows/windows_fixture.h"
#include "ui/list_grid_print_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPrinter>
#include <QTabWidget>

namespace {

// Keeps every point handed to the map service, in call order.
struct RecordingMap : IMapObjectService {
    std::vector<std::shared_ptr<TGraphPoint>> Shown;
    void ShowPointOnMap(const std::shared_ptr<TGraphPoint>& point) override { Shown.push_back(point); }
};

// Builds grid dialogs that never show a modal: the save dialog returns fileName, messages land in
// the caller's vector, captured by reference so it must outlive the dialogs, Ask declines, opening
// a file does nothing and the print dialog is accepted.
TGridDialogs AnsweringDialogs(const std::string& fileName, std::vector<QString>& messages) {
    TGridDialogs d;
    d.SaveFileName = [fileName](QWidget*, const QString&, const QString&, const QString&) {
        return fileName;
    };
    d.Message = [&messages](QWidget*, const QString& text, const QString&, QMessageBox::Icon) {
        messages.push_back(text);
    };
    // With Ask declining, the export test expects pmExcelClick to return false after the file is
    // written.
    d.Ask = [](QWidget*, const QString&, const QString&) { return false; };
    d.OpenFile = [](const std::string&) {};
    d.RunPrintDialog = [](TFormPrint&) { return true; };
    return d;
}

} // namespace

// A day's details show four rows in the grid and six lines in the text tab: the title, one line
// per event, and the total, which matches status panel 1.
TEST_F(StripWindowTest, DetailsOfADay) {
    TFrameInfo* today = DayStrip(At(5, 0));
    Owner->show();
    ShowDayDetails(Owner.get(), today);
    TFormInfo* form = FormInfo.data();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Подробно за сутки 05.03.2024");
    EXPECT_EQ(form->PageControl1->tabText(0), "Журнал");
    EXPECT_EQ(form->PageControl1->tabText(1), "Текст");
    ASSERT_EQ(form->StringGrid1->rowCount(), 4);
    EXPECT_EQ(form->StringGrid1->horizontalHeaderItem(5)->text(), "Длительность");
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "Дом 7 : Лифт 2");
    EXPECT_EQ(form->StringGrid1->Cell(1, 2), "08:10:00");
    EXPECT_EQ(form->StringGrid1->Cell(3, 3), "14:35:20");
    EXPECT_EQ(form->StatusText(0), "Событий: 4");
    ASSERT_EQ(form->ListBox1->count(), 6);
    EXPECT_EQ(form->ListBox1->item(0)->text(), "Подробно за сутки 05.03.2024");
    EXPECT_EQ(form->ListBox1->item(2)->text(),
              "2. 08:10:00 - 09:20:00 (1 ч 10 мин) > Дом 7 (Открыта дверь шахты)");
    EXPECT_EQ(form->ListBox1->item(5)->text(), form->StatusText(1));
    SaveShot(form, "event_details_day.png");
    form->PageControl1->setCurrentIndex(1);
    SaveShot(form, "event_details_day_text.png");

    // A row click marks its interval on the day strip.
    form->StringGrid1->setCurrentCell(1, 0);
    // The mark is placed at the row's start on the strip, its x being TimeToX of 08:10 plus 103.
    form->StringGrid1Click();
    EXPECT_TRUE(today->ShapeMark->isVisibleTo(today));
    EXPECT_EQ(today->ShapeMark->x(), today->TimeToX(At(5, 8, 10)) + 103);

    // Escape closes it, takes the mark away and keeps the placement.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Closing by Escape deletes the window later, so posted deferred deletes are flushed before
    // the pointer is checked; the mark is gone and the placement and a font size of 9 are saved.
    QCoreApplication::sendEvent(form, &escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FormInfo.isNull());
    EXPECT_FALSE(today->ShapeMark->isVisibleTo(today));
    EXPECT_TRUE(Ini->ValueExists("FormInfo", "Left"));
    EXPECT_EQ(Ini->ReadInteger("FormInfo", "FontSize", 0), 9);
}

TEST_F(StripWindowTest, DetailsAtTheCursorAndFilters) {
    TFrameInfo* today = DayStrip(At(5, 0));
    // CursorTime is a fraction of a day: (10 * 3600 + 30) / 86400 is 10:00:30, which falls inside
    // only the 10:00:00 to 10:00:40 stop.
    today->CursorTime = (10 * 3600 + 30) / 86400.0;
    ShowDetailsAtCursor(Owner.get(), today);
    ASSERT_FALSE(FormInfo.isNull());
    EXPECT_EQ(FormInfo->windowTitle().toStdString(),
              "Подробно в " + FormatDateTime("hh:nn", today->CursorTime) + "  05.03.2024");
    EXPECT_EQ(FormInfo->StatusText(0), "Событий: 1");
    EXPECT_EQ(FormInfo->StringGrid1->Cell(0, 4), "Стоп");
    // Alarms shorter than the filter are left out.
    AlarmsMinLenFilter = 60;
    ShowDayDetails(Owner.get(), today);
    EXPECT_EQ(FormInfo->StatusText(0), "Событий: 3");
    AlarmsMinLenFilter = 0;
    // A click on a row past the intervals does nothing.
    FormInfo->StringGrid1->setCurrentCell(-1, -1);
    FormInfo->StringGrid1Click();
    EXPECT_FALSE(today->ShapeMark->isVisibleTo(today));
}

TEST_F(StripWindowTest, DetailsOfAnHourFromALeftPress) {
    auto* strip = new TFrameHourInfo(Owner.get());
    strip->SetHour(At(5, 9));
    // Placed in a row 879 wide, the paint box is 623 wide, and 09:59:59 maps to its right edge, x
    // 623.
    strip->PlaceInRow(0, 879);
    ASSERT_EQ(strip->PaintBox1->width(), 623);
    for (int i = 0; i < Register.Count(); ++i)
        strip->AddInterval(Register.Get(i)->Start, AlarmSpanEnd(*Register.Get(i)),
                           std::make_shared<const ALARM>(*Register.Get(i)));
    EXPECT_EQ(strip->TimeToX(At(5, 9, 59, 59)), 623);
    Owner->show();
    SaveShot(Owner.get(), "hour_strip.png");
    // A left press at x 200 opens the hour's details, with the hour range and the short month in
    // the title.
    MousePress(strip, 200, Qt::LeftButton);
    ASSERT_FALSE(FormInfo.isNull());
    EXPECT_EQ(FormInfo->windowTitle(), "Подробно за час (09:00 - 09:59)  05 мар 2024");
    EXPECT_EQ(FormInfo->StringGrid1->Cell(0, 3), "09:20:00");
    FormInfo->StringGrid1->setCurrentCell(0, 0);
    FormInfo->StringGrid1Click();
    // The mark starts at x 104 and is as wide as TimeToX of 09:20.
    EXPECT_EQ(strip->ShapeMark->x(), 104);
    EXPECT_EQ(strip->ShapeMark->width(), strip->TimeToX(At(5, 9, 20)));
    // The strip is the owner: rebuilding the strips takes the window along.
    delete strip;
    EXPECT_TRUE(FormInfo.isNull());
}

TEST_F(StripWindowTest, DetailsExportPrintCopyAndShowOnMap) {
    TFrameInfo* today = DayStrip(At(5, 0));
    ShowDayDetails(Owner.get(), today);
    TFormInfo* form = FormInfo.data();
    ASSERT_NE(form, nullptr);
    std::vector<QString> messages;

    form->Dialogs = AnsweringDialogs(Dir.File("day.csv"), messages);
    EXPECT_FALSE(form->pmExcelClick()); // written, not opened
    const std::string csv = Cp1251ToUtf8(Dir.Read("day.csv"));
    // Export is cp1251 with ';' separators and CRLF line ends; the first line is the header.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "№;Название;Начало;Окончание;Описание;Длительность");
    EXPECT_NE(csv.find("2;Дом 7 : Лифт 2;08:10:00;09:20:00;Открыта дверь шахты;1 ч 10 мин\r\n"),
              std::string::npos);
    form->Dialogs = AnsweringDialogs(Dir.File("day.txt"), messages);
    // Text export separates fields with tabs.
    form->pmExTextClick();
    EXPECT_NE(Cp1251ToUtf8(Dir.Read("day.txt")).find("3\tДом 5 : Лифт 1\t10:00:00\t10:00:40\tСтоп"),
              std::string::npos);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ArtifactPath("event_details.pdf"));
    // Printing goes to a PDF file through the Printer field; with Ask answering yes, pmPrintClick
    // returns true and the file is not empty.
    form->Printer = &printer;
    form->Dialogs = AnsweringDialogs("", messages);
    form->Dialogs.Ask = [](QWidget*, const QString&, const QString&) { return true; };
    EXPECT_TRUE(form->pmPrintClick());
    EXPECT_GT(QFile(ArtifactPath("event_details.pdf")).size(), 0);

    // The copy starts with the title and the first event and ends with the day's total.
    form->pmCopyClick();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Подробно за сутки 05.03.2024\r\n1. 00:00:00 - 01:30:00"));
    EXPECT_TRUE(
        copied.endsWith("Всего: " + QString::fromStdString(FormatDurationText(today->TotalSeconds()))));

    RecordingMap map;
    SetMapObjectService(&map);
    // Row 2 is Lift1's stop, so Lift1 reaches the map; the service is cleared before the local map
    // goes out of scope.
    form->StringGrid1->setCurrentCell(2, 0);
    form->pmShowPointClick();
    SetMapObjectService(nullptr);
    ASSERT_EQ(map.Shown.size(), 1u);
    EXPECT_EQ(map.Shown[0], Lift1);
}

TEST_F(StripWindowTest, DetailsFontAndWidth) {
    TFrameInfo* today = DayStrip(At(5, 0));
    ShowDayDetails(Owner.get(), today);
    TFormInfo* form = FormInfo.data();
    ASSERT_NE(form, nullptr);
    form->resize(300, 250);
    // A width of 300 is raised to 400.
    EXPECT_EQ(form->width(), 400);
    form->resize(700, 250);
    // The space left after a 16-pixel margin, column 0 and twice column 2 is shared out: 30% to
    // the name column and 40% to the description.
    const int rest = 700 - 16 - form->StringGrid1->columnWidth(0) - 2 * form->StringGrid1->columnWidth(2);
    EXPECT_EQ(form->StringGrid1->columnWidth(1), rest * 30 / 100);
    EXPECT_EQ(form->StringGrid1->columnWidth(4), rest * 40 / 100);
    // The font hook sets 20 pixels without a dialog, and the rows grow to at least 28.
    form->FontDialog = [](QWidget*, QFont& font) {
        font.setPixelSize(20);
        return true;
    };
    form->pmFontClick();
    EXPECT_GE(form->StringGrid1->rowHeight(0), 28);
    SaveShot(form, "event_details_font.png");
    form->close();
    // Closing saves the grid font's point size.
    EXPECT_EQ(Ini->ReadInteger("FormInfo", "FontSize", 0), QFontInfo(form->StringGrid1->font()).pointSize());
}

// An empty day still leaves one blank grid row, a count of 0 and a total of "0 мин 0 c", and
// clicking that row marks nothing.
TEST_F(StripWindowTest, DetailsOfAnEmptyStrip) {
    TFrameInfo* strip = DayStrip(At(1, 0));
    ShowDayDetails(Owner.get(), strip);
    ASSERT_FALSE(FormInfo.isNull());
    EXPECT_EQ(FormInfo->StringGrid1->rowCount(), 1);
    EXPECT_EQ(FormInfo->StatusText(0), "Событий: 0");
    EXPECT_EQ(FormInfo->StatusText(1), "Всего: 0 мин 0 c");
    FormInfo->StringGrid1->setCurrentCell(0, 0);
    FormInfo->StringGrid1Click(); // the empty row has no interval
    EXPECT_FALSE(strip->ShapeMark->isVisibleTo(strip));
}
