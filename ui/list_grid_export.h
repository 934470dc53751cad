#pragma once
// The export files of the list grids: one line per grid row (the header row first), cells joined by ";"
// (CSV) or a TAB (text), CR LF after every line, Windows-1251. A cell holding the separator, a quote
// or a line break is put in double quotes with its quotes doubled, so it stays one field.
#include <string>
#include <vector>

using GridRows = std::vector<std::vector<std::string>>;

// The file's bytes.
std::string GridExportBytes(const GridRows& rows, bool csv);
// Writes (or replaces) the file; false when it could not be written whole (an old file then stays).
bool WriteGridExport(const std::string& fileName, const GridRows& rows, bool csv);
