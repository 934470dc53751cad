/*
 * Builds the clock alarm dialog: hour and minute spin boxes, on and off radio buttons and two
 * check boxes, exchanged as a TClockAlarm through SetAlarm and Alarm. A one-second timer counts
 * idle seconds in IdleCount. A change of hour or minute, or a call to SetAlarm, resets the count,
 * and once it passes the limit the dialog accepts itself.
 */
#include "ui/dialogs/form_clock_alarm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Each spin box sits in a captioned group added to the given row. The range includes max, so hours
// run 0..23 and minutes 0..59.
QSpinBox* AddUpDown(QWidget* owner, QBoxLayout* layout, const QString& caption, int max) {
    auto* group = new QGroupBox(caption, owner);
    auto* groupLayout = new QVBoxLayout(group);
    auto* box = new QSpinBox(group);
    box->setRange(0, max);
    groupLayout->addWidget(box);
    layout->addWidget(group);
    return box;
}
} // namespace

TFormClockAlarm::TFormClockAlarm(QWidget* owner, int idleLimitSeconds)
    : QDialog(owner), IdleLimit_(idleLimitSeconds) {
    setObjectName("FormClockAlarm");
    setWindowTitle(QStringLiteral("Установка будильника"));
    auto* layout = new QVBoxLayout(this);
    auto* time = new QHBoxLayout;
    Hours = AddUpDown(this, time, QStringLiteral("Часы"), 23);
    Minutes = AddUpDown(this, time, QStringLiteral("Минуты"), 59);
    layout->addLayout(time);
    auto* state = new QGroupBox(QStringLiteral("Будильник"), this);
    auto* stateLayout = new QVBoxLayout(state);
    Off = new QRadioButton(QStringLiteral("Выключен"), state);
    On = new QRadioButton(QStringLiteral("Включен"), state);
    // Both radios share one group box, so checking one clears the other; Off starts checked.
    Off->setChecked(true);
    stateLayout->addWidget(Off);
    stateLayout->addWidget(On);
    layout->addWidget(state);
    EveryDay = new QCheckBox(QStringLiteral("Каждый день"), this);
    ShowSeconds = new QCheckBox(QStringLiteral("Показывать секунды"), this);
    layout->addWidget(EveryDay);
    layout->addWidget(ShowSeconds);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // Closing shows the owner again before accepting, so an owner hidden while the dialog is open
    // comes back.
    connect(close, &QPushButton::clicked, this, [this, owner] {
        if (owner)
            owner->show();
        accept();
    });
    for (QSpinBox* box : {Hours, Minutes})
        connect(box, &QSpinBox::valueChanged, this, [this] { IdleCount = 0; });
    connect(&Timer1, &QTimer::timeout, this, &TFormClockAlarm::Timer1Timer);
    Timer1.start(1000);
    if (owner)
        move(owner->geometry().center() - rect().center());
}

// The count is incremented before the test, so with a limit of 30 the 31st tick after a reset
// accepts.
void TFormClockAlarm::Timer1Timer() {
    if (++IdleCount > IdleLimit_)
        accept();
}

void TFormClockAlarm::SetAlarm(const TClockAlarm& alarm) {
    Hours->setValue(alarm.Hour);
    Minutes->setValue(alarm.Minute);
    (alarm.On ? On : Off)->setChecked(true);
    EveryDay->setChecked(alarm.EveryDay);
    ShowSeconds->setChecked(alarm.ShowSeconds);
    // setValue above resets the count only when a value actually changes; this line covers the
    // case where nothing changed.
    IdleCount = 0;
}

TClockAlarm TFormClockAlarm::Alarm() const {
    return {Hours->value(), Minutes->value(), On->isChecked(), EveryDay->isChecked(),
            ShowSeconds->isChecked()};
}
