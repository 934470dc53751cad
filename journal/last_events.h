#pragma once
// The newest 100 events of the main journal, newest first, for the live journal window.
#include "journal/journal_record.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class TGraphPoint;

inline constexpr int LastEventsCount = 100;

struct LASTEVENT {
    JOURNALREC Record; // kind 0: empty entry
    std::weak_ptr<TGraphPoint> Point;
};

class LASTEVENTS {
public:
    // Entries 0..98 move to 1..99 and the new event becomes entry 0.
    void Push(const JOURNALREC& record, std::weak_ptr<TGraphPoint> point);
    // A consistent copy of all 100 entries.
    std::array<LASTEVENT, LastEventsCount> Copy() const;
    // Zeroes the 100 records and keeps their points.
    void Clear();

private:
    mutable std::mutex Lock_;
    std::array<LASTEVENT, LastEventsCount> Items_;
};

extern LASTEVENTS LastEventsList;

// Position in PointList of the object of the newest journalled event that had one; 0 until then.
extern std::atomic<std::int32_t> LastEventObjectIndex;
