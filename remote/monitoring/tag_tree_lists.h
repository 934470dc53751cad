#pragma once
// The workstation's copy of the monitoring server's tree of items, one list per level (A1 to A4). The link
// thread fills them while it receives items and the windows read and change them, so every list has its
// own lock and readers take a snapshot.
#include "remote/monitoring/nz_records.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

// Entries of one level; the key of an entry is its address down to its level.
template <class Record> class TagTreeList {
public:
    explicit TagTreeList(std::size_t capacity) { Items_.reserve(capacity); }
    TagTreeList(const TagTreeList&) = delete;
    TagTreeList& operator=(const TagTreeList&) = delete;

    // Overwrites the whole entry with the same key, else appends a copy.
    void Put(const Record& record);
    // Deletes every entry whose key parts equal the address's, a zero part matching any value.
    void Remove(const SVarAddr& address);
    void Clear();
    // Ascending by A1, A2, A3, A4 as unsigned numbers; A4 entries of one address by DTYPE.
    void Sort();
    std::size_t Count() const;
    std::vector<Record> Snapshot() const;

protected:
    mutable std::mutex Lock_;
    std::vector<Record> Items_;
};

using TA1List = TagTreeList<SConfigA1>;
using TA2List = TagTreeList<SConfigA2>;
using TA3List = TagTreeList<SConfigA3>;

class TA4List : public TagTreeList<SConfigA4> {
public:
    using TagTreeList::TagTreeList;
    // The entry with exactly that address.
    std::optional<SConfigA4> FindA4(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3,
                                    std::uint16_t a4) const;
};

// The four lists together.
struct NzTagTree {
    TA1List A1{100};
    TA2List A2{200};
    TA3List A3{500};
    TA4List A4{5000};

    void SortAll();
    void ClearAll();
};

extern template class TagTreeList<SConfigA1>;
extern template class TagTreeList<SConfigA2>;
extern template class TagTreeList<SConfigA3>;
extern template class TagTreeList<SConfigA4>;
