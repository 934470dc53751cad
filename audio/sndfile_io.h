#pragma once
// A libsndfile handle that closes itself, and wave images made in memory.
#include <sndfile.h>

#include <string>

class SndFile {
public:
    explicit SndFile(SNDFILE* file = nullptr) : File_(file) {}
    ~SndFile() { Close(); }
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;

    SNDFILE* get() const { return File_; }
    explicit operator bool() const { return File_ != nullptr; }
    // Closes (writing the final header of a file being written); true when that went well.
    bool Close();
    // Closes the file held and takes the new one.
    void Reset(SNDFILE* file) {
        Close();
        File_ = file;
    }

private:
    SNDFILE* File_;
};

// The bytes of a file libsndfile writes, kept in memory (virtual I/O). Bytes from HoleStart on may be
// taken out (Drop) while libsndfile goes on writing: it still sees the whole file, the taken bytes read
// as 0 and writes into them are lost.
struct SndMemoryFile {
    std::string Bytes; // the file without the hole
    sf_count_t Position = 0;
    std::size_t HoleStart = 0;
    std::size_t HoleBytes = 0;

    // Takes n bytes out at HoleStart, next to those taken before.
    void Drop(std::size_t n);
    static SF_VIRTUAL_IO* Io();
};
