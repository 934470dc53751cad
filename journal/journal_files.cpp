/*
 * Reads, deletes and counts the records of a journal file, each step under the file's lock from
 * JournalFileLock. Counting goes through CountRecords and ScanJournal, which read chunks of 1024
 * records and release the lock between chunks, testing each raw record with small field readers.
 * Name and location tests fold each field byte to lower case in Windows-1251 and compare it with a
 * key folded the same way once per call. Deleting rewrites the whole file without one record
 * through ReplaceFileStreamed.
 */
#include "journal/journal_files.h"

#include "journal/journal_file_lock.h"
#include "journal/record_file.h"
#include "platform/byte_record.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace L = JournalRecordLayout;

namespace {

// Records read per lock hold while scanning a file.
constexpr std::size_t ScanChunkRecords = 1024;

// Folds a Windows-1251 byte to lower case, as the program's letter-case rules do.
unsigned char FoldCase(unsigned char byte) {
    // Built once on first use: each byte goes to UTF-8, is lowered, then mapped back to one byte.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[b] = static_cast<unsigned char>(b);
            const std::u32string lower =
                Utf8ToUtf32(Utf8ToLower(Cp1251CharToUtf8(static_cast<unsigned char>(b))));
            // A byte whose lower case is not exactly one character keeps its own value.
            if (lower.size() == 1) {
                const unsigned char folded = UnicodeToCp1251(lower[0]);
                // A '?' from the mapping is taken as having no single-byte form, so the byte stays
                // as it is; only '?' itself may map to '?'.
                if (folded != '?' || b == '?')
                    t[b] = folded;
            }
        }
        return t;
    }();
    return table[byte];
}

std::string FoldedKey(const std::string& utf8) {
    std::string key = Utf8ToCp1251(utf8);
    for (char& c : key)
        c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return key;
}

bool FieldEqualsKey(const char* rec, std::size_t offset, std::size_t size, const std::string& key) {
    const char* field = rec + offset;
    std::size_t i = 0;
    // A field ends at its first zero byte or at size: field "AB" matches key "ab" but neither "a"
    // nor "abc".
    for (; i < size && field[i] != '\0'; ++i)
        if (i >= key.size() ||
            FoldCase(static_cast<unsigned char>(field[i])) != static_cast<unsigned char>(key[i]))
            return false;
    // An empty key matches only a field whose first byte is zero.
    return i == key.size();
}

int DayOf(const char* rec) {
    const double date = ByteReader(std::string_view(rec, JOURNALREC_SIZE)).F64(L::Date);
    // Dates that are not finite or do not fit in int give INT_MIN instead of an out-of-range
    // conversion.
    if (!std::isfinite(date) || date >= static_cast<double>(INT_MAX) || date <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // trunc keeps the whole-day part and rounds toward zero, so 45000.75 gives 45000.
    return static_cast<int>(std::trunc(date));
}

bool PassesDay(const char* rec, int day) {
    // Day 0 turns the day filter off.
    return day == 0 || DayOf(rec) == day;
}

std::uint8_t KindOf(const char* rec) {
    return static_cast<std::uint8_t>(rec[L::Kind]);
}

std::int32_t ValueOf(const char* rec) {
    return ByteReader(std::string_view(rec, JOURNALREC_SIZE)).I32(L::Value);
}

bool KindInMask(const char* rec, std::uint32_t mask) {
    const unsigned kind = KindOf(rec);
    // Kinds 32 and above never pass; kind 3 passes mask 0x8.
    return kind < 32 && (mask & (1u << kind)) != 0;
}

// Calls visit for every whole record of the file, oldest first, until it answers false; false when the
// file cannot be opened or a read fails.
template <typename Visit> bool ScanJournal(const std::string& path, Visit visit) {
    const std::string full = JournalFullPath(path);
    std::mutex& lock = JournalFileLock(full);
    RecordFile file;
    std::int64_t count;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!file.OpenRead(full))
            return false;
        // The record count is fixed when the scan starts: records appended later are not visited
        // and a partial tail is skipped.
        count = file.Size() / static_cast<std::int64_t>(JOURNALREC_SIZE);
    }
    std::vector<char> buffer(ScanChunkRecords * JOURNALREC_SIZE);
    // The lock is held only around each read, so appends can run between chunks; every chunk is
    // read through the file opened at the start.
    for (std::int64_t first = 0; first < count;) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(count - first, static_cast<std::int64_t>(ScanChunkRecords)));
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!file.ReadAt(first * static_cast<std::int64_t>(JOURNALREC_SIZE), buffer.data(),
                             n * JOURNALREC_SIZE))
                return false;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (!visit(buffer.data() + i * JOURNALREC_SIZE))
                return true;
        first += static_cast<std::int64_t>(n);
    }
    return true;
}

template <typename Pass> int CountRecords(const std::string& path, Pass pass) {
    int count = 0;
    // A failed scan is not told apart: the count so far is returned, 0 when the file cannot be
    // opened.
    ScanJournal(path, [&](const char* rec) {
        if (pass(rec))
            ++count;
        return true;
    });
    return count;
}

} // namespace

int JournalRecordCount(const std::string& path) {
    const std::string full = JournalFullPath(path);
    std::lock_guard<std::mutex> guard(JournalFileLock(full));
    RecordFile file;
    if (!file.OpenRead(full))
        return 0;
    const std::int64_t size = file.Size();
    if (size < 0)
        return 0;
    // Counts above INT_MAX are capped there.
    return static_cast<int>(
        std::min<std::int64_t>(size / static_cast<std::int64_t>(JOURNALREC_SIZE), INT_MAX));
}

bool JournalReadRecord(const std::string& path, JOURNALREC& record, int index) {
    if (index < 0)
        return false;
    const std::string full = JournalFullPath(path);
    char bytes[JOURNALREC_SIZE];
    {
        std::lock_guard<std::mutex> guard(JournalFileLock(full));
        RecordFile file;
        if (!file.OpenRead(full) ||
            !file.ReadAt(static_cast<std::int64_t>(index) * static_cast<std::int64_t>(JOURNALREC_SIZE), bytes,
                         JOURNALREC_SIZE))
            return false;
    }
    // Decoded after the lock is released; on any failure record keeps its old contents.
    record = JOURNALREC::FromBytes(std::string_view(bytes, JOURNALREC_SIZE));
    return true;
}

bool JournalDeleteRecord(const std::string& path, int index) {
    if (index < 0)
        return false;
    const std::string full = JournalFullPath(path);
    std::lock_guard<std::mutex> guard(JournalFileLock(full));
    RecordFile in;
    if (!in.OpenRead(full))
        return false;
    const std::int64_t count = in.Size() / static_cast<std::int64_t>(JOURNALREC_SIZE);
    // An index at or past the last whole record fails without touching the file.
    if (index >= count)
        return false;
    const std::int64_t cut = static_cast<std::int64_t>(index) * static_cast<std::int64_t>(JOURNALREC_SIZE);
    const std::int64_t end = count * static_cast<std::int64_t>(JOURNALREC_SIZE);
    ReplaceOptions options;
    options.TempPath = MakeProgramPath(JournalDeleteTempName);
    // The lock is held through the whole rewrite, so no append can land in the old file after the
    // copy; bytes cut … cut + JOURNALREC_SIZE are skipped and any partial tail beyond end is
    // dropped.
    return ReplaceFileStreamed(
        full,
        [&](int out) {
            return CopyFileBytes(in, out, 0, cut) &&
                   CopyFileBytes(in, out, cut + static_cast<std::int64_t>(JOURNALREC_SIZE), end);
        },
        options);
}

bool JournalForEachRecord(const std::string& path, const std::function<bool(const JOURNALREC&)>& visit) {
    return ScanJournal(path, [&](const char* rec) {
        return visit(JOURNALREC::FromBytes(std::string_view(rec, JOURNALREC_SIZE)));
    });
}

int JournalCountDay(const std::string& path, int day) {
    // Without a day filter the file size alone gives the count, with no records read.
    if (day == 0)
        return JournalRecordCount(path);
    return CountRecords(path, [&](const char* rec) { return PassesDay(rec, day); });
}

int JournalCountKinds(const std::string& path, std::uint32_t kindMask, int day) {
    return CountRecords(path,
                        [&](const char* rec) { return KindInMask(rec, kindMask) && PassesDay(rec, day); });
}

int JournalCountName(const std::string& path, const std::string& name, int day) {
    const std::string key = FoldedKey(name);
    return CountRecords(path, [&](const char* rec) {
        return FieldEqualsKey(rec, L::Name, L::NameSize, key) && PassesDay(rec, day);
    });
}

int JournalCountNameKinds(const std::string& path, const std::string& name, std::uint32_t kindMask, int day) {
    const std::string key = FoldedKey(name);
    return CountRecords(path, [&](const char* rec) {
        return KindInMask(rec, kindMask) && FieldEqualsKey(rec, L::Name, L::NameSize, key) &&
               PassesDay(rec, day);
    });
}

int JournalCountNameLocation(const std::string& path, const std::string& name, const std::string& location,
                             int day) {
    const std::string nameKey = FoldedKey(name);
    const std::string locationKey = FoldedKey(location);
    return CountRecords(path, [&](const char* rec) {
        return FieldEqualsKey(rec, L::Name, L::NameSize, nameKey) &&
               FieldEqualsKey(rec, L::Location, L::LocationSize, locationKey) && PassesDay(rec, day);
    });
}

int JournalCountNameKind(const std::string& path, const std::string& name, int kind, int day) {
    const std::string key = FoldedKey(name);
    return CountRecords(path, [&](const char* rec) {
        // KindOf is one byte, so a kind outside 0 … 255 never matches.
        return KindOf(rec) == kind && FieldEqualsKey(rec, L::Name, L::NameSize, key) && PassesDay(rec, day);
    });
}

int JournalCountNameSubKind(const std::string& path, const std::string& name, int subKind, int day) {
    const std::string key = FoldedKey(name);
    return CountRecords(path, [&](const char* rec) {
        // The sub-kind is read as an unsigned byte, like the kind.
        return static_cast<std::uint8_t>(rec[L::SubKind]) == subKind &&
               FieldEqualsKey(rec, L::Name, L::NameSize, key) && PassesDay(rec, day);
    });
}

int JournalCountNameKindValue(const std::string& path, const std::string& name, int kind, std::int32_t value,
                              int day) {
    const std::string key = FoldedKey(name);
    return CountRecords(path, [&](const char* rec) {
        if (KindOf(rec) != kind)
            return false;
        const std::int32_t v = ValueOf(rec);
        // For kind 1 only the low value byte is compared, so 0x105 and 0x205 both match 5.
        const bool same = kind == 1 ? (v & 255) == (value & 255) : v == value;
        return same && FieldEqualsKey(rec, L::Name, L::NameSize, key) && PassesDay(rec, day);
    });
}

int JournalCountKind(const std::string& path, int kind, int day) {
    return CountRecords(path, [&](const char* rec) { return KindOf(rec) == kind && PassesDay(rec, day); });
}
