#pragma once
// Control-program files as the program window saves them.
#include <string>
#include <string_view>

// Writes the lines of the text in Windows-1251, each ended by CR LF, to a temporary file renamed over the
// old one; an empty name writes "Test.bas" in the program folder. False, the old file kept, on failure.
bool SaveProgramFile(const std::string& fileName, std::string_view text);
