/*
 * A mutex-guarded deque: Push appends at the back and Pop takes from the front, so texts leave in
 * arrival order. A pushed empty text cannot be told apart from an empty queue.
 */
#include "core/files/string_stack.h"

#include <utility>

void STRINGSTACK::Push(std::string text) {
    std::lock_guard<std::mutex> guard(Lock_);
    Texts_.push_back(std::move(text));
}

std::string STRINGSTACK::Pop() {
    std::lock_guard<std::mutex> guard(Lock_);
    if (Texts_.empty())
        return std::string();
    std::string text = std::move(Texts_.front());
    Texts_.pop_front();
    return text;
}
