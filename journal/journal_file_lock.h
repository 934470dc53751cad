#pragma once
// The lock of one journal file. Every JOURNAL object over the same file and every service that reads,
// rewrites or deletes records of that file takes the same lock, so appends, archiving and deletions of
// one journal never overlap and a reader never sees half a record.
#include <mutex>
#include <string>

// The full path of a journal file name (relative names lie in the program folder).
std::string JournalFullPath(const std::string& path);
// The lock of the file at a full path; lives for the whole run.
std::mutex& JournalFileLock(const std::string& fullPath);
