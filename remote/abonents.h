#pragma once
// SMS subscribers: 32 slots kept in "Abonents.ini" of the program folder.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Send flags of a subscriber.
enum TAbonentSend : std::int32_t {
    AbonentSendLiftFault = 1,    // lift fault notices
    AbonentSendSafetyDevice = 2, // lift stopped by a safety device
    AbonentSendIntrusion = 4,    // machine-room intrusion
    AbonentSendLatin = 8,        // kept only: every message goes out in Latin letters
    AbonentSendEnabled = 16,     // the subscriber receives notices at all
    AbonentSendAll = 31,
};

// One subscriber; an empty telephone number marks a free slot.
class ABONENT {
public:
    // Field sizes of the record, terminator included.
    static constexpr std::size_t NameSize = 64;
    static constexpr std::size_t PhoneSize = 32;

    const std::string& GetName() const { return Name_; }
    const std::string& GetPhone() const { return TelNum_; }
    // Cut to 63 and 31 characters.
    void SetName(std::string_view name);
    void SetPhone(std::string_view phone);
    void Clear();

    // Copies name, number and the five send flags; other bits of the destination's flags stay.
    static void Assign(ABONENT& destination, const ABONENT& source);

    std::int32_t Send = 0;

private:
    std::string Name_;
    std::string TelNum_;
};

constexpr std::size_t AbonentCount = 32;
// The subscriber table, slots 0..31; GUI thread only.
extern std::array<ABONENT, AbonentCount> Abonents;

// Empties every slot, then reads the sections "ABONENT0".."ABONENT31" that exist.
void LoadAbonents();
// Writes every slot with a telephone number (section "ABONENT" + slot); removes the file when none has
// one. The file is readable by the owner only. False when the file could not be written.
bool SaveAbonents();

// Any thread: the number (its digits; a "+" and separators do not count) is the telephone number of a slot
// of the table as last loaded or saved. A number without digits is nobody's.
bool IsAbonentNumber(std::string_view number);
