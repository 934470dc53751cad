#pragma once
// The event journals: one writer per journal file, archiving of the oldest records, and the
// message to the live journal window.
#include "core/services/main_window_messages.h"
#include "journal/journal_record.h"
#include "platform/window_messages.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TGraphPoint;

// Posted to the live journal window after every append to the main journal (WM_JOURNAL_CHANGED of
// main_window_messages.h); wParam 0, lParam 0.

// Records moved into one archive file when a journal has no limit of its own.
inline constexpr int DefaultArchiveRecords = 4096;

// The handle of the live journal window, 0 while it is closed. Set by that window on the GUI thread.
extern std::atomic<HWND> LiveJournalWindow;

class JOURNAL {
public:
    JOURNAL() = default;
    JOURNAL(const JOURNAL&) = delete;
    JOURNAL& operator=(const JOURNAL&) = delete;

    // Stores the path (cut to 255 characters; relative names lie in the program folder) and counts the
    // file's records. The file is neither created nor kept open. An archiving of this journal that a crash
    // cut short is finished first. Called before any thread journals.
    void Open(const std::string& path);

    // Appends an event to the main journal: the kind overwrites the record's kind; the point may be null.
    // Archives the oldest records at twice the limit, puts the event at the top of LastEventsList, tells
    // the live journal window and, as AutoSwitch selects, shows the object on the map. False when the
    // file cannot be opened or written; the event is then lost and reported in the general log.
    bool Add(JOURNALREC& record, int kind, const std::shared_ptr<TGraphPoint>& point);
    // Appends a temperature record (kind 28) with archiving into "Temperature"; no list, message or map.
    bool AddTemperature(JOURNALREC& record);

    // Moves the oldest Limit records (4096 without a limit) into a new archive file in the folder, named
    // after the current minute. False leaves the journal as it was.
    bool ArchiveOldest(const std::string& folder);
    // Renames the whole journal file into the folder under the same kind of name; count := 0.
    // A journal without a file has nothing to move and answers true.
    bool MoveToArchive(const std::string& folder);

    const std::string& Path() const { return Path_; }

    // Records in the file, as counted at Open and kept up by appends while a limit is set.
    std::atomic<std::int32_t> Count{0};
    // Archive limit in records; 0 = no archiving.
    std::atomic<std::int32_t> Limit{0};

    // The main window's part of showing an event's object on the map. Called on the adding thread, it
    // hands the request to the GUI thread itself. Set before any thread journals; empty: no map step.
    std::function<void(const std::shared_ptr<TGraphPoint>&)> ShowObjectOnMap;

private:
    bool Append(JOURNALREC& record, const std::string& archiveFolder);
    bool ArchiveOldestLocked(const std::string& folder);
    // The file that names the archive of an archiving in progress, beside the journal.
    std::string ArchiveIntentPath() const;
    // After a crash during an archiving: takes back an archive whose records the journal still holds and
    // removes the files the archiving left. Called under the journal's lock.
    void FinishInterruptedArchiving();
    // Writes a failure to the general log once until the same operation succeeds again.
    static void ReportFailure(bool& reported, const std::string& what);

    std::string Path_;
    std::string FullPath_;
    std::mutex* Lock_ = nullptr;
    // Guarded by the journal's lock.
    bool AppendFailureReported_ = false;
    bool ArchiveFailureReported_ = false;
};

extern JOURNAL MainJournal;        // "Lift.jur"
extern JOURNAL TemperatureJournal; // "Temp.jur"

// Whether the AutoSwitch setting selects a record for showing its object on the map.
bool AutoSwitchSelects(std::int32_t autoSwitch, const JOURNALREC& record);

// The name of an archive file of that minute in the folder: "yyyy_mm_dd hh_nn.jur" (program texts
// use "\" as separator); attempt n > 1 gives "yyyy_mm_dd hh_nn_n.jur".
std::string JournalArchiveName(const std::string& folder, const DateTimeParts& time, int attempt = 1);
