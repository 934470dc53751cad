#pragma once
// The queue of alarm copies for the database: the state handler pushes, the writer thread sends.
// A copy leaves the queue only when the writer has it written (or the server refused it). The queue
// holds at most Capacity copies; past that the oldest are dropped and the general log says so.
#include "journal/alarm.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

class DBALARMS {
public:
    explicit DBALARMS(std::size_t capacity = DefaultCapacity) : Capacity_(capacity) {}
    DBALARMS(const DBALARMS&) = delete;
    DBALARMS& operator=(const DBALARMS&) = delete;

    static constexpr std::size_t DefaultCapacity = 100000;

    // A null alarm is ignored; else its copy goes to the end.
    void Push(const ALARM* alarm);
    void PushRecord(const ALARM_SAVE& record);
    // Takes the oldest copy out; false when empty.
    bool Pop(ALARM_SAVE& record);
    // The oldest copy and its number, left in the queue; false when empty.
    bool Front(ALARM_SAVE& record, std::uint64_t& number) const;
    // Removes the oldest copy when it still is the one of that number (it may have been dropped since).
    void RemoveFront(std::uint64_t number);
    void Clear();

    std::size_t Count() const;
    std::size_t Capacity() const { return Capacity_; }
    // Copies dropped for want of room since the queue was made.
    std::uint64_t Dropped() const;

private:
    struct Entry {
        std::uint64_t Number;
        ALARM_SAVE Record;
    };
    // Called with the lock held after an entry left: closes an overflow in the log.
    void NoteRoomLocked();

    const std::size_t Capacity_;
    mutable std::mutex Lock_;
    std::deque<Entry> Items_;
    std::uint64_t NextNumber_ = 0;
    std::uint64_t Dropped_ = 0;
    std::uint64_t DroppedInOverflow_ = 0;
    bool Overflow_ = false;
};

// The queue of the program; a running writer is stopped before it goes (StopAlarmsDbThread).
extern DBALARMS AlarmDbQueue;
