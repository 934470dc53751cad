/*
 * Sends debug console lines from control-program runs to the program window by posting messages to
 * it.
 */
#include "script/program_console.h"

#include "devices/polling/com_thread_program.h"

#include <string>

void ProgramConsolePrint(std::string_view text) {
    // The window is read anew on each call; while there is no window, the text is dropped.
    const HWND window = ProgramWindow.load();
    if (window == 0 || text.empty())
        return;
    PostMessage(window, WM_PROGRAM_CONSOLE, 0, 0, std::string(text));
}

void ProgramConsoleClear() {
    const HWND window = ProgramWindow.load();
    if (window != 0)
        PostMessage(window, WM_PROGRAM_CONSOLE, 0, 1);
}
