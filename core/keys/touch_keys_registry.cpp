/*
 * The registry operations work on the record file directly. Look-ups open the file and scan it
 * with NextRecord from the start. Every change except a plain Add goes through Rewrite, which
 * streams kept and edited records into a temporary file that ReplaceFileStreamed puts in place of
 * the registry. Public methods take Lock_ and then call the Locked helpers, which expect the lock
 * held, so Move, Add and ImportCodes can chain a search and a rewrite under one lock. A short tail
 * counts as the end of the file, while a failed read is reported separately, so adding never goes
 * ahead on a partly read file.
 */
#include "core/keys/touch_keys_registry.h"

#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TMCODES TmCodes;

namespace {

const char* const RegistryName = "TouchMem.bin";
const char* const TempName = "TMem###.bin";
const char* const ImportName = "Codes.bin";

int OpenForReading(const std::string& path) {
    return OpenFile(path, O_RDONLY);
}

// What reading the next record found.
enum class ReadResult { Record, End, Error };

// Reads the next whole record; a short tail ends the file, a failed read is an error.
template <class Record> ReadResult NextRecord(int fd, Record& record) {
    char buffer[Record::RecordSize];
    const ssize_t n = ReadAll(fd, buffer, sizeof buffer);
    if (n < 0)
        return ReadResult::Error;
    // A partial record counts as the end rather than an error: a 1000-byte file yields two records
    // and ignores its last 88 bytes.
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return ReadResult::End;
    record = Record::FromBytes(std::string_view(buffer, sizeof buffer));
    return ReadResult::Record;
}

// A name as the file keeps it: Windows-1251, cut to the field.
std::string StoredName(const std::string& name) {
    std::string bytes = Utf8ToCp1251(name);
    // 63 bytes leave room for a terminator in the 64-byte field. Names are compared in this stored
    // form, so names that differ only past byte 63 count as equal.
    if (bytes.size() > TMCODE::NameSize - 1)
        bytes.resize(TMCODE::NameSize - 1);
    return bytes;
}

} // namespace

bool TMCODES::FindLocked(TMCODE& record, bool byGroup, bool* readFailed) {
    UniqueFd file(OpenForReading(MakeProgramPath(RegistryName)));
    // A missing registry is not a read failure: readFailed is left untouched, so AddLocked goes on
    // to create the file.
    if (!file.Ok())
        return false;
    TMCODE stored;
    ReadResult result;
    while ((result = NextRecord(file.Get(), stored)) == ReadResult::Record) {
        // Records with a bad CRC are skipped, so an all-zero or damaged record never matches, even
        // one with the same code.
        if (stored.CrcOk() && stored.Code == record.Code && (!byGroup || stored.Group == record.Group)) {
            record = stored;
            return true;
        }
    }
    // readFailed is set only when the scan ends without a match; a match leaves it as the caller
    // set it.
    if (readFailed)
        *readFailed = result == ReadResult::Error;
    return false;
}

bool TMCODES::Find(TMCODE& record, bool byGroup) {
    std::lock_guard lock(Lock_);
    return FindLocked(record, byGroup, nullptr);
}

int TMCODES::IndexOf(TMCODE& record) {
    std::lock_guard lock(Lock_);
    UniqueFd file(OpenForReading(MakeProgramPath(RegistryName)));
    if (!file.Ok())
        return -1;
    TMCODE stored;
    // A read error ends this scan the same way as the end of the file, so it also gives -1.
    for (int index = 0; NextRecord(file.Get(), stored) == ReadResult::Record; ++index) {
        if (stored.Code == record.Code) {
            record = stored;
            return index;
        }
    }
    return -1;
}

bool TMCODES::ReadAt(TMCODE& record, int index) {
    std::lock_guard lock(Lock_);
    if (index < 0)
        return false;
    UniqueFd file(OpenForReading(MakeProgramPath(RegistryName)));
    if (!file.Ok())
        return false;
    char buffer[TMCODE::RecordSize];
    // The offset is computed in 64 bits so that a large index cannot overflow int; index 10 starts
    // at byte 4560.
    const std::int64_t offset =
        static_cast<std::int64_t>(index) * static_cast<std::int64_t>(TMCODE::RecordSize);
    if (ReadAllAt(file.Get(), buffer, sizeof buffer, offset) != static_cast<ssize_t>(sizeof buffer))
        return false;
    record = TMCODE::FromBytes(std::string_view(buffer, sizeof buffer));
    return true;
}

bool TMCODES::Rewrite(const std::function<bool(int, TMCODE&)>& keep, const TMCODE* appended) {
    const std::string registry = MakeProgramPath(RegistryName);
    UniqueFd source(OpenForReading(registry));
    // Without an existing registry, nothing is written and false is returned, so Replace, Delete
    // and Move never create the file.
    if (!source.Ok())
        return false;
    ReplaceOptions options;
    options.TempPath = MakeProgramPath(TempName);
    // The registry is replaced only by a complete copy: a failed read or write leaves it as it was.
    return ReplaceFileStreamed(
        registry,
        [&](int target) {
            TMCODE record;
            ReadResult result;
            for (int index = 0; (result = NextRecord(source.Get(), record)) == ReadResult::Record; ++index) {
                if (!keep(index, record))
                    continue;
                const std::string bytes = record.ToBytes();
                if (!WriteAll(target, bytes.data(), bytes.size()))
                    return false;
            }
            // A short tail gives End and is left out of the new file; only a read Error abandons
            // the copy.
            if (result != ReadResult::End)
                return false;
            if (!appended)
                return true;
            const std::string bytes = appended->ToBytes();
            return WriteAll(target, bytes.data(), bytes.size());
        },
        options);
}

bool TMCODES::Replace(const TMCODE& record, int index) {
    std::lock_guard lock(Lock_);
    return Rewrite([&](int i, TMCODE& stored) {
        if (i == index)
            stored = record;
        return true;
    });
}

bool TMCODES::Delete(const TMCODE& record) {
    std::lock_guard lock(Lock_);
    return Rewrite(
        [&](int, TMCODE& stored) { return stored.Code != record.Code || stored.Group != record.Group; });
}

bool TMCODES::DeleteAt(int index) {
    std::lock_guard lock(Lock_);
    return Rewrite([&](int i, TMCODE&) { return i != index; });
}

bool TMCODES::Move(const TMCODE& record, std::uint8_t group) {
    std::lock_guard lock(Lock_);
    TMCODE moved = record;
    moved.Group = group;
    TMCODE known = moved;
    bool readFailed = false;
    // When the group is unchanged the search is skipped and found stays false. The rewrite then
    // drops the old records and appends moved, which puts the holder at the end of the file.
    const bool found = group != record.Group && FindLocked(known, true, &readFailed);
    if (readFailed)
        return false;
    // The same holder already in the new group stays; another one found there gives way to the moved record.
    const bool alreadyThere = found && StoredName(known.Name) == StoredName(record.Name);
    // Take code C moving from group 1 to group 2. If group 2 holds C under another name, replaced
    // is true, so C's records in both groups are dropped and moved is appended. If group 2 holds C
    // under the same name, only group 1's records of C are dropped and nothing is appended.
    const bool replaced = found && !alreadyThere;
    return Rewrite(
        [&](int, TMCODE& stored) {
            return stored.Code != record.Code ||
                   (stored.Group != record.Group && !(replaced && stored.Group == group));
        },
        alreadyThere ? nullptr : &moved);
}

bool TMCODES::AddLocked(const TMCODE& record) {
    TMCODE known = record;
    bool readFailed = false;
    const bool found = FindLocked(known, true, &readFailed);
    // A registry that cannot be read to its end may hold the key further on: nothing is added.
    if (readFailed)
        return false;
    if (found) {
        if (StoredName(known.Name) == StoredName(record.Name))
            return true;
        // The old records and the new one change in one rewrite, so a failed write loses neither.
        return Rewrite(
            [&](int, TMCODE& stored) { return stored.Code != record.Code || stored.Group != record.Group; },
            &record);
    }
    // O_CREAT without O_TRUNC keeps the existing records and creates the file only when it is
    // missing.
    UniqueFd file(OpenFile(MakeProgramPath(RegistryName), O_WRONLY | O_CREAT, 0644));
    if (!file.Ok())
        return false;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        return false;
    // Written at the end of the last whole record: a broken tail is not part of the registry.
    const off_t size = st.st_size;
    // For example, a 1000-byte file gives end 912, so the new record overwrites the 88-byte broken
    // tail and the file becomes 1368 bytes long.
    const off_t end = size - size % static_cast<off_t>(TMCODE::RecordSize);
    const std::string bytes = record.ToBytes();
    if (!WriteAllAt(file.Get(), bytes.data(), bytes.size(), end))
        return false;
    // The close result is returned, so an error reported only on close still makes Add fail.
    return file.Close();
}

bool TMCODES::Add(const TMCODE& record) {
    std::lock_guard lock(Lock_);
    return AddLocked(record);
}

void TMCODES::ImportCodes() {
    std::lock_guard lock(Lock_);
    UniqueFd file(OpenForReading(MakeProgramPath(ImportName)));
    if (!file.Ok())
        return;
    TMCODE holder;
    TMIMPORT imported;
    // Each key goes through AddLocked under the lock already held here. The result of each add is
    // not looked at, so one failed add does not stop the import.
    while (NextRecord(file.Get(), imported) == ReadResult::Record) {
        if (!imported.CrcOk())
            continue;
        // holder is reused and only these three fields are ever set, so Org and Foto stay empty
        // for every imported key.
        holder.Name = imported.Name;
        holder.Code = imported.Code;
        holder.Group = imported.Group;
        AddLocked(holder);
    }
}
