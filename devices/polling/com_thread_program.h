#pragma once
// The map's control program as the polling thread of channel 0 runs it at the end of every cycle, and the
// program window it reports to.
#include "platform/window_messages.h"

#include <atomic>

class ComThread;

// Posted to the program window; lParam 2 after a successful run of the control program.
inline constexpr UINT WM_PROGRAM_CONSOLE = WM_APP + 402;

// The program window; 0 while it does not exist.
extern std::atomic<HWND> ProgramWindow;
// The polling thread on whose behalf the control program runs (its line requests go out directly).
extern std::atomic<ComThread*> ProgramCallerThread;

// Runs the loaded control program once from its start: 0 on an error, 1 otherwise (also when no program
// is loaded). The interpreter is not built yet, so no program is ever loaded here.
int RunControlProgram();
