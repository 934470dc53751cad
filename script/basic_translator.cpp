/*
 * Holds the program text, the scanner's position, the place of the last error and the run clock.
 * The text is swapped under TextLock_ as a shared pointer. StartAtTop copies that pointer into
 * Active_, so a run scans the text it started with even if another is loaded meanwhile. Errors
 * keep only the start of their line; LineAt and LineNumberAt turn it into text and a line number
 * when the error is reported.
 */
#include "script/basic_translator.h"

#include "core/program/prog_vars.h"
#include "devices/polling/com_thread.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "script/error_texts.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

BASICTRANSLATOR::BASICTRANSLATOR() = default;

BASICTRANSLATOR::~BASICTRANSLATOR() = default;

int BASICTRANSLATOR::LoadFromFile(const std::string& fileName) {
    const std::string path = MakeProgramPath(fileName);
    if (!FileExists(path))
        return 0;
    FreeProgram();
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return 0;
    SetProgramText(Cp1251ToUtf8(bytes));
    // The result is the file's byte count before conversion to UTF-8, capped at INT_MAX.
    return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
}

void BASICTRANSLATOR::SetProgramText(std::string_view text) {
    // The copy is made before the lock, so the lock covers only the pointer swap. A run holding
    // the old pointer in Active_ keeps that text alive.
    auto program = std::make_shared<const std::string>(text);
    std::lock_guard lock(TextLock_);
    Program_ = std::move(program);
}

void BASICTRANSLATOR::FreeProgram() {
    std::lock_guard lock(TextLock_);
    Program_.reset();
}

bool BASICTRANSLATOR::HasProgram() const {
    std::lock_guard lock(TextLock_);
    return Program_ != nullptr;
}

void BASICTRANSLATOR::Restart() {
    // Taking RunLock_ makes this wait for a run in progress, so variables are never cleared under
    // it.
    std::lock_guard run(RunLock_);
    MyProgVars.Clear();
    FirstRun = true;
}

std::string BASICTRANSLATOR::ErrorText() const {
    return std::string(ProgramErrorText(ErrorCode_));
}

void BASICTRANSLATOR::SetError(int code) {
    SetErrorAt(code, TokenLineStart_);
}

void BASICTRANSLATOR::SetErrorAt(int code, std::size_t lineStart) {
    ErrorCode_ = code;
    ErrorLineStart_ = lineStart;
}

void BASICTRANSLATOR::StartAtTop() {
    {
        std::lock_guard lock(TextLock_);
        Active_ = Program_;
    }
    // With no program, Text_ is an empty string, so the first Scan meets the terminator at once.
    Text_ = Active_ ? Active_->c_str() : "";
    Pos_ = TokenStart_ = LineStart_ = TokenLineStart_ = ErrorLineStart_ = 0;
    ErrorCode_ = 0;
    Depth_ = 0;
    Token.clear();
    Kind = TokenKind::None;
    Code = 0;
}

void BASICTRANSLATOR::GoTo(const Place& place) {
    Pos_ = place.Pos;
    LineStart_ = place.LineStart;
}

void BASICTRANSLATOR::SkipLine() {
    while (Text_[Pos_] != '\0' && Text_[Pos_] != '\r' && Text_[Pos_] != '\n')
        ++Pos_;
}

std::string BASICTRANSLATOR::LineAt(std::size_t lineStart) const {
    std::size_t end = lineStart;
    while (Text_[end] != '\0' && Text_[end] != '\r' && Text_[end] != '\n')
        ++end;
    return Utf8Truncate(std::string_view(Text_ + lineStart, end - lineStart), ReportLineChars);
}

int BASICTRANSLATOR::LineNumberAt(std::size_t lineStart) const {
    int line = 1;
    for (std::size_t i = 0; i < lineStart && Text_[i] != '\0'; ++i) {
        if (Text_[i] == '\r') {
            ++line;
            if (Text_[i + 1] == '\n')
                ++i;
        } else if (Text_[i] == '\n') {
            ++line;
        }
    }
    return line;
}

bool BASICTRANSLATOR::TimeUp() const {
    // Counts only while a run is on; outside a run the limit never applies.
    return Running_ && TicksSince(RunStartTick_) > RunLimitMs_;
}

bool BASICTRANSLATOR::StopAsked() const {
    return CallerThread != nullptr && CallerThread->Terminated();
}

bool BASICTRANSLATOR::Pause(std::uint32_t milliseconds) {
    constexpr std::uint32_t Slice = 10;
    // Sleeps in 10 ms slices, so a time-up or a stop is noticed within one slice: 25 ms sleeps 10,
    // 10 and 5. With 0 ms nothing sleeps and only the final check is made.
    for (std::uint32_t waited = 0; waited < milliseconds; waited += Slice) {
        if (TimeUp() || StopAsked())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Slice, milliseconds - waited)));
    }
    return !TimeUp() && !StopAsked();
}
