// One run of a control program: statement after statement until the end, an error or the time limit.
#include "core/settings/settings.h"
#include "script/basic_translator.h"
#include "script/error_texts.h"
#include "script/play_wave_file.h"
#include "script/program_console.h"

#include "platform/clock.h"

#include <string>

// Runs the loaded program once from the top under RunLock_, so two callers never run it at the
// same time; true when the run ended without an error, which includes END and having nothing
// active to run.
bool BASICTRANSLATOR::Run(ComThread* caller) {
    std::lock_guard run(RunLock_);
    // The tick is taken before StartAtTop, so the time limit also counts the setup.
    const std::uint32_t start = GetTickCount();
    StartAtTop();
    if (!Active_)
        return true;
    CallerThread = caller;
    RunStartTick_ = start;
    const std::int32_t maxTime = MaxProgTime.load();
    // A MaxProgTime of 0 or below falls back to RunBoundMs; 500 gives 500 ms.
    RunLimitMs_ = maxTime > 0 ? static_cast<std::uint32_t>(maxTime) : RunBoundMs;
    Running_ = true;
    ErrorLine_ = 0;
    ProgramConsoleClear();
    // Each run starts with empty GOSUB, FOR and WHILE stacks and no open IF, whatever the previous
    // run left.
    GosubCount_ = ForCount_ = WhileCount_ = IfDepth_ = 0;

    // END clears this, so loops still open at END are not reported.
    bool checkOpenLoops = true;
    for (;;) {
        // Time and stop requests are checked only between statements, and both end the run with
        // ERR_TIME_LIMIT at the current line.
        if (TimeUp()) {
            ProgramConsolePrint("Время работы программы = " + std::to_string(TicksSince(RunStartTick_)));
            SetErrorAt(ERR_TIME_LIMIT, LineStart_);
            break;
        }
        if (StopAsked()) {
            SetErrorAt(ERR_TIME_LIMIT, LineStart_);
            break;
        }
        ErrorCode_ = ERR_NONE;
        if (!Statement(checkOpenLoops))
            break;
    }
    // A loop left open at the end: reported on the line of the innermost one.
    if (ErrorCode_ == ERR_NONE && checkOpenLoops && ForCount_ > 0)
        SetErrorAt(ERR_NO_NEXT, ForStack_[static_cast<std::size_t>(ForCount_ - 1)].StatementLine);
    ErrorLine_ = 0;
    if (ErrorCode_ != ERR_NONE) {
        // The error place is kept as a line start; here it becomes a line number for the window
        // and the line text for the console.
        ErrorLine_ = LineNumberAt(ErrorLineStart_);
        ProgramConsolePrint("Ошибка >>> " + LineAt(ErrorLineStart_));
    }
    ProgramConsolePrint(ErrorText());
    // From now on DIM statements are passed over, so declared values are set only in this first
    // run.
    FirstRun = false;
    Running_ = false;
    CallerThread = nullptr;
    Active_.reset();
    Text_ = "";
    return ErrorCode_ == ERR_NONE;
}

// Dispatches on the first token of a statement: a blank line is an empty statement, the end of the
// text stops Run's loop with no error set, and a number or delimiter at the start is
// ERR_NO_STATEMENT.
bool BASICTRANSLATOR::Statement(bool& checkOpenLoops) {
    switch (Scan()) {
    case TokenKind::EndOfLine:
        return true;
    case TokenKind::EndOfText:
        return false;
    case TokenKind::Name:
        return AssignOrLabel();
    case TokenKind::Keyword:
        return KeywordStatement(checkOpenLoops);
    default:
        SetError(ERR_NO_STATEMENT);
        return false;
    }
}

bool BASICTRANSLATOR::KeywordStatement(bool& checkOpenLoops) {
    switch (Code) {
    case KW_IF:
        return If();
    case KW_ELSE:
        return Else();
    case KW_ENDIF:
        return EndIf();
    case KW_GOTO:
        return Goto();
    case KW_GOSUB:
        return Gosub();
    case KW_RETURN:
        return Return();
    case KW_FOR:
        return For();
    case KW_NEXT:
        return Next();
    case KW_WHILE:
        return While();
    case KW_WEND:
        return Wend();
    case KW_REM:
        return Rem();
    case KW_DIM:
        return Dim();
    case KW_END:
        checkOpenLoops = false;
        return false;
    case KW_PRINT:
        return StreamStatement("PRINT");
    case KW_INPUT:
        return StreamStatement("INPUT");
    case KW_OUTPUT:
        return StreamStatement("OUTPUT");
    case KW_OPEN:
        return StreamStatement("OPEN");
    case KW_CLOSE:
        return StreamStatement("CLOSE");
    case KW_RUN:
        return StreamStatement("RUN");
    default: // then, to, step
        SetError(ERR_MISUSED_STATEMENT);
        return false;
    }
}

// Checks what follows a statement: a line end or ';' lets the next one start, so 'a = 1; b = 2' is
// two statements; ELSE is put back for KeywordStatement to read; the end of the text stops the run
// with no error set.
bool BASICTRANSLATOR::EndStatement() {
    switch (Scan()) {
    case TokenKind::EndOfLine:
        return true;
    case TokenKind::EndOfText:
        return false;
    case TokenKind::Delimiter:
        if (IsDelimiter(';'))
            return true;
        break;
    case TokenKind::Keyword:
        if (Code == KW_ELSE) {
            Rewind();
            return true;
        }
        break;
    default:
        break;
    }
    SetError(ERR_NO_STATEMENT_DELIMITER);
    return false;
}

// Checks the token already scanned rather than reading a new one.
bool BASICTRANSLATOR::NotAtEnd() {
    if (Kind == TokenKind::EndOfText) {
        SetError(ERR_UNEXPECTED_END);
        return false;
    }
    if (Kind == TokenKind::EndOfLine) {
        SetError(ERR_UNEXPECTED_LINE_END);
        return false;
    }
    return true;
}

// A name starts an assignment ("name = expression") or is an empty statement ("label:;").
bool BASICTRANSLATOR::AssignOrLabel() {
    NameBuffer = Token;
    Scan();
    if (IsDelimiter(';'))
        return true;
    if (!IsDelimiter('=')) {
        SetError(Kind == TokenKind::Delimiter ? ERR_NO_EQUALS : ERR_NO_DELIMITER_AFTER_VARIABLE);
        return false;
    }
    if (NameBuffer == "@playfile") {
        // Only a string literal may follow; anything else ends the run quietly.
        if (Scan() != TokenKind::String || ErrorCode_ != ERR_NONE)
            return false;
        PlayWaveFile(Token);
        return EndStatement();
    }
    // AssignValue stores into the variable named in NameBuffer, set above.
    VARIABLE value;
    if (!Evaluate(value) || !AssignValue(value))
        return false;
    return EndStatement();
}
