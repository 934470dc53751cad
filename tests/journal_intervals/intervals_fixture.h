#pragma once
// Interval tests: times built from parts, alarm copies made to order and a fixed clock.
#include "core/record/graph_point.h"
#include "journal/alarm.h"
#include "journal/intervals/one_event.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline TDateTime At(int day, int hour, int minute = 0, int second = 0, int ms = 0) {
    return EncodeDateTime(2024, 3, day, hour, minute, second, ms);
}

// A time of day as a strip holds it.
inline TDateTime Tod(int hour, int minute = 0, int second = 0) {
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

inline std::shared_ptr<const ALARM> MakeAlarm(TDateTime start, TDateTime end, std::uint8_t cls = 8,
                                              std::shared_ptr<TGraphPoint> point = nullptr,
                                              std::string text = "Авария") {
    auto alarm = std::make_shared<ALARM>();
    alarm->Start = start;
    alarm->End = end;
    alarm->Class = cls;
    alarm->Text = std::move(text);
    alarm->Point = point;
    return alarm;
}

// The clock fixed at 5 March 2024, 14:35:20.
class IntervalTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(At(5, 14, 35, 20)); }
    void TearDown() override { ResetTestClock(); }

    static std::string Times(const OneEvent& e) {
        return FormatDateTime("hh:nn:ss", e.Start) + "-" + FormatDateTime("hh:nn:ss", e.End);
    }
};
