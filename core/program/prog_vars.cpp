/*
 * Keeps the control program's named variables in a list guarded by Lock_. Each public method takes
 * the lock and then looks the name up with IndexOf. Names are stored and compared after being cut
 * to PROGVAR::NameLength characters. Matching is exact, so it is case-sensitive.
 */
#include "core/program/prog_vars.h"

#include "platform/codec.h"

MYPROGVARS MyProgVars;

// Caller must hold Lock_. Cutting the wanted name the same way as stored names lets a longer name
// find its stored form.
int MYPROGVARS::IndexOf(std::string_view name) const {
    if (name.empty())
        return -1;
    const std::string stored = Utf8Truncate(name, PROGVAR::NameLength);
    for (std::size_t i = 0; i < Vars_.size(); ++i)
        if (Vars_[i].Name == stored)
            return static_cast<int>(i);
    return -1;
}

bool MYPROGVARS::Find(std::string_view name, int& index) const {
    std::lock_guard lock(Lock_);
    const int found = IndexOf(name);
    if (found < 0)
        return false;
    index = found;
    return true;
}

// An existing variable takes the value through AssignConverted, and its result is returned. A new
// name is appended with the value as given.
bool MYPROGVARS::Set(std::string_view name, const VARIABLE& value, std::string_view numberFormat) {
    std::lock_guard lock(Lock_);
    const int found = IndexOf(name);
    if (found >= 0)
        return Vars_[static_cast<std::size_t>(found)].Value.AssignConverted(value, numberFormat);
    Vars_.push_back(PROGVAR{Utf8Truncate(name, PROGVAR::NameLength), value});
    return true;
}

bool MYPROGVARS::Get(std::string_view name, VARIABLE& value) const {
    std::lock_guard lock(Lock_);
    const int found = IndexOf(name);
    if (found < 0)
        return false;
    value = Vars_[static_cast<std::size_t>(found)].Value;
    return true;
}

// Copies the record out under the lock, so the caller's copy stays valid after the list changes.
bool MYPROGVARS::GetAt(int index, PROGVAR& record) const {
    std::lock_guard lock(Lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= Vars_.size())
        return false;
    record = Vars_[static_cast<std::size_t>(index)];
    return true;
}

void MYPROGVARS::Clear() {
    std::lock_guard lock(Lock_);
    Vars_.clear();
}
