#pragma once
// Names of the touch-key groups, section "Name" of "KeyGroups.ini" in the program folder.
#include <string>
#include <string_view>

// The name of group n; without a key "Группа " followed by n + 1.
std::string GetKeyGroupName(int n);
// Writes the name of group n; an empty text writes nothing. False when the file could not be saved.
bool SetKeyGroupName(int n, std::string_view text);
