/*
 * Reads and writes a lift block's settings record as an INI file under the program folder, with
 * the name in [Point] and every other value in [Params]. LcfLoad fills a fresh record, reading the
 * link-controller values first and the rest only when the file holds UBStop, which marks the full
 * form and sets FullForm. LcfSave writes every value except FullForm and Register6. LcfSaveShort
 * writes only the name and the four link-controller bytes, so a file it writes loads back as the
 * short form. The small helpers below fix the section and map switches to the On and Off bytes.
 */
#include "devices/firmware/lcf_file.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <string_view>

namespace {

constexpr std::string_view PointSection = "Point";
constexpr std::string_view ParamsSection = "Params";

// The integer is cut to its low byte with no range check, so 300 in the file is read as 44.
std::uint8_t Byte(TFastIniFile& ini, std::string_view key, int def) {
    return static_cast<std::uint8_t>(ini.ReadInteger(ParamsSection, key, def));
}

// A switch from the file becomes On or Off and never 0, so a loaded switch always holds one of
// these two bytes.
std::uint8_t Switch(TFastIniFile& ini, std::string_view key, bool def) {
    return ini.ReadBool(ParamsSection, key, def) ? LCFDATA::On : LCFDATA::Off;
}

void WriteByte(TFastIniFile& ini, std::string_view key, std::uint8_t value) {
    ini.WriteInteger(ParamsSection, key, value);
}

// Only On is written as true. Any other byte, 0 included, is written as false and loads back as
// Off.
void WriteSwitch(TFastIniFile& ini, std::string_view key, std::uint8_t value) {
    ini.WriteBool(ParamsSection, key, value == LCFDATA::On);
}

void WriteName(TFastIniFile& ini, const LCFDATA& record) {
    ini.WriteString(PointSection, "Name", Utf8Truncate(record.Name, LCFDATA::NameChars));
}

} // namespace

bool LcfLoad(LCFDATA& record, const std::string& fileName) {
    // The record is reset first, so a missing file or a short-form file leaves every field it does
    // not read at zero.
    record = LCFDATA{};
    const std::string path = MakeProgramPath(fileName);
    if (!FileExists(path))
        return false;
    TFastIniFile ini(path);
    record.Name = Utf8Truncate(ini.ReadString(PointSection, "Name", ""), LCFDATA::NameChars);
    record.ULine = Byte(ini, "ULine", 0);
    record.OhrMask = Byte(ini, "OhrMask", 248);
    record.UseOPEN = Byte(ini, "UseOPEN", 255);
    record.UseUKL = Byte(ini, "UseUKL", 255);
    // Only LcfSave writes UBStop, so its absence marks the short form: the full-form fields keep
    // their zeros and FullForm stays 0.
    if (!ini.ValueExists(ParamsSection, "UBStop"))
        return true;
    record.FullForm = 1;
    record.UBStop = Switch(ini, "UBStop", true);
    record.PorogR0 = Byte(ini, "PorogR0", 240);
    record.PorogR4L = Byte(ini, "PorogR4L", 71);
    record.PorogR4H = Byte(ini, "PorogR4H", 54);
    record.PorogUB = Byte(ini, "PorogUB", 5);
    record.EnableFaza = Switch(ini, "EnableFaza", false);
    record.EnableUKSL = Switch(ini, "EnableUKSL", false);
    record.EnableUB = Switch(ini, "EnableUB", false);
    record.ANormMask = Byte(ini, "ANormMask", 0);
    record.ATimeMask = Byte(ini, "ATimeMask", 0);
    record.ATime = Byte(ini, "ATime", 0);
    record.RazgonBS = Byte(ini, "RazgonBS", 20);
    record.MinMS = Byte(ini, "MinMS", 8);
    record.MaxMS = Byte(ini, "MaxMS", 62);
    record.MinBS = Byte(ini, "MinBS", 18);
    record.MaxBS = Byte(ini, "MaxBS", 124);
    record.UkslKS = Byte(ini, "UkslKS", 0);
    for (std::size_t i = 0; i < record.PorogLK.size(); ++i)
        record.PorogLK[i] = Byte(ini, "PorogLK" + std::to_string(i), 0);
    record.VersionKS = Byte(ini, "VersionKS", 0);
    record.VersionLK = Byte(ini, "VersionLK", 0);
    record.Floors = Byte(ini, "Floors", 0);
    return true;
}

// A fresh image replaces the old file whole, so keys of an earlier form do not survive.
bool LcfSave(const LCFDATA& r, const std::string& fileName) {
    TFastIniFile ini(MakeProgramPath(fileName), true);
    WriteName(ini, r);
    WriteSwitch(ini, "UBStop", r.UBStop);
    WriteByte(ini, "PorogR0", r.PorogR0);
    WriteByte(ini, "PorogR4L", r.PorogR4L);
    WriteByte(ini, "PorogR4H", r.PorogR4H);
    WriteByte(ini, "PorogUB", r.PorogUB);
    WriteSwitch(ini, "EnableFaza", r.EnableFaza);
    WriteSwitch(ini, "EnableUKSL", r.EnableUKSL);
    WriteSwitch(ini, "EnableUB", r.EnableUB);
    WriteByte(ini, "ANormMask", r.ANormMask);
    WriteByte(ini, "ATimeMask", r.ATimeMask);
    WriteByte(ini, "ATime", r.ATime);
    WriteByte(ini, "ULine", r.ULine);
    WriteByte(ini, "OhrMask", r.OhrMask);
    WriteByte(ini, "RazgonBS", r.RazgonBS);
    WriteByte(ini, "MinMS", r.MinMS);
    WriteByte(ini, "MaxMS", r.MaxMS);
    WriteByte(ini, "MinBS", r.MinBS);
    WriteByte(ini, "MaxBS", r.MaxBS);
    WriteByte(ini, "UkslKS", r.UkslKS);
    WriteByte(ini, "UseOPEN", r.UseOPEN);
    WriteByte(ini, "UseUKL", r.UseUKL);
    for (std::size_t i = 0; i < r.PorogLK.size(); ++i)
        WriteByte(ini, "PorogLK" + std::to_string(i), r.PorogLK[i]);
    WriteByte(ini, "VersionKS", r.VersionKS);
    WriteByte(ini, "VersionLK", r.VersionLK);
    WriteByte(ini, "Floors", r.Floors);
    return ini.Save();
}

bool LcfSaveShort(const LCFDATA& r, const std::string& fileName) {
    TFastIniFile ini(MakeProgramPath(fileName), true);
    WriteName(ini, r);
    WriteByte(ini, "ULine", r.ULine);
    WriteByte(ini, "OhrMask", r.OhrMask);
    WriteByte(ini, "UseOPEN", r.UseOPEN);
    WriteByte(ini, "UseUKL", r.UseUKL);
    return ini.Save();
}

// Zero maximums fail before the sum is taken. The sum wraps at 256: with the defaults 8, 62, 18
// and 124 it is 212, and with four bounds of 100 it is 400, which is compared as 144.
bool LcfSpeedChecksumOk(const LCFDATA& r) {
    if (r.MaxMS == 0 || r.MaxBS == 0)
        return false;
    return static_cast<std::uint8_t>(r.MinMS + r.MaxMS + r.MinBS + r.MaxBS) == r.UkslKS;
}
