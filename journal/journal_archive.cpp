#include "journal/journal.h"

#include "journal/record_file.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Highest suffix tried for archives of the same minute.
constexpr int MaxArchiveAttempts = 1000;

constexpr std::int64_t RecordBytes = static_cast<std::int64_t>(JOURNALREC_SIZE);

// Copies records [first, last) of one file to the end of another.
bool CopyRecords(const RecordFile& in, RecordFile& out, std::int64_t first, std::int64_t last) {
    std::vector<char> buffer(1024 * JOURNALREC_SIZE);
    const std::int64_t end = last * RecordBytes;
    for (std::int64_t at = first * RecordBytes; at < end;) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(end - at, static_cast<std::int64_t>(buffer.size())));
        if (!in.ReadAt(at, buffer.data(), n) || !out.Write(std::string_view(buffer.data(), n)))
            return false;
        at += static_cast<std::int64_t>(n);
    }
    return true;
}

// Renames without replacing an existing file; errno EEXIST when the target exists.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: link and unlink never replace either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

std::string JournalArchiveName(const std::string& folder, const DateTimeParts& t, int attempt) {
    char name[64];
    if (attempt <= 1)
        std::snprintf(name, sizeof name, "%04d_%02d_%02d %02d_%02d.jur", t.Year, t.Month, t.Day, t.Hour,
                      t.Minute);
    else
        std::snprintf(name, sizeof name, "%04d_%02d_%02d %02d_%02d_%d.jur", t.Year, t.Month, t.Day, t.Hour,
                      t.Minute, attempt);
    return folder + "\\" + name;
}

bool JOURNAL::ArchiveOldest(const std::string& folder) {
    if (!Lock_)
        return false;
    std::lock_guard<std::mutex> guard(*Lock_);
    return ArchiveOldestLocked(folder);
}

bool JOURNAL::ArchiveOldestLocked(const std::string& folder) {
    const DateTimeParts now = NowParts();
    const std::int32_t limit = Limit;
    const std::int64_t archived = limit != 0 ? limit : DefaultArchiveRecords;
    if (!ForceDirectories(MakeProgramPath(folder))) {
        ReportFailure(ArchiveFailureReported_, "Журнал: не удается создать папку архива " + folder);
        return false;
    }
    RecordFile in;
    if (!in.OpenRead(FullPath_)) {
        ReportFailure(ArchiveFailureReported_, "Журнал: не удается открыть файл " + Path_);
        return false;
    }
    const std::int64_t total = in.Size() / RecordBytes;
    const std::int64_t moved = std::min(archived, total);

    RecordFile archive;
    std::string archivePath;
    for (int attempt = 1; attempt <= MaxArchiveAttempts && !archive.IsOpen(); ++attempt) {
        archivePath = MakeProgramPath(JournalArchiveName(folder, now, attempt));
        if (!archive.CreateNew(archivePath) && !FileExists(archivePath))
            break;
    }
    if (!archive.IsOpen()) {
        ReportFailure(ArchiveFailureReported_, "Журнал: не удается создать архив " + archivePath);
        return false;
    }
    bool ok = CopyRecords(in, archive, 0, moved) && archive.Sync();
    ok = archive.Close() && ok;
    // The rest of the journal replaces it only once the archive is whole; a failure leaves the journal
    // untouched and takes the archive back, so the next append tries again without duplicates.
    ok = ok &&
         ReplaceFileStreamed(FullPath_, [&](RecordFile& out) { return CopyRecords(in, out, moved, total); });
    if (!ok) {
        ::unlink(archivePath.c_str());
        ReportFailure(ArchiveFailureReported_, "Журнал: не удается перенести записи в архив " + archivePath);
        return false;
    }
    Count = static_cast<std::int32_t>(total - moved);
    ArchiveFailureReported_ = false;
    return true;
}

bool JOURNAL::MoveToArchive(const std::string& folder) {
    if (!Lock_)
        return false;
    std::lock_guard<std::mutex> guard(*Lock_);
    const DateTimeParts now = NowParts();
    if (!ForceDirectories(MakeProgramPath(folder))) {
        bool once = false;
        ReportFailure(once, "Журнал: не удается создать папку архива " + folder);
        return false;
    }
    if (!FileExists(FullPath_)) {
        Count = 0;
        return true;
    }
    for (int attempt = 1; attempt <= MaxArchiveAttempts; ++attempt) {
        const std::string archivePath = MakeProgramPath(JournalArchiveName(folder, now, attempt));
        if (RenameNoReplace(FullPath_, archivePath)) {
            Count = 0;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    bool once = false;
    ReportFailure(once, "Журнал: не удается перенести файл в архив " + Path_);
    return false;
}
