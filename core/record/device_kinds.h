#pragma once
// Device kinds 0..23 of map objects: their names, the control-program keyword and the kind groups that
// the rest of the program asks instead of comparing kind numbers. The per-object rules take the few
// record fields they read as plain values, so the device record answers through them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr int DeviceKindCount = 24;

// Names of a kind; outside 0..23 "Неизв." and "Неизвестное оборудование".
const char* KindShortName(std::uint8_t kind);
const char* KindLongName(std::uint8_t kind);
// Latin word that new control-program names are made of; nullptr for kind 23 and above.
const char* KindKeyword(std::uint8_t kind);

// Kind groups.
bool IsLineKind(std::uint8_t kind);          // at an address on a line
bool IsNetworkKind(std::uint8_t kind);       // reached over IP by the ping thread
bool IsPolledKind(std::uint8_t kind);        // line kinds and kind 18
bool NeedsDataSourceKind(std::uint8_t kind); // the properties dialog requires the source block
bool HasDataSourceKind(std::uint8_t kind);   // the properties dialog shows the data-source page
bool HasStateTextsKind(std::uint8_t kind);   // has "TextNorma" and "TextAlarm"
bool IsAlwaysVisibleKind(std::uint8_t kind); // cannot be hidden; true outside 0..23

// Attrib bits read by the per-object rules.
inline constexpr std::uint32_t AttribLiftControllerPolled = 0x00000008; // bit 3
inline constexpr std::uint32_t AttribFourTemperatures = 0x00000800;     // bit 11
inline constexpr std::uint32_t AttribSerialLift = 0x08000000;           // bit 27
inline constexpr std::uint32_t AttribShown = 0x40000000;                // bit 30

// Short name of one object: a kind-0 block is "ЖРН-Л" with its lift controller polled, else "ЖРН".
const char* PointKindShortName(std::uint8_t kind, std::uint32_t attrib);
// The object is drawn: always while the operator may move or edit objects, else by Attrib bit 30.
bool PointIsShown(std::uint32_t attrib, bool mapMove, bool mapEditPoint);
// A kind-0 block that reports a lift's state: lift controller polled, serial lift, or (without the four
// temperature sensors) fault sensor 1 or 2 on an input (low three bits of JrnAlarm1 / JrnAlarm2).
bool PointHasLiftState(std::uint8_t kind, std::uint32_t attrib, std::uint8_t jrnAlarm1,
                       std::uint8_t jrnAlarm2);
// Lift controller polled and firmware version above 99: a hoist dispatch block.
bool PointIsFrjBlock(std::uint32_t attrib, std::uint8_t firmwareVersion);

// Proposed control-program name of a new object: the kind keyword followed by 1, 2, 3, ..., the first
// that nameTaken (asked without regard to case by the caller's list) refuses; "" when the kind has no
// keyword.
std::string ProposeProgName(std::uint8_t kind, const std::function<bool(std::string_view)>& nameTaken);
