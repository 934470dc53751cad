#pragma once
// The interpreter of control programs. It runs a program straight from its text: each statement is read
// token by token as it runs, jumps search the text again, expressions are evaluated by recursive descent.
// One run executes the program once from its first line; program variables live in MyProgVars between
// runs.
#include "core/text/float_format.h"
#include "core/record/variable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class ComThread;

enum class TokenKind : std::int32_t {
    None = 0, // a character the scanner does not know; nothing consumed
    Delimiter = 1,
    Name = 2,
    Number = 3,
    Keyword = 4,
    String = 6,
    EndOfLine = 7,
    EndOfText = 8,
};

// A delimiter token holds its one character, or one of these codes for two-character and word delimiters.
namespace DelimiterCode {
inline constexpr char LessOrEqual = 1;
inline constexpr char GreaterOrEqual = 2;
inline constexpr char NotEqual = 3;
inline constexpr char Or = 4;
inline constexpr char And = 5;
inline constexpr char Xor = 6;
inline constexpr char Not = 7;
} // namespace DelimiterCode

// Codes of the statement keywords, in the order of the keyword table.
enum KeywordCode : std::uint32_t {
    KW_NONE = 0,
    KW_IF = 1,
    KW_THEN,
    KW_GOTO,
    KW_GOSUB,
    KW_RETURN,
    KW_PRINT,
    KW_INPUT,
    KW_FOR,
    KW_NEXT,
    KW_TO,
    KW_END,
    KW_REM,
    KW_ELSE,
    KW_OPEN,
    KW_CLOSE,
    KW_OUTPUT,
    KW_RUN,
    KW_DIM,
    KW_ENDIF,
    KW_WHILE,
    KW_WEND,
    KW_STEP,
};

class BASICTRANSLATOR {
public:
    // Entries of the GOSUB, FOR and WHILE stacks; one fewer may be open at a time.
    static constexpr int StackEntries = 16;
    static constexpr int MaxIfDepth = 32;
    static constexpr std::size_t MaxDimNames = 16;
    static constexpr std::size_t DimNameChars = 15;
    // Longest part of the failing line the error report shows, in characters.
    static constexpr std::size_t ReportLineChars = 79;
    // Deepest nesting of parentheses and powers in one expression; deeper is a syntax error.
    static constexpr int MaxExpressionDepth = 64;
    // The longest a run may take when the setting MaxProgTime is 0, in ms.
    static constexpr std::uint32_t DefaultRunBoundMs = 60000;
    static constexpr std::int32_t InitialRandomRange = 0x7FFFFFFE;
    static constexpr std::uint32_t InitialDataBlockTimeout = 100; // ms

    BASICTRANSLATOR();
    ~BASICTRANSLATOR();
    BASICTRANSLATOR(const BASICTRANSLATOR&) = delete;
    BASICTRANSLATOR& operator=(const BASICTRANSLATOR&) = delete;

    // The program text. A file is read whole (Windows-1251); returns its size. A missing file returns 0
    // and keeps the old program; an empty or unreadable one returns 0 and leaves no program.
    int LoadFromFile(const std::string& fileName);
    // A program given as text (UTF-8).
    void SetProgramText(std::string_view text);
    void FreeProgram();
    bool HasProgram() const;

    // Runs the program once from its start, on behalf of the polling thread given (null for the window
    // thread). True when it ended without error or there is no program. The debug console gets the
    // failing line and the result text. Runs of one interpreter never overlap: a second caller waits.
    bool Run(ComThread* caller = nullptr);
    // Deletes every program variable and lets DIM statements run again; waits for a run in progress.
    void Restart();

    // The last run's error code (0 none), its text, and the 1-based line it was found on.
    int Error() const { return ErrorCode_; }
    std::string ErrorText() const;
    int ErrorLine() const { return ErrorLine_; }
    void SetError(int code);

    // Scanner and evaluator, as the statements and built-in functions use them within a run.
    // From the start of the loaded text, outside a run (tests and fuzzing).
    void StartAtTop();
    TokenKind Scan();
    // Reads the last token again.
    void Rewind();
    // Scan for text that is only passed over (skipped branches, comments, label searches): a character
    // the scanner does not know is stepped over, so the search always reaches the end of the text.
    TokenKind SkipToken();
    // Folds the name to lower case in place; its keyword code or 0.
    static std::uint32_t LookupKeyword(std::string& name);
    // One expression from the next token; false with the error code set.
    bool Evaluate(VARIABLE& result);
    // The value of the name in the token text (a function call when "(" follows).
    bool GetValue(VARIABLE& result);
    // Assigns to the name in NameBuffer.
    bool AssignValue(const VARIABLE& value);
    // The integer a number token without a point stands for: decimal, "0x"-prefixed hexadecimal, or
    // with the suffix B, D, H or O; error 28 and 0 for a bad digit.
    std::int32_t ParseNumber(std::string_view text);
    bool ExpectComma();
    bool IntArgument(std::int32_t& value);
    bool StringArgument(std::string& text);
    // Ends a statement at a line end or ";", or before ELSE; false at the end of the text (no error) or
    // with error 6 on anything else.
    bool EndStatement();
    // False, with error 8 or 9, when the current token is the end of the text or of a line.
    bool NotAtEnd();
    // Waits within a run; false, early, when the run's time limit passes or its thread is told to stop.
    bool Pause(std::uint32_t milliseconds);

    // The current token.
    std::string Token;
    TokenKind Kind = TokenKind::None;
    std::uint32_t Code = 0; // keyword code of a keyword token

    // The name being assigned or the label being sought.
    std::string NameBuffer;
    // Text printed to stream 2: the prompt of the operator's number input.
    std::string PromptText;
    // Picture that turns reals into text; each interpreter has its own.
    std::string NumberFormat{InitialNumberFormat};
    std::int32_t RandomRange = InitialRandomRange;
    std::uint32_t DataBlockTimeout = InitialDataBlockTimeout;
    std::uint8_t ReceiveToggle = 1;
    std::uint8_t TransmitToggle = 1;
    // Result of the last file or data-block operation.
    std::int32_t FileStatus = 0;
    // Index into the object list for "@map." object variables.
    std::int32_t MapIndex = 0;
    // Set until the end of the first run after construction or Restart; DIM runs only then.
    bool FirstRun = true;
    // The polling thread the current run belongs to; null outside a run and for the window thread.
    ComThread* CallerThread = nullptr;
    // Bound of a run while the setting MaxProgTime is 0.
    std::uint32_t RunBoundMs = DefaultRunBoundMs;

private:
    // A place in the text to go back to.
    struct Place {
        std::size_t Pos = 0;
        std::size_t LineStart = 0;
    };
    struct ForLoop {
        Place Body;
        std::size_t StatementLine = 0; // start of the FOR statement's line
        std::string Name;
        std::int32_t End = 0;
        std::int32_t Step = 0;
    };

    bool IsDelimiter(char code) const {
        return Kind == TokenKind::Delimiter && Token.size() == 1 && Token[0] == code;
    }
    bool IsKeyword(std::uint32_t code) const { return Kind == TokenKind::Keyword && Code == code; }
    Place Here() const { return {Pos_, LineStart_}; }
    void GoTo(const Place& place);
    // Skips the rest of the line up to its line end.
    void SkipLine();
    bool TimeUp() const;
    bool StopAsked() const;
    void SetErrorAt(int code, std::size_t lineStart);
    std::string LineAt(std::size_t lineStart) const;
    int LineNumberAt(std::size_t lineStart) const;

    // Expression levels, lowest precedence first; each starts on its first token and leaves the token
    // after its operand scanned.
    bool Comparisons(VARIABLE& result);
    bool Sums(VARIABLE& result);
    bool Products(VARIABLE& result);
    bool Powers(VARIABLE& result);
    bool Unary(VARIABLE& result);
    bool Operand(VARIABLE& result);
    bool Primary(VARIABLE& result);
    bool Deeper();
    // The value of a name that is not a function call.
    bool ValueOfName(const std::string& name, VARIABLE& result);

    // Services of the built-in functions, system variables and object variables.
    bool CallFunction(const std::string& name, VARIABLE& result);
    bool ReadSystemVariable(const std::string& name, VARIABLE& result);
    bool WriteSystemVariable(const std::string& name, const VARIABLE& value);
    bool GetObjectVariable(const std::string& name, VARIABLE& result);
    bool SetObjectVariable(const std::string& name, const VARIABLE& value);

    // Statements: true to go on with the run, false to end it (with or without an error).
    bool Statement(bool& checkOpenLoops);
    bool KeywordStatement(bool& checkOpenLoops);
    bool AssignOrLabel();
    bool If();
    // Skips tokens to the closer of the block the last token belongs to, over nested blocks of the same
    // opener and comment lines; with stopAtElse an ELSE of this block closes it too. True with the closer
    // as the current token. The end of the text gives the error, on the line of the last token.
    bool SkipBlock(std::uint32_t opener, std::uint32_t closer, bool stopAtElse, int error);
    bool Else();
    bool EndIf();
    bool Goto();
    bool Gosub();
    bool Return();
    bool JumpToLabel(const std::string& name);
    // Errors of the search are reported on the line of the jump.
    bool FindLabel(std::size_t jumpLine);
    bool For();
    bool Next();
    bool While();
    bool WhileFrom(const Place& condition);
    bool Wend();
    bool Rem();
    bool Dim();
    bool StreamStatement(const char* what);

    mutable std::mutex TextLock_; // the loaded text
    std::shared_ptr<const std::string> Program_;
    std::mutex RunLock_; // one run at a time
    // The text being scanned: the loaded text as it was when the run began.
    std::shared_ptr<const std::string> Active_;
    const char* Text_ = "";
    std::size_t Pos_ = 0;
    std::size_t TokenStart_ = 0;
    std::size_t LineStart_ = 0;
    std::size_t TokenLineStart_ = 0; // line start before the current token
    std::size_t ErrorLineStart_ = 0;
    int ErrorCode_ = 0;
    int ErrorLine_ = 0;
    int Depth_ = 0;
    std::uint32_t RunStartTick_ = 0;
    std::uint32_t RunLimitMs_ = 0;
    bool Running_ = false;

    std::array<Place, StackEntries> GosubStack_{};
    int GosubCount_ = 0;
    std::array<ForLoop, StackEntries> ForStack_{};
    int ForCount_ = 0;
    std::array<std::uint8_t, MaxIfDepth> IfFlags_{};
    int IfDepth_ = 0;
    std::array<Place, StackEntries> WhileStack_{};
    int WhileCount_ = 0;
};
