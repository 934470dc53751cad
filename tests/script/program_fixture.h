#pragma once
// Control programs run from text in a fresh interpreter, with the program window's debug console recorded
// and the program variables and the time-limit setting put back after each test.
#include "core/program/prog_vars.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread_program.h"
#include "platform/window_messages.h"
#include "script/basic_translator.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program window as a plain queue: it keeps the debug lines posted to it.
class ConsoleWindow {
public:
    ConsoleWindow() {
        Handle = RegisterWindow(
            [this](Message& m) {
                if (m.Msg == WM_PROGRAM_CONSOLE && m.LParam == 0) {
                    Lines.push_back(m.Text ? *m.Text : std::string());
                    History.push_back(Lines.back());
                } else if (m.Msg == WM_PROGRAM_CONSOLE && m.LParam == 1)
                    Lines.clear();
                else if (m.Msg == WM_PROGRAM_CONSOLE && m.LParam == 2)
                    ++RunsCounted;
                return LRESULT{0};
            },
            Queue);
        ProgramWindow = Handle;
    }
    ~ConsoleWindow() {
        ProgramWindow = 0;
        UnregisterWindow(Handle);
    }
    // The debug lines after the messages posted so far.
    const std::vector<std::string>& Pumped() {
        Queue.Pump();
        return Lines;
    }

    MessageQueue Queue;
    HWND Handle = 0;
    // The debug lines since the last clear, and every line ever posted.
    std::vector<std::string> Lines;
    std::vector<std::string> History;
    int RunsCounted = 0;

    bool Showed(std::string_view line) const {
        for (const std::string& shown : History)
            if (shown == line)
                return true;
        return false;
    }
};

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() : SavedMaxProgTime_(MaxProgTime.load()) { MyProgVars.Clear(); }
    ~ProgramTest() override {
        MyProgVars.Clear();
        MaxProgTime = SavedMaxProgTime_;
    }

    // Loads the text (line ends as written) and runs it once.
    bool Run(std::string_view text) {
        Interpreter.SetProgramText(text);
        return Interpreter.Run();
    }

    // The program variable, none when it does not exist.
    static VARIABLE Var(std::string_view name) {
        VARIABLE value;
        MyProgVars.Get(name, value);
        return value;
    }

    struct ErrorCase {
        const char* Program;
        int Error;
        int Line;
    };
    // Each program fails with its error on its line, run from no program variables (and, with
    // firstRun, as the first run, so that DIM lines run).
    void ExpectErrors(std::span<const ErrorCase> cases, bool firstRun = false) {
        for (const ErrorCase& c : cases) {
            MyProgVars.Clear();
            if (firstRun)
                Interpreter.Restart();
            EXPECT_FALSE(Run(c.Program)) << c.Program;
            EXPECT_EQ(Interpreter.Error(), c.Error) << c.Program;
            EXPECT_EQ(Interpreter.ErrorLine(), c.Line) << c.Program;
        }
    }

    BASICTRANSLATOR Interpreter;
    ConsoleWindow Console;

private:
    std::int32_t SavedMaxProgTime_;
};

inline VARIABLE Int(std::int32_t value) {
    return VARIABLE(value);
}
inline VARIABLE Real(double value) {
    return VARIABLE(value);
}
inline VARIABLE Text(std::string_view value) {
    return VARIABLE(value);
}

// Prints a value in failure messages.
inline void PrintTo(const VARIABLE& value, std::ostream* os) {
    switch (value.Tag()) {
    case VARIABLE::Kind::None:
        *os << "none";
        break;
    case VARIABLE::Kind::Integer:
        *os << "integer " << value.Integer();
        break;
    case VARIABLE::Kind::Real:
        *os << "real " << value.Real();
        break;
    case VARIABLE::Kind::String:
        *os << "string \"" << value.String() << "\"";
        break;
    }
}
