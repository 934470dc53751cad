/*
 * Reads and changes the key registry for the key windows, and copies holders' photos into the
 * program's "Foto" folder. It also maps a key group to a row colour through an eight-entry table.
 * The registry scans read records by index and stop at the first index that cannot be read.
 */
#include "mainwindow/keys/key_lists.h"

#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<KeyGridRow> KeyGroupRows(TMCODES& registry, int group) {
    std::vector<KeyGridRow> rows;
    TMCODE record;
    // The loop stops at the first failed ReadAt. Row Index keeps the registry position, so rows of
    // one group can have gaps, for example 0, 3, 7.
    for (int i = 0; registry.ReadAt(record, i); ++i)
        if (record.Group == group)
            rows.push_back({i, record.CodeText(), record.Name});
    return rows;
}

std::vector<std::string> RegistryOrganisations(TMCODES& registry) {
    std::vector<std::string> names;
    TMCODE record;
    for (int i = 0; registry.ReadAt(record, i); ++i)
        if (!record.Org.empty() && std::find(names.begin(), names.end(), record.Org) == names.end())
            names.push_back(record.Org);
    return names;
}

bool MoveKeyToGroup(TMCODES& registry, const TMCODE& record, std::uint8_t group) {
    return registry.Move(record, group);
}

std::string PhotoFolder() {
    const std::string folder = MakeProgramPath("Foto");
    // An empty result means no folder. AssignPhotoFile relies on this to refuse every photo.
    return ForceDirectories(folder) ? folder : std::string();
}

std::optional<std::string> AssignPhotoFile(const std::string& chosen) {
    const std::string folder = PhotoFolder();
    if (folder.empty())
        return std::nullopt;
    const fs::path source(chosen);
    const std::string name = source.filename().string();
    // A path ending in a separator has no file name and is refused before anything is read.
    if (name.empty() || !IsSafeFileName(name))
        return std::nullopt;
    std::error_code error;
    // When either path cannot be compared, the error leaves equivalent false. The file is then
    // treated as outside the folder and copied.
    if (fs::equivalent(source.parent_path(), folder, error))
        return "Foto\\" + name;
    std::string bytes;
    if (!ReadWholeFile(chosen, bytes))
        return std::nullopt;
    const std::string stem = source.stem().string();
    const std::string extension = source.extension().string();
    // The loop ends only through a return: a free name is written, or an existing file with the
    // same bytes is reused.
    for (int n = 1;; ++n) {
        // Example: for "anna.jpg" the candidates are "anna.jpg", then "anna_2.jpg", then
        // "anna_3.jpg", and so on.
        const std::string candidate = n == 1 ? name : stem + "_" + std::to_string(n) + extension;
        const std::string destination = folder + "/" + candidate;
        if (!FileExists(destination))
            return ReplaceFile(destination, bytes) ? std::optional("Foto\\" + candidate) : std::nullopt;
        std::string existing;
        // A name already taken by identical bytes is reused instead of writing another copy. A
        // different file or an unreadable one moves on to the next number.
        if (ReadWholeFile(destination, existing) && existing == bytes)
            return "Foto\\" + candidate;
    }
}

namespace {

struct GroupColor {
    std::int32_t Value; // red in the low byte
    bool WhiteText;
};
constexpr GroupColor GroupColors[8] = {
    {0xFF0000, true},  // blue
    {0x0000FF, true},  // red
    {0x00FF00, false}, // lime
    {0x00FFFF, false}, // yellow
    {0xFFFF00, false}, // aqua
    {0x008080, true},  // olive
    {0xFF00FF, true},  // fuchsia
    {0x808000, true},  // teal
};

} // namespace

std::int32_t KeyGroupColor(int group) {
    // Masking with 7 maps any group into the eight entries: group 9 uses entry 1 and group -1 uses
    // entry 7.
    return GroupColors[group & 7].Value;
}

bool KeyGroupTextWhite(int group) {
    return GroupColors[group & 7].WhiteText;
}
