/*
 * Reads and scans command-script lines. CMDFILE reads the file in chunks of up to 4096 bytes and
 * splits it into lines. It skips lines that begin with ';', cuts each line at a zero byte and
 * stores it as UTF-8 in Line_. The free functions scan one line through a position that the caller
 * passes by reference: each one skips blanks, reads a keyword, a token or a number, and leaves the
 * position just after what it read. CMDFILE's scanning methods pass Line_ and Position_ to those
 * functions, so they act on whatever line the last NextLine call left.
 */
#include "devices/protocol/command_tokeniser.h"

#include <algorithm>
#include <limits>

#include "platform/codec.h"
#include "platform/program_path.h"

namespace {

constexpr std::uint32_t ReadChunk = 4096;

char UpperAscii(char c) {
    // Only ASCII a..z change case, so every other byte (UTF-8 bytes included) is compared
    // unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (UpperAscii(text[i]) != prefix[i])
            return false;
    return true;
}

// A scan position from outside kept inside the line.
std::size_t ClampedPosition(std::string_view line, std::int32_t& pos) {
    // The clamped value is written back to pos, so the caller's position stays valid: -3 becomes
    // 0, and 300 on a 10-byte line becomes 10.
    if (pos < 0)
        pos = 0;
    if (static_cast<std::size_t>(pos) > line.size())
        pos = static_cast<std::int32_t>(line.size());
    return static_cast<std::size_t>(pos);
}

bool EndsToken(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The first byte of a UTF-8 character.
bool StartsCharacter(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; for the bytes D0 96, D0 starts a character
    // and 96 does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// A token of digits as a number; false when empty or above the 32-bit range.
bool DecimalValue(std::string_view digits, std::int32_t& number) {
    if (digits.empty())
        return false;
    std::int64_t value = 0;
    for (char c : digits) {
        // The 64-bit sum is tested after each digit, so it never goes beyond 10 times the 32-bit
        // maximum plus 9. "2147483648" fails on its last digit, and "007" gives 7.
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    number = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

void CmdSkipSpaces(std::string_view line, std::int32_t& pos) {
    std::size_t i = ClampedPosition(line, pos);
    while (i < line.size() && line[i] == ' ')
        ++i;
    pos = static_cast<std::int32_t>(i);
}

bool CmdReadKeyword(std::string_view line, std::int32_t& pos, int& index) {
    CmdSkipSpaces(line, pos);
    const std::string_view rest = line.substr(static_cast<std::size_t>(pos));
    // RUN is a prefix of RUNDLL, which comes later in the table.
    if (StartsWithIgnoringCase(rest, CmdKeywords[CmdRunDll])) {
        index = CmdRunDll;
        pos += static_cast<std::int32_t>(CmdKeywords[CmdRunDll].size());
        return true;
    }
    // There is no word-boundary test: "SENDX" matches SEND and leaves pos on the 'X'.
    for (int k = 0; k < static_cast<int>(CmdKeywords.size()); ++k) {
        if (StartsWithIgnoringCase(rest, CmdKeywords[k])) {
            index = k;
            pos += static_cast<std::int32_t>(CmdKeywords[k].size());
            return true;
        }
    }
    // On a miss, pos stays just after the skipped blanks.
    index = CmdNoKeyword;
    return false;
}

bool CmdReadToken(std::string_view line, std::int32_t& pos, bool digitsOnly, std::string& token) {
    token.clear();
    CmdSkipSpaces(line, pos);
    std::size_t i = static_cast<std::size_t>(pos);
    std::size_t characters = 0;
    bool ok = true;
    // With digitsOnly, non-digits are dropped but still consumed up to the blank, so "12a3" gives
    // "123" and pos ends after the '3'.
    for (; i < line.size() && !EndsToken(line[i]); ++i) {
        const char c = line[i];
        if (digitsOnly && !IsDigit(c))
            continue;
        if (StartsCharacter(c)) {
            // The limit counts characters by their first bytes, not bytes. On the 128th character
            // the call fails, and pos is left on that character.
            if (characters == CmdMaxToken) {
                ok = false;
                break;
            }
            ++characters;
        }
        // '_' becomes a blank, so a token can hold spaces: "My_File" gives "My File".
        token += (!digitsOnly && c == '_') ? ' ' : c;
    }
    pos = static_cast<std::int32_t>(i);
    // An empty token (end of line, or only non-digits with digitsOnly) gives false.
    return ok && !token.empty();
}

bool CmdReadNumber(std::string_view line, std::int32_t& pos, std::int32_t& number) {
    std::string digits;
    // Unlike CMDFILE::ReadNumber, this call keeps the digits in a local string and leaves no token
    // behind.
    return CmdReadToken(line, pos, true, digits) && DecimalValue(digits, number);
}

CMDFILE::CMDFILE() = default;

CMDFILE::~CMDFILE() {
    if (File_.IsOpen())
        File_.Close();
}

bool CMDFILE::Open(const std::string& fileName) {
    if (File_.IsOpen())
        File_.Close();
    // The old state is cleared before the open, so a failed Open still leaves an empty buffer and
    // no line.
    Buffer_.clear();
    AtEnd_ = false;
    Line_.clear();
    Position_ = 0;
    return File_.Open(MakeProgramPath(fileName), FileAccess::Read, FileShare::Read,
                      FileCreation::OpenExisting);
}

bool CMDFILE::FillBuffer() {
    if (AtEnd_ || !File_.IsOpen())
        return false;
    const std::uint32_t size = File_.GetSize();
    const std::uint32_t position = File_.GetPosition();
    // Once the file position reaches its size, AtEnd_ makes later calls return false without
    // touching the file.
    if (position >= size) {
        AtEnd_ = true;
        return false;
    }
    // Reads what is left, up to 4096 bytes: with a size of 10000 and a position of 8192, it reads
    // 1808.
    std::string chunk(std::min(size - position, ReadChunk), '\0');
    if (!File_.Read(chunk.data(), static_cast<std::uint32_t>(chunk.size()))) {
        AtEnd_ = true;
        return false;
    }
    Buffer_ += chunk;
    return true;
}

// One line without its line end. A line longer than the limit comes back longer than the limit (not whole).
bool CMDFILE::ReadRawLine(std::string& raw) {
    std::size_t end;
    // The loop stops on an LF, on a buffer of more than 256 bytes, or when no more data comes.
    while ((end = Buffer_.find('\n')) == std::string::npos && Buffer_.size() <= CmdMaxLine + 1 &&
           FillBuffer()) {
    }
    if (Buffer_.empty())
        return false;
    if (end == std::string::npos) {
        // Without an LF it takes at most 257 bytes. Even after a trailing CR is dropped, an
        // overlong line is still longer than 255 and NextLine rejects it: 256 characters plus CR
        // gives 256. The last line of a file without an LF comes back whole when it is short
        // enough.
        end = std::min(Buffer_.size(), CmdMaxLine + 2);
        raw = Buffer_.substr(0, end);
        Buffer_.erase(0, end);
    } else {
        raw = Buffer_.substr(0, end);
        Buffer_.erase(0, end + 1);
    }
    // Both CR LF and LF end a line; a CR anywhere else in the line stays.
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    return true;
}

bool CMDFILE::NextLine() {
    // Position and line are reset first, so a failed call leaves an empty line at position 0.
    Position_ = 0;
    Line_.clear();
    if (!File_.IsOpen())
        return false;
    std::string raw;
    do {
        // An overlong line ends reading just as the end of the file does. An empty line is
        // returned, because only a line that begins with ';' is skipped.
        if (!ReadRawLine(raw) || raw.size() > CmdMaxLine)
            return false;
    } while (!raw.empty() && raw[0] == ';');
    // The line ends at a zero byte, as a text in the line buffer did.
    raw.resize(std::min(raw.size(), raw.find('\0')));
    // The conversion comes after the cut at the zero byte, so nothing after that byte is
    // converted.
    Line_ = Cp1251ToUtf8(raw);
    return true;
}

void CMDFILE::SkipSpaces() {
    CmdSkipSpaces(Line_, Position_);
}

bool CMDFILE::ReadKeyword(int& index) {
    return CmdReadKeyword(Line_, Position_, index);
}

bool CMDFILE::ReadToken(bool digitsOnly) {
    return CmdReadToken(Line_, Position_, digitsOnly, Token_);
}

bool CMDFILE::ReadNumber(std::int32_t& number) {
    // Unlike the free CmdReadNumber, this keeps the digits in Token_.
    return ReadToken(true) && DecimalValue(Token_, number);
}
