// Whole runs: what the debug console shows, the time limit, program files and click programs.
#include "devices/polling/com_thread.h"
#include "platform/codec.h"
#include "script/click_program.h"
#include "script/program_file.h"
#include "script/value_operators.h"
#include "tests/script/program_fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class RunTest : public ProgramTest {
protected:
    TempFolder Folder;
};

} // namespace

TEST_F(RunTest, ConsoleShowsTheResultOfTheLatestRunOnly) {
    ASSERT_TRUE(Run("end\r\n"));
    EXPECT_EQ(Console.Pumped(), Lines{"Программа успешно завершена"});

    EXPECT_FALSE(Run("a = 1\r\n  b = (a + 2\r\n"));
    EXPECT_EQ(Console.Pumped(), (Lines{"Ошибка >>>   b = (a + 2", "Непарные круглые скобки"}));

    // The failing line as far as its line end, at most 79 characters.
    const std::string longLine = "x = y + " + std::string(100, '1');
    EXPECT_FALSE(Run("a = 1\n" + longLine + "\nb = 2\n"));
    EXPECT_EQ(Console.Pumped(), (Lines{"Ошибка >>> " + longLine.substr(0, 79), "Не найдена переменная"}));

    // A run without a program shows nothing and succeeds.
    Interpreter.FreeProgram();
    EXPECT_FALSE(Interpreter.HasProgram());
    Console.Lines.clear();
    EXPECT_TRUE(Interpreter.Run());
    EXPECT_TRUE(Console.Pumped().empty());
}

TEST_F(RunTest, TimeLimitInterruptsAnEndlessLoop) {
    MaxProgTime = 30;
    EXPECT_FALSE(Run("n = 0\r\nloop:;\r\nn = n + 1\r\ngoto loop\r\n"));
    EXPECT_EQ(Interpreter.Error(), 32);
    EXPECT_GT(Var("n").Integer(), 0);
    const Lines& lines = Console.Pumped();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Время работы программы = ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Ошибка >>> ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "Зацикливание программы");

    // A FOR loop that never ends and a WHILE loop too.
    EXPECT_FALSE(Run("for i = 1 to 2\r\ni = 0\r\nnext\r\n"));
    EXPECT_EQ(Interpreter.Error(), 32);
    EXPECT_FALSE(Run("while 1\r\nwend\r\n"));
    EXPECT_EQ(Interpreter.Error(), 32);
}

TEST_F(RunTest, NoTimeLimitStillHasABound) {
    MaxProgTime = 0;
    Interpreter.RunBoundMs = 30;
    EXPECT_FALSE(Run("loop:;\r\ngoto loop\r\n"));
    EXPECT_EQ(Interpreter.Error(), 32);
    EXPECT_EQ(BASICTRANSLATOR().RunBoundMs, BASICTRANSLATOR::DefaultRunBoundMs);
}

TEST_F(RunTest, ATextGrowingWithoutEndEndsTheRunNotTheProgram) {
    // Doubling a text: past the longest text a value holds the sum gives none, which no variable takes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto runAndTell = [this] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // Memory runs out here rather than on the machine.
        const rlimit limit{std::size_t{4} << 30, std::size_t{4} << 30};
        setrlimit(RLIMIT_AS, &limit);
#endif
        MaxProgTime = 0;
        const bool ok = Run("a = \"x\"\r\nloop:;\r\na = a + a\r\ngoto loop\r\n");
        const std::size_t length = Var("a").String().size();
        const bool ended = !ok && Interpreter.Error() == 38;
        std::exit(ended && length <= MaxTextLength && length * 2 > MaxTextLength ? 0 : 1);
    };
    EXPECT_EXIT(runAndTell(), ::testing::ExitedWithCode(0), "");
}

TEST_F(RunTest, ARunStopsWhenItsThreadIsToldTo) {
    ComThread thread(true, false, 0, "", 0);
    thread.Terminate();
    Interpreter.SetProgramText("loop:;\r\ngoto loop\r\n");
    EXPECT_FALSE(Interpreter.Run(&thread));
    EXPECT_EQ(Interpreter.Error(), 32);
    EXPECT_EQ(Interpreter.CallerThread, nullptr);

    // A pause within the run ends as soon as the thread is told to stop.
    Interpreter.CallerThread = &thread;
    EXPECT_FALSE(Interpreter.Pause(600000));
    Interpreter.CallerThread = nullptr;
    EXPECT_TRUE(Interpreter.Pause(1));
}

TEST_F(RunTest, ProgramFiles) {
    // Windows-1251 with CR LF, as the program window writes them.
    const std::string bytes = Utf8ToCp1251("rem Счётчик\r\nсчёт = 41\r\nсчёт = счёт + 1\r\n");
    Folder.Write("prog.bas", bytes);
    EXPECT_EQ(Interpreter.LoadFromFile("prog.bas"), static_cast<int>(bytes.size()));
    ASSERT_TRUE(Interpreter.Run()) << Interpreter.ErrorText();
    EXPECT_EQ(Var("счёт"), Int(42));

    // A missing file keeps the program; an empty one leaves none.
    EXPECT_EQ(Interpreter.LoadFromFile("missing.bas"), 0);
    EXPECT_TRUE(Interpreter.HasProgram());
    Folder.Write("empty.bas", "");
    EXPECT_EQ(Interpreter.LoadFromFile("empty.bas"), 0);
    EXPECT_FALSE(Interpreter.HasProgram());

    // The text ends at a NUL byte.
    Folder.Write("nul.bas", std::string("a = 1\r\n\0b = 2\r\n", 15));
    EXPECT_EQ(Interpreter.LoadFromFile("nul.bas"), 15);
    MyProgVars.Clear();
    ASSERT_TRUE(Interpreter.Run());
    EXPECT_EQ(Var("a"), Int(1));
    EXPECT_TRUE(Var("b").IsNone());
}

TEST_F(RunTest, SavingAProgramReplacesTheFileWhole) {
    ASSERT_TRUE(SaveProgramFile("prog.bas", "a = 1\nб = 2\r\nc = 3"));
    EXPECT_EQ(Folder.Read("prog.bas"), Utf8ToCp1251("a = 1\r\nб = 2\r\nc = 3\r\n"));
    ASSERT_TRUE(SaveProgramFile("", "end\n"));
    EXPECT_EQ(Folder.Read("Test.bas"), "end\r\n");
    ASSERT_TRUE(SaveProgramFile("empty.bas", ""));
    EXPECT_EQ(Folder.Read("empty.bas"), "");

    // A folder that cannot be written: failure, and nothing else changes.
    EXPECT_FALSE(SaveProgramFile("no/such/folder/prog.bas", "a = 1\n"));
    EXPECT_EQ(Folder.Read("prog.bas"), Utf8ToCp1251("a = 1\r\nб = 2\r\nc = 3\r\n"));
}

TEST_F(RunTest, ClickProgramsRunInAnInterpreterOfTheirOwn) {
    Folder.Write("click.bas", "dim clicks as integer\r\nclicks = clicks + 1\r\n");
    EXPECT_TRUE(RunClickProgramFile(Folder.File("click.bas")));
    EXPECT_TRUE(RunClickProgramFile(Folder.File("click.bas")));
    EXPECT_EQ(Var("clicks"), Int(1)) << "each click is a first run, so DIM sets the value again";

    Folder.Write("empty.bas", "");
    EXPECT_FALSE(RunClickProgramFile(Folder.File("empty.bas")));
    EXPECT_FALSE(RunClickProgramFile(Folder.File("missing.bas")));
    // A failing click program still ran.
    Folder.Write("bad.bas", "x = y\r\n");
    EXPECT_TRUE(RunClickProgramFile(Folder.File("bad.bas")));
    EXPECT_EQ(Console.Pumped().back(), "Не найдена переменная");
}

// The editor loads a new text while the polling thread runs the old one: the run goes on with the text
// it began with, and the next run takes the new one.
TEST_F(RunTest, LoadingDuringARunKeepsTheRunningText) {
    MaxProgTime = 100;
    Interpreter.SetProgramText("n = 1\r\nloop:;\r\ngoto loop\r\n");
    std::thread run([&] { Interpreter.Run(); });
    for (int i = 0; i < 200; ++i) {
        Interpreter.SetProgramText("n = 2\r\n");
        Interpreter.FreeProgram();
    }
    Interpreter.SetProgramText("n = 2\r\n");
    run.join();
    ASSERT_TRUE(Interpreter.Run());
    EXPECT_EQ(Var("n"), Int(2));
}
