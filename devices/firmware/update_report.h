#pragma once
// The firmware update report "Update.txt" in the program folder: one line per event of the loaders.
#include <string_view>

// Appends: the local date and time followed by five blanks when withTime, the text, CR LF when newLine.
// Nothing happens when the file cannot be opened.
void AppendUpdateReport(std::string_view text, bool newLine, bool withTime);
