// A socket at the program's path on which another user listens: neither a requester nor a second copy talks
// to it, whatever it answers.
#include "app/block_request_client.h"
#include "app/runtime_folder.h"
#include "app/single_instance.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr uid_t Nobody = 65534;

// A process of another user that listens at the path and says "ok" to every connection.
class Impostor {
public:
    explicit Impostor(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        Pid_ = ::fork();
        if (Pid_ == 0) {
            ::close(ready[0]);
            sockaddr_un address{};
            if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0 || !LocalSocketAddress(path, address))
                ::_exit(1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::chmod(path.c_str(), 0777) != 0 || ::listen(fd, 8) != 0)
                ::_exit(1);
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "1", 1);
            // Connections stay open: the answer is there to read.
            for (;;) {
                const int client = ::accept(fd, nullptr, nullptr);
                if (client >= 0 && ::write(client, "ok\n", 3) != 3)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        Listening_ = Pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~Impostor() {
        if (Pid_ > 0) {
            ::kill(Pid_, SIGKILL);
            ::waitpid(Pid_, nullptr, 0);
        }
    }
    bool Listening() const { return Listening_; }

private:
    pid_t Pid_ = -1;
    bool Listening_ = false;
};

TEST(LocalSocketPeer, AnotherUsersListenerIsNotTalkedTo) {
    if (::getuid() != 0)
        GTEST_SKIP() << "listening as another user needs root";
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const std::string socket = ProgramSocketPath(folder.Path());
    Impostor impostor(socket);
    ASSERT_TRUE(impostor.Listening());

    TBlockRequestClient client(2000ms);
    EXPECT_FALSE(client.Connect(socket));
    EXPECT_FALSE(client.Connected());
    TSingleInstance second(folder.Path());
    EXPECT_FALSE(second.AskRunningCopy(100));
}

} // namespace
