/*
 * Edits a time of day as two spin boxes, hour and minute, separated by a colon. The setters clamp
 * out-of-range input to the spin box limits, and the getters return the values as bytes.
 */
#include "mainwindow/settings/frame_hour_min.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

TFrameHourMin::TFrameHourMin(QWidget* owner)
    : QWidget(owner), Hour_(new QSpinBox(this)), Minute_(new QSpinBox(this)) {
    Hour_->setRange(0, 23);
    Minute_->setRange(0, 59);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Hour_);
    layout->addWidget(new QLabel(":", this));
    layout->addWidget(Minute_);
    layout->addStretch();
}

void TFrameHourMin::SetHour(std::uint8_t hour) {
    // Clamps before setting; for example 30 becomes 23, and in SetMinute 75 becomes 59.
    Hour_->setValue(std::min<int>(hour, 23));
}

void TFrameHourMin::SetMinute(std::uint8_t minute) {
    Minute_->setValue(std::min<int>(minute, 59));
}

std::uint8_t TFrameHourMin::GetHour() const {
    // The 0–23 range, and 0–59 for minutes, guarantees the cast to a byte is exact.
    return static_cast<std::uint8_t>(Hour_->value());
}

std::uint8_t TFrameHourMin::GetMinute() const {
    return static_cast<std::uint8_t>(Minute_->value());
}
