/*
 * Implements copying of the panel state, the table of seven entries behind its own lock, and the
 * length limit of an entry's name. Plain members copy without the lock, while the table is
 * duplicated into a separate allocation. GetEntry and SetEntry copy whole entries in or out and
 * answer false when there is no table or the index is 6 or more.
 */
#include "core/record/lcz_state.h"

#include "platform/codec.h"

void LCZENTRY::SetName(std::string_view text) {
    Name = Utf8Truncate(text, NameSize - 1);
}

LCZSTATE::LCZSTATE(const LCZSTATE& other) {
    *this = other;
}

LCZSTATE& LCZSTATE::operator=(const LCZSTATE& other) {
    if (this == &other)
        return *this;
    KeyByte = other.KeyByte;
    Lamps = other.Lamps;
    BlinkLamps = other.BlinkLamps;
    TempRaw = other.TempRaw;
    LampsSent = other.LampsSent;
    BindPending = other.BindPending;
    ActivationTick = other.ActivationTick;
    SoundLen = other.SoundLen;
    // The source table is copied under the other object's lock, and that lock is released before
    // this one is taken, so two panels copying each other at once never wait on each other's
    // locks.
    std::unique_ptr<EntryTable> copy;
    {
        std::lock_guard lock(other.EntriesLock_);
        if (other.Entries_)
            copy = std::make_unique<EntryTable>(*other.Entries_);
    }
    std::lock_guard lock(EntriesLock_);
    Entries_ = std::move(copy);
    return *this;
}

bool LCZSTATE::HasEntries() const {
    std::lock_guard lock(EntriesLock_);
    return Entries_ != nullptr;
}

void LCZSTATE::CreateEntries() {
    std::lock_guard lock(EntriesLock_);
    if (!Entries_)
        Entries_ = std::make_unique<EntryTable>();
}

void LCZSTATE::FreeEntries() {
    // Declared before the guard, so the old table is destroyed after the lock is released.
    std::unique_ptr<EntryTable> old;
    std::lock_guard lock(EntriesLock_);
    old.swap(Entries_);
}

bool LCZSTATE::GetEntry(std::size_t i, LCZENTRY& entry) const {
    std::lock_guard lock(EntriesLock_);
    if (!Entries_ || i >= EntryCount)
        return false;
    entry = (*Entries_)[i];
    return true;
}

bool LCZSTATE::SetEntry(std::size_t i, const LCZENTRY& entry) {
    std::lock_guard lock(EntriesLock_);
    if (!Entries_ || i >= EntryCount)
        return false;
    (*Entries_)[i] = entry;
    (*Entries_)[i].SetName(entry.Name);
    return true;
}
