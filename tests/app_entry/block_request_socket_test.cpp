// Line requests of other programs over the program's local socket, through the real message path to a
// main-window message map pumped by the test: a second process of the same user, several sessions at once,
// requests of one that does not hold the line refused, lines given back when a requester goes, and a
// request the main window does not take up in time withdrawn.
#include "app/block_request_client.h"
#include "app/block_request_session.h"
#include "app/main_window_block_target.h"
#include "app/peer_credentials.h"
#include "app/single_instance.h"
#include "core/services/main_window_services.h"
#include "mainwindow/messages/main_messages.h"
#include "tests/mainwindow_messages/fake_request_lines.h"
#include "tests/mainwindow_messages/recording_actions.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace std::chrono_literals;

namespace {

constexpr auto Safety = 30s; // only against hangs

// The command-line client beside this test executable.
std::string ToolPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kavlo_block_request").string();
}

struct ToolRun {
    pid_t Pid = -1;
    int Output = -1;
};

// Starts the client as a process of its own with the requests as arguments; its output goes into a pipe.
ToolRun StartTool(const std::string& socket, const std::vector<std::string>& requests) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<std::string> args = {ToolPath(), "-s", socket};
    args.insert(args.end(), requests.begin(), requests.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ToolRun run;
    if (posix_spawn(&run.Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        run.Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    run.Output = pipeFds[0];
    return run;
}

// A main window's message map over fake lines, on a queue the test thread pumps, named in LiftMain.
class BlockRequestSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ToolPath()))
            GTEST_SKIP() << "kavlo_block_request is not built beside the test";
        Line = std::make_shared<FakeLine>();
        Lines.Lines[3] = Line;
        Messages.BlockRequestHandler = [this](std::uint32_t requester, const BlockRequest& request) {
            return Handler.Handle(requester, request);
        };
        Messages.BlockRequesterGone = [this](std::uint32_t requester) {
            Handler.RequesterGone(requester);
            ++Gone;
        };
        Window = RegisterWindow([this](Message& m) { return Messages.Dispatch(m).value_or(0); }, Queue);
        LiftMain = Window;
    }

    void TearDown() override {
        // Senders still waiting get their answer at once; the sessions end with the instance.
        LiftMain = 0;
        UnregisterWindow(Window);
        Instance.reset();
    }

    void Start(TBlockRequestTimes times = {}) {
        Instance = std::make_unique<TSingleInstance>(Folder.Path());
        Instance->SetBlockRequestTarget(&Target, times);
        ASSERT_TRUE(Instance->Acquire({}));
    }

    template <class Condition> bool PumpUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + Safety;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Queue.WaitAndPump(5ms);
        }
        return true;
    }

    // Runs the client's request on another thread while the test pumps the main window.
    std::optional<BlockAnswer> Ask(TBlockRequestClient& client, std::uint32_t param) {
        auto answer = std::async(std::launch::async,
                                 [&client, param] { return client.Request(BlockRequest::FromParam(param)); });
        EXPECT_TRUE(PumpUntil([&] { return answer.wait_for(0s) == std::future_status::ready; }));
        return answer.get();
    }

    // Reads up to count lines while the test pumps; fewer when the session ends.
    std::vector<std::string> ReadLines(TSocketLines& lines, int count) {
        auto read = std::async(std::launch::async, [&lines, count] {
            std::vector<std::string> got;
            std::string line;
            while (static_cast<int>(got.size()) < count &&
                   lines.ReadLine(line, Safety) == TSocketLines::Read::Line)
                got.push_back(line);
            return got;
        });
        EXPECT_TRUE(PumpUntil([&] { return read.wait_for(0s) == std::future_status::ready; }));
        return read.get();
    }

    // Pumps until the tool ends; its exit code and its output lines.
    std::pair<int, std::vector<std::string>> Finish(const ToolRun& run) {
        int status = -1;
        EXPECT_TRUE(PumpUntil([&] { return ::waitpid(run.Pid, &status, WNOHANG) == run.Pid; }));
        std::string output;
        char chunk[256];
        for (ssize_t got; (got = ::read(run.Output, chunk, sizeof chunk)) > 0;)
            output.append(chunk, static_cast<std::size_t>(got));
        ::close(run.Output);
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(output.substr(at, end - at));
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lines};
    }

    TempFolder Folder;
    MessageQueue Queue;
    RecordingActions Actions;
    TMainMessages Messages{Actions};
    FakeLines Lines;
    std::shared_ptr<FakeLine> Line;
    TBlockRequestHandler Handler{Lines};
    int Gone = 0;
    HWND Window = 0;
    TMainWindowBlockTarget Target;
    std::unique_ptr<TSingleInstance> Instance;
};

TEST(PeerCredentials, OnlyTheSameUserIsServed) {
    struct Case {
        std::optional<PeerCredentials> Peer;
        uid_t Own;
        bool Served;
    };
    const Case cases[] = {
        {PeerCredentials{123, 1000, 1000}, 1000, true},
        {PeerCredentials{123, 1001, 1000}, 1000, false},
        {PeerCredentials{123, 0, 0}, 1000, false}, // root is another user too
        {PeerCredentials{123, 1000, 0}, 0, false},
        {PeerCredentials{1, 0, 0}, 0, true},
        {std::nullopt, 1000, false}, // unreadable credentials
        {std::nullopt, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameUserPeer(c.Peer, c.Own), c.Served)
            << (c.Peer ? static_cast<long>(c.Peer->Uid) : -1L) << " " << c.Own;

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const auto own = ReadPeerCredentials(pair[0]);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Uid, ::getuid());
    EXPECT_EQ(own->Pid, ::getpid());
    EXPECT_TRUE(IsSameUserPeer(own, ::getuid()));
    ::close(pair[0]);
    ::close(pair[1]);
    // Not a socket: nothing to read, nothing served.
    EXPECT_FALSE(ReadPeerCredentials(pair[0]));
}

TEST(BlockRequestWire, RequestsAndAnswersAsHexLines) {
    const auto request = ParseBlockRequest("03020110");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->ToParam(), 0x03020110u);
    EXPECT_EQ(ParseBlockRequest("0a0B0c0D")->ToParam(), 0x0A0B0C0Du);
    for (const char* bad : {"", "0302011", "030201100", "0302011G", "+3020110", " 3020110", "show"})
        EXPECT_FALSE(ParseBlockRequest(bad)) << bad;

    EXPECT_EQ(FormatBlockAnswer({0x03000001, 0x1234}), "03000001 00001234\n");
    const auto answer = ParseBlockAnswer("03000001 00001234");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->WParam, 0x03000001u);
    EXPECT_EQ(answer->LParam, 0x1234u);
    for (const char* bad : {"03000001", "03000001  0001234", "03000001x00001234", "0300000100001234 "})
        EXPECT_FALSE(ParseBlockAnswer(bad)) << bad;
    EXPECT_EQ(FailedBlockAnswer(*request).WParam, 0x03000000u);
}

TEST_F(BlockRequestSocketTest, SecondProcessTakesExchangesAndGivesBack) {
    Start();
    // Take line 3 with threshold 140 and 5 attempts, address 17, one 'X' exchange, one 'Z', give back.
    const auto [code, answers] = Finish(
        StartTool(Instance->SocketPath(), {"00038C05", "02030011", "03030901", "04030902", "01030000"}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"00000001 00000000", "02000001 00000000", "03000001 00001234",
                                        "04000001 00001234", "01000001 00000000"}));
    EXPECT_EQ(Line->Log,
              (std::vector<std::string>{"select 3", "threshold 140", "attempts 5", "X 17 9 1", "Z 17 9 2"}));
    EXPECT_FALSE(Line->Paused);
    EXPECT_EQ(Handler.HeldLines(), 0u);
}

TEST_F(BlockRequestSocketTest, AnotherRequesterIsRefusedWhileTheHolderStaysServed) {
    Start();
    // The holder: a session of this process that stays open while the second process asks.
    TBlockRequestClient holder;
    ASSERT_TRUE(holder.Connect(Instance->SocketPath()));
    ASSERT_EQ(Ask(holder, 0x00038C05)->WParam, 1u);

    const auto [code, answers] = Finish(
        StartTool(Instance->SocketPath(), {"03030901", "02030011", "01030000", "00038C05", "05000000"}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"03000000 00000000", "02000000 00000000", "01000000 00000000",
                                        "00000000 00000000", "05000000 00000000"}));
    EXPECT_TRUE(Line->Paused);
    EXPECT_EQ(Line->Log, (std::vector<std::string>{"select 3", "threshold 140", "attempts 5"}));

    // The holder, served beside the other session all along, still uses and gives back its line.
    EXPECT_EQ(Ask(holder, 0x03030901)->LParam, 0x1234u);
    EXPECT_EQ(Ask(holder, 0x01030000)->WParam, 0x01000001u);
    EXPECT_FALSE(Line->Paused);
}

TEST_F(BlockRequestSocketTest, LineGoesBackWhenItsRequesterGoes) {
    enum class Goes { Disconnects, StaysSilent, SendsNonsense, ProcessEnds };
    Start({5000ms, 200ms});
    for (Goes how : {Goes::Disconnects, Goes::StaysSilent, Goes::SendsNonsense, Goes::ProcessEnds}) {
        SCOPED_TRACE(static_cast<int>(how));
        const int goneBefore = Gone;
        if (how == Goes::ProcessEnds) {
            EXPECT_EQ(Finish(StartTool(Instance->SocketPath(), {"00038C05"})).second,
                      std::vector<std::string>{"00000001 00000000"});
        } else if (how == Goes::SendsNonsense) {
            // Not a request: the session ends without an answer.
            TSocketLines raw(ConnectLocalSocket(Instance->SocketPath()), -1);
            ASSERT_TRUE(raw.Send("block\n00038C05\n"));
            EXPECT_EQ(ReadLines(raw, 2), (std::vector<std::string>{"ok", "00000001 00000000"}));
            EXPECT_TRUE(Line->Paused);
            ASSERT_TRUE(raw.Send("01030000 please\n"));
            EXPECT_EQ(ReadLines(raw, 1), std::vector<std::string>{});
        } else {
            TBlockRequestClient client;
            ASSERT_TRUE(client.Connect(Instance->SocketPath()));
            ASSERT_TRUE(Ask(client, 0x00038C05)->Ok());
            EXPECT_TRUE(Line->Paused);
            if (how == Goes::Disconnects)
                client.Close();
            ASSERT_TRUE(PumpUntil([&] { return Gone > goneBefore; }));
            if (how == Goes::StaysSilent) // the session has ended: no more answers
                EXPECT_FALSE(Ask(client, 0x01030000));
        }
        ASSERT_TRUE(PumpUntil([&] { return Gone > goneBefore && !Line->Paused; }));
        EXPECT_EQ(Handler.HeldLines(), 0u);
    }
}

TEST_F(BlockRequestSocketTest, RequestNotTakenUpInTimeIsWithdrawn) {
    Start({50ms, 60000ms});
    TBlockRequestClient client;
    ASSERT_TRUE(client.Connect(Instance->SocketPath()));
    // Nobody pumps the main window while the request waits: it fails, and it never runs afterwards.
    const auto answer = client.Request(BlockRequest::FromParam(0x00038C05));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->WParam, 0u);
    Queue.Pump();
    EXPECT_FALSE(Line->Paused);
    EXPECT_TRUE(Line->Log.empty());
    // The session goes on.
    EXPECT_EQ(Ask(client, 0x00038C05)->WParam, 1u);
}

TEST_F(BlockRequestSocketTest, WithoutAMainWindowEveryRequestFails) {
    LiftMain = 0;
    Start();
    const auto [code, answers] = Finish(StartTool(Instance->SocketPath(), {"00038C05", "09000000"}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answers, (std::vector<std::string>{"00000000 00000000", "09000000 00000000"}));
    EXPECT_FALSE(Line->Paused);
}

TEST_F(BlockRequestSocketTest, ConnectionsBeyondTheSessionLimitAreRefused) {
    Start();
    // Every session is held open: a session of line requests each.
    std::vector<std::unique_ptr<TBlockRequestClient>> clients;
    for (std::size_t n = 0; n < TSingleInstance::MaxSessions; ++n) {
        clients.push_back(std::make_unique<TBlockRequestClient>());
        ASSERT_TRUE(clients.back()->Connect(Instance->SocketPath())) << n;
    }
    TBlockRequestClient extra(1000ms);
    EXPECT_FALSE(extra.Connect(Instance->SocketPath()));
    EXPECT_EQ(Instance->Refused(), 1);
    // One goes: room for the next.
    clients.front()->Close();
    ASSERT_TRUE(PumpUntil([&] { return Instance->BlockSessionsEnded() == 1; }));
    EXPECT_TRUE(extra.Connect(Instance->SocketPath()));
}

} // namespace
