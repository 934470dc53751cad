/*
 * Appends one timestamped line per call to the link log. Its path is a global under PathLock that
 * falls back to Norvek.log in the program folder. WriteNorvekLog formats into a 1024-byte buffer,
 * where vsnprintf cuts longer text, prefixes the day, month and time from NowParts, converts to
 * Windows-1251, and opens, writes and closes the file on each call.
 */
#include "remote/monitoring/norvek_log.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex PathLock;
std::string Path;

} // namespace

void SetNorvekLogPath(const std::string& path) {
    std::lock_guard lock(PathLock);
    Path = path;
}

std::string NorvekLogPath() {
    {
        std::lock_guard lock(PathLock);
        // An empty Path means unset, so SetNorvekLogPath("") restores the default.
        if (!Path.empty())
            return Path;
    }
    return MakeProgramPath("Norvek.log");
}

void WriteNorvekLog(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    const DateTimeParts t = NowParts();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02u.%02u %02u:%02u:%02u  ", static_cast<unsigned>(t.Day),
                  static_cast<unsigned>(t.Month), static_cast<unsigned>(t.Hour),
                  static_cast<unsigned>(t.Minute), static_cast<unsigned>(t.Second));
    // One write per line, appended, so lines of several threads never mix.
    const std::string line = stamp + Utf8ToCp1251(message) + "\r\n";
    const int file = ::open(NorvekLogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A file that cannot be opened drops the line silently.
    if (file < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(file, line.data(), line.size());
    ::close(file);
}
