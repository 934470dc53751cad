#pragma once
// Control commands of the monitoring system, one per tick of the main window: a command acts only while
// RemoteControl is on, when it is addressed to this workstation (A1, A2 of the settings) and to an object
// (A3, A4 not 0), and then on the first object of PointList with that A3 and A4.
#include "remote/monitoring/nz_main_window.h"
#include "remote/monitoring/nz_thread.h"

#include <cstdint>
#include <memory>

// The object a command acts on, or null when the command is to be dropped.
std::shared_ptr<TGraphPoint> NorvekCommandTarget(const SControlCommand& command);

// Takes one command from the link and hands it to the main window when it is accepted. True when a command
// was carried out.
bool ExecuteNorvekCommand(TNZThread& link, NzMainWindow& mainWindow);
