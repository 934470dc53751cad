/*
 * Starts a test's child program with fork and execve and follows it by pid until it is reaped. The
 * argument and environment arrays are built before the fork. Running polls with WNOHANG and keeps
 * the status once the child has ended. Terminate sends SIGTERM, waits through WaitUntil and falls
 * back to SIGKILL. The destructor kills and reaps a child not yet reaped, and Reaped_ keeps every
 * path from waiting twice for the same pid.
 */
#include "tests/app_devsim/child_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::string& outputFile) {
    // Everything the child needs is made before the fork: the test runs threads.
    std::vector<std::string> env;
    // An inherited entry whose name is one of those given is dropped, so each given variable
    // appears once, with the given value.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : environment)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        env.push_back(name + "=" + value);
    // These pointers point into the strings of env and args, which stay alive as locals until
    // execve has used them.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // O_CLOEXEC keeps this descriptor out of the executed program; the dup2 copies onto stdout and
    // stderr do not carry the flag. When open fails, Pid_ stays -1 and Started is false.
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        return;
    // A failed fork leaves Pid_ at -1, which reads as not started.
    Pid_ = ::fork();
    if (Pid_ == 0) {
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        // A failed chdir or execve ends the child with 127, which Terminate later returns as the
        // exit status.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output);
}

ChildProcess::~ChildProcess() {
    if (Pid_ > 0 && !Reaped_) {
        ::kill(Pid_, SIGKILL);
        ::waitpid(Pid_, nullptr, 0);
    }
}

bool ChildProcess::Running() {
    if (Pid_ <= 0 || Reaped_)
        return false;
    // waitpid returns the pid only after the child has ended; while it still runs it returns 0 and
    // Status_ is left as it was.
    if (::waitpid(Pid_, &Status_, WNOHANG) == Pid_)
        Reaped_ = true;
    return !Reaped_;
}

int ChildProcess::Terminate(int waitMs) {
    if (Pid_ <= 0)
        return -1;
    if (Running())
        ::kill(Pid_, SIGTERM);
    // WaitUntil polls Running every 10 ms, and Running stores Status_ when it reaps the child.
    if (!WaitUntil([this] { return !Running(); }, waitMs)) {
        ::kill(Pid_, SIGKILL);
        ::waitpid(Pid_, &Status_, 0);
        Reaped_ = true;
        return -1;
    }
    // A child that ends by a signal, SIGTERM included when it does not handle it, gives -1.
    return WIFEXITED(Status_) ? WEXITSTATUS(Status_) : -1;
}
