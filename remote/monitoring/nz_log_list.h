#pragma once
// The latest channel state of every fully addressed variable, kept to be sent again after each
// registration. Any thread reports; the link thread reads.
#include "remote/monitoring/nz_records.h"

#include <cstddef>
#include <mutex>
#include <vector>

class TLogList {
public:
    TLogList();
    TLogList(const TLogList&) = delete;
    TLogList& operator=(const TLogList&) = delete;

    // Overwrites the entry of the same A1.A2.A3.A4 or appends; false (nothing kept) unless all four parts
    // are non-zero.
    bool Put(const SChannelState& record);
    // A copy of the entry at the index (entries never move); false past the end.
    bool At(std::size_t index, SChannelState& record) const;
    std::size_t Count() const;
    std::size_t Capacity() const;

private:
    mutable std::mutex Lock_;
    std::vector<SChannelState> Items_;
    std::size_t Capacity_ = 500;
};
