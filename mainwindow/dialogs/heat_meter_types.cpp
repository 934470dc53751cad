/*
 * Reads heat-meter descriptions from ini files in the program folder. A device type leads to its
 * entry, the entry's file name to a checked full path, and that path to the parameter list. Each
 * step gives an empty result when its file or section is missing.
 */
#include "mainwindow/dialogs/heat_meter_types.h"

#include "core/ini/fast_ini_file.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

std::optional<THeatMeterType> ReadHeatMeterType(std::int32_t deviceType) {
    const std::string path = MakeProgramPath(HeatMeterTypesFile);
    if (!FileExists(path))
        return std::nullopt;
    TFastIniFile ini(path);
    TIniSection* section = ini.FindSection(std::to_string(deviceType));
    // Types outside 1..255 give none even when the file has a section of that name.
    if (deviceType < 1 || deviceType > 255 || !section)
        return std::nullopt;
    return THeatMeterType{section->ReadString("File", ""), section->ReadString("Name", "")};
}

std::optional<std::string> HeatMeterParamPath(const THeatMeterType& type) {
    // The name comes from a data file: it must stay inside the program folder.
    std::string name = type.File;
    // Backslashes become slashes, so names written with either separator go through the same
    // relative-path check.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (!IsSafeRelativePath(name))
        return std::nullopt;
    const std::string path = MakeProgramPath(name);
    if (!FileExists(path))
        return std::nullopt;
    return path;
}

std::vector<THeatMeterParam> ReadHeatMeterParams(const std::string& path) {
    std::vector<THeatMeterParam> params;
    if (!FileExists(path))
        return params;
    TFastIniFile ini(path);
    // Sections are read in order from "1" and a gap ends the list: with sections 1, 2 and 4, only
    // two parameters are returned.
    for (int n = 1; n <= HeatMeterParamLimit; ++n) {
        TIniSection* section = ini.FindSection(std::to_string(n));
        if (!section)
            break;
        THeatMeterParam param;
        param.Name = section->ReadString("Name", "?");
        param.Template = section->ReadString("S", "%1.3f");
        // Min and Max stay empty optionals when the key is absent, which keeps a missing bound
        // apart from an empty one.
        if (section->ParamExists("Min"))
            param.Min = section->ReadString("Min", "");
        if (section->ParamExists("Max"))
            param.Max = section->ReadString("Max", "");
        params.push_back(std::move(param));
    }
    return params;
}
