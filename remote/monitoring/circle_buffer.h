#pragma once
// A growable byte queue behind its own lock: the input and output streams of the monitoring link. The
// unread bytes always lie in one run; the run moves to the start of the storage when the tail has no room.
#include <cstdint>
#include <mutex>
#include <vector>

class TCircleBuffer {
public:
    // maximum 0: no limit.
    TCircleBuffer(int initialSize, int step, int maximum);
    TCircleBuffer(const TCircleBuffer&) = delete;
    TCircleBuffer& operator=(const TCircleBuffer&) = delete;

    // Bytes held.
    int Count() const;
    // Bytes that can still be added before the maximum is reached.
    int Room() const;

    // Appends n bytes. Nothing (true) for a null pointer or n <= 0. When the bytes cannot fit under the
    // maximum, they are dropped whole, the link log says so, and the result is false; what is held stays.
    bool Add(const void* bytes, int n);
    // Makes room for n bytes at the write position and returns it; the caller (the only writer) fills it
    // and calls Commit. Null, with a line in the link log, when n bytes cannot fit under the maximum.
    std::uint8_t* GetFreePointer(int n);
    // Advances the write position by n bytes written at the free pointer.
    void Commit(int n);
    // Copies the n oldest bytes without removing them; false when fewer are held. True without copying for
    // a null destination or n < 1.
    bool Peek(void* destination, int n) const;
    // Drops the n oldest bytes; both positions go to 0 when n is at least the count. Nothing for n < 1.
    void Remove(int n);
    void Clear();

    // The storage as it stands (tests).
    int Size() const;
    int ReadPosition() const;
    int WritePosition() const;

private:
    // Room for n bytes at the write position; false when they cannot fit under the maximum.
    bool MakeRoom(int n);

    mutable std::mutex Lock_;
    std::vector<std::uint8_t> Data_;
    int Read_ = 0;
    int Write_ = 0;
    const int Step_;
    const int Maximum_;
};
