#pragma once
// Event kinds of the journal: their names, colours and the class words of web clients.
#include <array>
#include <cstdint>
#include <string>

// A colour as Windows stores it: red in the low byte, then green, then blue.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}

inline constexpr int JournalKindCount = 32;

// Event kinds named by the journal's writers and readers.
enum JournalKind : std::uint8_t {
    JK_UNKNOWN = 0,
    JK_SECURITY = 1,
    JK_TEMP_THRESHOLD = 2,
    JK_TEMP_GRADIENT = 3,
    JK_CALL = 4,
    JK_LINK_RESTART = 5,
    JK_STOP_BUTTON = 6,
    JK_LIFT_MOVE = 7,
    JK_LIFT_FAULT = 8,
    JK_SAFETY_TRIP = 9,
    JK_NO_POWER = 10,
    JK_NO_ANSWER = 11,
    JK_PROGRAM_START = 12,
    JK_PROGRAM_EXIT = 13,
    JK_ALL_OK = 14,
    JK_TALK = 15,
    JK_LIFT_RESET = 16,
    JK_UB_DEBUG = 17,
    JK_UKSL_DEBUG = 18,
    JK_CALL_MACHINE_ROOM = 19,
    JK_CALL_BASEMENT = 20,
    JK_CALL_ELECTRICAL_ROOM = 21,
    JK_NO_MOVE = 22,
    JK_STARTER = 23,
    JK_LIGHT = 24,
    JK_PARAMETER = 25,
    JK_TUMBLER = 26,
    JK_INDICATOR = 27,
    JK_TEMPERATURE = 28,
    JK_CODE_KEY = 29,
    JK_USER = 30,
    JK_SAFETY_SWITCH = 31,
};

struct JournalKindColorPair {
    COLORREF Background;
    COLORREF Font;
};

// Indexed by kind 0..31.
extern const std::array<const char*, JournalKindCount> JournalKindNames;
extern const std::array<JournalKindColorPair, JournalKindCount> JournalKindColors;
extern const std::array<const char*, JournalKindCount> JournalKindClasses;

// The kind's name; a kind outside 0..31 is named as kind 0.
std::string JournalKindName(int kind);
// Background, text colour and web word of a record, with the end states of kinds 1, 8, 9 and 11.
COLORREF JournalKindColor(int kind, std::int32_t value);
COLORREF JournalKindFontColor(int kind, std::int32_t value);
std::string JournalKindClass(int kind, std::int32_t value);
