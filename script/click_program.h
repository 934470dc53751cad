#pragma once
// Click programs of map objects: a control program file run once when its object is clicked.
#include <string>

// Loads the program file and runs it once from its start with a temporary interpreter. True when the
// file held a program and it was run, whatever the run reported; false for a missing, unreadable or
// empty file.
bool RunClickProgramFile(const std::string& path);
