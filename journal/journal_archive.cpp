#include "journal/journal.h"

#include "journal/journal_files.h"
#include "journal/record_file.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Highest suffix tried for archives of the same minute.
constexpr int MaxArchiveAttempts = 1000;

constexpr std::int64_t RecordBytes = static_cast<std::int64_t>(JOURNALREC_SIZE);

// The temporary file that takes the rest of a journal while its oldest records are archived.
const char* const RestTempName = "jur###.tmp";

// What an archiving in progress is about to do, kept beside the journal until it is done: the archive
// file (as named in the program), and the journal's size and inode before it is replaced.
struct ArchiveIntent {
    std::string Archive;
    std::int64_t Size = 0;
    std::uint64_t Inode = 0;
};

std::string IntentText(const ArchiveIntent& intent) {
    return intent.Archive + "\n" + std::to_string(intent.Size) + "\n" + std::to_string(intent.Inode) + "\n";
}

bool ParseIntent(const std::string& text, ArchiveIntent& intent) {
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    const std::size_t third = second == std::string::npos ? second : text.find('\n', second + 1);
    if (third == std::string::npos || first == 0)
        return false;
    intent.Archive = text.substr(0, first);
    try {
        intent.Size = std::stoll(text.substr(first + 1, second - first - 1));
        intent.Inode = std::stoull(text.substr(second + 1, third - second - 1));
    } catch (...) {
        return false;
    }
    return true;
}

// True when every byte of the archive file equals the journal's byte at the same place: the archive
// holds nothing but copies of the journal's oldest records.
bool ArchiveRepeatsJournal(const std::string& archivePath, const std::string& journalPath) {
    RecordFile archive, journal;
    if (!archive.OpenRead(archivePath) || !journal.OpenRead(journalPath))
        return false;
    const std::int64_t size = archive.Size();
    if (size < 0 || size > journal.Size())
        return false;
    std::vector<char> a(64 * JOURNALREC_SIZE), j(a.size());
    for (std::int64_t at = 0; at < size;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::int64_t>(size - at, static_cast<std::int64_t>(a.size())));
        if (!archive.ReadAt(at, a.data(), n) || !journal.ReadAt(at, j.data(), n) ||
            !std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), j.begin()))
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

std::string JOURNAL::ArchiveIntentPath() const {
    return FullPath_ + ".arc";
}

void JOURNAL::FinishInterruptedArchiving() {
    const std::string intentPath = ArchiveIntentPath();
    std::string text;
    if (!ReadWholeFile(intentPath, text))
        return;
    ArchiveIntent intent;
    struct stat st {};
    // The journal was not replaced yet: it still holds every record the archive got, so the archive goes.
    if (ParseIntent(text, intent) && ::stat(FullPath_.c_str(), &st) == 0 &&
        static_cast<std::uint64_t>(st.st_ino) == intent.Inode && st.st_size == intent.Size) {
        const std::string archivePath = MakeProgramPath(intent.Archive);
        if (ArchiveRepeatsJournal(archivePath, FullPath_))
            ::unlink(archivePath.c_str());
    }
    ::unlink(intentPath.c_str());
    RemoveStaleTemp(MakeProgramPath(RestTempName));
    RemoveStaleTemp(MakeProgramPath(JournalDeleteTempName));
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
    struct stat st {};
    if (!in.OpenRead(FullPath_) || ::fstat(in.Fd(), &st) != 0) {
        ReportFailure(ArchiveFailureReported_, "Журнал: не удается открыть файл " + Path_);
        return false;
    }
    const std::int64_t total = st.st_size / RecordBytes;
    const std::int64_t moved = std::min(archived, total);

    ArchiveIntent intent;
    std::string archivePath;
    for (int attempt = 1; attempt <= MaxArchiveAttempts; ++attempt) {
        intent.Archive = JournalArchiveName(folder, now, attempt);
        archivePath = MakeProgramPath(intent.Archive);
        if (!FileExists(archivePath))
            break;
    }
    intent.Size = st.st_size;
    intent.Inode = static_cast<std::uint64_t>(st.st_ino);
    // The intent is on the disk before the archive exists, so a crash at any later point is finished at the
    // next start with every record kept exactly once.
    const std::string intentPath = ArchiveIntentPath();
    RecordFile archive;
    if (!ReplaceFile(intentPath, IntentText(intent)) || !archive.CreateNew(archivePath)) {
        ::unlink(intentPath.c_str());
        ReportFailure(ArchiveFailureReported_, "Журнал: не удается создать архив " + archivePath);
        return false;
    }
    bool ok = CopyFileBytes(in, archive.Fd(), 0, moved * RecordBytes) && archive.Sync();
    ok = archive.Close() && ok;
    // The rest of the journal replaces it only once the archive is whole; a failure leaves the journal
    // untouched and takes the archive back, so the next append tries again without duplicates.
    ReplaceOptions options;
    options.TempPath = MakeProgramPath(RestTempName);
    ok = ok && ReplaceFileStreamed(
                   FullPath_,
                   [&](int out) { return CopyFileBytes(in, out, moved * RecordBytes, total * RecordBytes); },
                   options);
    if (!ok)
        ::unlink(archivePath.c_str());
    ::unlink(intentPath.c_str());
    if (!ok) {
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
