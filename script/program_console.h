#pragma once
// The debug console of the program window as control-program runs reach it: posted messages only, so a
// run never waits for the window thread.
#include <string_view>

// Posts the text as a debug line (WM_PROGRAM_CONSOLE, lParam 0) while the program window exists; an empty
// text is not posted.
void ProgramConsolePrint(std::string_view text);
// Posts WM_PROGRAM_CONSOLE with lParam 1 (clear the debug lines) while the program window exists.
void ProgramConsoleClear();
