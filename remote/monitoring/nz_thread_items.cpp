// Creating, renaming and deleting items of the server's tree from the window thread.
#include "remote/monitoring/nz_thread.h"

#include <chrono>
#include <thread>

// Polls done() about every millisecond; done() is tried before the checks, so a result that
// arrives on the last tick still counts, while losing registration or reaching TimeOut() returns
// false.
bool TNZThread::WaitUntil(const std::function<bool()>& done) const {
    const std::uint32_t start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (!Registered() || TicksSince(start) >= TimeOut())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// AssignedPart_ is zeroed before sending so a part from an earlier acknowledge is not taken for
// this one; Handle sets it from the reply.
template <class Record>
bool TNZThread::AddItem(Record& record, std::uint16_t& lastPart, TagTreeList<Record>& list) {
    if (!Registered())
        return false;
    AssignedPart_ = 0;
    const std::string bytes = record.ToBytes();
    if (!Output_.Add(bytes.data(), static_cast<int>(bytes.size())))
        return false;
    // An acknowledge that carries 0 counts as none.
    if (!WaitUntil([this] { return AssignedPart_.load() != 0; }))
        return false;
    // A new item carries 0 at its own level and gets the server's part written into the caller's
    // record; for example, an A2 record (5,0) acknowledged with 17 is stored and returned as
    // (5,17).
    if (lastPart == 0)
        lastPart = AssignedPart_.load();
    list.Put(record);
    return true;
}

bool TNZThread::AddA1Item(SConfigA1& record) {
    return AddItem(record, record.A1, TagTree_.A1);
}

bool TNZThread::AddA2Item(SConfigA2& record) {
    return AddItem(record, record.A2, TagTree_.A2);
}

bool TNZThread::AddA3Item(SConfigA3& record) {
    return AddItem(record, record.A3, TagTree_.A3);
}

bool TNZThread::AddA4Item(SConfigA4& record) {
    return AddItem(record, record.A4, TagTree_.A4);
}

bool TNZThread::DeleteItem(const SDeleteItem& record) {
    if (!Registered())
        return false;
    Deleted_ = false;
    const std::string bytes = record.ToBytes();
    if (!Output_.Add(bytes.data(), static_cast<int>(bytes.size())))
        return false;
    if (!WaitUntil([this] { return Deleted_.load(); }))
        return false;
    // The branch leaves the lists of its level and below.
    const SVarAddr& a = record.Address;
    // The address must fill its parts from A1 with no gap: (5,3,0,0) is level 2, while a gapped
    // one such as (5,0,3,0) stays level 0 and no list is touched.
    const bool a1 = a.A1 != 0, a2 = a.A2 != 0, a3 = a.A3 != 0, a4 = a.A4 != 0;
    int level = 0;
    if (a1 && !a2 && !a3 && !a4)
        level = 1;
    else if (a1 && a2 && !a3 && !a4)
        level = 2;
    else if (a1 && a2 && a3 && !a4)
        level = 3;
    else if (a1 && a2 && a3 && a4)
        level = 4;
    if (level == 1)
        TagTree_.A1.Remove(a);
    if (level >= 1 && level <= 2)
        TagTree_.A2.Remove(a);
    if (level >= 1 && level <= 3)
        TagTree_.A3.Remove(a);
    if (level >= 1)
        TagTree_.A4.Remove(a);
    return true;
}
