#pragma once
// State of a control-panel block: its key byte, its eight lamps and the table of seven entries that
// bind a lamp to another object of the map.
#include "core/record/shared_value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class GraphPointList;
class TGraphPoint;

// One lamp of the panel and the object it watches.
struct LCZENTRY {
    static constexpr std::size_t NameSize = 64; // 63 characters

    std::string Name;      // name of the bound object
    std::uint8_t Mode = 0; // 1 security loop, 2 lift block, 3 indicator, 0 empty entry
    std::uint8_t Num = 0;  // loop or input number of the bound object (modes 1 and 3)
    std::uint8_t Sound = 0;
    std::uint8_t SoundLen = 0;        // seconds
    std::weak_ptr<TGraphPoint> Point; // the bound object, resolved by name

    void SetName(std::string_view text);
};

class LCZSTATE {
public:
    static constexpr std::size_t EntryCount = 7;
    using EntryTable = std::array<LCZENTRY, EntryCount>;

    LCZSTATE() = default;
    // Copies take their own entry table.
    LCZSTATE(const LCZSTATE& other);
    LCZSTATE& operator=(const LCZSTATE& other);

    SharedValue<std::uint8_t> KeyByte;    // answer low byte of the panel poll
    SharedValue<std::uint8_t> Lamps;      // lit lamps, bit n = lamp n; lamp 7 the common lamp
    SharedValue<std::uint8_t> BlinkLamps; // blinking lamps
    SharedValue<std::uint8_t> TempRaw;    // raw temperature of the panel
    SharedValue<std::uint8_t> LampsSent;  // cleared on every lamp change so that the poll sends them
    SharedValue<std::uint8_t> BindPending;
    SharedValue<std::uint32_t> ActivationTick; // ms
    SharedValue<std::uint8_t> SoundLen;        // seconds, of the active entry

    static constexpr int CommonLamp = 7;

    // Lamps 0..7; other numbers answer false and change nothing. A change clears LampsSent.
    bool IsLit(int n) const;
    bool IsBlinking(int n) const;
    bool IsLampOn(int n) const; // lit or blinking
    bool IsCommonOn() const { return IsLampOn(CommonLamp); }
    // "Мигает", "Горит" or "Погашен".
    std::string LampText(int n) const;
    void LampOff(int n);
    void LampOn(int n);    // lit steadily
    void LampBlink(int n); // lit and blinking
    void CommonOff() { LampOff(CommonLamp); }
    void CommonOn() { LampOn(CommonLamp); }
    void CommonBlink() { LampBlink(CommonLamp); }

    // The object of entry n (0..6) went into alarm: its lamp (and by the entry's Sound the common lamp)
    // comes on and the common lamp's time starts; nothing while lamp n is on.
    void Activate(int n);
    // The object of entry n is back to normal: its lamp goes off unless the common alarm still runs.
    void Release(int n);
    // Ends the common alarm once its time is over.
    void Tick();
    // Ends the common alarm (time over or a key pressed): blinking lamps stay lit.
    void Expire();
    // Binds every entry to the first matching object of the list by name.
    void BindPoints(const GraphPointList& list);
    void BindPoints();
    // Lamps of the entries by the state of their bound objects, once per poll.
    void UpdateEntryLamps();

    bool HasEntries() const;
    // Makes a table of seven empty entries unless there is one.
    void CreateEntries();
    void FreeEntries();
    // Entry i (0..6): false when there is no table or i is out of range.
    bool GetEntry(std::size_t i, LCZENTRY& entry) const;
    bool SetEntry(std::size_t i, const LCZENTRY& entry);
    // Runs f(EntryTable&) under the table's lock; false when there is no table. f must not call back
    // into this object.
    template <class F> bool WithEntries(F&& f) {
        std::lock_guard lock(EntriesLock_);
        if (!Entries_)
            return false;
        f(*Entries_);
        return true;
    }

private:
    mutable std::mutex EntriesLock_;
    std::unique_ptr<EntryTable> Entries_;
};
