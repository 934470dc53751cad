#pragma once
// The byte ring of the capture and playback objects. Not locked: its owner holds its lock around every
// call. One byte always stays free, so a full ring differs from an empty one.
#include <cstdint>
#include <vector>

class AudioRing {
public:
    // A new empty ring of the size (0: no ring).
    void Allocate(std::uint32_t size);
    void Free();
    bool Allocated() const { return !Bytes_.empty(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(Bytes_.size()); }

    std::uint32_t Used() const;
    std::uint32_t FreeSpace() const;

    // Copies n bytes in at WritePos, wrapping; the caller has checked the free space.
    void Put(const std::uint8_t* data, std::uint32_t n);
    // Copies min(n, used) bytes out from ReadPos, wrapping; returns the count.
    std::uint32_t Get(std::uint8_t* out, std::uint32_t n);
    // Moves ReadPos back by n bytes, wrapping.
    void PutBack(std::uint32_t n);
    // Drops the unread data (ReadPos := WritePos).
    void DropPending() { ReadPos = WritePos; }
    // Both positions 0.
    void Clear() { ReadPos = WritePos = 0; }

    std::uint32_t WritePos = 0;
    std::uint32_t ReadPos = 0;

private:
    std::vector<std::uint8_t> Bytes_;
};
