#pragma once
// Replacing writes of files in a folder the user chose: the temporary file takes a name no file there has,
// so none of the user's own files is overwritten on the way.
#include <string>
#include <string_view>

// Writes (or replaces) the file whole; false when it could not be written (an old file then stays).
bool WriteUserFile(const std::string& path, std::string_view bytes);
