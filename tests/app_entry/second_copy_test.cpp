// Two real copies of the program: the second finds the first, calls it to the front and ends with 0
// without making a window, a log or a settings file.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The program beside this test executable.
std::string ProgramPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kavlo").string();
}

// Starts the program in a program folder, offscreen, with its lock and socket in runtime.
pid_t StartProgram(const std::string& folder, const std::string& runtime) {
    const std::string program = ProgramPath();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits for the condition, a bounded number of short looks (the bound only ends a broken run).
template <class Condition> bool WaitFor(Condition condition) {
    for (int n = 0; n < 3000; ++n) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ProcessGuard {
public:
    explicit ProcessGuard(pid_t pid) : Pid(pid) {}
    ~ProcessGuard() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    pid_t Pid;
};

TEST(SecondCopy, EndsWithZeroAndCallsTheFirstToTheFront) {
    if (!std::filesystem::exists(ProgramPath()))
        GTEST_SKIP() << "kavlo is not built beside the test";
    TempFolder runtime, first, second;
    ProcessGuard running(StartProgram(first.Path(), runtime.Path()));
    ASSERT_GT(running.Pid, 0);
    // Up once it listens for the second copy and has its general log.
    ASSERT_TRUE(WaitFor([&] {
        return first.Exists("Kavlo.log") && std::filesystem::exists(runtime.Path() + "KavloMutex.sock");
    })) << "the first copy did not come up";

    const pid_t copy = StartProgram(second.Path(), runtime.Path());
    ASSERT_GT(copy, 0);
    int status = -1;
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_empty(second.Path())) << "the second copy wrote into its folder";

    EXPECT_TRUE(WaitFor([&] {
        return ReadFile(first.File("Kavlo.log")).find("Second copy started") != std::string::npos;
    })) << "the first copy did not hear the request";
}

} // namespace
