#pragma once
// The key registry as the key windows show it: the keys of one group, the organisations already named,
// moving a key to another group and putting a holder's photo into the program's "Foto" folder.
#include "core/keys/touch_keys_registry.h"
#include "platform/program_path.h"

#include <optional>
#include <string>
#include <vector>

// One key of a group as the key grid shows it.
struct KeyGridRow {
    int Index = 0; // record number in the registry
    std::string Code;
    std::string Name;
};

// The keys of that group in registry order.
std::vector<KeyGridRow> KeyGroupRows(TMCODES& registry, int group);
// Every organisation named in the registry, not empty, each once (letter case counting), in order of
// first appearance.
std::vector<std::string> RegistryOrganisations(TMCODES& registry);
// Removes every record of the record's code and group and adds the record with the new group.
bool MoveKeyToGroup(TMCODES& registry, const TMCODE& record, std::uint8_t group);

// The photo folder "Foto" of the program folder, made when missing; "" when it cannot be made.
std::string PhotoFolder();
// Puts the chosen picture into the photo folder and answers the path to store ("Foto\" and the name). A
// file already in the folder stays where it is. Another one is copied under its own name, or under a
// name of its own ("name_2.jpg", ...) when a different picture has that name there; a file there with
// the same bytes is used instead of a copy. None when the picture cannot be read or copied.
std::optional<std::string> AssignPhotoFile(const std::string& chosen);

// The colour of a key group's selected row in the key grid (a Windows colour value), and whether its text
// is white (else black).
std::int32_t KeyGroupColor(int group);
bool KeyGroupTextWhite(int group);
