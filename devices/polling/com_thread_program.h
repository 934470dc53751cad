#pragma once
// The map's control program as the polling thread of channel 0 runs it at the end of every cycle, and the
// program window it reports to.
#include "core/services/main_window_messages.h"
#include "platform/window_messages.h"

#include <atomic>

class ComThread;

// Posted to the program window as WM_PROGRAM_CONSOLE (main_window_messages.h): lParam 0 a debug line (the
// message's text), 1 clear the debug lines, 2 after a successful run of the control program.

// The program window; 0 while it does not exist.
extern std::atomic<HWND> ProgramWindow;
// The polling thread on whose behalf the control program runs (its line requests go out directly).
extern std::atomic<ComThread*> ProgramCallerThread;

// The interpreter of the map's control program as the polling thread sees it. Start-up installs it before
// the polling threads start and removes it after they have stopped.
class ControlProgramService {
public:
    virtual ~ControlProgramService() = default;
    // One run of the loaded program on behalf of the thread; false when the run ended with an error.
    virtual bool RunStep(ComThread* caller) = 0;
};

// Null removes it.
void InstallControlProgram(ControlProgramService* service);

// Runs the loaded control program once from its start on behalf of ProgramCallerThread: 0 on an error,
// 1 otherwise (also when no program is loaded or no interpreter is installed).
int RunControlProgram();
