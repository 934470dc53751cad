#pragma once
// A queue of map objects without repeats, kept by weak reference: the call queue of waiting calls and the
// queue of the automatic threshold scan. GUI thread only.
#include <cstddef>
#include <memory>
#include <vector>

class TGraphPoint;

class ObjectQueue {
public:
    // Appends the object unless it is queued; false when it was.
    bool Add(const std::shared_ptr<TGraphPoint>& object);
    bool Contains(const TGraphPoint* object) const;
    void Remove(const TGraphPoint* object);
    // Objects still valid, oldest first.
    std::vector<std::shared_ptr<TGraphPoint>> Objects() const;
    std::size_t Count() const;
    void Clear() { Items_.clear(); }

private:
    std::vector<std::weak_ptr<TGraphPoint>> Items_;
};
