#pragma once
// A program started by a test in a folder of its own, with extra environment variables and its output in a
// file; stopped (SIGTERM, then SIGKILL when asked) and reaped when the guard ends.
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
    // Starts program with arguments in folder; output (stdout and stderr) goes to outputFile.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder,
                 const std::vector<std::pair<std::string, std::string>>& environment,
                 const std::string& outputFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return Pid_ > 0; }
    bool Running();
    // Sends SIGTERM and waits for the end; the exit status, or -1 when it did not end by itself (it is
    // then killed) or ended by a signal.
    int Terminate(int waitMs);

private:
    pid_t Pid_ = -1;
    bool Reaped_ = false;
    int Status_ = 0;
};

void SleepMs(int ms);

// Waits for the condition, looking every 10 ms; the bound only ends a broken run.
template <class Condition> bool WaitUntil(Condition condition, int boundMs = 60000) {
    for (int waited = 0; waited < boundMs; waited += 10) {
        if (condition())
            return true;
        SleepMs(10);
    }
    return condition();
}
