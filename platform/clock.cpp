/*
 * Converts between TDateTime, counted in days from 1899-12-30 with the time of day as the
 * fraction, and calendar parts, Unix seconds and formatted text. Now and GetTickCount read the
 * system clocks unless SetTestClock has fixed them. The fixed state lives in one mutex-guarded
 * object shared by all threads. While it is fixed, SleepMilliseconds advances both test values
 * instead of sleeping, and ResetTestClock returns to the system clocks.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

constexpr double kMsPerDay = 86400000.0;

// Now and Tick are the local time and tick count returned while Fixed is set.
struct TestClockState {
    std::mutex Lock;
    bool Fixed = false;
    TDateTime Now = 0;
    std::uint32_t Tick = 0;
};

TestClockState& State() {
    static TestClockState state;
    return state;
}

// Days from 1899-12-30 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Moves January and February to the end of the previous year so the leap day falls last.
    // Example: 1970-01-01 gives era 4 and day-of-era 135080, which is 0 after subtracting 719468,
    // and 25569 once the 1899 offset is added.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 25569; // 25569: 1899-12-30 to 1970-01-01
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    // Reverses DaysFromCivil: shifts back to the March-based count, then splits it into era, year
    // of era and day of year.
    std::int64_t z = days - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

std::string Pad(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

} // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const double days =
        static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    // Example: 12:00 adds 0.5 to the day count.
    return days + (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime value) {
    DateTimeParts p;
    // Round to the millisecond first, so 0.999999 ms below midnight does not show as 23:59:59.999.
    const auto totalMs = static_cast<std::int64_t>(std::llround(value * kMsPerDay));
    std::int64_t days = totalMs / 86400000;
    std::int64_t ms = totalMs % 86400000;
    // Integer division truncates toward zero, so a negative time of day is moved into the previous
    // day. Example: -0.25 gives day -1 at 18:00.
    if (ms < 0) {
        ms += 86400000;
        --days;
    }
    CivilFromDays(days, p.Year, p.Month, p.Day);
    p.Hour = static_cast<int>(ms / 3600000);
    p.Minute = static_cast<int>(ms / 60000 % 60);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.Millisecond = static_cast<int>(ms % 1000);
    // Gives 0 for Sunday through 6 for Saturday. Day 0 gives (0 + 13) % 7 = 6.
    p.DayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7); // 1899-12-30 was a Saturday
    return p;
}

TDateTime UnixToDateTime(std::int64_t unixSeconds, int millisecond) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // localtime_r makes the result local time, not UTC.
    localtime_r(&t, &tm);
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                          millisecond);
}

std::int64_t DateTimeToUnix(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    std::tm tm{};
    tm.tm_year = p.Year - 1900;
    tm.tm_mon = p.Month - 1;
    tm.tm_mday = p.Day;
    tm.tm_hour = p.Hour;
    tm.tm_min = p.Minute;
    tm.tm_sec = p.Second;
    // A value of -1 leaves daylight saving for mktime to decide.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(mktime(&tm));
}

TDateTime Now() {
    TestClockState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.Fixed)
            return s.Now;
    }
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return UnixToDateTime(ms / 1000, static_cast<int>(ms % 1000));
}

DateTimeParts NowParts() {
    return DecodeDateTime(Now());
}

std::uint32_t GetTickCount() {
    TestClockState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.Fixed)
            return s.Tick;
    }
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The count wraps at 2^32 ms. TicksSince uses unsigned subtraction, so 0x100 minus 0xFFFFFF00
    // still gives 512.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::uint32_t TicksSince(std::uint32_t startTick) {
    return GetTickCount() - startTick;
}

void SleepMilliseconds(std::uint32_t milliseconds) {
    bool fixed = false;
    {
        TestClockState& s = State();
        std::lock_guard<std::mutex> guard(s.Lock);
        fixed = s.Fixed;
    }
    if (fixed) {
        // With a fixed clock, the wait is simulated by advancing both test values, and the thread
        // only yields.
        AdvanceTestClock(milliseconds);
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetTestClock(TDateTime localNow, std::uint32_t tick) {
    TestClockState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Fixed = true;
    s.Now = localNow;
    s.Tick = tick;
}

void AdvanceTestClock(std::uint32_t milliseconds) {
    TestClockState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Now += milliseconds / kMsPerDay;
    s.Tick += milliseconds;
}

void ResetTestClock() {
    TestClockState& s = State();
    std::lock_guard<std::mutex> guard(s.Lock);
    s.Fixed = false;
}

namespace {
// Month names of the program's Russian texts: "mmm" short, "mmmm" long (the form that follows a day).
const char* const kShortMonthNames[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                          "июл", "авг", "сен", "окт", "ноя", "дек"};
const char* const kLongMonthNames[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
} // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    std::string out;
    std::size_t i = 0;
    // run counts the repeats of c at the current position, ignoring case through | 0x20.
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = static_cast<char>(pattern[i] | 0x20);
        std::size_t n = 0;
        switch (c) {
        case 'y':
            n = run('y');
            // Four or more y give a four-digit year, and fewer give its last two digits.
            out += n >= 4 ? Pad(p.Year, 4) : Pad(p.Year % 100, 2);
            break;
        case 'm':
            n = run('m');
            if (n >= 3 && p.Month >= 1 && p.Month <= 12) {
                out += n >= 4 ? kLongMonthNames[p.Month - 1] : kShortMonthNames[p.Month - 1];
                // Names use at most four letters, so "mmmmm" gives the long name followed by the
                // month number from the fifth m.
                n = n > 4 ? 4 : n;
                break;
            }
            out += Pad(p.Month, n >= 2 ? 2 : 1);
            n = n > 2 ? 2 : n;
            break;
        case 'd':
            n = run('d');
            // Longer runs are cut to two letters, and the leftover letters start a new field.
            n = n > 2 ? 2 : n;
            out += Pad(p.Day, static_cast<int>(n));
            break;
        case 'h':
            n = run('h');
            n = n > 2 ? 2 : n;
            out += Pad(p.Hour, static_cast<int>(n));
            break;
        case 'n':
            n = run('n');
            n = n > 2 ? 2 : n;
            out += Pad(p.Minute, static_cast<int>(n));
            break;
        case 's':
            n = run('s');
            n = n > 2 ? 2 : n;
            out += Pad(p.Second, static_cast<int>(n));
            break;
        case 'z':
            n = run('z');
            // Three or more z give three digits. One or two give one digit each time, so "zz"
            // prints the milliseconds twice.
            n = n >= 3 ? 3 : 1;
            out += Pad(p.Millisecond, static_cast<int>(n));
            break;
        default:
            // Any other character is copied unchanged.
            out.push_back(pattern[i]);
            n = 1;
            break;
        }
        i += n;
    }
    return out;
}
