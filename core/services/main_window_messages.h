#pragma once
// The one table of window message numbers: those the main window handles with their parameters, the
// command codes of WM_MAIN_COMMAND, and the numbers that other windows reuse with a meaning of their own
// (each handled by its named window, never by the main window). A message that names an object carries
// the object's index in PointList and its Id; map texts, plug-in objects and remote clients are named by
// an id that the receiver resolves, never by a pointer.
#include "core/record/graph_point.h"
#include "platform/window_messages.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// --- Messages of the main window

// wParam the client id, lParam 0: run one received command line of that remote client.
inline constexpr UINT WM_CLIENT_COMMAND = WM_USER + 424;
// wParam argument (by code), lParam command code 0..30 (below).
inline constexpr UINT WM_MAIN_COMMAND = WM_APP + 400;
// wParam the record's Id, lParam its index in PointList.
inline constexpr UINT WM_OBJECT_STATE = WM_APP + 402;
// wParam channel index, lParam faulty-lift count of the channel's last cycle.
inline constexpr UINT WM_LIFT_BREAK = WM_APP + 403;
// A line request of another program of the same user, through the program's local socket: wParam the
// requester's id, lParam command << 24 | line << 16 | b1 << 8 | b0. The result is the answer (BlockAnswer).
inline constexpr UINT WM_BLOCK_REQUEST = WM_APP + 404;
// wParam the requester's id, lParam 0: that requester went (disconnected or silent too long); the lines it
// holds are given back.
inline constexpr UINT WM_BLOCK_REQUESTER_GONE = WM_APP + 424;
// wParam 0, lParam 0: one line of the phone program waits.
inline constexpr UINT WM_IPTEL_EVENT = WM_APP + 405;
// wParam value, lParam sub-command 0..4; the text of sub-command 1 travels as the message's text.
inline constexpr UINT WM_PROGRAM_MESSAGE = WM_APP + 406;
// lParam the map text's id; the caption travels as the message's text.
inline constexpr UINT WM_MAP_TEXT_CAPTION = WM_APP + 407;
// wParam colour, lParam the map text's id.
inline constexpr UINT WM_MAP_TEXT_COLOR = WM_APP + 408;
// wParam 0 or non-zero, lParam the map text's id.
inline constexpr UINT WM_MAP_TEXT_TRANSPARENT = WM_APP + 409;
// wParam colour, lParam the map text's id.
inline constexpr UINT WM_MAP_TEXT_FONT_COLOR = WM_APP + 410;
// wParam 0 or non-zero, lParam the map text's id.
inline constexpr UINT WM_MAP_TEXT_VISIBLE = WM_APP + 411;
// wParam 0, lParam the plug-in map object's id.
inline constexpr UINT WM_PLUGIN_REPAINT = WM_APP + 412;
// wParam 0, lParam operator command 0..39.
inline constexpr UINT WM_OPERATOR_COMMAND = WM_APP + 413;

// --- Command codes of WM_MAIN_COMMAND (lParam); "object" arguments are ObjectParam values.

enum MainCommandCode : LPARAM {
    MC_LAMP_PAUSED = 0,        // channel: lamp yellow
    MC_LAMP_CYCLE = 1,         // channel: lamp green, cycle time in the status rotation
    MC_EXCHANGE_DONE = 2,      // channel: link quality in the status rotation
    MC_SYSTEM_CHECK = 4,       // 0: the system check, automatic run
    MC_AUTO_TEST = 5,          // 0: automatic test-control of all talk devices
    MC_LIGHTS_ON = 6,          // 0
    MC_LIGHTS_OFF = 7,         // 0
    MC_KEY_PRESS = 8,          // virtual-key code: the map's hot keys
    MC_LAMP_ERROR = 9,         // channel: lamp red
    MC_STATUS_TEXT = 10,       // the message's text into status-bar panel 1
    MC_TEST_FAULT = 11,        // 0: test-control fault announcement and list
    MC_MOTOR_OVERHEAT = 12,    // object: stop the lift
    MC_TEMPERATURE_GRAPH = 13, // object
    MC_SAVE_UB_RECORD = 14,    // object: safety-device recording
    MC_TALK_OBJECT = 15,       // object: talk with it
    MC_SAVE_UKSL_RECORD = 16,  // object: speed-unit recording
    MC_NOTIFICATION = 17,      // 0: voice notification round
    MC_SEARCH_ADD = 18,        // address + line * 256 + 0x8000; for the search's opener, not the main window
    MC_LAMP_CYCLE_ALT = 19,    // channel: lamp dark green, as code 1
    MC_DELETE_OLD_AUDIO = 20,  // 0
    MC_DELETE_OBJECT = 21,     // object: removed from the map
    MC_UB_CHECK = 22,          // 0 safety-device check, 1 toggle check
    MC_STATISTICS_SNAPSHOT = 23, // 0
    // 0; the key record travels by value as the message's text (TMCODE::ToBytes).
    MC_SHOW_KEY_HOLDER = 24,
    MC_FULL_STATE_REPORT = 25, // 0: daily fault report
    MC_LAST_ALARMS = 26,       // object or 0
    MC_START_VIDEO = 28,       // 0
    MC_SECURITY_JOURNAL = 29,  // 0
    MC_SECURITY_ALARMS = 30,   // 0
};

// --- Numbers that other windows reuse with their own meaning

inline constexpr UINT WM_PUSH_TO_TALK = WM_APP + 400;        // talk windows, voice window
inline constexpr UINT WM_JOURNAL_CHANGED = WM_APP + 401;     // live journal window
inline constexpr UINT WM_PROGRAM_CONSOLE = WM_APP + 402;     // program window: lParam 0 line, 1 clear, 2 run
inline constexpr UINT WM_VOICE_CALL = WM_APP + 407;          // voice window
inline constexpr UINT WM_VOICE_HANGUP = WM_APP + 408;        // voice window
inline constexpr UINT WM_TEST_RESULT = WM_APP + 414;         // test results window
inline constexpr UINT WM_RECORDING_CLOSED = WM_APP + 414;    // network talk window
inline constexpr UINT WM_REPTASK_EDIT = WM_APP + 415;        // replacement tasks
inline constexpr UINT WM_REPTASK_PROGRESS = WM_APP + 416;    // replacement tasks
inline constexpr UINT WM_OHRANA_COUNT = WM_APP + 418;        // security counter widget
inline constexpr UINT WM_PU_COUNT = WM_APP + 419;            // panel counter widget
inline constexpr UINT WM_DEFERRED_INIT = WM_APP + 420;       // list windows, to themselves
inline constexpr UINT WM_OBJECT_LIST_CHANGED = WM_APP + 421; // object table: an object was removed
inline constexpr UINT WM_VOICE_VIDEO_EVENT = WM_APP + 422;   // voice window, to itself
inline constexpr UINT WM_VIDEO_RELAYOUT = WM_APP + 423;      // video window, to itself

// --- Objects in message parameters

// An object as a message parameter: its Id in the low 32 bits, its index in PointList in the high 32.
WPARAM ObjectParam(std::size_t index, TPointId id);
// The same for a record; 0 when it is not in PointList.
WPARAM ObjectParam(const TGraphPoint& record);
// The object the parameter names when it still stands at that index and is valid, else null.
std::shared_ptr<TGraphPoint> ObjectOfParam(WPARAM param);

// --- The block request

// One request of WM_BLOCK_REQUEST, unpacked from its lParam.
struct BlockRequest {
    std::uint8_t Command = 0;
    std::uint8_t Line = 0; // zero-based, as a device's Luch
    std::uint8_t B1 = 0;
    std::uint8_t B0 = 0;
    static BlockRequest FromParam(std::uint32_t param);
    std::uint32_t ToParam() const;
};

// The answer: wParam = the request's command byte in bits 24..31 and ok in bit 0; lParam = the result.
struct BlockAnswer {
    std::uint32_t WParam = 0;
    std::uint32_t LParam = 0;
    bool Ok() const { return (WParam & 1) != 0; }
    // As the result of the message: lParam in the high 32 bits, wParam in the low.
    LRESULT ToResult() const;
    static BlockAnswer FromResult(LRESULT result);
};
