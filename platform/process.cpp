/*
 * Starts other programs with posix_spawn, then either leaves them running, waits for them up to a
 * limit, or collects their standard output up to a limit. Spawn does the starting for StartProgram
 * and ReadProgramOutput: it resolves the program, picks the working folder, and gives the child a
 * clean signal state and its own process group. Children not seen to end are kept in
 * PendingChildren and reaped at the next start. SplitArguments and SplitCommandLine turn one
 * command-line string into the program, arguments and folder for RunProgram.
 */
#include "platform/process.h"

#include "platform/codec.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The longest prefix of a command line that is searched for the program file, in characters.
constexpr std::size_t CommandLineScanChars = 260;

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder part of a path, with its trailing "/"; empty when it has none.
std::string FolderOf(const std::string& path) {
    // For example, "bin/tool" gives "bin/", and "/tool" gives "/" rather than an empty string.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An exit gives its code, and death by a signal gives 128 plus the signal number; for example,
// SIGKILL (9) gives 137. Anything else counts as still running.
std::int32_t DecodeStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return StillActive;
}

// Programs started without a wait to their end: reaped the next time a program is started, so an
// ended one does not linger as a zombie.
class PendingChildren {
public:
    void Add(pid_t pid) {
        std::lock_guard<std::mutex> guard(Lock_);
        Pids_.push_back(pid);
    }

    void ReapEnded() {
        std::lock_guard<std::mutex> guard(Lock_);
        // A pid leaves the list once it is reaped or once waitpid reports it is no child of ours
        // (ECHILD). A zero answer, meaning still running, keeps it.
        std::erase_if(Pids_, [](pid_t pid) {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            return r == pid || (r < 0 && errno == ECHILD);
        });
    }

private:
    std::mutex Lock_;
    std::vector<pid_t> Pids_;
};

PendingChildren& Pending() {
    static PendingChildren pending;
    return pending;
}

// Waits for the child to end, at most until the deadline. True and the status when it ended.
bool WaitForChild(pid_t pid, Clock::time_point deadline, int& status) {
#ifdef SYS_pidfd_open
    // pidfd_open gives a descriptor that becomes readable when the child ends, so poll wakes at
    // the end rather than after a fixed sleep. If the call fails, the loop below is used instead.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        for (;;) {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            // waitpid is checked first on each turn, so a child that has already ended is reaped
            // even with no time left. EINTR just loops.
            if (r == pid || (r < 0 && errno != EINTR)) {
                ::close(pidfd);
                return r == pid;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                ::close(pidfd);
                return false;
            }
            // Polls in slices of at most 1000 ms; waitpid and the deadline are checked again after
            // each slice.
            pollfd pfd{pidfd, POLLIN, 0};
            ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        }
    }
#endif
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        // Without a pidfd, the child is checked every 10 ms until the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The program's path as posix_spawn takes it, and whether PATH is searched.
struct ResolvedProgram {
    std::string Path;
    bool SearchPath = false;
};

ResolvedProgram ResolveProgram(const std::string& program) {
    // A bare name is first tried as the path MakeProgramPath gives for it, and PATH is searched
    // only when that is not a regular file. A name with "/" or "\" never uses PATH.
    if (program.find('/') == std::string::npos && program.find('\\') == std::string::npos) {
        const std::string local = MakeProgramPath(program);
        if (IsRegularFile(local))
            return {local, false};
        return {program, true};
    }
    // Made full, so that it names the same file after the child changes folder.
    return {MakeProgramPath(program), false};
}

struct SpawnRequest {
    std::string Program;
    std::vector<std::string> Arguments;
    std::string Folder;
    int OutputFd = -1; // the child's standard output, when collected
};

// Starts the child; 0 and errno set when it could not be started.
pid_t Spawn(const SpawnRequest& request) {
    const ResolvedProgram resolved = ResolveProgram(request.Program);
    std::string folder = request.Folder;
    // With no folder given, a program found by path runs in its own folder, and a PATH-found one
    // runs in this process's folder.
    if (folder.empty() && !resolved.SearchPath)
        folder = FolderOf(resolved.Path);

    std::vector<char*> argv;
    // argv[0] is the program as the caller wrote it, not the resolved path.
    argv.push_back(const_cast<char*>(request.Program.c_str()));
    for (const std::string& arg : request.Arguments)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return 0;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    int rc = 0;
    // dup2 makes the pipe's write end the child's standard output, and the copy on descriptor 1
    // does not carry the pipe's close-on-exec flag.
    if (request.OutputFd >= 0)
        rc = posix_spawn_file_actions_adddup2(&actions, request.OutputFd, STDOUT_FILENO);
    // No handle of ours is inherited beyond the standard ones.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (rc == 0 && !folder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    // The program gets a clean signal state and a process group of its own.
    sigset_t mask;
    // An empty mask means signals blocked in this thread are not blocked in the child. The listed
    // signals return to their default action, so one ignored here is not ignored there.
    sigemptyset(&mask);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, sig);
    if (rc == 0)
        rc = posix_spawnattr_setsigmask(&attr, &mask);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 makes the child the leader of a new group whose id is its pid, which lets
    // ReadProgramOutput kill the whole group with kill(-pid).
    if (rc == 0)
        rc = posix_spawnattr_setpgroup(&attr, 0);
    if (rc == 0)
        rc = posix_spawnattr_setflags(&attr,
                                      POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    if (rc == 0) {
        // posix_spawn and posix_spawnp return an error number instead of setting errno, hence
        // errno = rc below.
        rc = resolved.SearchPath
                 ? ::posix_spawnp(&pid, resolved.Path.c_str(), &actions, &attr, argv.data(), environ)
                 : ::posix_spawn(&pid, resolved.Path.c_str(), &actions, &attr, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errno = rc;
        return 0;
    }
    return pid;
}

// Bytes of the first maxChars characters of a UTF-8 text.
std::size_t PrefixBytes(std::string_view text, std::size_t maxChars) {
    return Utf8Truncate(text, maxChars).size();
}

} // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait,
                  std::int32_t* exitCode, const std::string& folder, int waitLimitMs) {
    // Runs on every start, so background programs that have ended do not pile up as zombies.
    Pending().ReapEnded();
    if (program.empty())
        return false;
    const pid_t pid = Spawn({program, arguments, folder, -1});
    if (pid <= 0)
        return false;

    int status = 0;
    bool ended = false;
    if (wait)
        ended = WaitForChild(pid, Clock::now() + std::chrono::milliseconds(std::max(waitLimitMs, 0)), status);
    else
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
    // A child still running, including one whose wait timed out, goes to Pending. True is returned
    // either way, since the program did start.
    if (!ended)
        Pending().Add(pid);
    if (exitCode)
        *exitCode = ended ? DecodeStatus(status) : StillActive;
    return true;
}

bool ReadProgramOutput(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output, int waitLimitMs, std::int32_t* exitCode, std::size_t maxOutput) {
    Pending().ReapEnded();
    output.clear();
    if (program.empty())
        return false;
    int fds[2];
    // O_CLOEXEC keeps both ends out of every child; only the dup2 in Spawn hands the write end on,
    // as standard output.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // The parent's write end is closed right after the spawn; otherwise the reads below would
    // never see end of output.
    const pid_t pid = Spawn({program, arguments, {}, fds[1]});
    ::close(fds[1]);
    if (pid <= 0) {
        ::close(fds[0]);
        return false;
    }

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(waitLimitMs, 0));
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd pfd{fds[0], POLLIN, 0};
        // Each wait is at most 1000 ms, and a timeout or EINTR loops back to the deadline check.
        const int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // end of output
        // Past maxOutput, bytes are still read and dropped, so the child never blocks on a full
        // pipe. For example, with maxOutput 5000, a first read of 4096 is kept whole, and then
        // only 904 bytes of the next.
        const std::size_t room = maxOutput > output.size() ? maxOutput - output.size() : 0;
        output.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    ::close(fds[0]);

    int status = 0;
    // Waits only until the same deadline, so the whole call stays within waitLimitMs. Output
    // already read is kept even when false is returned.
    if (!WaitForChild(pid, deadline, status)) {
        // Its group too: what a wrapper started must not run on and write after the limit.
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return false;
    }
    if (exitCode)
        *exitCode = DecodeStatus(status);
    return true;
}

// Splits on blanks and tabs outside quotes. Quotes group text and are removed, and backslashes are
// literal except before a quote. For example, the input a\\"b c" gives the one argument a\b c: two
// backslashes before the quote leave one, and the quote then groups "b c".
std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            std::size_t n = 0;
            while (i < text.size() && text[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                // 2n backslashes and a quote: n backslashes, the quote groups; 2n + 1: a literal quote.
                current.append(n / 2, '\\');
                if (n % 2 == 1) {
                    current.push_back('"');
                    ++i;
                }
            } else {
                current.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            // Only inside quotes does a doubled quote mean one literal quote; outside quotes, ""
            // opens and closes an empty group.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                current.push_back('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.push_back(c);
        ++i;
    }
    // inArg is set by any character, quotes included, so a lone "" still yields one empty
    // argument.
    if (inArg)
        args.push_back(current);
    return args;
}

CommandLineParts SplitCommandLine(std::string_view commandLine) {
    CommandLineParts parts;
    if (commandLine.empty())
        return parts;
    std::string_view rest;

    // A quoted program takes everything up to the next quote, blanks included. With no closing
    // quote, the rest of the line is the program and there are no arguments.
    if (!commandLine.empty() && commandLine.front() == '"') {
        // A quoted program name: up to the closing quote.
        const std::size_t close = commandLine.find('"', 1);
        const std::size_t end = close == std::string_view::npos ? commandLine.size() : close;
        parts.Program = std::string(commandLine.substr(1, end - 1));
        rest = close == std::string_view::npos ? std::string_view() : commandLine.substr(close + 1);
        const std::string path = MakeProgramPath(parts.Program);
        if (PathExists(path))
            parts.Folder = FolderOf(path);
        parts.Arguments = SplitArguments(rest);
        return parts;
    }

    // The first blank-ended prefix that names an existing file or folder is the program.
    const std::size_t scanBytes = PrefixBytes(commandLine, CommandLineScanChars);
    for (std::size_t i = 0; i < scanBytes; ++i) {
        if (commandLine[i] != ' ' || i == 0)
            continue;
        const std::string prefix(commandLine.substr(0, i));
        const std::string path = MakeProgramPath(prefix);
        if (PathExists(path)) {
            parts.Program = prefix;
            parts.Folder = FolderOf(path);
            parts.Arguments = SplitArguments(commandLine.substr(i + 1));
            return parts;
        }
    }
    const std::string whole(commandLine.substr(0, scanBytes));
    const std::string wholePath = MakeProgramPath(whole);
    // The whole line is the program, with no arguments, only when it fits within the scan limit
    // and names an existing path.
    if (scanBytes == commandLine.size() && PathExists(wholePath)) {
        parts.Program = whole;
        parts.Folder = FolderOf(wholePath);
        return parts;
    }
    // No file named: the first word is the program, found in its folder or in PATH.
    std::vector<std::string> words = SplitArguments(commandLine);
    if (words.empty())
        return parts;
    parts.Program = words.front();
    parts.Arguments.assign(words.begin() + 1, words.end());
    const bool hasFolder =
        parts.Program.find('/') != std::string::npos || parts.Program.find('\\') != std::string::npos;
    // For a bare name, Folder stays empty and Spawn chooses the folder.
    if (hasFolder)
        parts.Folder = FolderOf(MakeProgramPath(parts.Program));
    return parts;
}

bool RunProgram(std::string_view commandLine, bool wait, std::int32_t* exitCode, const std::string* folder,
                int waitLimitMs) {
    const CommandLineParts parts = SplitCommandLine(commandLine);
    // A non-empty folder from the caller overrides the one found from the command line.
    return StartProgram(parts.Program, parts.Arguments, wait, exitCode,
                        folder && !folder->empty() ? *folder : parts.Folder, waitLimitMs);
}

bool OpenDocument(const std::string& path, const std::string& opener) {
    if (path.empty() || opener.empty())
        return false;
    // A name beginning with "-" would be read as an option of the opener.
    const std::string document = path.front() == '-' ? "./" + path : path;
    // Not waited for; if the opener is still running, StartProgram hands it to Pending and it is
    // reaped on a later start.
    return StartProgram(opener, {document}, false);
}
