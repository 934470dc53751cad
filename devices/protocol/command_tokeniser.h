#pragma once
// Reader of the data block's command scripts (".zxr"): lines, keywords, tokens and numbers.
// The scanning functions are pure and work on one line held in memory; CMDFILE reads the lines from a file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/file.h"

inline constexpr std::size_t CmdMaxLine = 255;  // characters of a script line
inline constexpr std::size_t CmdMaxToken = 127; // characters of a token

// Keywords in table order; ReadKeyword gives their index, CmdNoKeyword when none matches.
inline constexpr std::array<std::string_view, 10> CmdKeywords = {
    "SEND", "WAIT", "FROMFILE", "TOFILE", "RUN", "TIMEOUT", "MESSAGE", "END", "RESET", "RUNDLL"};
inline constexpr int CmdRunDll = 9;
inline constexpr int CmdNoKeyword = 10;

// Advances pos over blanks (' ' only).
void CmdSkipSpaces(std::string_view line, std::int32_t& pos);
// Skips blanks; the first keyword in table order that the line continues with (letter case ignored;
// RUNDLL before RUN); pos moves past it. False with index CmdNoKeyword when none matches.
bool CmdReadKeyword(std::string_view line, std::int32_t& pos, int& index);
// Skips blanks and copies characters up to a blank, CR, LF or the line's end. With digitsOnly other
// characters are passed over; otherwise '_' becomes a blank. False when the token would exceed 127
// characters; true when it is not empty.
bool CmdReadToken(std::string_view line, std::int32_t& pos, bool digitsOnly, std::string& token);
// The digits of the next token as a decimal number; false without a digit or when it does not fit in 32 bits.
bool CmdReadNumber(std::string_view line, std::int32_t& pos, std::int32_t& number);

class CMDFILE {
public:
    CMDFILE();
    ~CMDFILE();
    CMDFILE(const CMDFILE&) = delete;
    CMDFILE& operator=(const CMDFILE&) = delete;

    // Opens an existing script (Windows-1251 text) for reading.
    bool Open(const std::string& fileName);
    // Scan position := 0; the next line that does not begin with ';' (CR LF or LF ends a line). False at the
    // end of the file, on a line of more than 255 characters, or when no file is open.
    bool NextLine();
    void SkipSpaces();
    bool ReadKeyword(int& index);
    bool ReadToken(bool digitsOnly);
    bool ReadNumber(std::int32_t& number);

    // The current line and the last token, as UTF-8.
    const std::string& Line() const { return Line_; }
    const std::string& Token() const { return Token_; }
    std::int32_t Position() const { return Position_; }

private:
    bool ReadRawLine(std::string& raw);
    bool FillBuffer();

    std::string Line_;
    std::int32_t Position_ = 0;
    TFile File_;
    std::string Token_;
    std::string Buffer_; // bytes read from the file and not yet taken as lines
    bool AtEnd_ = false;
};
