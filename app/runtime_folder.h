#pragma once
// The folder of the program's lock file and local socket: $XDG_RUNTIME_DIR, else a folder of the user's own
// under /tmp.
#include <string>

// The folder, ending in "/".
std::string ProgramRuntimeFolder();
// The program's local socket in a folder (empty: ProgramRuntimeFolder()).
std::string ProgramSocketPath(std::string folder = {});
// The lock file beside it.
std::string ProgramLockPath(std::string folder = {});
