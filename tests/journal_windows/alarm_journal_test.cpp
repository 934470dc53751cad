// The lift alarm and security-sensor alarm journal windows on a seeded register.
#include "journal/intervals/alarm_journal_view.h"
#include "journal/windows/alarm_journal_dialogs.h"
#include "journal/windows/form_alarm_journal.h"
#include "journal/windows/map_object_service.h"
#include "tests/journal_windows/windows_fixture.h"
#include "ui/list_grid.h"

#include "platform/codec.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

namespace {

// Keeps every point handed to ShowPointOnMap, in call order, so a test can check which lift the
// window sent to the map and how many times.
class RecordingMapService : public IMapObjectService {
public:
    void ShowPointOnMap(const std::shared_ptr<TGraphPoint>& point) override { Shown.push_back(point); }
    std::vector<std::shared_ptr<TGraphPoint>> Shown;
};

// Runs each test on the seeded register: SetUp copies the register into LiftAlarmList so the lift
// window lists the same alarms the strips draw, and points the map service at Map; TearDown
// removes both windows and the service and empties both lists before the base fixture.
class AlarmJournalTest : public StripWindowTest {
protected:
    void SetUp() override {
        StripWindowTest::SetUp();
        FileName = Dir.File("map.lmp");
        // Both retention settings go back to 7 before every test, because RetentionAndRights and
        // the security test change them, and the lift window builds one strip per kept day.
        AlarmDays = 7;
        OhranaAlarmDays = 7;
        LiftAlarmList.Clear();
        SecurityAlarmList.Clear();
        // Each register entry is copied with its point, start, end, value and text; the lift tests
        // expect four rows from this seed, one of them still active.
        for (int i = 0; i < Register.Count(); ++i) {
            const ALARM& a = *Register.Get(i);
            LiftAlarmList.Add(a.GetPoint(), a.Start, a.End, a.Value, a.Text);
        }
        // Zeroed after seeding so a test starts with no recorded change; the timer tests then
        // expect Timer1Timer to bring it back to 0.
        LiftAlarmList.Changed = 0;
        // Cleared again in TearDown before Map, a fixture member, is destroyed.
        SetMapObjectService(&Map);
    }
    void TearDown() override {
        // The window pointers are guarded, so a window already closed or deleted in a test leaves
        // data() null, and deleting a null pointer does nothing.
        delete FormLAlarms.data();
        delete FormOhranaAlarms.data();
        SetMapObjectService(nullptr);
        LiftAlarmList.Clear();
        SecurityAlarmList.Clear();
        StripWindowTest::TearDown();
    }
    // A window that answers every question with the given answer.
    template <class Form> Form* Open(bool answer = true) {
        // The hooks are replaced before show(): each confirmation text is recorded in Asked and
        // answered with answer, and no modal dialog can block the test.
        auto* form = new Form;
        form->Confirm = [this, answer](const QString& text) {
            Asked.push_back(text);
            return answer;
        };
        // Records the title and the "all lifts" button text of the no-alarms dialog, then returns
        // NoAlarmsAnswer, Accepted unless a test changes it.
        form->RunNoAlarmsDialog = [this](TFormAskNoAlarms& dialog) {
            NoAlarmsTitle = dialog.windowTitle();
            NoAlarmsButton = dialog.ButtonAll->text();
            return NoAlarmsAnswer;
        };
        // Shown only after the hooks are set, since showing a window whose filter has no alarms
        // runs the no-alarms dialog at once, as LiftWithoutAlarmsAsksAndCancelCloses shows.
        form->show();
        return form;
    }
    // Collects one column's cell text row by row, top to bottom, for comparing against a
    // QStringList.
    static QStringList Column(TFormAlarmJournal* form, int column) {
        QStringList texts;
        for (int r = 0; r < form->StringGrid1->rowCount(); ++r)
            texts << QString::fromStdString(form->StringGrid1->Cell(r, column));
        return texts;
    }

    RecordingMapService Map;
    QStringList Asked;
    QString NoAlarmsTitle, NoAlarmsButton;
    int NoAlarmsAnswer = QDialog::Accepted;
};

} // namespace

// Checks the first fill: four alarms with the lift names alternating, the active row 3 without end
// or duration, one strip per AlarmDays day, and a combo with "Все" plus one entry per lift; then
// the lift and length filters, and their reset.
TEST_F(AlarmJournalTest, LiftWindowListsFiltersAndTotals) {
    auto* form = Open<TFormLAlarms>();
    FormLAlarms = form;
    EXPECT_EQ(form->windowTitle(), "Аварии лифтов ");
    EXPECT_EQ(form->ListedCount, 4);
    EXPECT_EQ(Column(form, 1), QStringList({"Дом 5", "Дом 7", "Дом 5", "Дом 7"}));
    EXPECT_EQ(form->StringGrid1->Cell(3, 3), ""); // active: no end, no duration
    EXPECT_EQ(form->StringGrid1->Cell(3, 5), "");
    EXPECT_EQ(form->StringGrid1->Cell(2, 5), "0 мин 41 c");
    std::int32_t colour = 0;
    // Row 3 is the active alarm and row 0 an ended one; the two rows are expected to carry
    // different colours.
    ASSERT_TRUE(form->StringGrid1->RowColor(3, colour));
    EXPECT_EQ(colour, 0x0000FF);
    ASSERT_TRUE(form->StringGrid1->RowColor(0, colour));
    EXPECT_EQ(colour, 0xC0C0C0);
    EXPECT_EQ(form->StatusText(0), "Аварий в списке: 4");
    EXPECT_EQ(form->SelectedRow(), 4); // the last row on the first fill
    ASSERT_EQ(form->Strips.size(), 7u);
    EXPECT_EQ(form->ComboBox1->count(), 3);
    EXPECT_EQ(form->ComboBox1->currentText(), "Все");
    SaveShot(form, "lift_alarm_journal.png");

    // Lift 1 only, then at least 30 seconds: the 41-second stop stays, lift 1's other alarm too.
    form->PointFilter = Lift1->Id;
    // AlarmsMinLenFilter is shared, not a member of the window, so Fill reads it along with
    // PointFilter.
    AlarmsMinLenFilter = 60;
    // After the refill only one row is left, and the combo shows the filtered lift's name rather
    // than "Все".
    form->Fill();
    EXPECT_EQ(Column(form, 2).size(), 1);
    EXPECT_EQ(form->StringGrid1->Cell(0, 4), "Нет связи");
    EXPECT_EQ(form->ComboBox1->currentText(), "Дом 5");
    // The strips are filtered as well: every event left on every strip belongs to Lift1.
    for (TFrameInfo* strip : form->Strips)
        for (const OneEvent& e : strip->Events.Items)
            EXPECT_EQ(e.Alarm->GetPoint(), Lift1);
    // 22:00 to 01:30 over two days: 2 h 0 min on yesterday's strip, 1 h 30 min on today's.
    EXPECT_EQ(form->StatusText(1), "Итого: 3 ч 30 мин");
    // The label at the bottom repeats the second status panel.
    EXPECT_EQ(form->LabelAll->text(), form->StatusText(1));

    // "Все" clears the filter.
    AlarmsMinLenFilter = 0;
    // Index 0 is "Все": PointFilter goes back to 0 and the window refills, and since the length
    // filter was reset just before, all four alarms return.
    form->ComboBox1Click(0);
    EXPECT_EQ(form->ListedCount, 4);
    EXPECT_EQ(form->PointFilter, 0u);
}

// The minimum-length dialog opens with the current value; an accepted number is stored in the
// shared filter and in the Setup/AlarmsMinLen ini key, shows the warning label and refills the
// list.
TEST_F(AlarmJournalTest, MinimumLengthDialogSetsTheSharedFilter) {
    auto* form = Open<TFormLAlarms>();
    FormLAlarms = form;
    QString typed = "45";
    QString shownValue, caption;
    form->RunMinLenDialog = [&](TFormLiftAlarmsReportStart& dialog) {
        shownValue = dialog.EditSec->text();
        caption = dialog.windowTitle();
        dialog.EditSec->setText(typed);
        return int(QDialog::Accepted);
    };
    form->AlarmsMinLenClick();
    EXPECT_EQ(shownValue, "30");
    EXPECT_EQ(caption, "Просмотр аварий лифта");
    EXPECT_EQ(AlarmsMinLenFilter.load(), 45);
    EXPECT_EQ(Ini->ReadInteger("Setup", "AlarmsMinLen", 0), 45);
    EXPECT_TRUE(form->LabelAlarmsMinLen->isVisibleTo(form));
    EXPECT_EQ(form->LabelAlarmsMinLen->text(), "Не показаны аварии короче 45 секунд");
    // With 45 seconds the 41-second stop drops out, leaving 3 of 4.
    EXPECT_EQ(form->ListedCount, 3); // the 41-second stop is left out

    // Text that is not a number sets the filter to 0, hides the label and brings all four alarms
    // back.
    typed = "x";
    form->AlarmsMinLenClick();
    EXPECT_EQ(shownValue, "45");
    EXPECT_EQ(AlarmsMinLenFilter.load(), 0);
    EXPECT_FALSE(form->LabelAlarmsMinLen->isVisibleTo(form));
    EXPECT_EQ(form->ListedCount, 4);

    // A rejected dialog leaves the filter as it was, and deleting the window leaves it too.
    form->RunMinLenDialog = [](TFormLiftAlarmsReportStart&) { return int(QDialog::Rejected); };
    form->AlarmsMinLenClick();
    EXPECT_EQ(AlarmsMinLenFilter.load(), 0);
    delete form;
    EXPECT_EQ(AlarmsMinLenFilter.load(), 0);
}

// Deletes a row with confirmation, then deletes through a row whose entry the list has already
// dropped and whose address new entries may reuse; nothing else may go.
TEST_F(AlarmJournalTest, DeletingAfterTheRegisterLostTheEntryDeletesNothingElse) {
    auto* form = Open<TFormLAlarms>();
    FormLAlarms = form;
    // The dispatcher deletes row 3 (lift 1's stop): asked, archived, row 3 selected again.
    form->SelectRow(3);
    // The confirmation names the lift of the selected row; the list drops from 4 to 3 and the
    // selection stays on row 3.
    form->DeleteSelected(false);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], "Удалить запись об аварии Дом 5 ?");
    EXPECT_EQ(LiftAlarmList.Count(), 3);
    EXPECT_EQ(form->SelectedRow(), 3);
    EXPECT_EQ(form->StringGrid1->Cell(2, 4), "Авария");
    // The archive file is written in cp1251, so the deleted alarm's text is converted before it is
    // searched for.
    EXPECT_NE(Dir.Read("Archiv/map.csv").find(Utf8ToCp1251("Стоп")), std::string::npos);

    // The daily trim removes the ended alarms behind the window's back; the rows still name them.
    form->SelectRow(1);
    // Only the active alarm survives DeleteEnded, which leaves one entry.
    LiftAlarmList.DeleteEnded();
    ASSERT_EQ(LiftAlarmList.Count(), 1);
    for (int i = 0; i < 20; ++i) // new entries may take the freed addresses
        LiftAlarmList.Add(Lift1, At(5, 14, i), 0, 9, "Новая");
    // Row 1 still names a removed alarm; the list keeps the survivor plus the 20 new entries, 21
    // in all.
    form->DeleteSelected(false);
    EXPECT_EQ(LiftAlarmList.Count(), 21);
    // The timer picks the change up; the active alarm keeps counting on its copy.
    form->Timer1Timer();
    // The refill lists all 21 entries and zeroes Changed.
    EXPECT_EQ(form->ListedCount, 21);
    EXPECT_EQ(LiftAlarmList.Changed, 0);
}

// Row 2 is Lift2's alarm: the service receives Lift2, the window switches to tab 1, and the mark
// shows on the first strip only.
TEST_F(AlarmJournalTest, ShowOnMapMarksTheIntervalAndGoesThroughTheService) {
    auto* form = Open<TFormLAlarms>();
    FormLAlarms = form;
    form->SelectRow(2);
    form->ShowOnMap();
    ASSERT_EQ(Map.Shown.size(), 1u);
    EXPECT_EQ(Map.Shown[0], Lift2);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(form->Strips[0]->ShapeMark->isVisibleTo(form->Strips[0]));
    EXPECT_FALSE(form->Strips[1]->ShapeMark->isVisibleTo(form->Strips[1]));
}

// The typed text "0" and "abc" leave the value at 7, "40" is cut to 31, and "1" gives 1; the strip
// count follows the value each time.
TEST_F(AlarmJournalTest, RetentionAndRights) {
    auto* form = Open<TFormLAlarms>();
    FormLAlarms = form;
    struct Case {
        const char* typed;
        int days;
    } cases[] = {{"0", 7}, {"abc", 7}, {"40", 31}, {"1", 1}};
    for (const Case& c : cases) {
        // c is captured by reference, so the hook is set again on each pass, before pmDaysClick
        // reads it.
        form->AskDays = [&](int, QString& typed) {
            typed = c.typed;
            return true;
        };
        form->pmDaysClick();
        EXPECT_EQ(AlarmDays.load(), c.days) << c.typed;
        EXPECT_EQ(static_cast<int>(form->Strips.size()), c.days);
    }
    // One day kept: every alarm ended today, so all stay.
    EXPECT_EQ(LiftAlarmList.Count(), 4);
    // With MapPuskoNal set, the popup shows the retention in its item text; without it, both the
    // delete and the retention items are hidden.
    MapPuskoNal = true;
    form->PopupMenu1Popup();
    EXPECT_EQ(form->pmDays->text(), "Сохранять данные об авариях 1 день");
    MapPuskoNal = false;
    form->PopupMenu1Popup();
    EXPECT_FALSE(form->pmDelOne->isVisible());
    EXPECT_FALSE(form->pmDays->isVisible());
}

// The filter names a lift whose alarms were deleted before show(), so the window finds nothing,
// asks, and closes itself when the dialog is rejected.
TEST_F(AlarmJournalTest, LiftWithoutAlarmsAsksAndCancelCloses) {
    auto lift3 = std::make_shared<TGraphPoint>(0, 10, 0, "Дом 9", 20);
    LiftAlarmList.Add(lift3, At(5, 1), At(5, 1, 0, 5), 1, "Стоп");
    // Built without Open because PointFilter has to be set before show(), so the hook is installed
    // here directly.
    auto* second = new TFormLAlarms;
    FormLAlarms = second;
    second->PointFilter = lift3->Id;
    LiftAlarmList.DeleteOfPoint(lift3);
    second->RunNoAlarmsDialog = [this](TFormAskNoAlarms& dialog) {
        NoAlarmsTitle = dialog.windowTitle();
        NoAlarmsButton = dialog.ButtonAll->text();
        return int(QDialog::Rejected);
    };
    second->show();
    EXPECT_EQ(second->ListedCount, 0);
    EXPECT_EQ(NoAlarmsButton, "   Показать аварии по всем лифтам");
    // Runs the pending deferred delete, after which the guarded pointer reads null.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FormLAlarms.isNull());
}

// Two loops with one full name, an entry without a point and an active trip; checks the object
// filter, both delete paths, the three-day retention and a refill past a thousand.
TEST_F(AlarmJournalTest, SecurityWindowFiltersByObjectAndKeepsThreeDays) {
    auto loopA = std::make_shared<TGraphPoint>(0, 10, 0, "Дом 5", 20);
    loopA->SetType(2);
    loopA->SetSubName("Подвал");
    auto loopB = std::make_shared<TGraphPoint>(0, 10, 0, "Дом 5", 20);
    loopB->SetType(2);
    loopB->SetSubName("Подвал"); // the same full name as loop A
    SecurityAlarmList.Add(loopA, At(5, 9), At(5, 9, 5), 3, "Подвал");
    // An entry with a null point shows an empty name in its row.
    SecurityAlarmList.Add(nullptr, At(5, 10), At(5, 10, 1), 4, "Без объекта");
    SecurityAlarmList.Add(loopB, At(5, 11), 0, 3, "Подвал");
    SecurityAlarmList.Changed = 0;
    auto* form = Open<TFormOhranaAlarms>();
    FormOhranaAlarms = form;
    EXPECT_EQ(form->windowTitle(), "Срабатывания охранных датчиков");
    EXPECT_EQ(form->StatusText(0), "Срабатываний в списке: 3");
    EXPECT_EQ(form->StringGrid1->Cell(0, 1), loopA->FullName());
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "");
    std::int32_t colour = 0;
    ASSERT_TRUE(form->StringGrid1->RowColor(0, colour));
    EXPECT_EQ(colour, 0xDFDFFF);
    // One entry for the two loops of one name; it filters by the first of them.
    ASSERT_EQ(form->ComboBox1->count(), 2);
    // Index 1 is the shared name; filtering uses loopA's Id, so only loopA's trip is listed and
    // loopB's is not.
    form->ComboBox1Click(1);
    EXPECT_EQ(form->PointFilter, loopA->Id);
    EXPECT_EQ(form->ListedCount, 1);
    form->ComboBox1Click(0);
    SaveShot(form, "security_alarm_journal.png");

    // "Удалить срабатывание" ignores the row without object; Ctrl+Shift+D removes it.
    form->SelectRow(2);
    // DeleteSelected asks nothing and removes nothing here, while Ctrl+Shift+D on the grid asks
    // its own confirmation and takes the list from 3 to 2.
    form->DeleteSelected(false);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(SecurityAlarmList.Count(), 3);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(form->StringGrid1, &key);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], "Действительно удалить текущую запись?!!!");
    EXPECT_EQ(SecurityAlarmList.Count(), 2);

    form->AskDays = [](int, QString& typed) {
        typed = "0";
        return true;
    };
    form->pmDaysClick();
    // Here "0" gives 3 days, and the strip count follows.
    EXPECT_EQ(OhranaAlarmDays.load(), 3);
    EXPECT_EQ(form->Strips.size(), 3u);

    // Many trips: the timer still refills.
    for (int i = 0; i < 1500; ++i)
        SecurityAlarmList.Add(loopA, At(5, 1) + i / 86400.0, At(5, 1) + i / 86400.0, 3, "Подвал");
    // Two entries remain plus the 1500 added, 1502 listed: the security window's timer refills
    // past a thousand.
    form->Timer1Timer();
    EXPECT_EQ(form->ListedCount, 1502);
    // Closing writes map.ohr next to the map.lmp set as FileName in SetUp.
    form->close();
    EXPECT_TRUE(std::filesystem::exists(Dir.File("map.ohr")));
}

// With 1004 lift alarms the timer does not refill, so ListedCount stays as it was, yet Changed is
// still zeroed.
TEST_F(AlarmJournalTest, LiftTimerStopsAtAThousand) {
    for (int i = 0; i < 1000; ++i)
        LiftAlarmList.Add(Lift1, At(5, 1) + i / 86400.0, At(5, 1) + i / 86400.0, 1, "Стоп");
    auto* form = Open<TFormLAlarms>();
    FormLAlarms = form;
    const int listed = form->ListedCount;
    LiftAlarmList.Add(Lift1, At(5, 2), 0, 1, "Новая");
    form->Timer1Timer();
    EXPECT_EQ(form->ListedCount, listed);
    EXPECT_EQ(LiftAlarmList.Changed, 0);
}
