/*
 * Replaces files whole: ReplaceFileStreamed creates a temporary file beside the target and lets
 * the caller fill it. It then sets the mode, syncs and closes the file, renames it over the target
 * and syncs the folder so the rename lasts too. TempFile removes the temporary file on every
 * failure path. A per-path mutex from TempLock makes writers in this process that share one
 * temporary file take turns, and RemoveStaleTemp takes the same lock.
 */
#include "platform/file_replace.h"

#include "platform/fd_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One lock per temporary file name, so two writers never share one temporary file.
std::mutex& TempLock(const std::string& tempPath) {
    // Entries are never erased and each mutex lives on the heap, so the reference returned stays
    // valid after the table lock is released.
    static std::mutex tableLock;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> guard(tableLock);
    std::unique_ptr<std::mutex>& lock = locks[tempPath];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

// For example, "a.txt" gives ".", "/a.txt" gives "/", and "d/a.txt" gives "d".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the folder last through a power loss; failures change nothing for the caller.
void SyncFolder(const std::string& path) {
    const int fd = OpenFile(FolderOf(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file while it is written: closed and removed unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(std::string path) : Path_(std::move(path)) {}
    ~TempFile() {
        Fd_.Close();
        if (!Kept_)
            ::unlink(Path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Create() {
        // A file left by a run that ended mid-write is removed first; a folder in the way stays and fails.
        ::unlink(Path_.c_str());
        // Mode 0600 holds only while writing; ReplaceFileStreamed sets the real bits with fchmod
        // before the rename.
        Fd_.Reset(OpenFile(Path_, O_WRONLY | O_CREAT | O_EXCL, 0600));
        return Fd_.Ok();
    }
    int Fd() const { return Fd_.Get(); }
    bool Close() { return Fd_.Close(); }
    bool RenameTo(const std::string& target) {
        Kept_ = std::rename(Path_.c_str(), target.c_str()) == 0;
        return Kept_;
    }

private:
    std::string Path_;
    UniqueFd Fd_;
    bool Kept_ = false;
};

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = OpenFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ReadToEnd(fd, bytes);
    ::close(fd);
    return ok;
}

std::string ReplaceTempPath(const std::string& path) {
    // Only a dot inside the last name counts. For example, "a.d/file" gives "a.d/file.tmp", and
    // ".profile", whose dot starts the name, gives ".profile.tmp".
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    std::string temp = path;
    if (dot != std::string::npos && dot > nameStart)
        temp.resize(dot);
    temp += ".tmp";
    return temp == path ? path + ".tmp" : temp;
}

bool ReplaceFileStreamed(const std::string& path, const std::function<bool(int fd)>& fill,
                         const ReplaceOptions& options) {
    const std::string tempPath = options.TempPath.empty() ? ReplaceTempPath(path) : options.TempPath;
    // Writing through path itself would destroy the old content before the new content is
    // complete.
    if (tempPath == path)
        return false;
    unsigned mode = options.Mode;
    struct stat st {};
    // The existing file's bits win over options.Mode; for example, a 0600 file stays 0600.
    if (!options.ForceMode && ::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    // Held through the rename, so another writer cannot recreate or unlink the temporary file
    // mid-write.
    std::lock_guard<std::mutex> guard(TempLock(tempPath));
    TempFile temp(tempPath);
    if (!temp.Create())
        return false;
    bool ok = false;
    try {
        ok = fill(temp.Fd());
    } catch (...) {
        ok = false;
    }
    ok = ok && ::fchmod(temp.Fd(), mode) == 0 && ::fsync(temp.Fd()) == 0;
    // Close is evaluated first, so it runs even after an earlier failure, and a close error fails
    // the whole write.
    ok = temp.Close() && ok;
    // On any failure, the destructor of TempFile removes the temporary file and path is left
    // untouched.
    if (!ok || !temp.RenameTo(path))
        return false;
    SyncFolder(path);
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, unsigned mode, bool forceMode) {
    ReplaceOptions options;
    options.Mode = mode;
    options.ForceMode = forceMode;
    return ReplaceFileStreamed(
        path, [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); }, options);
}

void RemoveStaleTemp(const std::string& tempPath) {
    std::lock_guard<std::mutex> guard(TempLock(tempPath));
    ::unlink(tempPath.c_str());
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    std::string cur;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // EEXIST is tolerated for a folder made elsewhere between FileExists and mkdir. A
            // plain file in the way is caught by the final check.
            if (!cur.empty() && !FileExists(cur) && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
        if (i < path.size())
            cur.push_back(path[i]);
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
