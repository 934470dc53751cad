/*
 * An in-memory file for libsndfile's virtual I/O. Bytes holds the stored content, and a hole of
 * HoleBytes at HoleStart stands for bytes removed by Drop; positions after the hole map into Bytes
 * shifted down by HoleBytes. Reads inside the hole give zeros and writes inside it are discarded,
 * so Length and Position keep counting the dropped bytes. Io returns one static callback table,
 * and each callback takes the SndMemoryFile as its user pointer.
 */
#include "audio/sndfile_io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool SndFile::Close() {
    if (!File_)
        return true;
    const int error = sf_close(File_);
    // Nulled so that a second Close does nothing and returns true.
    File_ = nullptr;
    return error == 0;
}

namespace {

SndMemoryFile& Of(void* user) {
    return *static_cast<SndMemoryFile*>(user);
}

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(Of(user).Bytes.size() + Of(user).HoleBytes);
}

// Where a file position lies in Bytes; -1 inside the hole.
std::int64_t IndexOf(const SndMemoryFile& file, std::size_t position) {
    // With HoleStart 44 and HoleBytes 1000: position 10 maps to 10, 500 to -1, and 1100 to 100.
    if (file.HoleBytes == 0 || position < file.HoleStart)
        return static_cast<std::int64_t>(position);
    if (position < file.HoleStart + file.HoleBytes)
        return -1;
    return static_cast<std::int64_t>(position - file.HoleBytes);
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    SndMemoryFile& file = Of(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file.Position;
    else if (whence == SEEK_END)
        base = Length(user);
    // A target before the start is refused; one past the end is allowed.
    if (base + offset < 0)
        return -1;
    file.Position = base + offset;
    return file.Position;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    SndMemoryFile& file = Of(user);
    // Clamped to what lies before the logical end; a read from past the end returns 0.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, Length(user) - file.Position));
    auto* bytes = static_cast<char*>(out);
    for (sf_count_t i = 0; i < n; ++i) {
        const std::int64_t index = IndexOf(file, static_cast<std::size_t>(file.Position + i));
        bytes[i] = index < 0 ? '\0' : file.Bytes[static_cast<std::size_t>(index)];
    }
    file.Position += n;
    return n;
}

sf_count_t Write(const void* data, sf_count_t count, void* user) {
    SndMemoryFile& file = Of(user);
    const auto* bytes = static_cast<const char*>(data);
    sf_count_t done = 0;
    while (done < count) {
        const std::int64_t index = IndexOf(file, static_cast<std::size_t>(file.Position + done));
        if (index < 0) {
            ++done; // inside the hole: lost
            continue;
        }
        // The rest of the write goes to one run of Bytes unless it meets the hole.
        sf_count_t run = count - done;
        // Clipped to stop at HoleStart, so the rest of the write goes through the hole path.
        if (file.HoleBytes && static_cast<std::size_t>(file.Position + done) < file.HoleStart)
            run = std::min<sf_count_t>(run, static_cast<sf_count_t>(file.HoleStart) - (file.Position + done));
        const auto at = static_cast<std::size_t>(index);
        // Grows with zeros, so writing past the end leaves a zero gap.
        if (file.Bytes.size() < at + static_cast<std::size_t>(run))
            file.Bytes.resize(at + static_cast<std::size_t>(run), '\0');
        std::memcpy(file.Bytes.data() + at, bytes + done, static_cast<std::size_t>(run));
        done += run;
    }
    // The full count is reported as written, including bytes lost in the hole.
    file.Position += count;
    return count;
}

sf_count_t Tell(void* user) {
    return Of(user).Position;
}

} // namespace

void SndMemoryFile::Drop(std::size_t n) {
    // When the hole starts past the stored bytes, nothing is dropped.
    if (HoleStart > Bytes.size())
        return;
    // Drops the bytes just after the hole, at most all that remain: with 5000 bytes, HoleStart 44
    // and n 10000, 4956 are dropped.
    n = std::min(n, Bytes.size() - HoleStart);
    Bytes.erase(HoleStart, n);
    HoleBytes += n;
}

SF_VIRTUAL_IO* SndMemoryFile::Io() {
    // One table shared by every file; only the user pointer tells them apart.
    static SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    return &io;
}
