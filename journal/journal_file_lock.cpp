/*
 * Keeps one mutex per normalised full journal path for the whole run; the registry's own lock
 * guards only lookup and creation.
 */
#include "journal/journal_file_lock.h"

#include "platform/program_path.h"

#include <filesystem>
#include <map>
#include <memory>

std::string JournalFullPath(const std::string& path) {
    // lexically_normal folds spellings such as a/./b into a/b; links are not resolved.
    return std::filesystem::path(MakeProgramPath(path)).lexically_normal().string();
}

std::mutex& JournalFileLock(const std::string& fullPath) {
    static std::mutex registryLock;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> guard(registryLock);
    std::unique_ptr<std::mutex>& lock = locks[fullPath];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}
