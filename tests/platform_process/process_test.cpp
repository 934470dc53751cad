/*
 * Checks starting programs with argument vectors passed unchanged: exit codes, failures that start
 * nothing, time limits on waits, reaping of children not waited for, and working folders. It also
 * covers collecting output with time and size limits and killing what a program started. Further
 * tests split Windows-style command lines, find the program in one by blank-ended prefixes, run
 * such a line and hand a document to an opener program. Helper scripts written into a TempFolder
 * report through files, and /proc is read to see whether processes have ended.
 */
#include "platform/process.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Writes an executable shell script into the folder.
std::string WriteScript(const TempFolder& folder, const std::string& name, const std::string& body) {
    // The shebang and the 0755 mode let the script run directly, with no shell put in front of it.
    folder.Write(name, "#!/bin/sh\n" + body);
    const std::string path = folder.File(name);
    ::chmod(path.c_str(), 0755);
    return path;
}

// Waits (at most 20 s) until the file exists and its last line is complete, then returns its text.
std::string WaitForFile(const TempFolder& folder, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = folder.Read(name);
        // A file is taken only when its text ends in a newline, so a half-written last line is not
        // read; after 20 s whatever is there is returned for the test to fail on.
        if (!text.empty() && text.back() == '\n')
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return folder.Read(name);
}

std::string CurrentFolder() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// Children of this process running the named program that have ended and not been reaped.
int ZombieChildren(const std::string& name) {
    int zombies = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    // Entries that are not processes, or processes that ended meanwhile, give no line and are
    // skipped.
    while (dirent* entry = ::readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        const std::size_t open = line.find('(');
        // The name is taken from between the first '(' and the last ')', since the name itself may
        // contain a parenthesis; the state and the parent pid follow after ') '.
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos ||
            line.substr(open + 1, close - open - 1) != name)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == ::getpid() && state == 'Z')
            ++zombies;
    }
    ::closedir(proc);
    return zombies;
}

} // namespace

TEST(StartProgram, WaitsAndReportsTheExitCode) {
    TempFolder folder;
    struct Case {
        std::string Body;
        std::int32_t Code;
    };
    // The code for a signal follows the shell rule of 128 plus its number: TERM is 15, giving 143.
    const Case cases[] = {
        {"exit 0\n", 0},
        {"exit 7\n", 7},
        {"exit 255\n", 255},
        {"kill -TERM $$\n", 128 + 15}, // ended by a signal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        const std::string script = WriteScript(folder, "code.sh", c.Body);
        std::int32_t code = -1;
        EXPECT_TRUE(StartProgram(script, {}, true, &code));
        EXPECT_EQ(code, c.Code);
    }
    std::int32_t code = -1;
    EXPECT_TRUE(StartProgram("/bin/true", {}, true, &code));
    EXPECT_EQ(code, 0);
}

TEST(StartProgram, ArgumentsReachTheProgramUnchanged) {
    TempFolder folder;
    // Spaces, quotes, backslashes, $ and *, an empty string, tabs and line breaks must all arrive
    // as given, which means no shell reads them.
    const std::vector<std::string> args = {"two words",  "\"quoted\"",      "it's",      "$HOME",       "*",
                                           "",           "back\\slash\\\"", "tab\there", "line\nbreak", "-x",
                                           "; rm -rf /", "Привет"};
    const std::string script =
        WriteScript(folder, "args.sh",
                    "out=\"$1\"; shift\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n");
    // The first argument is the file the script writes to; each of the rest comes out in brackets
    // on a line of its own.
    std::vector<std::string> withOut = {folder.File("out.txt")};
    withOut.insert(withOut.end(), args.begin(), args.end());
    std::int32_t code = -1;
    ASSERT_TRUE(StartProgram(script, withOut, true, &code));
    EXPECT_EQ(code, 0);

    std::string expected;
    for (const std::string& a : args)
        expected += "[" + a + "]\n";
    EXPECT_EQ(folder.Read("out.txt"), expected);

    // The same through a program found in PATH, its output collected.
    std::string output;
    // printf is found through PATH and its standard output is collected; 20000 is the time limit.
    ASSERT_TRUE(
        ReadProgramOutput("printf", {"[%s]\\n", "two words", "\"quoted\"", "*"}, output, 20000, &code));
    EXPECT_EQ(output, "[two words]\n[\"quoted\"]\n[*]\n");
    EXPECT_EQ(code, 0);
}

TEST(StartProgram, ProgramThatCannotStartFailsCleanly) {
    TempFolder folder;
    folder.Write("plain.txt", "not a program\n");
    ::chmod(folder.File("plain.txt").c_str(), 0644);
    folder.Write("sub/keep", "");
    // Empty, missing, not in PATH, not executable, a folder: each must fail without touching the
    // code.
    const std::string programs[] = {
        "",
        "/nonexistent/folder/program",
        "kavlo-no-such-program-anywhere",
        folder.File("plain.txt"), // not executable
        folder.File("sub"),       // a folder
    };
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        std::int32_t code = 12345;
        EXPECT_FALSE(StartProgram(program, {"x"}, true, &code));
        EXPECT_EQ(code, 12345); // left unchanged
        std::string output = "old";
        EXPECT_FALSE(ReadProgramOutput(program, {}, output, 5000, &code));
        EXPECT_EQ(code, 12345);
    }
    // A working folder that does not exist: nothing is started.
    std::int32_t code = 12345;
    EXPECT_FALSE(StartProgram("/bin/true", {}, true, &code, folder.File("no/such/folder")));
    EXPECT_EQ(code, 12345);
}

TEST(StartProgram, WaitEndsAtItsLimitAndTheProgramRunsOn) {
    TempFolder folder;
    // Runs until the file "go" appears, then writes "done".
    const std::string script = WriteScript(folder, "hold.sh",
                                           "i=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 600 ]; do sleep 0.05; "
                                           "i=$((i+1)); done\necho done > \"$2\"\n");
    // The loop gives up after 600 rounds of 0.05 s, so a failing test leaves no script running for
    // more than about 30 s.
    const std::vector<std::string> args = {folder.File("go"), folder.File("done.txt")};

    std::int32_t code = -1;
    // The wait ends at its limit of 100 while the script still waits for go; the call succeeds
    // with StillActive and the script runs on.
    ASSERT_TRUE(StartProgram(script, args, true, &code, {}, 100));
    EXPECT_EQ(code, StillActive);
    EXPECT_FALSE(folder.Exists("done.txt"));

    // Creating go lets the script finish and write done.
    folder.Write("go", "");
    EXPECT_EQ(WaitForFile(folder, "done.txt"), "done\n");

    // Without a wait the code is the running one.
    folder.Write("done.txt", "");
    ::unlink(folder.File("go").c_str());
    // done.txt was emptied and go removed above, so this run also blocks until go appears.
    code = -1;
    ASSERT_TRUE(StartProgram(script, args, false, &code));
    EXPECT_EQ(code, StillActive);
    folder.Write("go", "");
    EXPECT_EQ(WaitForFile(folder, "done.txt"), "done\n");
}

TEST(StartProgram, ProgramsNotWaitedForAreReaped) {
    TempFolder folder;
    // Each waits for the file "go", so none has ended when it is started.
    const std::string script = WriteScript(folder, "mark.sh",
                                           "i=0\nwhile [ ! -e \"$1\" ] && [ $i -lt 600 ]; do sleep 0.05; "
                                           "i=$((i+1)); done\necho x >> \"$2\"\n");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(StartProgram(script, {folder.File("go"), folder.File("marks.txt")}, false));
    folder.Write("go", "");
    // Wait until all three have ended unreaped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // All three marks mean all three scripts have ended; they share one deadline with the zombie
    // wait below.
    while (folder.Read("marks.txt") != "x\nx\nx\n" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(folder.Read("marks.txt"), "x\nx\nx\n");
    // Until the next StartProgram call nothing reaps them, so they show up as zombies of this
    // process.
    while (ZombieChildren("mark.sh") < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(ZombieChildren("mark.sh"), 3);

    std::int32_t code = -1;
    // This waited StartProgram call also reaps the three ended children started without a wait.
    ASSERT_TRUE(StartProgram("/bin/true", {}, true, &code));
    EXPECT_EQ(ZombieChildren("mark.sh"), 0);
}

TEST(StartProgram, WorkingFolder) {
    TempFolder folder;
    WriteScript(folder, "Tools/where.sh", "pwd > \"$1\"\n");
    folder.Write("Other/keep", "");
    const std::string tools = folder.File("Tools");
    const std::string out = folder.File("pwd.txt");

    // By default the folder of the program file; a relative program is taken from the program folder.
    for (const std::string& program :
         {folder.File("Tools/where.sh"), std::string("Tools/where.sh"), std::string("Tools\\where.sh")}) {
        SCOPED_TRACE(program);
        // Absolute, relative and backslash-written names all start in the script's own folder.
        ASSERT_TRUE(StartProgram(program, {out}, true));
        EXPECT_EQ(folder.Read("pwd.txt"), tools + "\n");
    }
    // A folder given is used.
    ASSERT_TRUE(StartProgram("Tools/where.sh", {out}, true, nullptr, folder.File("Other")));
    EXPECT_EQ(folder.Read("pwd.txt"), folder.File("Other") + "\n");
    // A program from PATH starts in the current folder.
    std::string output;
    ASSERT_TRUE(ReadProgramOutput("pwd", {}, output, 20000));
    EXPECT_EQ(output, CurrentFolder() + "\n");
}

TEST(ReadProgramOutput, KillsAProgramPastItsLimitAndKeepsAtMostTheLimit) {
    std::string output;
    std::int32_t code = 12345;
    // sleep 30 outlives a limit of 100, so it is killed and the call fails, leaving the code
    // untouched.
    EXPECT_FALSE(ReadProgramOutput("sleep", {"30"}, output, 100, &code));
    EXPECT_EQ(code, 12345);

    // The last argument caps the collected output at four bytes, and the rest is dropped.
    ASSERT_TRUE(ReadProgramOutput("printf", {"0123456789"}, output, 20000, &code, 4));
    EXPECT_EQ(output, "0123");
}

// True once the process has ended (gone, or a zombie waiting for its parent).
bool ProcessEnded(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t close = line.rfind(')');
    // The state letter follows right after ') '; a missing or unreadable stat counts as ended.
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

TEST(ReadProgramOutput, KillsWhatTheProgramStartedWithItPastItsLimit) {
    TempFolder folder;
    // A wrapper whose helper would still be running (and writing) after the limit.
    const std::string script = WriteScript(folder, "wrap.sh", "sleep 30 &\necho $!\nwait\n");
    std::string output;
    // The script prints its helper's pid before waiting, so the first output line names the helper
    // even though the call fails at its limit.
    EXPECT_FALSE(ReadProgramOutput(script, {}, output, 1000));
    ASSERT_FALSE(output.empty());
    const std::string helper = output.substr(0, output.find('\n'));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Only the wrapper is a child of this test, so the helper ending shows that the kill reached
    // what the wrapper started.
    while (!ProcessEnded(helper) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ProcessEnded(helper));
}

TEST(SplitArguments, WindowsCommandLineRules) {
    struct Case {
        const char* Text;
        std::vector<std::string> Args;
    };
    // Backslashes matter only before a quote: 2n of them become n and the quote still opens or
    // closes, an odd count makes the quote literal, and elsewhere they stay as written. A doubled
    // quote inside quotes is one literal quote.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"a  \"b c\"  d", {"a", "b c", "d"}},
        {"\"\"", {""}},
        {"-L\"C:\\My Pictures\\x.bmp\" -C", {"-LC:\\My Pictures\\x.bmp", "-C"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\\\"x\\\"", {"\"x\""}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"\"unclosed text", {"unclosed text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(SplitArguments(c.Text), c.Args);
    }
}

TEST(SplitCommandLine, FindsTheProgramByBlankEndedPrefixes) {
    TempFolder folder;
    WriteScript(folder, "Tools/viewer", "exit 0\n");
    WriteScript(folder, "My Tools/app", "exit 0\n");
    WriteScript(folder, "My Tools/app two", "exit 0\n");
    const std::string tools = folder.File("Tools/");
    const std::string myTools = folder.File("My Tools/");
    struct Case {
        std::string Line;
        std::string Program;
        std::vector<std::string> Args;
        std::string Folder;
    };
    // Relative lines resolve against the TempFolder's path; Folder is the program's folder with a
    // trailing slash, while Program keeps the spelling of the line.
    const Case cases[] = {
        {"Tools/viewer report.txt", "Tools/viewer", {"report.txt"}, tools},
        {"Tools\\viewer report.txt", "Tools\\viewer", {"report.txt"}, tools},
        {tools + "viewer \"my report.txt\" -x", tools + "viewer", {"my report.txt", "-x"}, tools},
        {"Tools/viewer", "Tools/viewer", {}, tools},
        // The first prefix that names a file wins, even when a longer one does too.
        {"My Tools/app two x", "My Tools/app", {"two", "x"}, myTools},
        {"\"My Tools/app two\" x", "My Tools/app two", {"x"}, myTools},
        // No prefix names a file: the first word is the program (PATH), in the current folder.
        {"telnet host 4000", "telnet", {"host", "4000"}, ""},
        {"", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const CommandLineParts parts = SplitCommandLine(c.Line);
        EXPECT_EQ(parts.Program, c.Program);
        EXPECT_EQ(parts.Arguments, c.Args);
        EXPECT_EQ(parts.Folder, c.Folder);
    }
}

TEST(RunProgram, StartsACommandLineInTheProgramFolder) {
    TempFolder folder;
    WriteScript(
        folder, "My Tools/show",
        "pwd > \"$1\"\nout=\"$2\"\nshift 2\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n"
        "exit 3\n");
    // The program path contains a blank and is found by prefix, and the escaped quotes around q
    // become literal quotes in that argument.
    const std::string line = folder.File("My Tools/show") + " " + folder.File("pwd.txt") + " " +
                             folder.File("args.txt") + " \"two words\" \\\"q\\\" plain";
    std::int32_t code = -1;
    // The script's exit code 3 comes back, and pwd shows that it ran in the program's folder.
    ASSERT_TRUE(RunProgram(line, true, &code));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(folder.Read("pwd.txt"), folder.File("My Tools") + "\n");
    EXPECT_EQ(folder.Read("args.txt"), "[two words]\n[\"q\"]\n[plain]\n");

    folder.Write("Other/keep", "");
    const std::string other = folder.File("Other");
    // A folder passed by pointer overrides the program's folder.
    ASSERT_TRUE(RunProgram(line, true, &code, &other));
    EXPECT_EQ(folder.Read("pwd.txt"), other + "\n");

    code = 12345;
    // No prefix names a file, so the first word is looked up in PATH; that fails and the code
    // stays.
    EXPECT_FALSE(RunProgram("kavlo-no-such-program-anywhere arg", true, &code));
    EXPECT_EQ(code, 12345);
}

TEST(OpenDocument, HandsTheDocumentToTheOpener) {
    TempFolder folder;
    // The opener writes its arguments, one bracketed line each, to its own path plus .txt.
    const std::string opener = WriteScript(folder, "opener.sh", "printf '[%s]\\n' \"$@\" > \"$0.txt\"\n");
    struct Case {
        std::string Document;
        std::string Seen;
    };
    // A document with a blank arrives as one argument, and a URL with ? and & arrives unchanged.
    const Case cases[] = {
        {folder.File("my report.pdf"), "[" + folder.File("my report.pdf") + "]\n"},
        {"-help", "[./-help]\n"}, // never read as an option
        {"https://example.org/a?b=c&d", "[https://example.org/a?b=c&d]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Document);
        ::unlink(folder.File("opener.sh.txt").c_str());
        // The result is polled because the opener may still be running when OpenDocument returns;
        // the file is removed before each case so that an old one cannot end the wait.
        ASSERT_TRUE(OpenDocument(c.Document, opener));
        EXPECT_EQ(WaitForFile(folder, "opener.sh.txt"), c.Seen);
    }
    // An empty document or an opener that does not exist gives false.
    EXPECT_FALSE(OpenDocument("", opener));
    EXPECT_FALSE(OpenDocument("x.pdf", folder.File("no-opener")));
}
