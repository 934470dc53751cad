#pragma once
// Whole-file reads and replacing writes.
#include <string>
#include <string_view>

// Reads a whole file into bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes the bytes to a temporary file in the same folder and renames it over the path.
// On failure the old file stays as it was and false is returned. mode is used for a new file;
// an existing file keeps its permission bits unless forceMode is set.
bool ReplaceFile(const std::string& path, std::string_view bytes, unsigned mode = 0644,
                 bool forceMode = false);

// True when a file or folder exists at the path.
bool FileExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
