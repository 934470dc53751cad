// The scanner of control programs: one token at a time from the scan position.
#include "script/basic_translator.h"
#include "script/error_texts.h"

#include <array>

namespace {

// Maps a lower-case keyword to its code; Scan treats code 0 as no keyword.
struct KeywordRow {
    std::string_view Name;
    std::uint32_t Code;
};

constexpr std::array<KeywordRow, 22> KeywordTable = {{
    {"if", KW_IF},         {"then", KW_THEN},   {"goto", KW_GOTO}, {"gosub", KW_GOSUB}, {"return", KW_RETURN},
    {"print", KW_PRINT},   {"input", KW_INPUT}, {"for", KW_FOR},   {"next", KW_NEXT},   {"to", KW_TO},
    {"end", KW_END},       {"rem", KW_REM},     {"else", KW_ELSE}, {"open", KW_OPEN},   {"close", KW_CLOSE},
    {"output", KW_OUTPUT}, {"run", KW_RUN},     {"dim", KW_DIM},   {"endif", KW_ENDIF}, {"while", KW_WHILE},
    {"wend", KW_WEND},     {"step", KW_STEP},
}};

// Word operators are delimiters.
struct WordDelimiter {
    std::string_view Name;
    char Code;
};

constexpr std::array<WordDelimiter, 4> WordDelimiters = {{
    {"or", DelimiterCode::Or},
    {"and", DelimiterCode::And},
    {"xor", DelimiterCode::Xor},
    {"not", DelimiterCode::Not},
}};

// Characters that form a delimiter token of their own; Scan joins '<=', '<>' and '>=' into one
// token.
bool IsDelimiterChar(char c) {
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '^':
    case '/':
    case '%':
    case '=':
    case ';':
    case '(':
    case ')':
    case ',':
    case '<':
    case '>':
    case '&':
    case '|':
        return true;
    default:
        return false;
    }
}

// Ends a number or a name.
bool IsTerminator(char c) {
    // ':' and '.' are not terminators, so 'label:' and '1.5' each stay one token.
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\0':
    case ';':
    case ',':
    case '+':
    case '-':
    case '<':
    case '>':
    case '/':
    case '*':
    case '%':
    case '^':
    case '=':
    case '(':
    case ')':
    case '&':
    case '|':
        return true;
    default:
        return false;
    }
}

bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up start a name, so UTF-8 letters can be used; digits may follow but not
    // start one.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '@' || c == '#' || u >= 0x80;
}

void FoldAsciiCase(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// Upper-case hex digits only; ParseNumber upper-cases the text first.
int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Folds the name to lower case in place, so 'IF' and 'If' both give KW_IF; 0 when no row matches.
std::uint32_t BASICTRANSLATOR::LookupKeyword(std::string& name) {
    FoldAsciiCase(name);
    for (const KeywordRow& row : KeywordTable)
        if (row.Name == name)
            return row.Code;
    return 0;
}

// Reads the next token at Pos_ into Kind, Token and Code, first keeping its start in TokenStart_
// and TokenLineStart_ for Rewind; a character no branch takes leaves Kind as None without moving
// Pos_.
TokenKind BASICTRANSLATOR::Scan() {
    Kind = TokenKind::None;
    Code = 0;
    Token.clear();
    const char* t = Text_;
    while (t[Pos_] == ' ' || t[Pos_] == '\t')
        ++Pos_;
    TokenStart_ = Pos_;
    TokenLineStart_ = LineStart_;
    const char c = t[Pos_];
    if (c == '\0') {
        Kind = TokenKind::EndOfText;
    } else if (c == '\r' || c == '\n') {
        // CR LF, a lone LF or a lone CR ends a line.
        ++Pos_;
        if (c == '\r' && t[Pos_] == '\n')
            ++Pos_;
        LineStart_ = Pos_;
        Token = "\r\n";
        Kind = TokenKind::EndOfLine;
    } else if (IsDelimiterChar(c)) {
        ++Pos_;
        Token.assign(1, c);
        const char next = t[Pos_];
        // A two-character operator becomes one token with a code of its own and moves Pos_ by 2:
        // '<=' gives LessOrEqual, while '=<' stays two tokens.
        if (c == '<' && next == '=')
            Token[0] = DelimiterCode::LessOrEqual;
        else if (c == '<' && next == '>')
            Token[0] = DelimiterCode::NotEqual;
        else if (c == '>' && next == '=')
            Token[0] = DelimiterCode::GreaterOrEqual;
        if (Token[0] != c)
            ++Pos_;
        Kind = TokenKind::Delimiter;
    } else if (c == '"') {
        // No escapes. An unclosed string ends before the line end, which stays a line end.
        const std::size_t start = ++Pos_;
        while (t[Pos_] != '\0' && t[Pos_] != '"' && t[Pos_] != '\r' && t[Pos_] != '\n')
            ++Pos_;
        // The token holds the text between the quotes, without them.
        Token.assign(t + start, Pos_ - start);
        if (t[Pos_] == '"')
            ++Pos_;
        else
            SetError(ERR_NO_CLOSING_QUOTE);
        Kind = TokenKind::String;
    } else if ((c >= '0' && c <= '9') || IsNameStart(c)) {
        const std::size_t start = Pos_;
        // Numbers and names run to the next terminator, so '12abc' is one number token.
        while (!IsTerminator(t[Pos_]))
            ++Pos_;
        Token.assign(t + start, Pos_ - start);
        if (c >= '0' && c <= '9') {
            Kind = TokenKind::Number;
        } else {
            // Names are folded before the checks, so 'AND' and 'And' are the same operator and
            // keyword case never matters; word operators never get a keyword code.
            FoldAsciiCase(Token);
            Kind = TokenKind::Name;
            for (const WordDelimiter& word : WordDelimiters)
                if (word.Name == Token) {
                    Token.assign(1, word.Code);
                    Kind = TokenKind::Delimiter;
                    return Kind;
                }
            Code = LookupKeyword(Token);
            if (Code != 0)
                Kind = TokenKind::Keyword;
        }
    }
    return Kind;
}

// Like Scan, but a character Scan cannot read is stepped over, so skipping loops keep moving
// forward.
TokenKind BASICTRANSLATOR::SkipToken() {
    if (Scan() == TokenKind::None)
        ++Pos_;
    return Kind;
}

// Puts the scan position back before the last token, line start included, so the next Scan reads
// it again.
void BASICTRANSLATOR::Rewind() {
    Pos_ = TokenStart_;
    LineStart_ = TokenLineStart_;
}

// Reads an integer literal: '0x' in front, or a final B, D, H or O, picks base 16, 2, 10, 16 or 8,
// else 10; '0FFh' gives 255, '101b' gives 5, '17o' gives 15.
std::int32_t BASICTRANSLATOR::ParseNumber(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::string_view digits = upper;
    std::uint32_t base = 10;
    if (digits.size() > 2 && digits[0] == '0' && digits[1] == 'X') {
        base = 16;
        digits.remove_prefix(2);
    } else if (!digits.empty()) {
        switch (digits.back()) {
        case 'B':
            base = 2;
            break;
        case 'D':
            base = 10;
            break;
        case 'H':
            base = 16;
            break;
        case 'O':
            base = 8;
            break;
        default:
            break;
        }
        // The base letter is removed before the digits are read; since B and D are also hex
        // digits, '1B' reads as binary 1, not hex 27.
        if (digits.back() == 'B' || digits.back() == 'D' || digits.back() == 'H' || digits.back() == 'O')
            digits.remove_suffix(1);
    }
    std::uint32_t value = 0, scale = 1;
    // Digits are read from the right, each multiplied by the place value, which grows by the base
    // each step.
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int digit = DigitValue(digits[i]);
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) {
            SetError(ERR_BAD_NUMBER);
            return 0;
        }
        value += static_cast<std::uint32_t>(digit) * scale;
        // Value and scale wrap modulo 2^32, so only the low 32 bits are kept: '0FFFFFFFFh' gives
        // -1 after the cast.
        scale *= base;
    }
    return static_cast<std::int32_t>(value);
}
