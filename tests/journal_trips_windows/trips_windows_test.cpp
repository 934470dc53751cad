// The trips rebuilt from a journal fixture and the tripped-loops list, on a map of loops, a smoke sensor and
// their line block.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_messages.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"
#include "journal/journal_record.h"
#include "journal/windows/form_log_ohr_alarms.h"
#include "journal/windows/form_ohr_alarm.h"
#include "journal/windows/journal_browser_service.h"
#include "journal/windows/map_object_service.h"
#include "platform/codec.h"
#include "tests/journal_windows/windows_fixture.h"
#include "ui/list_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

namespace {

// Records each point the window asks to show, in order, in place of moving a real map.
struct RecordingMap : IMapObjectService {
    std::vector<std::shared_ptr<TGraphPoint>> Shown;
    void ShowPointOnMap(const std::shared_ptr<TGraphPoint>& point) override { Shown.push_back(point); }
};

// Keeps every journal request with its file, title, object, kind and value for the checks.
struct RecordingBrowser : IJournalBrowserService {
    std::vector<TJournalBrowserRequest> Requests;
    void ShowObjectRecords(QWidget*, const TJournalBrowserRequest& request) override {
        Requests.push_back(request);
    }
};

// A security record of the journal: a trip (start) or its end.
JOURNALREC Trip(const std::string& name, int code, bool end, TDateTime date, std::uint8_t subKind = 0,
                const std::string& location = "") {
    // The low bits of Value hold the code, and bit 0x100 marks the record that ends a trip. The
    // kind is JK_SECURITY, and the sub-kind and location are passed through.
    JOURNALREC rec;
    rec.Date = date;
    rec.SetName(name);
    rec.Value = code | (end ? 0x100 : 0);
    rec.Kind = JK_SECURITY;
    rec.SubKind = subKind;
    rec.SetLocation(location);
    return rec;
}

// A record of another kind.
JOURNALREC Other(const std::string& name, TDateTime date) {
    // A record of kind 14, which the trips rebuild skips: it yields no row.
    JOURNALREC rec;
    rec.Date = date;
    rec.SetName(name);
    rec.Value = 3;
    rec.Kind = 14;
    return rec;
}

// Dialog stubs for a headless export. The save dialog answers with the given file, and messages
// and file opening do nothing. Questions answer no, and the print dialog is refused.
TGridDialogs ExportTo(const std::string& fileName) {
    TGridDialogs d;
    d.SaveFileName = [fileName](QWidget*, const QString&, const QString&, const QString&) {
        return fileName;
    };
    d.Message = [](QWidget*, const QString&, const QString&, QMessageBox::Icon) {};
    d.Ask = [](QWidget*, const QString&, const QString&) { return false; };
    d.OpenFile = [](const std::string&) {};
    d.RunPrintDialog = [](TFormPrint&) { return false; };
    return d;
}

class TripsWindowTest : public StripWindowTest {
protected:
    // Block is created first while the member is still null, so it gets no data source itself. The
    // objects added after it are fed by it.
    void SetUp() override {
        StripWindowTest::SetUp();
        Block = Add("Дом 5", 0, 0, "");
        Loop = Add("Дом 5", 2, 3, "Подвал");
        Loop2 = Add("Дом 7", 2, 0, "");
        Smoke = Add("Дом 5", 16, 2, "");
        // Each test writes Lift.jur through Journal() before the window reads it, so only that
        // test's records are seen.
        MainJournal.Open("Lift.jur");
        SetMapObjectService(&Map);
        // Both services are replaced by the recorders, so the windows' map and journal actions can
        // be checked without other windows.
        SetJournalBrowserService(&Browser);
    }
    void TearDown() override {
        // The guarded pointers are null for windows that already closed, and deleting null does
        // nothing. The windows go before the services, the journal and the points they use are
        // reset.
        delete FormLogOhrAlarms.data();
        delete FOhrAlarm.data();
        SetMapObjectService(nullptr);
        SetJournalBrowserService(nullptr);
        MainJournal.Open("");
        PointList.Clear();
        StripWindowTest::TearDown();
    }
    // A switched-on object of the map fed by the line block.
    std::shared_ptr<TGraphPoint> Add(const std::string& name, std::uint8_t kind, std::uint8_t number,
                                     const std::string& location) {
        // The type, the first byte of the kind area and the sub-name set what the windows match
        // and show. SwitchedOff is cleared so the object counts.
        auto point = std::make_shared<TGraphPoint>(0, 10, 0, name, 20);
        point->SetType(kind);
        point->SetKindAreaByte(0, number);
        point->SetSubName(location);
        point->Attrib &= ~AttribBit::SwitchedOff;
        if (Block)
            point->SetDataSource(Block);
        PointList.Add(point);
        return point;
    }
    void Journal(std::initializer_list<JOURNALREC> records) {
        std::string bytes;
        for (const JOURNALREC& r : records)
            bytes += r.ToBytes();
        // The whole journal is replaced, so records from an earlier call are lost.
        Dir.Write("Lift.jur", bytes);
    }
    static QStringList Row(TFormLogOhrAlarms* form, int row) {
        // The grid's first six columns in the order the expectations use: number, object, start,
        // end, text, duration. Cell rows are 0-based here, while RowAlarm, SelectRow and
        // SelectedRow count from 1.
        QStringList texts;
        for (int c = 0; c < 6; ++c)
            texts << QString::fromStdString(form->StringGrid1->Cell(row, c));
        return texts;
    }
    TFormLogOhrAlarms* OpenTrips() {
        // The window is registered in the global guarded pointer, and its wait message and popup
        // are swapped for recorders or no-ops, so no modal UI appears offscreen.
        auto* form = new TFormLogOhrAlarms;
        FormLogOhrAlarms = form;
        form->ShowWait = [this](const QString& text) { WaitTexts << text; };
        form->CloseWait = [this] { ++WaitClosed; };
        form->PopupAtMouse = [](QMenu*) {};
        return form;
    }
    static void SetTripped(const std::shared_ptr<TGraphPoint>& point, int count) {
        // Sets the state bit and the count that the tripped-loops list reads.
        point->HandledState |= StateBit::Tripped;
        point->KindArea.TripCount = count;
    }

    std::shared_ptr<TGraphPoint> Block, Loop, Loop2, Smoke;
    RecordingMap Map;
    RecordingBrowser Browser;
    QStringList WaitTexts;
    int WaitClosed = 0;
};

} // namespace

// Code 3 starts at 09:00 on 3 March and its end at 09:05 pairs with that start. The kind-14 record
// is skipped. The object not on the map is dropped. The smoke trip runs from 23:00 on 4 March to
// 00:30 today. The 14:00 trip on Дом 7 never ends, so it stays active. That leaves three rows, in
// start order.
TEST_F(TripsWindowTest, AllTripsRebuiltFromTheJournalMatchIt) {
    Journal({
        Trip("Дом 5", 3, false, At(3, 9), 0, "Подвал: вскрытие"),
        Other("Дом 5", At(3, 10)),
        Trip("Дом 5", 6, false, At(4, 23), 0x82, "Дым"),
        Trip("Дом 5", 3, true, At(3, 9, 5)),
        Trip("Дом 99", 3, false, At(4, 1)), // no such object on the map
        Trip("Дом 5", 6, true, At(5, 0, 30), 0x82),
        Trip("Дом 7", 0, false, At(5, 14), 0, "Шлейф 1"),
    });
    TFormLogOhrAlarms* form = OpenTrips();
    form->ShowAllAlarms();
    form->show();
    EXPECT_EQ(form->windowTitle(), "Срабатывания охранных и дымовых датчиков");
    EXPECT_EQ(form->TripRegister.Title(), "Срабатывания охранных и дымовых датчиков");
    // Rebuilding all trips shows the wait message once and closes it once.
    EXPECT_EQ(WaitTexts, QStringList({"Ждите! Анализ журнала..."}));
    EXPECT_EQ(WaitClosed, 1);
    EXPECT_EQ(form->ShownPoint, 0u);

    // One row per trip, in journal order, with the journal's times and texts.
    ASSERT_EQ(form->StringGrid1->rowCount(), 3);
    EXPECT_EQ(Row(form, 0), QStringList({"1", "Дом 5", QString::fromStdString(FormatAlarmTime(At(3, 9))),
                                         QString::fromStdString(FormatAlarmTime(At(3, 9, 5))),
                                         "Подвал: вскрытие", "5 мин 1 c"}));
    // 23:00 to 00:30 is 5400 seconds, shown as hours and minutes. The end is today's, so it
    // carries no date. The active row below has an empty end and duration.
    EXPECT_EQ(Row(form, 1), QStringList({"2", "Дом 5", QString::fromStdString(FormatAlarmTime(At(4, 23))),
                                         "00:30:00", "Дым", "1 ч 30 мин"}));
    EXPECT_EQ(Row(form, 2), QStringList({"3", "Дом 7", "14:00:00", "", "Шлейф 1", ""}));
    // Three map objects share the name "Дом 5", yet each trip resolves to one object, so the name
    // alone does not pick it.
    EXPECT_EQ(form->RowAlarm(1)->GetPoint(), Loop);
    EXPECT_EQ(form->RowAlarm(2)->GetPoint(), Smoke);
    EXPECT_EQ(form->RowAlarm(3)->GetPoint(), Loop2);
    std::int32_t colour = 0;
    ASSERT_TRUE(form->StringGrid1->RowColor(0, colour));
    // The finished row and the active row get different grid colours.
    EXPECT_EQ(colour, 0xDFDFFF);
    ASSERT_TRUE(form->StringGrid1->RowColor(2, colour));
    EXPECT_EQ(colour, 0x0000FF);
    EXPECT_EQ(form->StatusText(0), "Срабатываний: 3");
    // After a rebuild the last row is selected.
    EXPECT_EQ(form->SelectedRow(), 3);

    // Strips from the first trip's day (3 March) to today; the smoke trip crosses midnight.
    EXPECT_EQ(form->DayCount, 3);
    // Strips[0] is today, with the smoke trip's after-midnight part and 14:00 up to the clock.
    // Strips[1] holds yesterday's 23:00-23:59:59, and Strips[2] holds the 3 March trip.
    ASSERT_EQ(form->Strips.size(), 3u);
    EXPECT_EQ(form->Strips[0]->Events.Items.size(), 2u); // 00:00-00:30 and 14:00-now
    EXPECT_EQ(form->Strips[1]->Events.Items.size(), 1u);
    EXPECT_EQ(form->Strips[2]->Events.Items.size(), 1u);
    // Every strip reads its alarms from the window's register.
    EXPECT_EQ(form->Strips[0]->Register, &form->TripRegister);
    EXPECT_EQ(form->StatusText(1), form->LabelAll->text());
    EXPECT_TRUE(form->StatusText(1).startsWith("Итого: "));
    SaveShot(form, "security_trips_from_journal.png");
    form->PageControl1->setCurrentIndex(1);
    SaveShot(form, "security_trips_from_journal_strips.png");

    // Double click on the smoke trip: marked on yesterday's and today's strips.
    form->MarkRow(2);
    // Marking a row switches to the strips tab and shows the mark on each strip the trip crosses,
    // here today and yesterday only.
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(form->Strips[0]->ShapeMark->isVisibleTo(form->Strips[0]));
    EXPECT_TRUE(form->Strips[1]->ShapeMark->isVisibleTo(form->Strips[1]));
    EXPECT_FALSE(form->Strips[2]->ShapeMark->isVisibleTo(form->Strips[2]));

    // The grid goes out as CSV, as the dispatcher sees it.
    form->GridDialogs = ExportTo(Dir.File("trips.csv"));
    form->pmExcel->trigger();
    // The export is decoded from CP1251 before the texts are searched.
    const std::string csv = Cp1251ToUtf8(Dir.Read("trips.csv"));
    EXPECT_NE(csv.find("Подвал: вскрытие"), std::string::npos);
    EXPECT_NE(csv.find("Шлейф 1"), std::string::npos);

    // The window does not refresh itself: a new trip in the journal waits for the next request.
    Dir.Write("Lift.jur", Dir.Read("Lift.jur") + Trip("Дом 7", 0, true, At(5, 14, 10)).ToBytes());
    // A timer tick does not reread the journal: the Дом 7 end stays empty until ShowAllAlarms is
    // called again. After that rebuild the selection is back on row 3.
    form->Timer1Timer();
    EXPECT_EQ(form->StringGrid1->Cell(2, 3), "");
    form->ShowAllAlarms();
    EXPECT_EQ(form->StringGrid1->Cell(2, 3), "14:10:00");
    EXPECT_EQ(form->SelectedRow(), 3);
}

TEST_F(TripsWindowTest, OneObjectsTripsAndTheOldestDayShown) {
    Journal({
        Trip("Дом 5", 6, false, At(5, 14) - 40, 0x82, "Дым"),
        Trip("Дом 5", 6, true, At(5, 14, 1) - 40, 0x82),
        Trip("Дом 5", 3, false, At(5, 10), 0, "Подвал"),
        Trip("Дом 5", 6, false, At(5, 13), 0x82, "Дым"),
    });
    TFormLogOhrAlarms* form = OpenTrips();
    // A single object's trips show no wait message. The smoke sensor's loop-code trip is excluded,
    // and two smoke starts remain.
    form->ShowPointAlarms(Smoke);
    form->show();
    EXPECT_EQ(form->windowTitle(), "Срабатывания: Дымовой датчик Дом 5");
    EXPECT_EQ(form->TripRegister.Title(), "Срабатывания: Дымовой датчик Дом 5");
    EXPECT_TRUE(WaitTexts.isEmpty());
    EXPECT_EQ(form->ShownPoint, Smoke->Id);
    ASSERT_EQ(form->StringGrid1->rowCount(), 2);
    EXPECT_EQ(form->StatusText(0), "Срабатываний: 2");
    // 40 days back: 31 strips; the old trip stays in the grid but lies on none of them.
    EXPECT_EQ(form->DayCount, 31);
    // The oldest trip lies 40 days back, yet only 31 strips are built. That trip stays in the
    // grid, and the only interval on the strips is today's 13:00 trip.
    ASSERT_EQ(form->Strips.size(), 31u);
    std::size_t intervals = 0;
    for (TFrameInfo* strip : form->Strips)
        intervals += strip->Events.Items.size();
    EXPECT_EQ(intervals, 1u);

    // A loop without second name is titled by its loop number.
    form->ShowPointAlarms(Loop2);
    // Loop2 has an empty sub-name, so its title uses its loop number.
    EXPECT_EQ(form->windowTitle(), "Срабатывания: Шлейф 1 Дом 7");
    // No trips: one empty row and a zero count.
    EXPECT_EQ(form->StringGrid1->rowCount(), 1);
    EXPECT_EQ(form->StringGrid1->Cell(0, 1), "");
    // The empty placeholder row has no alarm behind it.
    EXPECT_EQ(form->RowAlarm(1), nullptr);
    EXPECT_EQ(form->StatusText(0), "Срабатываний: 0");
    // Nothing is marked, and every strip stays empty.
    form->MarkRow(1); // nothing to mark
    for (TFrameInfo* strip : form->Strips)
        EXPECT_TRUE(strip->Events.Items.empty());
}

TEST_F(TripsWindowTest, ARequestWhileTheJournalIsReadWaitsForTheFirstToFinish) {
    std::string bytes;
    for (int i = 0; i < 600; ++i)
        bytes += Trip("Дом 5", 3, i % 2 != 0, At(5, 1) + i / 1440.0, 0, "Подвал").ToBytes();
    Dir.Write("Lift.jur", bytes);
    TFormLogOhrAlarms* form = OpenTrips();
    form->show();
    // The same command posted again while the first still reads: it must not clear the register under it.
    int nested = 0;
    // This runs only if the reading pumps events, and it runs inside the first ShowAllAlarms. The
    // nested requests are ignored, so the result reflects the first call alone.
    QTimer::singleShot(0, form, [&] {
        ++nested;
        form->ShowAllAlarms();
        form->ShowPointAlarms(Loop);
        form->close(); // refused while reading
    });
    form->ShowAllAlarms();
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(form->TripRegister.Count(), 300);
    EXPECT_EQ(form->StringGrid1->rowCount(), 300);
    EXPECT_EQ(form->StatusText(0), "Срабатываний: 300");
    // The nested ShowPointAlarms left neither the title nor the rows changed.
    EXPECT_EQ(form->windowTitle(), "Срабатывания охранных и дымовых датчиков");
}

TEST_F(TripsWindowTest, RequestsWhileTheWaitMessageIsPaintedWaitForTheRebuild) {
    std::string bytes;
    for (int i = 0; i < 600; ++i)
        bytes += Trip("Дом 5", 3, i % 2 != 0, At(5, 1) + i / 1440.0, 0, "Подвал").ToBytes();
    Dir.Write("Lift.jur", bytes);
    TFormLogOhrAlarms* form = OpenTrips();
    form->show();
    QPointer<TFormLogOhrAlarms> watched = form;
    // The wait message is painted as the real one is: what was queued meanwhile runs then.
    form->ShowWait = [this](const QString& text) {
        WaitTexts << text;
        QApplication::processEvents();
    };
    // Queued meanwhile: the command again, and Esc pressed in the window.
    int nested = 0;
    QTimer::singleShot(0, form, [&] {
        ++nested;
        form->ShowAllAlarms();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form, &esc);
    });
    form->ShowAllAlarms();
    // Flushing deferred deletes makes any deleteLater issued during the rebuild take effect before
    // the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watched.isNull()) << "freed under its own rebuild";
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(WaitTexts, QStringList({"Ждите! Анализ журнала..."}));
    // The nested request neither showed a second wait message nor rebuilt the register.
    EXPECT_EQ(WaitClosed, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(FormLogOhrAlarms.data(), form);
    EXPECT_EQ(form->TripRegister.Count(), 300);
    EXPECT_EQ(form->StatusText(0), "Срабатываний: 300");
}

TEST_F(TripsWindowTest, TrippedLoopsListedWithTheirCountsAndColours) {
    // The three extra loops cover a plain loop, a switched-off one and one with its data source
    // removed.
    auto loop3 = Add("Дом 9", 2, 1, "Чердак");
    auto off = Add("Дом 9", 2, 2, "Выключен");
    auto unlinked = Add("Дом 9", 2, 4, "Без блока");
    unlinked->SetDataSource(nullptr);
    SetTripped(Loop, 7);
    SetTripped(Loop2, 11);
    SetTripped(loop3, 5);
    SetTripped(off, 20);
    off->Attrib |= AttribBit::SwitchedOff;
    SetTripped(unlinked, 1);
    SetTripped(Smoke, 2);
    // With smoke sensors off, Smoke is left out. The switched-off loop and the unlinked loop are
    // left out too, which gives three rows in map order.
    ValOhranaUseSmoke = false;
    // The second argument is the program start time, 75 minutes back, which the count hint
    // reports.
    auto* form = new TFOhrAlarm(nullptr, Now() - 75.0 / 1440);
    FOhrAlarm = form;
    form->resize(700, 300);
    form->show();
    EXPECT_EQ(form->windowTitle(), "Перечень сработавших охранных шлейфов");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(form->StringGrid1->rowCount(), 3);
    EXPECT_EQ(form->StringGrid1->Cell(0, 1), "Дом 5");
    EXPECT_EQ(form->StringGrid1->Cell(0, 2), "Подвал");
    EXPECT_EQ(form->StringGrid1->Cell(0, 3), "7");
    EXPECT_EQ(form->StringGrid1->Cell(1, 3), "11");
    EXPECT_EQ(form->StringGrid1->Cell(2, 1), "Дом 9");
    EXPECT_EQ(form->Rows()[1].Id, Loop2->Id);

    // Backgrounds by count; the selected row red.
    form->SelectRow(3);
    QCoreApplication::processEvents();
    const QImage shot = form->StringGrid1->viewport()->grab().toImage();
    // Samples one pixel at the top of the cell just inside its left edge, from a grab of the
    // viewport, so the background is read rather than text.
    auto cellColour = [&](int row, int column) {
        const QRect cell = form->StringGrid1->visualRect(form->StringGrid1->model()->index(row, column));
        return shot.pixelColor(cell.left() + 1, cell.top());
    };
    // Backgrounds follow the trip count: the count of 7 and the count of 11 get different colours,
    // and the number column stays white.
    EXPECT_EQ(cellColour(0, 1), QColor(255, 196, 225));
    EXPECT_EQ(cellColour(1, 2), QColor(255, 181, 181));
    EXPECT_EQ(cellColour(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(cellColour(0, 0), QColor(255, 255, 255));
    SaveShot(form, "tripped_loops.png");

    // Only the count column has a hint, and it ends with the time since the start, 75 minutes
    // shown as 1 h 15 min.
    EXPECT_TRUE(form->HintAt(3).endsWith("(1 ч 15 мин)"));
    EXPECT_TRUE(form->HintAt(3).startsWith("Количество срабатываний\nшлейфа с момента запуска\nпрограммы: "));
    EXPECT_TRUE(form->HintAt(2).isEmpty());
    // The grid shows it over the count column.
    auto hover = [&](int column) {
        // Sends a mouse move and then a ToolTip help event to the viewport, as Qt does on hover,
        // and returns the shown tooltip text.
        const QPoint at =
            form->StringGrid1->visualRect(form->StringGrid1->model()->index(0, column)).center();
        QMouseEvent move(QEvent::MouseMove, at, form->StringGrid1->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->StringGrid1->viewport(), &move);
        QHelpEvent help(QEvent::ToolTip, at, form->StringGrid1->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(form->StringGrid1->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(hover(3), form->HintAt(3));
    EXPECT_EQ(form->HoverCell.Column, 3);
    EXPECT_EQ(form->HoverCell.Row, 0);

    // With smoke sensors, refilled by the counter's message; the selected row stays.
    ValOhranaUseSmoke = true;
    // The counter's message makes the window refill itself, and the title drops the word for
    // security now that sensors are included.
    ASSERT_TRUE(PostMessage(form->Handle(), WM_OHRANA_COUNT, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), "Перечень сработавших шлейфов");
    ASSERT_EQ(form->StringGrid1->rowCount(), 4); // in map order: the sensor before the later loop
    EXPECT_EQ(form->StringGrid1->Cell(2, 3), "2");
    EXPECT_TRUE(form->Rows()[2].Smoke);
    EXPECT_EQ(form->StringGrid1->Cell(3, 1), "Дом 9");
    // The selection stays on row 3 across the refill.
    EXPECT_EQ(form->SelectedRow(), 3);
    SaveShot(form, "tripped_loops_with_smoke.png");

    // Fewer tripped loops: the last row is selected.
    Loop2->HandledState &= ~StateBit::Tripped;
    loop3->HandledState &= ~StateBit::Tripped;
    Smoke->HandledState &= ~StateBit::Tripped;
    form->SelectRow(3);
    form->FillTriggeredLoops();
    EXPECT_EQ(form->StringGrid1->rowCount(), 1);
    // Row 3 no longer exists, so the selection moves to the last row.
    EXPECT_EQ(form->SelectedRow(), 1);
    Loop->HandledState &= ~StateBit::Tripped;
    form->FillTriggeredLoops();
    EXPECT_EQ(form->StringGrid1->rowCount(), 1);
    EXPECT_EQ(form->StringGrid1->Cell(0, 1), "");
    // With no tripped loops the grid keeps one empty row, which names no object.
    EXPECT_EQ(form->RowObject(1), nullptr);
}

TEST_F(TripsWindowTest, TrippedLoopsShowOnMapOpenTheJournalAndTheOtherWindows) {
    SetTripped(Loop, 1);
    SetTripped(Smoke, 1);
    ValOhranaUseSmoke = true;
    auto* form = new TFOhrAlarm(nullptr, Now());
    FOhrAlarm = form;
    std::vector<int> posted;
    // Commands for the main window are recorded instead of posted.
    form->PostMain = [&](int code) { posted.push_back(code); };
    form->show();
    ASSERT_EQ(form->StringGrid1->rowCount(), 2);

    // Row 2 is Smoke, which comes after Loop in map order, and a click asks the map service to
    // show it.
    form->StringGrid1Click(2);
    ASSERT_EQ(Map.Shown.size(), 1u);
    EXPECT_EQ(Map.Shown[0], Smoke);

    // No journal file: "Журнал" opens nothing.
    form->SelectRow(1);
    form->BitBtnJournalClick();
    EXPECT_TRUE(Browser.Requests.empty());
    Journal({Trip("Дом 5", 3, false, At(5, 9))});
    form->BitBtnJournalClick();
    form->SelectRow(2);
    // The requests carry the journal file, the title, the object name and kind 1. The value
    // differs per object: 3 for the loop and 6 for the smoke sensor.
    form->pmJournal->trigger();
    ASSERT_EQ(Browser.Requests.size(), 2u);
    EXPECT_TRUE(QString::fromStdString(Browser.Requests[0].FileName).endsWith("Lift.jur"));
    EXPECT_EQ(Browser.Requests[0].Title, "Общий журнал");
    EXPECT_EQ(Browser.Requests[0].ObjectName, "Дом 5");
    EXPECT_EQ(Browser.Requests[0].Kind, 1);
    EXPECT_EQ(Browser.Requests[0].Value, 3);
    EXPECT_EQ(Browser.Requests[1].Value, 6);

    // The object left the map: the row names nothing any more.
    PointList.Remove(Smoke.get());
    // Once the object is removed from the point list, the row resolves to nothing, and a click
    // shows nothing on the map.
    EXPECT_EQ(form->RowObject(2), nullptr);
    form->StringGrid1Click(2);
    EXPECT_EQ(Map.Shown.size(), 1u);

    // Export, the auto-update tick kept at once, printing leaves and takes back the stay-on-top style.
    form->GridDialogs = ExportTo(Dir.File("loops.txt"));
    form->pmExText->trigger();
    EXPECT_NE(Cp1251ToUtf8(Dir.Read("loops.txt")).find("Подвал"), std::string::npos);
    bool onTopWhileAsked = true;
    // The stay-on-top flag is read while the save dialog is open. It must be off then and back on
    // after, and the empty file name cancels the export.
    form->GridDialogs.SaveFileName = [&](QWidget*, const QString&, const QString&, const QString&) {
        onTopWhileAsked = form->windowFlags() & Qt::WindowStaysOnTopHint;
        return std::string();
    };
    form->pmExcel->trigger();
    EXPECT_FALSE(onTopWhileAsked);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Auto update is written to the settings at once, not only on close.
    form->pmAutoUpdate->trigger();
    EXPECT_EQ(Ini->ReadInteger("FOhrAlarm", "AutoUpdate", 0), 1);
    // The stubbed print dialog is refused, and the stay-on-top style still comes back.
    form->PrintClick();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // The alarms button posts the security-alarms command and closes this window, which is deleted
    // later. The auto-update setting survives the close.
    form->BitBtnAlarmsClick();
    EXPECT_EQ(posted, std::vector<int>({MC_SECURITY_ALARMS}));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FOhrAlarm.isNull());
    EXPECT_EQ(Ini->ReadInteger("FOhrAlarm", "AutoUpdate", 0), 1);
}

TEST_F(TripsWindowTest, TripsWindowClosesAfterThreeMinutesWithoutFocus) {
    Journal({});
    TFormLogOhrAlarms* form = OpenTrips();
    form->ShowAllAlarms();
    form->show();
    EXPECT_EQ(form->StatusText(0), "Срабатываний: 0");
    QPointer<TFormLogOhrAlarms> watched = form;
    // The loop stops early if the window closes. After 181 calls the window is still open, and the
    // next call closes it.
    for (int tick = 0; tick < 181 && form->isVisible(); ++tick)
        form->Timer1Timer();
    EXPECT_TRUE(form->isVisible()); // 181 ticks: still open
    form->Timer1Timer();
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(FormLogOhrAlarms.isNull());
    // Closing by the timer still writes the window's settings section.
    EXPECT_TRUE(Ini->SectionExists("FormLogOhrAlarms"));
}
