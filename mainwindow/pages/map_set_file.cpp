#include "mainwindow/pages/map_set_file.h"

#include "core/ini/fast_ini_file.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

namespace {

std::string MapSection(std::size_t index) {
    return "Map" + std::to_string(index + 1);
}

} // namespace

bool WriteMapSet(const std::string& fileName, const TMapSet& set) {
    if (fileName.empty())
        return false;
    TFastIniFile ini(fileName, true);
    ini.WriteString("Program", "FileName", MakeRelativePath(set.ProgramFileName));
    ini.WriteBool("Program", "ProgEnable", set.ProgEnable);
    for (std::size_t i = 0; i < set.Pages.size(); ++i) {
        ini.WriteString(MapSection(i), "FileName", set.Pages[i].FileName);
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
