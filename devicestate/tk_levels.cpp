/*
 * Stores and restores the intercom test levels of the map's objects in an INI file in the program
 * folder. ForEachLevel is the one place that maps a record to its sections and keys, so saving and
 * loading walk the same fields. A named lift block gives two keys under its name, a named voice
 * block gives one key chosen by VoiceBlockTkKey, and every other record gives none. Saving
 * rebuilds the file from a snapshot of the list, and loading reads each key back with the current
 * level as its default.
 */
#include "devicestate/tk_levels.h"

#include "core/ini/fast_ini_file.h"
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <cstdio>

namespace {

constexpr const char* FileName = "TK.dat";

// Runs f(section, key, level field) for every level the record keeps.
template <class F> void ForEachLevel(TGraphPoint& p, F&& f) {
    // Invalid or unnamed records have no section and are skipped. Two records with the same name
    // share a section, so on save the later one's values win and on load both get the same values.
    if (!IsValidPoint(&p))
        return;
    const std::string name = p.GetName();
    if (name.empty())
        return;
    if (p.Type == KindLiftBlock) {
        f(name, "0", p.Panel1Level);
        f(name, "1", p.Panel2Level);
    } else if (p.Type == KindVoiceBlock) {
        // A location outside 0..2 yields no key, so that level is neither saved nor loaded.
        if (const auto key = VoiceBlockTkKey(p.KindArea.Podval))
            f(name, *key, p.KindArea.PanelLevel);
    }
}

} // namespace

std::optional<std::string> VoiceBlockTkKey(unsigned podval) {
    switch (podval) {
    case 0:
        return "3";
    case 1:
        return "2";
    case 2:
        return "0";
    default:
        return std::nullopt;
    }
}

bool SaveTkResults(const GraphPointList& list) {
    const std::string path = MakeProgramPath(FileName);
    TFastIniFile ini(path, true);
    for (const auto& p : list.Snapshot())
        ForEachLevel(*p, [&ini](const std::string& section, const std::string& key,
                                const SharedValue<std::uint8_t>& level) {
            ini.WriteInteger(section, key, level.load());
        });
    // With no levels at all the file is removed. The save counts as done when the removal worked
    // or no file is left.
    if (ini.SectionCount() == 0)
        return std::remove(path.c_str()) == 0 || !FileExists(path);
    return ini.Save();
}

bool SaveTkResults() {
    return SaveTkResults(PointList);
}

void LoadTkResults(const GraphPointList& list) {
    const std::string path = MakeProgramPath(FileName);
    if (!FileExists(path))
        return;
    TFastIniFile ini(path);
    for (const auto& p : list.Snapshot())
        ForEachLevel(
            *p, [&ini](const std::string& section, const std::string& key, SharedValue<std::uint8_t>& level) {
                // A missing key returns the current level, so the level stays. The integer read is
                // cut to 8 bits, e.g. 300 becomes 44.
                level = static_cast<std::uint8_t>(ini.ReadInteger(section, key, level.load()));
            });
}

void LoadTkResults() {
    LoadTkResults(PointList);
}
