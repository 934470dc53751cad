/*
 * The helpers drive a strip by sending synthetic mouse events straight to its PaintBox1 drawing
 * area and read pixels from a fresh grab of that area. Before each test, SetUp points
 * MainSettingsFile at a new Lift.ini and resets the colour scheme, gradient and minimum-length
 * filter. DayStrip builds a TFrameInfo on the owner and feeds it every register alarm. TearDown
 * deletes the details and hourly windows before the owner, then unhooks the settings file before
 * the ini object is freed, and restores the clock.
 */
#pragma once
// Window tests of the alarm strips: a program folder with "Lift.ini", a clock fixed at 5 March 2024
// 14:35:20, a register seeded with alarms of two lifts, and an owner window with day strips.
#include "core/ini/fast_ini_file.h"
#include "core/record/graph_point.h"
#include "core/settings/settings.h"
#include "journal/alarms.h"
#include "journal/intervals/alarm_display.h"
#include "journal/windows/form_hour_alarms.h"
#include "journal/windows/form_info.h"
#include "journal/windows/frame_hour_info.h"
#include "journal/windows/frame_info.h"
#include "platform/clock.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Every time falls in March 2024; the minute and second default to zero.
inline TDateTime At(int day, int hour, int minute = 0, int second = 0) {
    return EncodeDateTime(2024, 3, day, hour, minute, second);
}

inline QString ArtifactPath(const QString& name) {
    // An unset or empty KAVLO_TEST_ARTIFACTS falls back to the test executable's folder.
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    const QString dir =
        folder && *folder ? QString::fromLocal8Bit(folder) : QCoreApplication::applicationDirPath();
    return dir + "/" + name;
}

inline void SaveShot(QWidget* widget, const QString& name) {
    widget->grab().save(ArtifactPath(name));
}

inline void MouseMove(TTimelineStrip* strip, int x) {
    // The event sits at row 10 of the drawing area with no button held; the global position is
    // mapped from the same point.
    QMouseEvent event(QEvent::MouseMove, QPointF(x, 10), strip->PaintBox1->mapToGlobal(QPointF(x, 10)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip->PaintBox1, &event);
}

inline void MousePress(TTimelineStrip* strip, int x, Qt::MouseButton button) {
    const QPointF at(x, 10);
    // The press carries the button both as its cause and as held; the release carries it as cause
    // only.
    QMouseEvent press(QEvent::MouseButtonPress, at, strip->PaintBox1->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(strip->PaintBox1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, strip->PaintBox1->mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip->PaintBox1, &release);
}

// The colour of a pixel of the strip's drawing area as painted.
inline QColor PixelOf(TTimelineStrip* strip, int x, int y) {
    // Each call grabs the area anew, so a change of AlarmsKind or AlarmsGradient shows in the next
    // read.
    return strip->PaintBox1->grab().toImage().pixelColor(x, y);
}

class StripWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before anything reads it, and the open alarm's end is taken from it.
        SetTestClock(At(5, 14, 35, 20));
        Ini = std::make_unique<TFastIniFile>(Dir.File("Lift.ini"));
        // MainSettingsFile borrows the ini; TearDown clears it before the ini is freed.
        MainSettingsFile = Ini.get();
        AlarmsKind = 0;
        AlarmsGradient = true;
        AlarmsMinLenFilter = 0;
        Lift1 = std::make_shared<TGraphPoint>(0, 10, 0, "Дом 5", 20);
        Lift1->SetSubName("Лифт 1");
        Lift2 = std::make_shared<TGraphPoint>(0, 10, 0, "Дом 7", 20);
        Lift2->SetSubName("Лифт 2");
        Register.Add(Lift1, At(4, 22), At(5, 1, 30), 1, "Нет связи");
        Register.Add(Lift2, At(5, 8, 10), At(5, 9, 20), 1, "Открыта дверь шахты");
        Register.Add(Lift1, At(5, 10), At(5, 10, 0, 40), 1, "Стоп");
        // End 0 leaves this alarm active, running to the clock.
        Register.Add(Lift2, At(5, 13, 20), 0, 1, "Авария");
        Owner = std::make_unique<QWidget>();
        Owner->setObjectName("FormAlarms");
        Owner->resize(900, 200);
    }
    void TearDown() override {
        // Deleting through data() is a no-op when the window is already gone; both windows go
        // before their owner.
        delete FormInfo.data();
        delete FormHourAlarms.data();
        Owner.reset();
        MainSettingsFile = nullptr;
        Ini.reset();
        AlarmsMinLenFilter = 0;
        ResetTestClock();
    }

    // A day strip of the owner filled as the alarm windows fill it.
    TFrameInfo* DayStrip(TDateTime day, int row = 0) {
        auto* strip = new TFrameInfo(Owner.get());
        strip->SetDay(day);
        strip->Register = &Register;
        strip->PlaceInRow(row, 882);
        // Events are emptied first, so the strip holds only what AddAlarm takes from the register.
        strip->Events.Clear();
        for (int i = 0; i < Register.Count(); ++i)
            strip->AddAlarm(*Register.Get(i));
        return strip;
    }

    SettingsSnapshot Settings;
    TempFolder Dir;
    std::unique_ptr<TFastIniFile> Ini;
    std::shared_ptr<TGraphPoint> Lift1, Lift2;
    ALARMS Register;
    std::unique_ptr<QWidget> Owner;
};
