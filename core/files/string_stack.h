#pragma once
// A first-in first-out queue of texts, safe from any thread.
#include <deque>
#include <mutex>
#include <string>

class STRINGSTACK {
public:
    void Push(std::string text);
    // The oldest text, or "" when the queue is empty.
    std::string Pop();

private:
    std::mutex Lock_;
    std::deque<std::string> Texts_;
};
