#pragma once
// The alarm setting of the clock widget: hour, minute, on or off, every day, seconds shown; closes itself
// with OK after 30 seconds without a click on the hour or minute.
#include <QDialog>
#include <QTimer>

class QCheckBox;
class QRadioButton;
class QSpinBox;

struct TClockAlarm {
    int Hour = 0;
    int Minute = 0;
    bool On = false;
    bool EveryDay = false;
    bool ShowSeconds = false;
};

class TFormClockAlarm : public QDialog {
    Q_OBJECT
public:
    explicit TFormClockAlarm(QWidget* owner, int idleLimitSeconds = 30);

    void SetAlarm(const TClockAlarm& alarm);
    TClockAlarm Alarm() const;
    // One second passed.
    void Timer1Timer();

    QSpinBox* Hours = nullptr;
    QSpinBox* Minutes = nullptr;
    QRadioButton* Off = nullptr;
    QRadioButton* On = nullptr;
    QCheckBox* EveryDay = nullptr;
    QCheckBox* ShowSeconds = nullptr;
    QTimer Timer1;
    // Seconds without a click on the hour or minute.
    int IdleCount = 0;

private:
    int IdleLimit_;
};
