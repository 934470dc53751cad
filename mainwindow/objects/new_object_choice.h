#pragma once
// What a result code of the new-object dialog makes: a device object of a kind with its option bits, a
// graph, a map text, a plug-in object or one of the two multi-object templates.
#include <cstdint>

// The dialog's result codes that are not plain device objects.
namespace NewObjectCode {
inline constexpr int None = -1;
inline constexpr int Graph = 26;
inline constexpr int Text = 27;
inline constexpr int MachineRoom = 30;
inline constexpr int Hoist = 31;
inline constexpr int FirstPlugin = 40;
} // namespace NewObjectCode

struct NewObjectChoice {
    enum class Way { Nothing, Object, Graph, Text, Plugin, MachineRoomTemplate, HoistTemplate };
    Way What = Way::Nothing;
    std::uint8_t Kind = 0;
    // Attrib of a device object, "switched off" and "shown" included.
    std::uint32_t Attrib = 0;
    // Plug-in number of a plug-in object.
    int Plugin = -1;
};

// The choice for a result code; a plug-in code whose number is not below pluginCount, and every code
// that names nothing, gives Way::Nothing.
NewObjectChoice ChoiceOfResult(int code, int pluginCount);
