/*
 * Reads and writes the line controller records of "Cmv.ini", one section per record, through
 * TFastIniFile, opening the file anew in each public call. ReadAll numbers the records by counting
 * up from CMV0, so a gap ends the list and later sections are ignored. Adding writes the section
 * after the last counted one, and deleting rewrites the whole remaining list through a temporary
 * file so that the numbers stay gapless. The file also converts the voice-switching values to and
 * from their text form and builds a line's display text.
 */
#include "devices/polling/line_config.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t SdpScanLimit = 32;

std::string SectionName(int n) {
    return "CMV" + std::to_string(n);
}

// Missing keys take their defaults: port 2000, threshold 100, signal 20 and silence 300. Name and
// LuchNumbers are cut by Utf8Truncate to one less than their sizes.
bool ReadRecord(TFastIniFile& ini, CMVINFO& record, int n) {
    const std::string section = SectionName(n);
    if (!ini.SectionExists(section))
        return false;
    // Only the low byte of the file's value is kept here, so a Remote of 258 reads as 2; Threshold
    // is narrowed the same way.
    record.Remote = static_cast<std::uint8_t>(ini.ReadInteger(section, "Remote", 0));
    record.ComPort = ini.ReadInteger(section, "ComPort", 0);
    record.Port = ini.ReadInteger(section, "Port", 2000);
    record.Name = Utf8Truncate(ini.ReadString(section, "Name", ""), CMVINFO::NameSize - 1);
    record.LuchNumbers =
        Utf8Truncate(ini.ReadString(section, "LuchNumbers", ""), CMVINFO::LuchNumbersSize - 1);
    record.Sdp.Threshold = static_cast<std::uint8_t>(ini.ReadInteger(section, "Threshold", 100));
    record.Sdp.Signal = ini.ReadInteger(section, "Signal", 20);
    record.Sdp.Silence = ini.ReadInteger(section, "Silence", 300);
    record.Sdp.Use = ini.ReadBool(section, "Use", false);
    record.Log = ini.ReadBool(section, "Log", false);
    record.Disabled = ini.ReadBool(section, "Disabled", false);
    return true;
}

void WriteRecord(TFastIniFile& ini, const CMVINFO& record, int n) {
    const std::string section = SectionName(n);
    ini.WriteInteger(section, "Remote", record.Remote);
    ini.WriteInteger(section, "ComPort", record.ComPort);
    ini.WriteInteger(section, "Port", record.Port);
    ini.WriteString(section, "Name", Utf8Truncate(record.Name, CMVINFO::NameSize - 1));
    ini.WriteString(section, "LuchNumbers", Utf8Truncate(record.LuchNumbers, CMVINFO::LuchNumbersSize - 1));
    // Threshold is narrowed to its low byte before it is written, so a Threshold of 300 is saved
    // as 44.
    ini.WriteInteger(section, "Threshold", static_cast<std::uint8_t>(record.Sdp.Threshold));
    ini.WriteInteger(section, "Signal", record.Sdp.Signal);
    ini.WriteInteger(section, "Silence", record.Sdp.Silence);
    ini.WriteBool(section, "Use", record.Sdp.Use);
    ini.WriteBool(section, "Log", record.Log);
    ini.WriteBool(section, "Disabled", record.Disabled);
}

std::vector<CMVINFO> ReadAll(TFastIniFile& ini) {
    std::vector<CMVINFO> lines;
    // One record is reused for every section; each successful read sets every field before the
    // record is copied in.
    CMVINFO record;
    while (ReadRecord(ini, record, static_cast<int>(lines.size())))
        lines.push_back(record);
    return lines;
}

} // namespace

std::string SdpToText(const SDPPARAMS& values) {
    return std::to_string(values.Threshold) + " " + std::to_string(values.Signal) + " " +
           std::to_string(values.Silence);
}

// Threshold is parsed from the start of the text. Signal and Silence are set only when the scan
// reaches another non-blank run after a blank: "100 20 300" sets all three, while "100" leaves
// Signal and Silence as they were.
void SdpFromText(SDPPARAMS& values, std::string_view text) {
    std::size_t pos = 0;
    // Moves pos while the character is (or is not) a blank; false at the end of the text or once more
    // than the scan limit has been passed.
    const auto skip = [&](bool blanks) {
        while (pos < text.size() && (text[pos] == ' ') == blanks) {
            // The scan stops once pos passes 32, so a number that starts later is not read.
            if (++pos > SdpScanLimit)
                return false;
        }
        return pos < text.size();
    };
    const auto next = [&](std::int32_t& value) {
        if (!skip(false) || !skip(true))
            return false;
        value = IniStrToInt(text.substr(pos));
        return true;
    };
    values.Threshold = IniStrToInt(text);
    if (next(values.Signal))
        next(values.Silence);
}

std::string LineConfigPath() {
    return MakeProgramPath("Cmv.ini");
}

bool CmvInfoLoad(CMVINFO& record, int n) {
    TFastIniFile ini(LineConfigPath());
    return ReadRecord(ini, record, n);
}

std::vector<CMVINFO> CmvInfoLoadAll() {
    TFastIniFile ini(LineConfigPath());
    return ReadAll(ini);
}

bool CmvInfoSave(const CMVINFO& record, int n, const std::string& fileName) {
    // An empty name saves into "Cmv.ini"; any other name goes through MakeProgramPath.
    TFastIniFile ini(fileName.empty() ? LineConfigPath() : MakeProgramPath(fileName));
    WriteRecord(ini, record, n);
    return ini.Save();
}

std::string CmvInfoDescribe(const CMVINFO& record) {
    // ComPort is 0-based but shown 1-based, so port 0 appears as COM1.
    const std::string com = std::to_string(record.ComPort + 1);
    const std::string port = " (порт " + std::to_string(record.Port) + ")";
    std::string text;
    switch (record.Remote) {
    case 0:
        text = "ЦМВ-Л-4 (COM" + com + ")";
        break;
    case 1:
        text = "ЦМВ-Л-4 ZO2DOD:" + record.Name + port;
        break;
    case 2:
        text = "ZUL73GW:" + record.Name + port;
        break;
    case 3:
        text = "ЦМВ-М  (COM" + com + ")";
        break;
    case 4:
        text = "ЦМВ-МE " + record.Name + port;
        break;
    default:
        text = "Тип неизвестен";
        break;
    }
    if (record.Disabled)
        text += "  - ВЫКЛЮЧЕН";
    return text;
}

int CmvInfoCount() {
    TFastIniFile ini(LineConfigPath());
    return static_cast<int>(ReadAll(ini).size());
}

CMVINFO CmvInfoNew(int lineNumber) {
    CMVINFO record;
    record.Remote = 2;
    record.Name = "127.0.0.1";
    record.Port = 0;
    record.LuchNumbers = std::to_string(lineNumber);
    return record;
}

int CmvInfoAdd(const CMVINFO& record) {
    TFastIniFile ini(LineConfigPath());
    // The new record takes the first missing number: with CMV0, CMV1 and CMV3 present it becomes
    // CMV2, which makes CMV3 countable again.
    const int n = static_cast<int>(ReadAll(ini).size());
    WriteRecord(ini, record, n);
    return ini.Save() ? n : -1;
}

bool CmvInfoDelete(int n) {
    const std::string path = LineConfigPath();
    std::vector<CMVINFO> lines;
    {
        TFastIniFile ini(path);
        // Lines of a file that could not be read are unknown: nothing is renumbered.
        if (ini.Error())
            return false;
        lines = ReadAll(ini);
    }
    // This check comes after the read, so an n that is out of range leaves the file untouched.
    if (n < 0 || n >= static_cast<int>(lines.size()))
        return false;
    lines.erase(lines.begin() + n);

    // Written whole through "Cmv.tmp", which replaces "Cmv.ini" in one rename: the file is never missing.
    TFastIniFile ini(path, true);
    for (std::size_t i = 0; i < lines.size(); ++i)
        WriteRecord(ini, lines[i], static_cast<int>(i));
    return ini.Save();
}

bool CmvInfoDeleteAll() {
    const std::string path = LineConfigPath();
    // A file that is already absent counts as success.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}
