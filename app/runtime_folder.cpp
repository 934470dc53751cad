/*
 * Builds the lock and socket paths from a folder, using the runtime folder when the folder is
 * empty.
 */
#include "app/runtime_folder.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty())
        folder = ProgramRuntimeFolder();
    // A slash is added only when missing, so "dir" and "dir/" give the same path.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string ProgramRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    if (runtime && *runtime) {
        folder = runtime;
    } else {
        // Without XDG_RUNTIME_DIR, uid 1000 gives /tmp/kavlo-1000/, made owner-only; a folder
        // already there is kept as it is.
        folder = "/tmp/kavlo-" + std::to_string(::getuid());
        ::mkdir(folder.c_str(), 0700);
    }
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ProgramSocketPath(std::string folder) {
    return WithSlash(std::move(folder)) + "KavloMutex.sock";
}

std::string ProgramLockPath(std::string folder) {
    return WithSlash(std::move(folder)) + "KavloMutex.lock";
}
