#pragma once
// Whole-file reads and replacing writes: every file rewritten whole goes through a temporary file in the
// same folder that is renamed over the old one.
#include <functional>
#include <string>
#include <string_view>

// Reads a whole file into bytes; false when it cannot be opened or a read fails.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The temporary file a replacing write of path goes through by default: the same folder and name with
// the extension ".tmp" in place of its own ("Cmv.ini" -> "Cmv.tmp"; "Cmv.tmp" -> "Cmv.tmp.tmp").
std::string ReplaceTempPath(const std::string& path);

struct ReplaceOptions {
    // Permission bits of a new file; an existing file keeps its own unless ForceMode is set.
    unsigned Mode = 0644;
    bool ForceMode = false;
    // The temporary file; empty: ReplaceTempPath(path). A file left there by an earlier run is replaced.
    std::string TempPath;
};

// Writes the new content through fill (which writes to the descriptor it is given and answers whether
// all went well) into the temporary file and renames that over path. On failure (fill answered false or
// threw, or a write, sync, close or rename failed) path stays as it was, the temporary file is removed
// and false is returned. Writes through one temporary file take turns within the program.
bool ReplaceFileStreamed(const std::string& path, const std::function<bool(int fd)>& fill,
                         const ReplaceOptions& options = {});
// The same with the bytes as the new content.
bool ReplaceFile(const std::string& path, std::string_view bytes, unsigned mode = 0644,
                 bool forceMode = false);

// Removes a temporary file that a replacing write left behind when the program ended during it; waits
// for a write of this program that is using it now.
void RemoveStaleTemp(const std::string& tempPath);

// True when a file or folder exists at the path.
bool FileExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
