#pragma once
// Talk state that the voice and answer windows set and the polling threads read: the device the voice
// window talks to, the object it marks during the talk, the record the answer window talks with, and the
// record whose call the dispatcher has just answered. The windows set these on the GUI thread; the polling
// threads read them. Records are held weakly: a record that goes away reads as none.
#include <memory>

class TGraphPoint;

// The voice window: whether it exists, the device it talks to (none when no talk is in progress) and the
// object it marks during the talk. Clearing the talk device ends a voice hold of the polling thread.
void SetVoiceWindowExists(bool exists);
bool VoiceWindowExists();
void SetVoiceTalkPoint(const std::shared_ptr<TGraphPoint>& point);
std::shared_ptr<TGraphPoint> VoiceTalkPoint();
void SetVoiceLinkedPoint(const std::shared_ptr<TGraphPoint>& point);
std::shared_ptr<TGraphPoint> VoiceLinkedPoint();

// The answer window: open or not, and the record it talks with.
void SetAnswerWindow(bool open, const std::shared_ptr<TGraphPoint>& point);
bool AnswerWindowOpen();
std::shared_ptr<TGraphPoint> AnswerWindowPoint();

// The record whose call was just answered: set when the dispatcher answers, taken once by the poll of
// that record.
void SetAnsweredCallPoint(const std::shared_ptr<TGraphPoint>& point);
// True, and forgotten, when the record is the one whose call was just answered.
bool TakeAnsweredCall(const TGraphPoint& record);
