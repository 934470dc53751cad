/*
 * Turns one line from the phone program into a PhoneLineEffect, and splits the button-caption text
 * of the program message window. ParsePhoneLine finds the first keyword the line starts with and
 * takes the text after the keyword and one separator as its argument. It then fills the fields for
 * that keyword; the other fields keep PhoneLineEffect's defaults. Characters cuts the caller
 * fields and captions at UTF-8 character boundaries.
 */
#include "mainwindow/messages/phone_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

constexpr std::array<const char*, 16> ErrorTexts = {
    "Неверно указан адресат !",
    "Удаленный абонент повесил трубку...",
    "Удаленный абонент прервал звонок...",
    "Удаленный абонент не принял звонок...",
    "Соединение перегружено !",
    "Удаленный абонент не ответил на звонок...",
    "Сбой соединения !",
    "Не найден общий кодек !",
    "Мы не приняли входящий звонок !",
    "Входящий звонок отвергнут !",
    "Привратник не нашел указанного абонента !",
    "Звонок прерван ! (Не хватает полосы канала)",
    "Удаленный абонент недостижим !",
    "Удаленный абонент сейчас отключен !",
    "На удаленной стороне нет телефона !",
    "Ошибка звонка !",
};

constexpr const char* Failed = "Ошибка !";
constexpr const char* Ok = "ОК"; // Cyrillic letters

enum Keyword { Ring, Stat, Busy, Call, Error, OkWord, End, Forwarded, App, None };
constexpr std::array<const char*, 9> Keywords = {"RING", "STAT", "BUSY",      "CALL", "ERROR",
                                                 "OK",   "END",  "FORWARDED", "APP"};

// The keyword compared letter by letter without case as far as both texts go.
bool Matches(std::string_view line, std::string_view keyword) {
    // The keywords are stored in capitals, so only the line's letters are upper-cased: "ring x"
    // matches RING.
    const std::size_t n = std::min(line.size(), keyword.size());
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != keyword[i])
            return false;
    return true;
}

std::string_view Argument(std::string_view line, std::string_view keyword) {
    // Skips the keyword and the one separator after it: for "RING abc [def]" the argument is "abc
    // [def]". A line no longer than the keyword plus its separator has an empty argument.
    const std::size_t skip = keyword.size() + 1;
    return line.size() > skip ? line.substr(skip) : std::string_view();
}

// At most n characters (not bytes) of a UTF-8 text.
std::string Characters(std::string_view text, std::size_t n) {
    std::size_t count = 0, i = 0;
    for (; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the other bytes are counted.
        // For "абв" (two bytes per letter) and n = 2, the loop stops at byte 4 and keeps the first
        // two letters.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == n)
                break;
            ++count;
        }
    }
    return std::string(text.substr(0, i));
}

} // namespace

std::string PhoneErrorText(int n) {
    // Numbers outside 0..15 give an empty text.
    return n >= 0 && n < static_cast<int>(ErrorTexts.size()) ? ErrorTexts[static_cast<std::size_t>(n)] : "";
}

PhoneLineEffect ParsePhoneLine(std::string_view line) {
    PhoneLineEffect e;
    int keyword = None;
    for (std::size_t k = 0; k < Keywords.size(); ++k)
        if (Matches(line, Keywords[k])) {
            keyword = static_cast<int>(k);
            break;
        }
    const std::string_view arg = keyword == None ? std::string_view() : Argument(line, Keywords[keyword]);
    switch (keyword) {
    case Ring: {
        e.CallState = 3;
        e.LogLine = "Звонок от \"" + std::string(arg) + "\"";
        // For the argument "abc [def]" the name is "abc", and the address between the first '['
        // and the next ']' is "def". Without a closing ']' the address stays empty.
        e.CallerName = Characters(arg.substr(0, arg.find(' ')), 63);
        const std::size_t open = arg.find('[');
        const std::size_t close = open == std::string_view::npos ? open : arg.find(']', open + 1);
        if (close != std::string_view::npos)
            e.CallerAddress = Characters(arg.substr(open + 1, close - open - 1), 63);
        // A size below 6 means the four-letter keyword came with no argument, so the status falls
        // back to the failure text.
        e.StatusText = line.size() < 6 ? Failed : std::string(arg);
        break;
    }
    case Stat:
        e.VoiceStatus = line.size() < 6 ? "Статистика недоступна..." : std::string(arg);
        e.StatusText = Ok;
        break;
    case Busy:
        e.CallState = 0;
        e.VoiceStatus = e.LogLine = e.StatusText = "Занято...";
        break;
    case Call:
        e.CallState = 1;
        e.LogLine = "Разговор с \"" + std::string(arg) + "\"";
        e.StatusText = line.size() < 6 ? Ok : std::string(arg);
        break;
    case Error: {
        e.CallState = 0;
        int n = -1;
        // A number that does not parse leaves text empty, so the log line shows empty quotes and
        // the status falls back to Failed. "ERROR 3" picks the fourth error text.
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
        const std::string text = ec == std::errc() ? PhoneErrorText(n) : std::string();
        e.LogLine = "Ошибка \"" + text + "\"";
        e.StatusText = line.size() < 7 || text.empty() ? Failed : text;
        break;
    }
    case OkWord:
        e.HangUp = true;
        e.StatusText = Ok;
        break;
    case End:
        e.StatusText = "Разговор завершен...";
        break;
    case Forwarded:
        e.StatusText = "Выполнена переадресация...";
        break;
    case App: {
        // Tabs become spaces before the text goes to the status bar.
        std::string text(arg);
        for (char& c : text)
            if (c == '\t')
                c = ' ';
        e.StatusText = text;
        break;
    }
    default:
        e.StatusText = Failed;
        break;
    }
    return e;
}

std::vector<std::string> SplitButtonCaptions(std::string_view text) {
    // The text is first cut to 79 characters. From here on, text views the bytes that kept owns.
    const std::string kept = Characters(text, 79);
    text = kept;
    std::vector<std::string> captions;
    std::size_t start = 0;
    // Only text that ends at a comma becomes a caption, and at most three are taken: "a,b,c,d"
    // gives a, b and c, while "a,b" gives only a.
    for (std::size_t comma; captions.size() < 3 && (comma = text.find(',', start)) != std::string_view::npos;
         start = comma + 1)
        captions.emplace_back(text.substr(start, comma - start));
    return captions;
}
