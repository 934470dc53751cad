/*
 * Writes and reads the map set INI file. WriteMapSet checks every name it would write before the
 * file is touched, then writes [Program], one [MapN] section per page numbered from 1, and
 * [Setup], and saves. ReadMapSet reads the same keys back and collects pages until the first
 * missing section number.
 */
#include "mainwindow/pages/map_set_file.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

namespace {

// Section names count from 1, so page index 0 is [Map1] and index 3 is [Map4].
std::string MapSection(std::size_t index) {
    return "Map" + std::to_string(index + 1);
}

// The file is Windows-1251 text, one key a line, trailing blanks dropped on reading: a file name with a line
// break, a character that code page has no form for, or a trailing blank would come back as another name.
bool KeptAsIs(const std::string& name) {
    if (name.find_first_of("\r\n") != std::string::npos)
        return false;
    // A name made of a single blank passes this check.
    if (name.size() > 1 && name.back() == ' ')
        return false;
    // A character with no Windows-1251 form comes back changed from the round trip, so the
    // comparison fails.
    return Cp1251ToUtf8(Utf8ToCp1251(name)) == name;
}

} // namespace

bool WriteMapSet(const std::string& fileName, const TMapSet& set) {
    if (fileName.empty())
        return false;
    // The form made by MakeRelativePath is both the one checked and the one written.
    const std::string program = MakeRelativePath(set.ProgramFileName);
    if (!KeptAsIs(program))
        return false;
    for (const TMapSetPage& page : set.Pages)
        if (!KeptAsIs(page.FileName))
            return false;
    // Nothing is written until every name has passed, so a rejected set leaves the existing file
    // as it was.
    TFastIniFile ini(fileName, true);
    ini.WriteString("Program", "FileName", program);
    ini.WriteBool("Program", "ProgEnable", set.ProgEnable);
    for (std::size_t i = 0; i < set.Pages.size(); ++i) {
        ini.WriteString(MapSection(i), "FileName", set.Pages[i].FileName);
        // A page with no UserName is written with an empty one, so after reading back the key
        // exists and UserName is an empty string, not none.
        ini.WriteString(MapSection(i), "UserName", set.Pages[i].UserName.value_or(""));
    }
    ini.WriteInteger("Setup", "MapCurrent", set.MapCurrent);
    return ini.Save();
}

std::optional<TMapSet> ReadMapSet(const std::string& fileName) {
    if (fileName.empty() || !FileExists(fileName))
        return std::nullopt;
    TFastIniFile ini(fileName);
    if (ini.Error())
        return std::nullopt;
    TMapSet set;
    set.ProgramFileName = ini.ReadString("Program", "FileName", "");
    set.ProgEnable = ini.ReadBool("Program", "ProgEnable", false);
    // A gap ends the list: with [Map3] missing, [Map4] and later sections are dropped.
    for (std::size_t i = 0; ini.SectionExists(MapSection(i)); ++i) {
        TMapSetPage page;
        page.FileName = ini.ReadString(MapSection(i), "FileName", "");
        if (ini.ValueExists(MapSection(i), "UserName"))
            page.UserName = ini.ReadString(MapSection(i), "UserName", "");
        set.Pages.push_back(std::move(page));
    }
    set.MapCurrent = ini.ReadInteger("Setup", "MapCurrent", 0);
    return set;
}
