#pragma once
// Heat-meter descriptions: "Теплосчетчики.ini" names each device type's parameter file, and a parameter
// file names the type's parameters, in sections "1", "2", ...
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* HeatMeterTypesFile = "Теплосчетчики.ini";
inline constexpr int HeatMeterParamLimit = 255;

struct THeatMeterType {
    std::string File; // parameter file, relative to the program folder
    std::string Name;
};

struct THeatMeterParam {
    std::string Name = "?";
    std::string Template = "%1.3f"; // key "S"
    std::optional<std::string> Min;
    std::optional<std::string> Max;
};

// The type's entry of the description file in the program folder; none when the file has no section for
// it.
std::optional<THeatMeterType> ReadHeatMeterType(std::int32_t deviceType);

// The full path of a type's parameter file when it names an existing file inside the program folder.
std::optional<std::string> HeatMeterParamPath(const THeatMeterType& type);

// The parameters of sections "1", "2", ... up to the first missing one, at most 255.
std::vector<THeatMeterParam> ReadHeatMeterParams(const std::string& path);
