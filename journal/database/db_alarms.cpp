/*
 * Keeps the database copies of alarms in a locked first-in, first-out deque, each entry numbered
 * in push order so the writer can remove exactly the one it sent. Pushing past Capacity drops the
 * oldest entry. The first drop of an overflow logs once, and NoteRoomLocked logs the count dropped
 * when a removal makes room again.
 */
#include "journal/database/db_alarms.h"

#include "core/files/serial_log.h"

namespace {

void Log(const std::string& text) {
    if (SerialLog)
        SerialLog->Write(text);
}

} // namespace

void DBALARMS::Push(const ALARM* alarm) {
    if (!alarm)
        return;
    ALARM_SAVE record;
    alarm->ToSave(record);
    PushRecord(record);
}

void DBALARMS::PushRecord(const ALARM_SAVE& record) {
    std::lock_guard lock(Lock_);
    // A capacity of zero keeps nothing: every push is ignored.
    if (Capacity_ == 0)
        return;
    if (Items_.size() >= Capacity_) {
        Items_.pop_front();
        ++Dropped_;
        ++DroppedInOverflow_;
        if (!Overflow_) {
            Overflow_ = true;
            Log("Очередь аварий для БД переполнена (" + std::to_string(Capacity_) +
                "): самые старые записи удаляются");
        }
    }
    // Numbers only grow, so a number names one entry for the life of the queue.
    Items_.push_back(Entry{NextNumber_++, record});
}

void DBALARMS::NoteRoomLocked() {
    if (Overflow_ && Items_.size() < Capacity_) {
        Overflow_ = false;
        Log("Очередь аварий для БД: удалено записей без отправки: " + std::to_string(DroppedInOverflow_));
        DroppedInOverflow_ = 0;
    }
}

bool DBALARMS::Pop(ALARM_SAVE& record) {
    std::lock_guard lock(Lock_);
    if (Items_.empty())
        return false;
    // Moving is fine because the entry is popped right after.
    record = std::move(Items_.front().Record);
    Items_.pop_front();
    NoteRoomLocked();
    return true;
}

bool DBALARMS::Front(ALARM_SAVE& record, std::uint64_t& number) const {
    std::lock_guard lock(Lock_);
    if (Items_.empty())
        return false;
    record = Items_.front().Record;
    number = Items_.front().Number;
    return true;
}

void DBALARMS::RemoveFront(std::uint64_t number) {
    std::lock_guard lock(Lock_);
    if (!Items_.empty() && Items_.front().Number == number) {
        Items_.pop_front();
        NoteRoomLocked();
    }
}

void DBALARMS::Clear() {
    std::lock_guard lock(Lock_);
    Items_.clear();
    NoteRoomLocked();
}

std::size_t DBALARMS::Count() const {
    std::lock_guard lock(Lock_);
    return Items_.size();
}

std::uint64_t DBALARMS::Dropped() const {
    std::lock_guard lock(Lock_);
    return Dropped_;
}
