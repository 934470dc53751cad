#pragma once
// The polling thread's work for one chosen record (thread.Current): the voice hold, the poll by kind, the
// link histories, the faulty-lift count, and the two messages that tell the main window the record was
// refreshed. After the poll the cycle reports the record to the monitoring link when that is enabled.
#include <cstdint>
#include <memory>

class ComThread;
class TGraphPoint;

// A switched-on record chosen by the cycle.
void PollDevice(ComThread& thread);

// The poll of one kind of line device (common form): true when the device answered.
using LineDeviceHandler = bool (*)(ComThread& thread);
// The handler of a line kind that is polled in the common form; null while that kind has none.
LineDeviceHandler CommonFormHandler(std::uint8_t kind);
// The state of a derived kind taken from its source block; null while that kind has none.
using DerivedHandler = void (*)(ComThread& thread);
DerivedHandler DerivedKindHandler(std::uint8_t kind);
// The kind is polled on its line here (lift blocks and the common-form kinds with a handler).
bool HasLinePoll(std::uint8_t kind);

// Link histories: one bit per poll, newest in bit 0. A device has no link once the low eight bits of
// PollHistory are all ones and those of AnswerHistory all zeros.
void MarkAnswered(ComThread& thread);
void MarkSilent(ComThread& thread);
void MarkBlockSilent(ComThread& thread);
// The line cannot be opened: the record counts one unanswered poll and the main window hears of it.
void MarkLineDown(ComThread& thread);

// MC_EXCHANGE_DONE to the main window and, unless the record went away, WM_OBJECT_STATE to its owner.
void PostPollMessages(ComThread& thread);

// Reports Current to the monitoring link when its reported value changed.
void ReportToMonitoring(ComThread& thread);
// The same for another record, made Current for the report.
void ReportObjectToMonitoring(ComThread& thread, const std::shared_ptr<TGraphPoint>& record);
