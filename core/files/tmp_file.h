#pragma once
// A temporary file name in the program folder; its file is deleted when the holder ends.
#include <string>

class TMPFILE {
public:
    TMPFILE() = default;
    ~TMPFILE();
    TMPFILE(const TMPFILE&) = delete;
    TMPFILE& operator=(const TMPFILE&) = delete;

    // Name := program folder + the source name cut at its first "." (at most 63 characters) + the tick
    // count + the source's extension; a file already under that name is deleted.
    void MakeName(const std::string& sourceName);
    // Moves an existing file to a fresh name; true when it is there afterwards.
    bool RenameFrom(const std::string& sourceName);
    // Deletes the named file when it exists.
    void Delete();

    std::string Name;
};
