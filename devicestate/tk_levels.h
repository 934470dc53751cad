#pragma once
// The last intercom test levels of every object, "TK.dat" in the program folder: one section per named
// object; a lift block keeps "0" (panel 1) and "1" (panel 2), a voice block one key by its location.
#include <optional>
#include <string>

class GraphPointList;
class TGraphPoint;

// Key of a voice block's level by its location: electrical room "3", basement "2", lift panel "0".
std::optional<std::string> VoiceBlockTkKey(unsigned podval);

// Rewrites "TK.dat" with the levels of the objects of the list; without any, the file is removed.
// False when the file could not be written.
bool SaveTkResults(const GraphPointList& list);
bool SaveTkResults();
// Reads the levels back when "TK.dat" exists; a missing key keeps the current level.
void LoadTkResults(const GraphPointList& list);
void LoadTkResults();
