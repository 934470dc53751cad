/*
 * Keeps a circular byte buffer in a vector with a read and a write index. Put and Get copy in two
 * pieces when the data wraps past the end, and with no buffer every call does nothing or returns
 * 0.
 */
#include "audio/audio_ring.h"

#include <algorithm>
#include <cstring>

void AudioRing::Allocate(std::uint32_t size) {
    Bytes_.assign(size, 0);
    Clear();
}

void AudioRing::Free() {
    Bytes_.clear();
    Bytes_.shrink_to_fit();
    Clear();
}

std::uint32_t AudioRing::Used() const {
    if (Bytes_.empty())
        return 0;
    // Size() is added before subtracting so the unsigned result cannot wrap: with size 8, write 2
    // and read 6, used is (2+8-6)%8 = 4.
    return (WritePos + Size() - ReadPos) % Size();
}

std::uint32_t AudioRing::FreeSpace() const {
    if (Bytes_.empty())
        return 0;
    // A ring of 8 holds at most 7 bytes.
    return Size() - Used() - 1;
}

void AudioRing::Put(const std::uint8_t* data, std::uint32_t n) {
    if (Bytes_.empty())
        return;
    const std::uint32_t first = std::min(n, Size() - WritePos);
    std::memcpy(Bytes_.data() + WritePos, data, first);
    std::memcpy(Bytes_.data(), data + first, n - first);
    WritePos = (WritePos + n) % Size();
}

std::uint32_t AudioRing::Get(std::uint8_t* out, std::uint32_t n) {
    n = std::min(n, Used());
    if (n == 0)
        return 0;
    const std::uint32_t first = std::min(n, Size() - ReadPos);
    std::memcpy(out, Bytes_.data() + ReadPos, first);
    std::memcpy(out + first, Bytes_.data(), n - first);
    ReadPos = (ReadPos + n) % Size();
    return n;
}

void AudioRing::PutBack(std::uint32_t n) {
    if (Bytes_.empty())
        return;
    // Moving back a whole Size() or more lands on the same place as the remainder.
    n %= Size();
    ReadPos = (ReadPos + Size() - n) % Size();
}
