#pragma once
// Lowers the file size limit of the process while it lives, as on a disk that is nearly full.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    // Files may grow to at most limit bytes; a write past it fails instead of raising SIGXFSZ.
    explicit FileSizeLimit(rlim_t limit) {
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old_);
        rlimit lowered = Old_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old_);
        std::signal(SIGXFSZ, OldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit Old_{};
    void (*OldHandler_)(int) = nullptr;
};
