/*
 * Builds a temporary name in the program folder from a source file's name and the tick count, and
 * can move that source file to it. The file is deleted on request or when the holder is destroyed.
 * Name stays empty until MakeName or RenameFrom runs, and until then Delete does nothing.
 */
#include "core/files/tmp_file.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <cstdio>
#include <unistd.h>

TMPFILE::~TMPFILE() {
    Delete();
}

void TMPFILE::MakeName(const std::string& sourceName) {
    std::string base = Utf8Truncate(sourceName, 63);
    const std::size_t dot = base.find('.');
    if (dot != std::string::npos)
        base.resize(dot);
    // The base is cut at the first "." but the extension starts at the last one: "data.v2.map" at
    // tick 5000 gives "data5000.map".
    const std::size_t lastDot = sourceName.rfind('.');
    const std::string extension = lastDot == std::string::npos ? std::string() : sourceName.substr(lastDot);
    Name = MakeProgramPath(base + std::to_string(GetTickCount()) + extension);
    if (FileExists(Name))
        ::unlink(Name.c_str());
}

bool TMPFILE::RenameFrom(const std::string& sourceName) {
    const std::string source = MakeProgramPath(sourceName);
    if (!FileExists(source))
        return false;
    MakeName(sourceName);
    // Name already holds the new name when rename fails, so Delete and the destructor act on that
    // name, not on the source.
    if (std::rename(source.c_str(), Name.c_str()) != 0)
        return false;
    return FileExists(Name);
}

void TMPFILE::Delete() {
    if (!Name.empty() && FileExists(Name))
        ::unlink(Name.c_str());
}
