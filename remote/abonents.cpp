/*
 * Keeps the 32-slot subscriber table and its INI file in step, and publishes a digits-only copy of
 * the numbers for other threads. LoadAbonents empties every slot and fills those that have a
 * section, and SaveAbonents writes each slot that has a number. Both call PublishNumbers, so
 * IsAbonentNumber answers from the table as last loaded or saved without touching Abonents.
 * Numbers is guarded by NumbersLock, while the table itself is not locked.
 */
#include "remote/abonents.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <unistd.h>
#include <vector>

std::array<ABONENT, AbonentCount> Abonents;

void ABONENT::SetName(std::string_view name) {
    Name_ = Utf8Truncate(name, NameSize - 1);
}

void ABONENT::SetPhone(std::string_view phone) {
    TelNum_ = Utf8Truncate(phone, PhoneSize - 1);
}

void ABONENT::Clear() {
    Name_.clear();
    TelNum_.clear();
    Send = 0;
}

void ABONENT::Assign(ABONENT& destination, const ABONENT& source) {
    destination.Name_ = source.Name_;
    destination.TelNum_ = source.TelNum_;
    // Only the five bits of AbonentSendAll (31) come from the source. For example, destination
    // 0x23 and source 0x0A give (0x23 & ~31) | (0x0A & 31) = 0x20 | 0x0A = 0x2A.
    destination.Send = (destination.Send & ~AbonentSendAll) | (source.Send & AbonentSendAll);
}

namespace {

std::string AbonentsPath() {
    return MakeProgramPath("Abonents.ini");
}

std::string SectionName(std::size_t slot) {
    return "ABONENT" + std::to_string(slot);
}

// Keeps only ASCII digits, so "+7 (812) 555" becomes "7812555" and matches "7812555" or
// "7-812-555".
std::string NumberDigits(std::string_view number) {
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

// The numbers of the table for other threads, which never read the table itself.
std::mutex NumbersLock;
std::vector<std::string> Numbers;

// The new list is built outside the lock and swapped in, so readers wait only for the swap and
// never see a half-built list. Slots whose number has no digits are left out.
void PublishNumbers() {
    std::vector<std::string> numbers;
    for (const ABONENT& a : Abonents) {
        std::string digits = NumberDigits(a.GetPhone());
        if (!digits.empty())
            numbers.push_back(std::move(digits));
    }
    std::lock_guard lock(NumbersLock);
    Numbers.swap(numbers);
}

} // namespace

bool IsAbonentNumber(std::string_view number) {
    const std::string digits = NumberDigits(number);
    // A number with no digits matches no slot, and the lock is not taken.
    if (digits.empty())
        return false;
    std::lock_guard lock(NumbersLock);
    return std::find(Numbers.begin(), Numbers.end(), digits) != Numbers.end();
}

void LoadAbonents() {
    // Clearing first means a slot whose section is missing ends up free instead of keeping its old
    // entry.
    for (ABONENT& a : Abonents)
        a.Clear();
    const std::string path = AbonentsPath();
    // The engine would create a missing file; a missing file simply means no subscribers.
    if (!FileExists(path)) {
        PublishNumbers();
        return;
    }
    TFastIniFile ini(path, false, true);
    for (std::size_t slot = 0; slot < AbonentCount; ++slot) {
        const std::string section = SectionName(slot);
        if (!ini.SectionExists(section))
            continue;
        ABONENT& a = Abonents[slot];
        a.SetName(ini.ReadString(section, "Name", ""));
        a.SetPhone(ini.ReadString(section, "TelNum", ""));
        // The flags are stored as read, including any bits beyond AbonentSendAll.
        a.Send = ini.ReadInteger(section, "Send", 0);
    }
    PublishNumbers();
}

bool SaveAbonents() {
    // Publishing comes before the write, so IsAbonentNumber follows the table even when saving
    // fails.
    PublishNumbers();
    const std::string path = AbonentsPath();
    // The new image replaces the old file in one step, so a failed write keeps the old list.
    TFastIniFile ini(path, true, true);
    bool any = false;
    for (std::size_t slot = 0; slot < AbonentCount; ++slot) {
        const ABONENT& a = Abonents[slot];
        // A slot without a number is not written, so its name and flags are lost and it reloads as
        // free.
        if (a.GetPhone().empty())
            continue;
        const std::string section = SectionName(slot);
        ini.WriteString(section, "Name", a.GetName());
        ini.WriteString(section, "TelNum", a.GetPhone());
        ini.WriteInteger(section, "Send", a.Send);
        any = true;
    }
    // With no slot to write, the file is removed instead of being saved empty. A file that is
    // already gone (ENOENT) counts as success.
    if (any)
        return ini.Save();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return false;
    return true;
}
