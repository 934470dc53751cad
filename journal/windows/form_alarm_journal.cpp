/*
 * One journal window class serves both lift alarms and security-sensor trips. Every difference is
 * carried by the TAlarmJournalParams from LiftAlarmJournalParams or SecurityAlarmJournalParams.
 * Fill rebuilds the grid, the filter combo and the day strips from the register. Each row keeps
 * the register entry and a copy of it, so later actions still work after the register changes. The
 * first showEvent may offer archiving and runs the first Fill. A one-second timer then refills on
 * register changes, closes an inactive window and ticks the durations of active alarms. Closing
 * saves the settings and the register and clears the global pointer, and WA_DeleteOnClose frees
 * the window.
 */
#include "journal/windows/form_alarm_journal.h"

#include "core/settings/settings.h"
#include "journal/intervals/alarm_display.h"
#include "journal/intervals/alarm_journal_view.h"
#include "journal/intervals/duration.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/point_access.h"
#include "journal/windows/alarm_cell.h"
#include "journal/windows/alarm_journal_dialogs.h"
#include "journal/windows/form_hour_alarms.h"
#include "journal/windows/frame_info.h"
#include "journal/windows/map_object_service.h"
#include "ui/color_value.h"
#include "ui/font_settings.h"
#include "ui/form_placement.h"
#include "ui/list_grid.h"
#include "ui/list_grid_print.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Single global instances used by the openers; QPointer turns null when its window is destroyed.
QPointer<TFormLAlarms> FormLAlarms;
QPointer<TFormOhranaAlarms> FormOhranaAlarms;

namespace {

// Timer ticks, one per second, that a window may stay inactive before it closes itself: a little
// over three minutes.
constexpr int InactiveLimit = 180;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

const TAlarmJournalParams& LiftAlarmJournalParams() {
    // Built once, on the first call, so the reference stays valid for every window that holds it.
    static const TAlarmJournalParams params = [] {
        TAlarmJournalParams p;
        p.Register = &LiftAlarmList;
        p.Section = "FormLAlarms";
        p.Caption = "Аварии лифтов ";
        p.FilterCaption = "Лифт";
        p.KeptDays = &AlarmDays;
        p.WarnText =
            "В журнале аварий лифтов \nслишком много записей !!!\nПоместить завершённые аварии в архив ?...";
        p.StatusPrefix = "Аварий в списке: ";
        // Fields not set here keep the defaults of TAlarmJournalParams.
        p.EndedColour = 0xC0C0C0;
        p.MinLenItem = "Не показывать аварии лифта короче...";
        p.ShowOnMapItem = "Показать лифт на карте";
        p.DeleteOneItem = "Удалить аварию";
        p.DeleteEndedItem = "Удалить все завершенные аварии";
        p.DeleteDisabledItem = "Удалить аварии выключенных лифтов";
        p.DaysPrefix = "Сохранять данные об авариях ";
        p.NotEndedItem = "Показывать длительность незавершенных аварий";
        p.MinLenCaption = "Просмотр аварий лифта";
        p.MinLenLabel = "Не показывать аварии короче";
        p.MinLenShownPrefix = "Не показаны аварии короче ";
        p.NoAlarmsLabel = "Аварии лифтов не найдены... ";
        p.NoAlarmsButton = "   Показать аварии по всем лифтам";
        p.DeleteOneAsk = "Удалить запись об аварии ";
        p.DeleteEndedAsk = "Удалить все завершенные аварии?";
        p.DeleteDisabledAsk = "Удалить все аварии выключенных блоков?";
        return p;
    }();
    return params;
}

const TAlarmJournalParams& SecurityAlarmJournalParams() {
    static const TAlarmJournalParams params = [] {
        TAlarmJournalParams p;
        p.Register = &SecurityAlarmList;
        p.Section = "FormOhranaAlarms";
        p.Caption = "Срабатывания охранных датчиков";
        p.FilterCaption = "Охранные датчики";
        p.FilterWidth = 437;
        p.DesignWidth = 906;
        p.DesignHeight = 487;
        p.MinWidth = 400;
        p.NumberWidthText = "0990";
        p.HelpContexts = false;
        p.KeptDays = &OhranaAlarmDays;
        p.KeptDaysBelowOne = 3;
        p.WarnAbove = 3000;
        p.WarnText =
            "В журнале срабатываний охранных датчиков \nслишком много записей !!!\nПоместить завершённые "
            "срабатывания в архив ?...";
        p.StatusPrefix = "Срабатываний в списке: ";
        // Zero makes the timer refill on every change, however large the register is.
        p.TimerRefillBelow = 0;
        p.FullNames = true;
        p.EndedColour = 0xDFDFFF;
        // Makes the constructor choose TJournalText::WhiteOnRed for the grid.
        p.BlackTextOnEnded = true;
        p.AlarmFileExtension = ".ohr";
        p.MinLenItem = "Не показывать срабатывания короче ...";
        p.ShowOnMapItem = "Показать датчик на карте";
        p.DeleteOneItem = "Удалить срабатывание";
        p.DeleteEndedItem = "Удалить все завершенные срабатывания";
        p.DeleteDisabledItem = "Удалить аварии выключенных датчиков";
        p.DaysPrefix = "Сохранять данные о срабатываниях ";
        p.NotEndedItem = "Показывать длительность незавершенных срабатываний";
        p.MinLenCaption = "Просмотр срабатываний";
        p.MinLenLabel = "Не показывать срабатывания короче";
        p.MinLenShownPrefix = "Не показаны срабатывания короче ";
        p.NoAlarmsLabel = "Срабатывания не найдены...";
        p.NoAlarmsButton = "Показать по всем датчикам...";
        p.DeleteOneAsk = "Удалить запись о срабатывании ";
        p.DeleteEndedAsk = "Удалить все завершенные срабатывания?";
        p.DeleteDisabledAsk = "Удалить все аварии выключенных датчиков?";
        return p;
    }();
    return params;
}

TFormAlarmJournal::TFormAlarmJournal(QWidget* owner, const TAlarmJournalParams& params)
    : QWidget(owner, Qt::Window), Params(params) {
    setObjectName(Params.Section);
    // The window frees itself after close, and closeEvent clears the global pointer that names it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Params.Caption);
    setMinimumWidth(Params.MinWidth);
    // Each window starts with no minimum length, and the destructor resets it again.
    AlarmsMinLenFilter = 0;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    top->setFixedHeight(65);
    auto* topLayout = new QHBoxLayout(top);
    GroupBox1 = new QGroupBox(Params.FilterCaption, top);
    auto* groupLayout = new QHBoxLayout(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setFixedWidth(Params.FilterWidth);
    groupLayout->addWidget(ComboBox1);
    topLayout->addWidget(GroupBox1);
    LabelAlarmsMinLen = new QLabel(Q(std::string(Params.MinLenShownPrefix) + " секунд"), top);
    LabelAlarmsMinLen->hide();
    topLayout->addWidget(LabelAlarmsMinLen);
    topLayout->addStretch(1);
    BitBtnClose = new QPushButton("&Закрыть", top);
    topLayout->addWidget(BitBtnClose);
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(top);

    // The grid's text colours follow the kind of journal.
    Parts_.Make(this, layout, Params.BlackTextOnEnded ? TJournalText::WhiteOnRed : TJournalText::White);
    PageControl1 = Parts_.PageControl1;
    StringGrid1 = Parts_.StringGrid1;
    ScrollBox = Parts_.ScrollBox;
    LabelAll = Parts_.LabelAll;
    StatusBar1 = Parts_.StatusBar1;
    // Lets eventFilter catch Ctrl+Shift+D on the grid.
    StringGrid1->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    pmAlarmsMinLen = PopupMenu1->addAction(Params.MinLenItem, this, &TFormAlarmJournal::AlarmsMinLenClick);
    PopupMenu1->addSeparator();
    pmShowJrn = PopupMenu1->addAction(Params.ShowOnMapItem, this, &TFormAlarmJournal::ShowOnMap);
    pmShowJrn->setShortcut(Qt::Key_F5);
    pmFill = PopupMenu1->addAction("Обновить", this, &TFormAlarmJournal::Fill);
    pmFill->setShortcut(Qt::Key_F6);
    PopupMenu1->addSeparator();
    pmDelOne = PopupMenu1->addAction(Params.DeleteOneItem, this, [this] { DeleteSelected(false); });
    pmDelOne->setShortcut(Qt::Key_Delete);
    pmDelEnded = PopupMenu1->addAction(Params.DeleteEndedItem, this, &TFormAlarmJournal::pmDelEndedClick);
    pmDelEnded->setShortcut(Qt::CTRL | Qt::Key_Delete);
    pmDelDisabled =
        PopupMenu1->addAction(Params.DeleteDisabledItem, this, &TFormAlarmJournal::pmDelDisabledClick);
    PopupMenu1->addSeparator();
    pmPrint = PopupMenu1->addAction("Печать", this, [this] {
        PrintGrid(this, windowTitle().toStdString(), StringGrid1, width(), nullptr, GridDialogs);
    });
    pmExText = PopupMenu1->addAction("&Экспорт в текстовый файл", this,
                                     [this] { ExportGridToFile(this, StringGrid1, false, GridDialogs); });
    pmExcel = PopupMenu1->addAction("Экспорт в CSV файл", this,
                                    [this] { ExportGridToFile(this, StringGrid1, true, GridDialogs); });
    PopupMenu1->addSeparator();
    pmDays = PopupMenu1->addAction(Q(std::string(Params.DaysPrefix) + "за 7 дней"), this,
                                   &TFormAlarmJournal::pmDaysClick);
    pmShowNotEndedTime = PopupMenu1->addAction(Params.NotEndedItem);
    pmShowNotEndedTime->setCheckable(true);
    PopupMenu1->addSeparator();
    pmFont = PopupMenu1->addAction("Шрифт", this, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, StringGrid1->font(), this);
        if (ok)
            StringGrid1->setFont(font);
        UpdateRowHeight();
    });
    // Also added to the window itself, so their shortcuts work without the menu being open.
    addActions({pmShowJrn, pmFill, pmDelOne, pmDelEnded});
    for (QAction* a : {pmShowJrn, pmFill, pmDelOne, pmDelEnded})
        a->setShortcutContext(Qt::WindowShortcut);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormAlarmJournal::PopupMenu1Popup);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ShowOnMap(); });

    // Builds three exclusive colour scheme items. Both strip menus use it, and KindClick keeps
    // them in step through AlarmsKind.
    auto kindItems = [this](QMenu* menu, QAction*& k0, QAction*& k1, QAction*& k2) {
        auto* group = new QActionGroup(menu);
        QAction** items[] = {&k0, &k1, &k2};
        for (int i = 0; i < 3; ++i) {
            *items[i] =
                menu->addAction(QString("Цветовая схема %1").arg(i + 1), this, [this, i] { KindClick(i); });
            (*items[i])->setCheckable(true);
            (*items[i])->setData(i);
            group->addAction(*items[i]);
        }
    };
    PopupMenu2 = new QMenu(this);
    N8 = PopupMenu2->addAction(Params.MinLenItem, this, &TFormAlarmJournal::AlarmsMinLenClick);
    PopupMenu2->addSeparator();
    kindItems(PopupMenu2, pmKind00, pmKind11, pmKind22);
    PopupMenu2->addSeparator();
    pmGradient = PopupMenu2->addAction("Градиентная заливка", this, &TFormAlarmJournal::GradientClick);
    pmGradient->setCheckable(true);
    connect(PopupMenu2, &QMenu::aboutToShow, this, [this] {
        QAction* items[] = {pmKind00, pmKind11, pmKind22};
        // Clamped, so an out-of-range stored scheme still checks one item.
        items[std::clamp(AlarmsKind.load(), 0, 2)]->setChecked(true);
    });
    connect(ScrollBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(ScrollBox->mapToGlobal(at)); });

    PopupMenu3 = new QMenu(this);
    pmFullInfo = PopupMenu3->addAction("Подробно за сутки", this, [this] {
        if (ClickedStrip)
            ShowDayDetails(this, ClickedStrip);
        // StripRightClick sets ClickedStrip, and it is cleared once used.
        ClickedStrip = nullptr;
    });
    pmFull = PopupMenu3->addAction("Подробно", this, [this] {
        if (ClickedStrip)
            ShowDetailsAtCursor(this, ClickedStrip);
        ClickedStrip = nullptr;
    });
    PopupMenu3->addSeparator();
    pmAlrMin = PopupMenu3->addAction(Params.MinLenItem, this, &TFormAlarmJournal::AlarmsMinLenClick);
    PopupMenu3->addSeparator();
    kindItems(PopupMenu3, pmKind0, pmKind1, pmKind2);
    PopupMenu3->addSeparator();
    pmGradient3 = PopupMenu3->addAction("Градиентная заливка", this, &TFormAlarmJournal::GradientClick);
    pmGradient3->setCheckable(true);

    // Dialogs go through replaceable function members. Every use checks for an empty one and
    // treats it as a refusal.
    Confirm = [this](const QString& text) {
        return QMessageBox::question(this, "Внимание", text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    AskDays = [this](int current, QString& typed) {
        bool ok = false;
        typed = QInputDialog::getText(this, "Время хранения", "Задайте число дней", QLineEdit::Normal,
                                      QString::number(current), &ok);
        return ok;
    };
    RunMinLenDialog = [](TFormLiftAlarmsReportStart& dialog) { return dialog.exec(); };
    RunNoAlarmsDialog = [](TFormAskNoAlarms& dialog) { return dialog.exec(); };
    PopupAtMouse = [](QMenu* menu) { menu->popup(QCursor::pos()); };
    GridDialogs = StandardGridDialogs();

    connect(ComboBox1, &QComboBox::activated, this, &TFormAlarmJournal::ComboBox1Click);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { HelpContext = Params.HelpContexts ? (page == 1 ? 1800 : 1740) : 0; });

    resize(Params.DesignWidth, Params.DesignHeight);
    // The saved placement overrides the design size set just before.
    LoadFormPosition(this);
    LoadFont(StringGrid1, Params.Section, 9);
    // Strips exist before the first Fill, which remakes them only if the kept days changed.
    CreateDayStrips();
    if (MainSettingsFile) {
        LoadAlarmDisplaySettings(*MainSettingsFile);
        PageControl1->setCurrentIndex(MainSettingsFile->ReadInteger(Params.Section, "Page", 0) == 1 ? 1 : 0);
        pmShowNotEndedTime->setChecked(MainSettingsFile->ReadInteger(Params.Section, "NotEndedTime", 1) != 0);
    }
    pmGradient->setChecked(AlarmsGradient.load());
    HelpContext = Params.HelpContexts ? (PageControl1->currentIndex() == 1 ? 1800 : 1740) : 0;
    UpdateRowHeight();
    // The grid holds its one empty row until the first showEvent fills it.
    Parts_.ClearRows();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormAlarmJournal::Timer1Timer);
    Timer1->start();
}

TFormAlarmJournal::~TFormAlarmJournal() {
    // Leaves no length filter behind for the next window.
    AlarmsMinLenFilter = 0;
}

void TFormAlarmJournal::CreateDayStrips() {
    Parts_.MakeDayStrips(Strips, std::max(1, Params.KeptDays->load()),
                         [this](TTimelineStrip* s) { StripRightClick(s); });
}

void TFormAlarmJournal::PlaceStrips() {
    Parts_.PlaceStrips(Strips);
}

void TFormAlarmJournal::SetTotal(long long seconds) {
    Parts_.SetTotal(seconds);
}

void TFormAlarmJournal::Fill() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ALARMS& reg = *Params.Register;
    // Remembered as a row from 1, to be selected again after the rebuild.
    const int remembered = SelectedRow();
    Parts_.ClearRows();
    Rows_.clear();
    const int minLen = AlarmsMinLenFilter.load();
    // The filtered object may have left the map: its Id then matches nothing, and the list is empty.
    const auto filterPoint = RegisterPointById(reg, PointFilter);
    int listed = 0;
    for (int i = 0; i < reg.Count(); ++i) {
        const ALARM* alarm = reg.Get(i);
        if (!AlarmShownById(*alarm, PointFilter, minLen))
            continue;
        ++listed;
        // The entry pointer is only used to find the entry again for deletion; the grid, the
        // strips and the timer read the copy.
        Rows_.push_back({alarm, std::make_shared<const ALARM>(*alarm)});
        WriteRow(listed, *alarm);
    }
    Parts_.Panels[0]->setText(Q(Params.StatusPrefix + std::to_string(listed)));
    // Later fills restore the old selection if that row still exists. The first fill selects the
    // last row.
    if (FirstFillDone && remembered >= 1 && remembered <= StringGrid1->rowCount())
        SelectRow(remembered);
    else if (!FirstFillDone) {
        SelectRow(StringGrid1->rowCount());
        FirstFillDone = true;
    }
    // The kept days changed since the strips were made, so they are remade.
    if (static_cast<int>(Strips.size()) != std::max(1, Params.KeptDays->load()))
        CreateDayStrips();
    FillFilterList();
    if (listed == 0)
        ComboBox1->setCurrentIndex(-1);
    long long total = 0;
    for (TFrameInfo* strip : Strips) {
        // Each strip is rebuilt from the row copies, so the strips show exactly the listed alarms.
        strip->Events.Clear();
        strip->Register = &reg;
        strip->PointFilter = filterPoint;
        for (const RowEntry& row : Rows_)
            strip->AddAlarm(*row.Copy);
        strip->update();
        total += strip->TotalSeconds();
    }
    SetTotal(total);
    // showEvent reads this to decide whether to offer the no-alarms dialog.
    ListedCount = listed;
    QApplication::restoreOverrideCursor();
}

void TFormAlarmJournal::FillFilterList() {
    const auto items = FilterItems(*Params.Register, Params.FullNames);
    ComboBox1->clear();
    ComboPoints.clear();
    // Index 0 stays selected when no item matches; ComboBox1Click treats index 0 as no filter.
    int selected = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ComboBox1->addItem(Q(items[i].Name));
        ComboPoints.push_back(items[i].ObjectId);
        if (PointFilter != 0 && items[i].ObjectId == PointFilter)
            selected = static_cast<int>(i);
    }
    // The lift list names lifts: the filtered lift's name selects its item even when another lift of the
    // same name came first.
    if (!Params.FullNames && PointFilter != 0)
        if (const auto point = RegisterPointById(*Params.Register, PointFilter))
            for (std::size_t i = 1; i < items.size(); ++i)
                if (items[i].Name == PointName(*point))
                    selected = static_cast<int>(i);
    ComboBox1->setCurrentIndex(selected);
}

void TFormAlarmJournal::WriteRow(int r, const ALARM& alarm) {
    const auto point = alarm.GetPoint();
    // Security rows show the object's full name, or nothing if the object is gone. Lift rows show
    // the name stored with the alarm.
    Parts_.WriteRow(r, alarm,
                    Params.FullNames ? (point ? point->FullName() : std::string()) : alarm.GetName(),
                    Params.EndedColour);
}

std::shared_ptr<const ALARM> TFormAlarmJournal::RowAlarm(int r) const {
    // Rows count from 1; null outside the filled rows, for example 0 when nothing is selected.
    if (r < 1 || r > static_cast<int>(Rows_.size()))
        return nullptr;
    return Rows_[static_cast<std::size_t>(r - 1)].Copy;
}

int TFormAlarmJournal::SelectedRow() const {
    return Parts_.SelectedRow();
}

void TFormAlarmJournal::SelectRow(int r) {
    Parts_.SelectRow(r);
}

QString TFormAlarmJournal::StatusText(int panel) const {
    // Only panels 0 and 1 exist; any other number gives an empty string.
    return panel >= 0 && panel < 2 ? Parts_.Panels[panel]->text() : QString();
}

void TFormAlarmJournal::UpdateRowHeight() {
    Parts_.UpdateRowHeight();
}

void TFormAlarmJournal::LoadGridColumns() {
    if (MainSettingsFile)
        ::LoadGridColumns(*MainSettingsFile, Params.Section, StringGrid1);
}

void TFormAlarmJournal::HideMarks() {
    for (TFrameInfo* strip : Strips)
        strip->HideMark();
}

void TFormAlarmJournal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show lays out the strips again, since the scroll box width is only known once it is
    // shown.
    PlaceStrips();
    if (Shown_)
        return;
    Shown_ = true;
    ALARMS& reg = *Params.Register;
    // Only on the first show and above WarnAbove entries does it ask whether to delete the ended
    // ones.
    if (reg.Count() > Params.WarnAbove && Confirm && Confirm(Params.WarnText))
        reg.DeleteEnded();
    Fill();
    // The rest runs only when the first fill listed nothing.
    if (ListedCount != 0)
        return;
    TFormAskNoAlarms dialog(this);
    dialog.Label1->setText(Params.NoAlarmsLabel);
    dialog.ButtonAll->setText(Params.NoAlarmsButton);
    if (const auto point = RegisterPointById(reg, PointFilter))
        dialog.setWindowTitle(Q(Params.FullNames ? point->FullName() : PointName(*point)));
    // Accepting drops the filter and refills. Anything else closes the window, deferred so the
    // close does not run inside this show event.
    if (RunNoAlarmsDialog && RunNoAlarmsDialog(dialog) == QDialog::Accepted) {
        PointFilter = 0;
        Fill();
    } else {
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TFormAlarmJournal::Timer1Timer() {
    ALARMS& reg = *Params.Register;
    // Changed is reset even when the register is too large to refill, so a skipped change is not
    // retried on the next tick.
    if (reg.Changed) {
        if (Params.TimerRefillBelow == 0 || reg.Count() < Params.TimerRefillBelow)
            Fill();
        reg.Changed = 0;
    }
    if (isActiveWindow()) {
        InactiveTicks = 0;
    } else if (InactiveTicks++ > InactiveLimit) {
        close();
        return;
    }
    // Counts 10 down to 0 and wraps, so strips repaint on one tick in eleven.
    if (--RepaintCounter_ < 0)
        RepaintCounter_ = 10;
    // Running durations are updated only while the menu option is checked.
    if (!pmShowNotEndedTime->isChecked())
        return;
    long long total = 0;
    bool anyActive = false;
    for (std::size_t i = 0; i < Rows_.size(); ++i) {
        // The row's copy: an entry ended since the fill keeps running here until the next fill.
        const ALARM& alarm = *Rows_[i].Copy;
        const int seconds = alarm.DurationSeconds();
        if (alarm.IsActive()) {
            anyActive = true;
            StringGrid1->SetCell(static_cast<int>(i), 5, FormatDurationText(seconds));
        }
        // The total sums every listed row, ended ones included.
        total += seconds;
    }
    // With no active alarm nothing has changed since the fill, so the strips and the total stay as
    // they are.
    if (!anyActive)
        return;
    for (TFrameInfo* strip : Strips) {
        strip->Events.Clear();
        for (const RowEntry& row : Rows_)
            strip->AddAlarm(*row.Copy);
        // Strips get fresh intervals every tick but repaint only when the counter reaches 0.
        if (RepaintCounter_ == 0)
            strip->update();
    }
    SetTotal(total);
}

void TFormAlarmJournal::ShowOnMap() {
    const auto alarm = RowAlarm(SelectedRow());
    if (!alarm)
        return;
    const auto point = alarm->GetPoint();
    if (!point)
        return;
    MapObjectService().ShowPointOnMap(point);
    // Marks the alarm's interval on the strips once the map shows the object.
    Parts_.MarkAlarm(Strips, *alarm);
}

void TFormAlarmJournal::ComboBox1Click(int index) {
    // Index 0 or an unknown index means all objects.
    if (index <= 0 || index >= static_cast<int>(ComboPoints.size())) {
        PointFilter = 0;
    } else if (Params.FullNames) {
        PointFilter = ComboPoints[static_cast<std::size_t>(index)];
    } else {
        // Lift items are looked up by name; if no lift has that name, the filter is cleared.
        const auto lift = FindLiftByName(ComboBox1->itemText(index).toStdString());
        PointFilter = lift ? lift->Id : 0;
    }
    Fill();
}

void TFormAlarmJournal::SetMinLen(int seconds) {
    // Below 1 turns the filter off without changing the stored value.
    if (seconds < 1) {
        AlarmsMinLenFilter = 0;
        LabelAlarmsMinLen->hide();
        return;
    }
    // Only a positive length is stored, as the start value of the next dialog.
    if (MainSettingsFile)
        MainSettingsFile->WriteInteger("Setup", "AlarmsMinLen", seconds);
    AlarmsMinLenFilter = seconds;
    LabelAlarmsMinLen->setText(Q(Params.MinLenShownPrefix + std::to_string(seconds) + " секунд"));
    LabelAlarmsMinLen->show();
}

void TFormAlarmJournal::AlarmsMinLenClick() {
    const int stored = MainSettingsFile ? MainSettingsFile->ReadInteger("Setup", "AlarmsMinLen", 30) : 30;
    // The stored length applies while the dialog is open. Cancelling passes 0, which turns the
    // filter off.
    AlarmsMinLenFilter = stored;
    {
        TFormLiftAlarmsReportStart dialog(this);
        dialog.setWindowTitle(Params.MinLenCaption);
        dialog.Label1->setText(Params.MinLenLabel);
        dialog.EditSec->setText(QString::number(stored));
        const bool ok = RunMinLenDialog && RunMinLenDialog(dialog) == QDialog::Accepted;
        SetMinLen(ok ? IniStrToInt(dialog.EditSec->text().toStdString()) : 0);
    }
    Fill();
}

void TFormAlarmJournal::DeleteSelected(bool withoutObjectToo) {
    const int r = SelectedRow();
    if (r < 1 || r > static_cast<int>(Rows_.size()))
        return;
    const RowEntry row = Rows_[static_cast<std::size_t>(r - 1)];
    const auto point = row.Copy->GetPoint();
    // With withoutObjectToo set, the entry is deleted without the per-object prompt, even when its
    // object is gone.
    if (!withoutObjectToo) {
        if (!point)
            return;
        const std::string name = Params.FullNames ? point->FullName() : PointName(*point);
        if (!Confirm || !Confirm(Q(Params.DeleteOneAsk + name + " ?")))
            return;
    }
    // The register may have trimmed or deleted the entry since the fill: then there is nothing to delete.
    const int index = FindRegisterEntry(*Params.Register, row.Entry, *row.Copy);
    if (index >= 0)
        Params.Register->Delete(index);
    Fill();
    // Keeps the selection on the same row number, now the next entry, if that row still exists.
    if (r <= StringGrid1->rowCount())
        SelectRow(r);
}

void TFormAlarmJournal::DeleteCurrentAsked() {
    if (Confirm && Confirm("Действительно удалить текущую запись?!!!"))
        DeleteSelected(true);
}

void TFormAlarmJournal::pmDelEndedClick() {
    if (!Confirm || !Confirm(Params.DeleteEndedAsk))
        return;
    Params.Register->DeleteEnded();
    Fill();
}

void TFormAlarmJournal::pmDelDisabledClick() {
    if (!Confirm || !Confirm(Params.DeleteDisabledAsk))
        return;
    Params.Register->DeleteOfDisabled();
    Fill();
}

void TFormAlarmJournal::pmDaysClick() {
    QString typed;
    if (!AskDays || !AskDays(Params.KeptDays->load(), typed))
        return;
    const int days = RetentionDays(typed.toStdString(), Params.KeptDaysBelowOne);
    // The new count is kept, saved under the key of this journal's kind, and older entries are
    // deleted at once.
    Params.KeptDays->store(days);
    if (MainSettingsFile)
        MainSettingsFile->WriteInteger("Setup",
                                       Params.KeptDays == &AlarmDays ? "AlarmDays" : "OhranaAlarmDays", days);
    Params.Register->DeleteOlderThan(days);
    Fill();
}

void TFormAlarmJournal::PopupMenu1Popup() {
    // The deletion and retention items show only while MapPuskoNal is set.
    const bool rights = MapPuskoNal.load();
    for (QAction* a : {pmDelOne, pmDelEnded, pmDelDisabled, pmDays})
        a->setVisible(rights);
    if (rights)
        pmDays->setText(Q(RetentionCaption(Params.DaysPrefix, Params.KeptDays->load())));
}

void TFormAlarmJournal::StripRightClick(TTimelineStrip* strip) {
    // Only TFrameInfo strips get this menu; any other strip leaves ClickedStrip null.
    ClickedStrip = qobject_cast<TFrameInfo*>(strip);
    if (!ClickedStrip)
        return;
    pmFull->setText(Q("Подробно в " + FormatDateTime("hh:nn", ClickedStrip->CursorTime)));
    QAction* items[] = {pmKind0, pmKind1, pmKind2};
    items[std::clamp(AlarmsKind.load(), 0, 2)]->setChecked(true);
    // The strip menu's gradient item is brought in line with PopupMenu2's each time it opens.
    pmGradient3->setChecked(pmGradient->isChecked());
    if (PopupAtMouse)
        PopupAtMouse(PopupMenu3);
}

void TFormAlarmJournal::KindClick(int kind) {
    // The scheme is shared, so every strip repaints to pick it up.
    AlarmsKind = kind;
    for (TFrameInfo* strip : Strips)
        strip->update();
}

void TFormAlarmJournal::GradientClick() {
    // Toggles the shared gradient flag; StripRightClick brings pmGradient3 in line.
    AlarmsGradient = !AlarmsGradient.load();
    pmGradient->setChecked(AlarmsGradient.load());
    for (TFrameInfo* strip : Strips)
        strip->update();
}

void TFormAlarmJournal::ColumnWidths() {
    Parts_.ColumnWidths(Params.NumberWidthText);
}

void TFormAlarmJournal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Column widths and strip placement both follow the new width.
    ColumnWidths();
    PlaceStrips();
}

void TFormAlarmJournal::closeEvent(QCloseEvent* event) {
    // Any open FormHourAlarms window is deleted along with the journal.
    delete FormHourAlarms.data();
    SaveFormPosition(this);
    SaveFont(Params.Section, StringGrid1);
    if (MainSettingsFile) {
        MainSettingsFile->WriteInteger(Params.Section, "Page", PageControl1->currentIndex());
        MainSettingsFile->WriteInteger(Params.Section, "NotEndedTime",
                                       pmShowNotEndedTime->isChecked() ? 1 : 0);
        SaveAlarmDisplaySettings(*MainSettingsFile);
        SaveGridColumns(*MainSettingsFile, Params.Section, StringGrid1);
    }
    // The register is written to its file on every close.
    Params.Register->Save(AlarmListFileName(FileName, Params.AlarmFileExtension));
    // The window frees itself with the next turn of the loop: a request meanwhile makes a new one.
    if (FormLAlarms.data() == this)
        FormLAlarms = nullptr;
    if (FormOhranaAlarms.data() == this)
        FormOhranaAlarms = nullptr;
    event->accept();
}

void TFormAlarmJournal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TFormAlarmJournal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Exactly Ctrl+Shift+D, with no other modifier, deletes the current row after one prompt,
        // and the key is consumed.
        if (key->key() == Qt::Key_D && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            DeleteCurrentAsked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The lift alarm journal: TFormAlarmJournal with the lift params.
TFormLAlarms::TFormLAlarms(QWidget* owner) : TFormAlarmJournal(owner, LiftAlarmJournalParams()) {}

// The security-sensor journal: TFormAlarmJournal with the security params.
TFormOhranaAlarms::TFormOhranaAlarms(QWidget* owner)
    : TFormAlarmJournal(owner, SecurityAlarmJournalParams()) {}
