/*
 * Group names live in an INI file in the program folder, keyed by group number. A missing file or
 * key gives the default name instead.
 */
#include "core/keys/key_groups.h"

#include "core/ini/fast_ini_file.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

namespace {

constexpr const char* FileName = "KeyGroups.ini";
constexpr const char* Section = "Name";

// Group numbers start at 0 and the default name counts from 1: n = 0 gives the name ending in 1.
std::string DefaultName(int n) {
    return "Группа " + std::to_string(n + 1);
}

} // namespace

std::string GetKeyGroupName(int n) {
    const std::string path = MakeProgramPath(FileName);
    if (!FileExists(path))
        return DefaultName(n);
    TFastIniFile ini(path);
    return ini.ReadString(Section, std::to_string(n), DefaultName(n));
}

bool SetKeyGroupName(int n, std::string_view text) {
    if (text.empty())
        return true;
    TFastIniFile ini(MakeProgramPath(FileName));
    ini.WriteString(Section, std::to_string(n), text);
    return ini.Save();
}
