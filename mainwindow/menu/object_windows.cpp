/*
 * Gives each ObjectWindow a readable name and supplies the host's default OpenWindow, which builds
 * nothing and reports the named window as unavailable.
 */
#include "mainwindow/menu/object_windows.h"

#include "core/services/unavailable_service.h"
#include "mainwindow/menu/object_press_host.h"

const char* ObjectWindowName(ObjectWindow window) {
    // One name per enumerator, in enum order, because ObjectWindowName indexes this array by the
    // enum's number.
    static const char* const names[] = {
        "State window",        "Object properties",
        "Object copy",         "Object deletion",
        "Commissioning",       "Safety-device check",
        "Check of one object", "Test-control",
        "Voice message",       "Object journal",
        "Lift stop",           "Temperature chart",
        "Parameter chart",     "Security alarms",
        "Safety-device debug", "Safety-device trips",
        "Map link editor",     "Lift signal setup",
        "Block search",        "Group firmware update",
        "Signal monitor",      "Restart window",
        "Service sequence",    "Lighting control",
        "Channel switch",      "Duplex block click program",
    };
    return names[static_cast<int>(window)];
}

// The object and argument are ignored; only the window's name reaches the report.
void IObjectPressHost::OpenWindow(ObjectWindow window, const std::shared_ptr<TGraphPoint>&, int) {
    ReportServiceUnavailable(ObjectWindowName(window));
}
