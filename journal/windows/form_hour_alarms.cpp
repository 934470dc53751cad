/*
 * Builds the hourly alarm window. The constructor lays out a scroll box of strips, a two-panel
 * status bar and two menus, installs default dialog and popup hooks, reads the hour count from the
 * settings and creates the strips. LayoutHourFrames rebuilds the strips as empty ones, so
 * ShowAlarms must run after it to refill them from the register. pmShowHoursClick does exactly
 * that in order, and closeEvent writes the position and hour count back.
 */
#include "journal/windows/form_hour_alarms.h"

#include "core/record/graph_point.h"
#include "core/settings/settings.h"
#include "journal/intervals/alarm_display.h"
#include "journal/intervals/duration.h"
#include "journal/intervals/shown_alarms.h"
#include "journal/intervals/timeline_scale.h"
#include "journal/windows/form_info.h"
#include "journal/windows/frame_hour_info.h"
#include "journal/windows/frame_info.h"
#include "ui/form_placement.h"

#include <QCloseEvent>
#include <QCursor>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

// Guarded pointer: it reads null once the window is deleted.
QPointer<TFormHourAlarms> FormHourAlarms;

namespace {

constexpr const char* kSection = "FormHourAlarms";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFormHourAlarms::TFormHourAlarms(QWidget* owner, TDateTime latestHour)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      LatestHour(latestHour) {
    setObjectName(kSection);
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner) {
        // The window dies with its owner; on its own close WA_DeleteOnClose deletes it.
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
        // The hour marks of the owner's day strips go with this window.
        QPointer<QWidget> ownerWindow(owner);
        // On this window's destruction the owner's day strips lose their hour marks; the guard
        // skips an owner already gone.
        connect(this, &QObject::destroyed, owner, [ownerWindow] {
            if (!ownerWindow)
                return;
            for (TFrameInfo* strip : ownerWindow->findChildren<TFrameInfo*>())
                strip->HideMark();
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ScrollBox = new QScrollArea(this);
    // The strip area is not stretched to the viewport; PlaceStrips sizes it, so the box scrolls
    // once the strips outgrow it.
    ScrollBox->setWidgetResizable(false);
    StripArea_ = new QWidget;
    ScrollBox->setWidget(StripArea_);
    layout->addWidget(ScrollBox);
    LabelAll = new QLabel("Итого:", StripArea_);
    LabelAll->setAlignment(Qt::AlignCenter);
    LabelAll->setStyleSheet("QLabel { color: white; }");
    LabelAll->resize(185, 20);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        Panels_[i] = new QLabel(StatusBar1);
        Panels_[i]->setMinimumWidth(i == 0 ? 300 : 50);
        StatusBar1->addWidget(Panels_[i], i == 0 ? 0 : 1);
    }
    layout->addWidget(StatusBar1);

    PopupMenu2 = new QMenu(this);
    pmClose = PopupMenu2->addAction("Закрыть", this, [this] { close(); });
    PopupMenu2->addSeparator();
    pmShowHours = PopupMenu2->addAction("Показывать часов ...", this, &TFormHourAlarms::pmShowHoursClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(mapToGlobal(at)); });
    PopupMenuHour = new QMenu(this);
    pmFullHourInfo = PopupMenuHour->addAction("Подробно за час", this, &TFormHourAlarms::pmFullHourInfoClick);
    pmFullHour = PopupMenuHour->addAction("Подробно", this, &TFormHourAlarms::pmFullHourClick);

    // Default hook: a text dialog seeded with the current count. hours is only written when the
    // dialog is accepted.
    AskHours = [](QWidget* parent, int current, int& hours) {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, "Количество часов", "Задайте количество часов",
                                                   QLineEdit::Normal, QString::number(current), &ok);
        if (ok)
            hours = IniStrToInt(text.toStdString());
        return ok;
    };
    PopupAtMouse = [](QMenu* menu) { menu->popup(QCursor::pos()); };

    resize(706, 448);
    LoadFormPosition(this);
    if (MainSettingsFile)
        HourCount = ClampHourCount(MainSettingsFile->ReadInteger(kSection, "QHours", 6));
    LayoutHourFrames();
}

TFormHourAlarms::~TFormHourAlarms() = default;

void TFormHourAlarms::LayoutHourFrames() {
    for (TFrameHourInfo* strip : Strips)
        delete strip;
    Strips.clear();
    for (int i = 0; i < HourCount; ++i) {
        auto* strip = new TFrameHourInfo(StripArea_);
        // TDateTime counts in days, so i / 24.0 is i hours: strip 3 shows LatestHour − 0.125 days,
        // three hours before the newest.
        strip->SetHour(LatestHour - i / 24.0);
        strip->OnRightClick = [this](TTimelineStrip* s) { StripRightClick(s); };
        strip->show();
        Strips.push_back(strip);
    }
    PlaceStrips();
}

void TFormHourAlarms::PlaceStrips() {
    // A window not shown yet has no laid-out scroll box: its width follows from the window's.
    const int areaWidth = ScrollBox->isVisible() ? ScrollBox->viewport()->width()
                                                 : width() - 2 * ScrollBox->frameWidth() -
                                                       ScrollBox->verticalScrollBar()->sizeHint().width();
    for (std::size_t i = 0; i < Strips.size(); ++i)
        Strips[i]->PlaceInRow(static_cast<int>(i), areaWidth);
    // The total label sits under the last strip, 8 px in from the right edge: with an area 600
    // wide and the label 185 wide it lands at x = 407.
    const int bottom = HourCount * TTimelineStrip::StripHeight + 12;
    StripArea_->resize(areaWidth, bottom + LabelAll->height() + 8);
    LabelAll->move(areaWidth - 8 - LabelAll->width(), bottom);
}

void TFormHourAlarms::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceStrips();
}

void TFormHourAlarms::ShowAlarms(ALARMS* alarms, const std::shared_ptr<TGraphPoint>& object) {
    ShownRegister = alarms;
    ShownObject = object;
    const std::string title = alarms ? alarms->Title() : std::string();
    setWindowTitle(Q(HourAlarmsCaption(title, HourCount, object ? object->FullName() : std::string())));
    const auto shown = alarms ? ShownAlarms(*alarms, object.get(), AlarmsMinLenFilter.load())
                              : std::vector<std::shared_ptr<const ALARM>>{};
    long long total = 0;
    for (TFrameHourInfo* strip : Strips) {
        // Events are cleared first so repeated calls, such as after a change of hour count, do not
        // stack intervals.
        strip->Events.Clear();
        // Every strip is handed the whole filtered list; each strip's own TotalSeconds is what
        // adds to the sum.
        for (const auto& alarm : shown)
            strip->AddInterval(alarm->Start, AlarmSpanEnd(*alarm), alarm);
        strip->update();
        total += strip->TotalSeconds();
    }
    // The sum is capped at INT32_MAX before narrowing so the int cast cannot overflow.
    const int sum = HourTotalShown(total > INT32_MAX ? INT32_MAX : static_cast<int>(total));
    const QString text = Q("Итого: " + FormatDurationText(sum));
    Panels_[0]->setText(text);
    LabelAll->setText(text);
}

QString TFormHourAlarms::StatusText(int panel) const {
    return panel >= 0 && panel < 2 ? Panels_[panel]->text() : QString();
}

void TFormHourAlarms::StripRightClick(TTimelineStrip* strip) {
    // A strip that is not an hour strip leaves ClickedStrip null, so no menu opens and both detail
    // items do nothing.
    ClickedStrip = qobject_cast<TFrameHourInfo*>(strip);
    if (!ClickedStrip)
        return;
    pmFullHour->setText(Q("Подробно в " + FormatDateTime("hh:nn", ClickedStrip->CursorTime)));
    if (PopupAtMouse)
        PopupAtMouse(PopupMenuHour);
}

void TFormHourAlarms::pmShowHoursClick() {
    int hours = HourCount;
    // No hook or a cancelled dialog leaves the strips and count unchanged.
    if (!AskHours || !AskHours(this, HourCount, hours))
        return;
    HourCount = ClampHourCount(hours);
    LayoutHourFrames();
    // The object is held weakly; lock() yields null if it has gone, and ShowAlarms is given that
    // null.
    ShowAlarms(ShownRegister, ShownObject.lock());
}

void TFormHourAlarms::pmFullHourInfoClick() {
    if (ClickedStrip)
        ShowHourDetails(this, ClickedStrip, false);
}

void TFormHourAlarms::pmFullHourClick() {
    if (ClickedStrip)
        ShowHourDetails(this, ClickedStrip, true);
}

void TFormHourAlarms::closeEvent(QCloseEvent* event) {
    SaveFormPosition(this);
    // The count saved here is the one read back, clamped, by the next window's constructor.
    if (MainSettingsFile)
        MainSettingsFile->WriteInteger(kSection, "QHours", HourCount);
    event->accept();
}

void TFormHourAlarms::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // close() runs closeEvent, so Escape also saves position and hour count.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
