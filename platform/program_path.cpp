/*
 * Keeps one process-wide program folder behind a mutex, taken from the current folder on first use
 * or set by SetProgramFolder, and always ending in "/". MakeProgramPath turns a data file name
 * into a full path against that folder, then ResolvePathCase repairs letter case one component at
 * a time by scanning directories. The two name checks work on the text alone and touch no file;
 * MakeRelativePath strips the folder prefix off again.
 */
#include "platform/program_path.h"

#include "platform/codec.h"

#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Function-local statics, so the folder and its lock exist before their first use whatever the
// order of static initialisation.
std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

std::string& FolderStore() {
    static std::string folder;
    return folder;
}

// lstat rather than stat: a symbolic link counts as existing even when its target is missing.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Empty components are dropped, so "/a//b/" gives {"a", "b"}.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    return parts;
}

} // namespace

const std::string& ProgramFolder() {
    std::lock_guard<std::mutex> guard(FolderLock());
    std::string& folder = FolderStore();
    // Filled on first use; when getcwd fails the folder becomes just "/".
    if (folder.empty()) {
        char buf[4096];
        if (::getcwd(buf, sizeof buf))
            folder = buf;
        if (folder.empty() || folder.back() != '/')
            folder.push_back('/');
    }
    return folder;
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(FolderLock());
    std::string& store = FolderStore();
    store = folder;
    if (store.empty() || store.back() != '/')
        store.push_back('/');
}

std::string ResolvePathCase(const std::string& path) {
    if (path.empty() || Exists(path))
        return path;
    const bool absolute = path.front() == '/';
    std::string resolved = absolute ? "/" : "";
    const std::vector<std::string> parts = Split(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = resolved + part;
        // A component that exists as written, or is "." or "..", is kept; any other is replaced by
        // the first directory entry, in readdir order, whose lowered name equals its lowered form.
        // Example: "/Data/FILE.txt" with "/data/file.txt" on disk gives "/data/" and then
        // "/data/file.txt".
        if (!Exists(candidate) && part != "." && part != "..") {
            const std::string wanted = Utf8ToLower(part);
            DIR* dir = ::opendir(resolved.empty() ? "." : resolved.c_str());
            bool found = false;
            if (dir) {
                while (dirent* entry = ::readdir(dir)) {
                    if (Utf8ToLower(entry->d_name) == wanted) {
                        candidate = resolved + entry->d_name;
                        found = true;
                        break;
                    }
                }
                ::closedir(dir);
            }
            // One unmatched component abandons the whole search and the path comes back as given.
            if (!found)
                return path;
        }
        resolved = candidate;
        if (i + 1 < parts.size())
            resolved.push_back('/');
    }
    // A trailing slash of the input is kept on the result.
    if (path.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved.push_back('/');
    return resolved;
}

std::string MakeProgramPath(std::string_view name) {
    std::string path(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // Example: "sub\a.txt" becomes ProgramFolder() + "sub/a.txt"; an empty name gives the program
    // folder itself.
    if (path.empty() || path.front() != '/')
        path = ProgramFolder() + path;
    return ResolvePathCase(path);
}

bool IsSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Rejects a drive prefix such as "C:x".
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::size_t start = 0;
    // Checks every component split on either separator, the last one included: "a/../b" fails,
    // "a..b" passes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsSafeFileName(std::string_view name) {
    // ".." already fails IsSafeRelativePath; "." is excluded here.
    return IsSafeRelativePath(name) && name.find_first_of("/\\") == std::string_view::npos && name != ".";
}

std::string MakeRelativePath(const std::string& path) {
    const std::string& folder = ProgramFolder();
    // Needs a strictly longer path with an exact, case-sensitive prefix, so the folder itself
    // comes back unchanged.
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return path;
}
