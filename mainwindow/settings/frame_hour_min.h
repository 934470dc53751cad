#pragma once
// An hour-and-minute picker: hour 0..23, ":", minute 0..59.
#include <QWidget>

#include <cstdint>

class QSpinBox;

class TFrameHourMin : public QWidget {
    Q_OBJECT
public:
    explicit TFrameHourMin(QWidget* owner);

    // Set the positions, clamped into their ranges.
    void SetHour(std::uint8_t hour);
    void SetMinute(std::uint8_t minute);
    std::uint8_t GetHour() const;
    std::uint8_t GetMinute() const;

    QSpinBox* HourEdit() const { return Hour_; }
    QSpinBox* MinuteEdit() const { return Minute_; }

private:
    QSpinBox* Hour_;
    QSpinBox* Minute_;
};
