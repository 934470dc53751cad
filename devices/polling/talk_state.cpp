/*
 * Keeps the voice and answer window state in one process-wide struct behind a single mutex, and
 * every setter and getter takes that mutex for its one field. Records are stored as weak pointers
 * and handed out only through Valid, so a record that was freed, or that IsValidPoint rejects,
 * reads as null. TakeAnsweredCall is the one read that also clears what it reads.
 */
#include "devices/polling/talk_state.h"

#include "core/record/graph_point.h"

#include <mutex>

namespace {

struct TalkState {
    std::mutex Lock;
    bool VoiceWindow = false;
    std::weak_ptr<TGraphPoint> VoiceTalk;
    std::weak_ptr<TGraphPoint> VoiceLinked;
    bool AnswerOpen = false;
    std::weak_ptr<TGraphPoint> AnswerPoint;
    std::weak_ptr<TGraphPoint> Answered;
};

// A function-local static is built on first use, so the state exists before any caller, whatever
// the order of static initialisation.
TalkState& State() {
    static TalkState state;
    return state;
}

std::shared_ptr<TGraphPoint> Valid(const std::weak_ptr<TGraphPoint>& point) {
    std::shared_ptr<TGraphPoint> p = point.lock();
    return IsValidPoint(p) ? p : nullptr;
}

} // namespace

void SetVoiceWindowExists(bool exists) {
    std::lock_guard lock(State().Lock);
    State().VoiceWindow = exists;
}

bool VoiceWindowExists() {
    std::lock_guard lock(State().Lock);
    return State().VoiceWindow;
}

void SetVoiceTalkPoint(const std::shared_ptr<TGraphPoint>& point) {
    std::lock_guard lock(State().Lock);
    State().VoiceTalk = point;
}

std::shared_ptr<TGraphPoint> VoiceTalkPoint() {
    std::lock_guard lock(State().Lock);
    return Valid(State().VoiceTalk);
}

void SetVoiceLinkedPoint(const std::shared_ptr<TGraphPoint>& point) {
    std::lock_guard lock(State().Lock);
    State().VoiceLinked = point;
}

std::shared_ptr<TGraphPoint> VoiceLinkedPoint() {
    std::lock_guard lock(State().Lock);
    return Valid(State().VoiceLinked);
}

void SetAnswerWindow(bool open, const std::shared_ptr<TGraphPoint>& point) {
    std::lock_guard lock(State().Lock);
    State().AnswerOpen = open;
    // Closing the window also forgets its record, so after SetAnswerWindow(false, p)
    // AnswerWindowPoint reads null whatever p was.
    State().AnswerPoint = open ? point : nullptr;
}

bool AnswerWindowOpen() {
    std::lock_guard lock(State().Lock);
    return State().AnswerOpen;
}

std::shared_ptr<TGraphPoint> AnswerWindowPoint() {
    std::lock_guard lock(State().Lock);
    return Valid(State().AnswerPoint);
}

void SetAnsweredCallPoint(const std::shared_ptr<TGraphPoint>& point) {
    std::lock_guard lock(State().Lock);
    State().Answered = point;
}

bool TakeAnsweredCall(const TGraphPoint& record) {
    std::lock_guard lock(State().Lock);
    const std::shared_ptr<TGraphPoint> answered = State().Answered.lock();
    // The match is by address of the very object stored, not through Valid; a different record
    // leaves the stored call for its own record's poll.
    if (!answered || answered.get() != &record)
        return false;
    // Reset so that only the first matching poll gets true; a second call for the same record
    // returns false.
    State().Answered.reset();
    return true;
}
