/*
 * Turns play lists into queue entries and keeps the recording queue. AddList splits a list on "+",
 * "," and ";", queues each item that reads as a pause through AddPause (":<ms>") and each item
 * naming an existing file as it stands, through the virtual Add. RecordingAnnouncementQueue
 * implements Add with a deque bounded by Capacity, guarded by Lock_ in every method, so it may be
 * filled and read from different threads.
 */
#include "mainwindow/state/announcement_queue.h"

#include "core/services/unavailable_service.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <charconv>

namespace {

bool IsSeparator(char c) {
    return c == '+' || c == ',' || c == ';';
}

// A pause item: a whole number 1..9999.
bool PauseOf(std::string_view item, int& milliseconds) {
    // More than four characters is rejected before parsing, so 10000 and above never count as
    // pauses; "250" gives 250, while "0", "-5" or "12a" fail the checks below.
    if (item.empty() || item.size() > 4)
        return false;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), milliseconds);
    return error == std::errc() && end == item.data() + item.size() && milliseconds >= 1;
}

bool PlayableFile(std::string_view item) {
    const std::string name(item);
    // The name is tried as written first, then under the program folder.
    return FileExists(name) || FileExists(MakeProgramPath(name));
}

} // namespace

void IAnnouncementQueue::AddPause(int milliseconds) {
    Add(":" + std::to_string(milliseconds));
}

void IAnnouncementQueue::AddList(std::string_view list, char stop) {
    std::size_t start = 0;
    // The "<=" lets an empty list or a trailing separator produce one empty item, which is
    // skipped; "a.wav+300" gives the items "a.wav" and "300".
    while (start <= list.size()) {
        std::size_t end = start;
        while (end < list.size() && !IsSeparator(list[end]))
            ++end;
        const std::string_view item = list.substr(start, end - start);
        int milliseconds = 0;
        if (PauseOf(item, milliseconds))
            AddPause(milliseconds);
        else if (!item.empty() && PlayableFile(item))
            Add(item);
        // With stop ';' the list "a.wav;b.wav" queues only "a.wav"; other separators carry on to
        // the next item.
        if (end >= list.size() || (stop != 0 && list[end] == stop))
            break;
        start = end + 1;
    }
}

void RecordingAnnouncementQueue::Add(std::string_view entry) {
    // The unavailable-service report is made on every Add, before locking.
    ReportServiceUnavailable("Sound announcements");
    std::lock_guard lock(Lock_);
    // At Capacity the oldest entry is dropped, so the deque never holds more than 1024 entries.
    if (Entries_.size() >= Capacity)
        Entries_.pop_front();
    Entries_.emplace_back(entry);
}

std::vector<std::string> RecordingAnnouncementQueue::Entries() const {
    std::lock_guard lock(Lock_);
    return {Entries_.begin(), Entries_.end()};
}

std::size_t RecordingAnnouncementQueue::Count() const {
    std::lock_guard lock(Lock_);
    return Entries_.size();
}

void RecordingAnnouncementQueue::Clear() {
    std::lock_guard lock(Lock_);
    Entries_.clear();
}
