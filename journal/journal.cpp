/*
 * Appends events to a journal file under the lock shared by all users of that file, and starts
 * archiving when Count reaches twice Limit. Open fixes the path and lock and must run first; Add
 * and AddTemperature return false until it has. Add writes the record through Append, pushes it to
 * LastEventsList while still locked, then, outside the lock, notifies the live window and may hand
 * the point to ShowObjectOnMap as AutoSwitchSelects decides. ReportFailure logs each kind of
 * failure once until a later success clears its flag.
 */
#include "journal/journal.h"

#include "core/files/serial_log.h"
#include "core/settings/settings.h"
#include "journal/journal_file_lock.h"
#include "journal/journal_kinds.h"
#include "journal/last_events.h"
#include "journal/point_access.h"
#include "journal/record_file.h"
#include "platform/codec.h"

std::atomic<HWND> LiveJournalWindow{0};

JOURNAL MainJournal;
JOURNAL TemperatureJournal;

namespace {

constexpr std::size_t MaxPathCharacters = 255;

} // namespace

void JOURNAL::Open(const std::string& path) {
    // The lock is keyed by the normalised full path, so different spellings of one file share a
    // mutex.
    const std::string cut = Utf8Truncate(path, MaxPathCharacters);
    const std::string full = JournalFullPath(cut);
    std::mutex& lock = JournalFileLock(full);
    // Held while interrupted archiving is repaired, so no other user of the file sees it half
    // done.
    std::lock_guard<std::mutex> guard(lock);
    Path_ = cut;
    FullPath_ = full;
    Lock_ = &lock;
    AppendFailureReported_ = false;
    ArchiveFailureReported_ = false;
    FinishInterruptedArchiving();
    RecordFile file;
    const std::int64_t size = file.OpenRead(full) ? file.Size() : 0;
    // A trailing partial record is left out by the integer division; a missing file counts 0.
    Count = static_cast<std::int32_t>(size > 0 ? size / static_cast<std::int64_t>(JOURNALREC_SIZE) : 0);
}

void JOURNAL::ReportFailure(bool& reported, const std::string& what) {
    if (reported)
        return;
    reported = true;
    if (SerialLog)
        SerialLog->Write(what);
}

bool JOURNAL::Append(JOURNALREC& record, const std::string& archiveFolder) {
    RecordFile file;
    if (!file.OpenAppend(FullPath_)) {
        ReportFailure(AppendFailureReported_, "Журнал: не удается открыть файл " + Path_);
        return false;
    }
    // A record cut short by a crash is dropped, so that every append starts at a record boundary.
    std::int64_t size = file.Size();
    const std::int64_t tail = size % static_cast<std::int64_t>(JOURNALREC_SIZE);
    // A negative size is treated as a write failure, as is a failed cut of the tail.
    if (size < 0 || (tail != 0 && !file.Truncate(size - tail))) {
        ReportFailure(AppendFailureReported_, "Журнал: не удается записать в файл " + Path_);
        return false;
    }
    size -= tail;
    if (!file.Write(record.ToBytes())) {
        // The failed write is cut back to the record boundary so that no partial record stays;
        // this cut's own result is not checked.
        file.Truncate(size);
        ReportFailure(AppendFailureReported_, "Журнал: не удается записать в файл " + Path_);
        return false;
    }
    if (!file.Close()) {
        ReportFailure(AppendFailureReported_, "Журнал: ошибка записи в файл " + Path_);
        return false;
    }
    AppendFailureReported_ = false;
    // Limit is read once, so a concurrent change cannot give different values within this append.
    const std::int32_t limit = Limit;
    if (limit != 0) {
        // Count moves only while a limit is set; with limit 100 the 200th record starts archiving,
        // which then sets Count to the records left.
        const std::int32_t count = ++Count;
        if (count >= 2 * static_cast<std::int64_t>(limit))
            ArchiveOldestLocked(archiveFolder);
    }
    return true;
}

bool JOURNAL::Add(JOURNALREC& record, int kind, const std::shared_ptr<TGraphPoint>& point) {
    // The kind is written even when the journal is not open and the call fails.
    record.Kind = static_cast<std::uint8_t>(kind);
    if (!Lock_)
        return false;
    // Looked up before the journal's lock: the point list is never asked while a journal is held.
    const int position = point ? PointListPosition(point.get()) : -1;
    {
        std::lock_guard<std::mutex> guard(*Lock_);
        if (!Append(record, "Archiv"))
            return false;
        // Pushed under the lock, so the list's order follows the file's order of appends.
        LastEventsList.Push(record, point);
        if (position >= 0)
            LastEventObjectIndex = position;
    }
    // The window message and the map step run after the lock is released, so they do not hold up
    // other writers of the file.
    if (const HWND window = LiveJournalWindow.load())
        PostMessage(window, WM_JOURNAL_CHANGED, 0, 0);
    if (ShowObjectOnMap && AutoSwitchSelects(AutoSwitch.load(), record) && PointIsValid(point.get()))
        ShowObjectOnMap(point);
    return true;
}

bool JOURNAL::AddTemperature(JOURNALREC& record) {
    record.Kind = JK_TEMPERATURE;
    if (!Lock_)
        return false;
    std::lock_guard<std::mutex> guard(*Lock_);
    return Append(record, "Temperature");
}

bool AutoSwitchSelects(std::int32_t autoSwitch, const JOURNALREC& record) {
    // The low two bits choose the mode: 1 selects every record, 2 selects by the kind bits below,
    // 0 and 3 select none.
    switch (autoSwitch & 3) {
    case 1:
        return true;
    case 2:
        break;
    default:
        return false;
    }
    std::int32_t bit = 0;
    switch (record.Kind) {
    case JK_CALL:
    case JK_CALL_MACHINE_ROOM:
    case JK_CALL_BASEMENT:
    case JK_CALL_ELECTRICAL_ROOM:
        bit = 0x04;
        break;
    case JK_LIFT_FAULT:
    case JK_SAFETY_TRIP:
    case JK_NO_MOVE:
        bit = 0x08;
        break;
    case JK_SECURITY:
        // Security records whose low value byte is 6 test bit 0x20, all others 0x10.
        bit = (record.Value & 255) == 6 ? 0x20 : 0x10;
        break;
    case JK_CODE_KEY:
        bit = 0x40;
        break;
    case JK_NO_ANSWER:
        bit = 0x80;
        break;
    case JK_TEMP_THRESHOLD:
    case JK_TEMP_GRADIENT:
        bit = 0x100;
        break;
    default:
        return false;
    }
    return (autoSwitch & bit) != 0;
}
