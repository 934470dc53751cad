#include "ui/user_file.h"

#include "platform/fd_io.h"
#include "platform/file_replace.h"

#include <unistd.h>

namespace {

// "report.csv" -> "report.csv.<pid>.tmp", or with a number after the pid while that name is taken.
std::string FreeTempPath(const std::string& path) {
    const std::string stem = path + "." + std::to_string(::getpid());
    std::string temp = stem + ".tmp";
    for (int n = 1; FileExists(temp); ++n)
        temp = stem + "_" + std::to_string(n) + ".tmp";
    return temp;
}

} // namespace

bool WriteUserFile(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return false;
    ReplaceOptions options;
    options.TempPath = FreeTempPath(path);
    return ReplaceFileStreamed(
        path, [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); }, options);
}
