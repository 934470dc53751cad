#pragma once
// Outside programs: started with an argument list through posix_spawn (never a shell), optionally
// waited for within a time limit; documents opened through the desktop's opener.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Exit code reported while a started program still runs.
inline constexpr std::int32_t StillActive = 259;
// How long a wait for a started program lasts unless the caller gives another limit.
inline constexpr int DefaultProgramWaitMs = 5 * 60 * 1000;
// The program that opens documents with the application the desktop chose for them.
inline constexpr std::string_view DefaultDocumentOpener = "xdg-open";

// Starts a program with the given arguments (argv[1..]), each passed to it unchanged.
// program: a path ("/" or "\" inside; relative to the program folder) or a bare name, taken from the
// program folder when a file of that name is there, else looked up in PATH.
// folder: working folder; empty: the program file's folder, or the current folder for a PATH program.
// wait: waits for the program to end, at most waitLimitMs; after that it runs on by itself.
// exitCode: its exit code (128 + the signal number when a signal ended it), StillActive while it
// still runs; left unchanged when it could not be started.
// Returns true when the program was started. Every program started is reaped, waited for or not.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait = false,
                  std::int32_t* exitCode = nullptr, const std::string& folder = {},
                  int waitLimitMs = DefaultProgramWaitMs);

// Runs a program and collects what it writes to its standard output (at most maxOutput bytes kept).
// A program still running after waitLimitMs is killed, with its process group. Returns true when it started
// and ended in time; exitCode as for StartProgram.
bool ReadProgramOutput(const std::string& program, const std::vector<std::string>& arguments,
                       std::string& output, int waitLimitMs, std::int32_t* exitCode = nullptr,
                       std::size_t maxOutput = 64 * 1024);

// A command line taken apart.
struct CommandLineParts {
    std::string Program;                // the program as StartProgram takes it
    std::vector<std::string> Arguments; // the arguments after it
    std::string Folder;                 // the folder of the program file; empty: the current folder
};

// Takes a command line apart without a shell. The program is the text of a leading double-quoted name,
// else the first blank-ended prefix (within the first 260 characters) that names an existing file or
// folder, else the whole line when it names one, else the first word. The folder is that of the
// program. The rest is split as Windows programs split their command line: blanks and tabs separate,
// double quotes group, \" is a quote, "" inside quotes is a quote.
CommandLineParts SplitCommandLine(std::string_view commandLine);

// Splits the rest of a command line into arguments by the rules above.
std::vector<std::string> SplitArguments(std::string_view text);

// Starts the program of a command line (SplitCommandLine) with its arguments, in the given working
// folder or, without one, in the folder of the program file. Otherwise as StartProgram.
bool RunProgram(std::string_view commandLine, bool wait, std::int32_t* exitCode = nullptr,
                const std::string* folder = nullptr, int waitLimitMs = DefaultProgramWaitMs);

// Opens a document (or a folder, or a URL) with the application the desktop chose for it, without
// waiting. Returns true when the opener was started.
bool OpenDocument(const std::string& path, const std::string& opener = std::string(DefaultDocumentOpener));
