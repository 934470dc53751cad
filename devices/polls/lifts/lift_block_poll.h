#pragma once
// The poll of a lift dispatch-control block (kind 0) and of the lift controller behind it: identification,
// the status read (three requests, or one fast block read), the evaluation of inputs, lift signals, motor
// temperature, fault sensors and calls into the record, the call reminders, and the optional reads that
// other objects ask for through PendingReads.
//
// All of these run on the polling thread of the block's line with the block selected, on thread.Current.
// A serial lift (Attrib bit 27) keeps its serial type and floor correction in the members that hold the
// lift mode and the command-10 value of other lifts: this code never writes those members for it.
#include "core/record/shared_value.h"

#include <cstdint>

class ComThread;
class TGraphPoint;

namespace LiftPoll {
inline constexpr int BlockSilent = -1; // no lift-controller accounting (block silent, gone, no controller)
inline constexpr int ControllerSilent = 0; // the block answered, its lift controller did not
inline constexpr int Answered = 1;         // both answered
} // namespace LiftPoll

int PollLiftBlock(ComThread& thread);
// The block's success accounting.
void LiftBlockAnswered(ComThread& thread);
// Input byte a (command 1 data low), second status byte b (data high).
void StoreStatus(ComThread& thread, std::uint8_t a, std::uint8_t b);
// False when the block has no lift controller (its data is then cleared).
bool EvaluateLiftController(ComThread& thread);
void EvaluateMotorTemperature(ComThread& thread, std::uint8_t raw);
void EvaluateMovement(ComThread& thread, bool movement);
void EvaluateDoor(ComThread& thread, bool doorOpen, bool doorClosed);
void EvaluateDoorClosed(ComThread& thread, bool doorClosed);
bool SyncServiceRegisters(ComThread& thread);
void ReadExtraTemperature(ComThread& thread);
// After every lift-block poll, whatever its result.
void CallStep(ComThread& thread);
// True while a reminder is in progress.
bool CallReminders(ComThread& thread);
// Panel 0: the record's intercom connection (Attrib bits 21-22).
void SendCallSignal(ComThread& thread, int panel);
bool SetVoiceChannel(ComThread& thread, std::uint8_t channel);
// One step of a pipelined service read: the step's answer fills the destination of the step before.
bool ServiceReadStep(ComThread& thread, SharedValue<std::uint8_t>* destination, std::uint8_t byte,
                     bool first);

// The input has been set for more than limit polls in a row, counted in counter.
bool CallFilter(bool input, std::uint8_t limit, SharedValue<std::uint8_t>& counter);
// Appends the time and the two bytes to "Debug\<record's file name>.cal".
void CalibrationRecord(const TGraphPoint& record, std::uint8_t a, std::uint8_t b);
