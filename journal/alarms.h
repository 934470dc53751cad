#pragma once
// Alarm registers: intervals of lift faults and security trips per object, saved per map and archived
// to CSV when they leave. Used by the GUI thread only.
#include "journal/alarm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGraphPoint;

class ALARMS {
public:
    ALARMS() = default;
    // Deletes every entry without archiving.
    ~ALARMS() = default;
    ALARMS(const ALARMS&) = delete;
    ALARMS& operator=(const ALARMS&) = delete;

    int Count() const { return static_cast<int>(Items_.size()); }
    // The entry, or null outside 0..count-1.
    ALARM* Get(int index) const;
    ALARM* GetItem(int index) const { return Get(index); }

    // Deletes every entry without archiving.
    void Clear();
    // Appends a new entry; its class follows from the point's device kind.
    ALARM* Add(const std::shared_ptr<TGraphPoint>& point, TDateTime start, TDateTime end, std::int32_t value,
               std::string_view text);
    // The first entry of the point whose end is 0.
    ALARM* FindActive(const TGraphPoint* point) const;
    // The first active entry of the point with that code (low byte) and sub-code (second byte).
    ALARM* FindActiveCode(const TGraphPoint* point, int code, int subCode) const;
    // The state handler's one operation: opens an entry for the point, or with end 0 replaces the value
    // and text of its active entry, or with an end closes it. Returns the entry.
    ALARM* Update(const std::shared_ptr<TGraphPoint>& point, TDateTime end, std::int32_t value,
                  std::string_view text);

    // Writes the register as ALARM_SAVE records, in order, replacing the file; an empty register leaves no
    // file. False when the file could not be written (the old file then stays).
    bool Save(const std::string& fileName) const;
    // Lift register: clears, then restores the entries of lift blocks (device kind 0) still on the map.
    void Load(const std::string& fileName);
    // Security register: clears, then restores the entries of security loops (device kind 2) still on the
    // map.
    void LoadSecurity(const std::string& fileName);

    // Archive entries to CSV and remove them.
    void Delete(int index);
    void Remove(const ALARM* alarm);
    // A polled device: every entry bearing its name; any other point: every entry of that point.
    void DeleteOfPoint(const std::shared_ptr<TGraphPoint>& point);
    void DeleteEnded();
    void DeleteOfDisabled();
    // Ended entries whose end day lies before today - days. Active entries stay.
    void DeleteOlderThan(int days);

    // Rebuilds the register from the security trips of the main journal: for one security loop or smoke
    // sensor, or for every such object of the map.
    void RebuildForPoint(const std::shared_ptr<TGraphPoint>& point);
    void RebuildFromJournal();

    void SetTitle(std::string_view title);
    const std::string& Title() const { return Title_; }

    // Set by every add and update; the alarm windows clear it after refreshing.
    std::uint8_t Changed = 0;
    // Called once per journal record while a rebuild runs, so that a window can serve its messages.
    std::function<void()> ServeMessages;

private:
    void LoadKind(const std::string& fileName, bool security);
    void EraseArchived(std::size_t index);
    template <typename Pred> void DeleteWhere(Pred pred);

    std::vector<std::unique_ptr<ALARM>> Items_;
    std::string Title_; // at most 127 characters, never stored
};

// The registers of the whole run.
extern ALARMS LiftAlarmList;
extern ALARMS SecurityAlarmList;
