#pragma once
// The polls of the blocks that sit directly on a line besides the lift blocks and the duplex data blocks:
// the analog-sensor block (kind 6), the indication/control block (7), the contact-sensor concentrator (8),
// the level meter (13), the manual call point (14), the access-block concentrator (19), the emergency block
// (22) and the control-panel block (23). PollDevice calls them on the polling thread with thread.Current
// selected; each returns true when the block answered and keeps the block's answers in its KindArea. Data
// read before a failure stay stored.
#include <cstdint>

class ComThread;

// The two data bytes of an answer, as the request form names them.
struct DeviceData {
    std::uint8_t D1 = 0;
    std::uint8_t D2 = 0;
};

// The two request forms. With Attrib bit 16 the 'X' request with the record's Attem, else the 'Z' request
// with the line's attempts. They name the data bytes in opposite order: DeviceQuery gives D1 = the first
// data byte on the wire, DeviceQueryAlt D1 = the second. False on failure, and when the record went away
// meanwhile (nothing is then to be written to it).
bool DeviceQuery(ComThread& thread, std::uint8_t command, std::uint8_t parameter, DeviceData& data);
bool DeviceQueryAlt(ComThread& thread, std::uint8_t command, std::uint8_t parameter, DeviceData& data);

bool PollAnalogBlock(ComThread& thread);     // kind 6
bool PollQemBlock(ComThread& thread);        // kind 7
bool PollConcentrator(ComThread& thread);    // kind 8
bool PollLevelMeter(ComThread& thread);      // kind 13
bool PollCallPoint(ComThread& thread);       // kind 14
bool PollFqtConcentrator(ComThread& thread); // kind 19
bool PollEmergencyBlock(ComThread& thread);  // kind 22
bool PollPanelBlock(ComThread& thread);      // kind 23

// Kind 7: an identification byte above this marks the model that has no door signal.
inline constexpr std::uint8_t QemNoDoorIdent = 45;
// Kind 19, StatusFlags.
namespace FqtStatus {
inline constexpr std::uint8_t InputsNotValid = 1u << 4;
inline constexpr std::uint8_t TemperatureWanted = 1u << 5;
inline constexpr std::uint8_t KeyPresented = 1u << 6;
} // namespace FqtStatus
