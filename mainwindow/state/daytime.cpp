/*
 * Tests the local hour against the fixed daytime range.
 */
#include "mainwindow/state/daytime.h"

#include "platform/clock.h"

bool IsDaytime() {
    const int hour = NowParts().Hour;
    return hour >= 8 && hour <= 22;
}
