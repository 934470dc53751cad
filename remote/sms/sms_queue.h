#pragma once
// The queue of the SMS thread: texts of a number, ":" and the message, or of ":" and milliseconds for a
// pause; oldest first. Every operation takes the queue's lock alone.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class SmsQueue {
public:
    // Appends number + ":" + text. The number is not tested here.
    void Add(std::string_view number, std::string_view text);
    std::size_t Count() const;
    void Clear();
    // The oldest entry, taken off the queue; empty when there is none.
    std::optional<std::string> TakeFirst();

private:
    mutable std::mutex Lock_;
    std::deque<std::string> Entries_;
};
