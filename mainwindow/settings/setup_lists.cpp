/*
 * Holds the helpers of the dialog's list pages: parsing of ray lists and time-outs, texts for
 * grids and captions, default lighting times and the map object file. Each function works on its
 * arguments or on a loaded copy, and only WriteObjectList writes a file.
 */
#include "mainwindow/settings/setup_lists.h"

#include "core/record/point_list.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <charconv>
#include <cstdio>

CMVINFO NewLineRecord(std::int32_t ray) {
    CMVINFO record;
    record.LuchNumbers = std::to_string(ray);
    record.Name = "127.0.0.1";
    // Kind 2 is the gateway kind, as LineKindCounts numbers the kinds.
    record.Remote = 2;
    record.Port = 0;
    return record;
}

std::int32_t FirstRayNumber(std::string_view text) {
    // Only spaces and tabs are skipped. from_chars takes a leading minus but not a plus, so "12,
    // 14" gives 12, " -3" gives -3 and "+5" gives 0.
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // No digits or an overflowing number gives 0. Text after the number is ignored.
    return error == std::errc() ? value : 0;
}

std::int32_t NextRayAfterAdd(std::int32_t nextRay, const CMVINFO& added) {
    // A ray list with no leading number gives 0, so nextRay is kept unless it is negative.
    // Example: nextRay 5 and "7,8" give 7.
    return std::max(nextRay, FirstRayNumber(added.LuchNumbers));
}

std::optional<int> ParseCmvTimeout(std::string_view text) {
    // Only spaces are trimmed, not tabs. Trailing text is rejected by the stop check: " 45 " gives
    // 45, while "120s" and "29" give none.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 30 || value > 2000)
        return std::nullopt;
    return value;
}

std::vector<std::string> LineListTexts() {
    std::vector<std::string> texts;
    for (const CMVINFO& line : CmvInfoLoadAll())
        texts.push_back(CmvInfoDescribe(line));
    return texts;
}

const char* MonthName(int month) {
    static const char* const names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                        "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // Months outside 1..12 give the empty string instead of reading past the array.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string HourMinuteText(int hour, int minute) {
    char text[16];
    // Each field is at least two digits with zeros in front: hour 9, minute 5 gives "09:05".
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

TAutoTestTime ValidTestTime(const TAutoTestTime& time) {
    if (time.Hour > 23 || time.Min > 59)
        return {};
    return time;
}

std::string TestTimeText(const TAutoTestTime& time) {
    const TAutoTestTime valid = ValidTestTime(time);
    // Invalid slots also show empty, because ValidTestTime turns them into 0:00.
    if (valid.Hour == 0 && valid.Min == 0)
        return {};
    return HourMinuteText(valid.Hour, valid.Min);
}

const std::array<TLightingTime, 12>& DefaultLightingTimes() {
    // The array is static, so every caller gets the same object.
    static const std::array<TLightingTime, 12> times = {{
        {16, 0, 9, 0},
        {17, 0, 8, 20},
        {18, 0, 7, 20},
        {20, 0, 7, 0},
        {21, 0, 6, 0},
        {22, 0, 5, 0},
        {21, 40, 5, 30},
        {20, 30, 6, 30},
        {19, 0, 7, 30},
        {16, 50, 7, 30},
        {16, 0, 8, 30},
        {16, 0, 9, 0},
    }};
    return times;
}

std::string SubscriberRowText(const ABONENT& subscriber) {
    // An empty name gives an empty row even when a phone number is set.
    if (subscriber.GetName().empty())
        return {};
    return subscriber.GetName() + "  (" + subscriber.GetPhone() + ")";
}

std::string MessageGroupCaption(const ABONENT& subscriber) {
    if (subscriber.GetName().empty())
        return "Сообщение";
    return "Сообщение абоненту " + subscriber.GetName();
}

bool WriteObjectList(const std::string& fileName) {
    std::string text = "SMS запросы:\r\n"
                       "L    - количество неисправных Лифтов\r\n"
                       "S021 - Cостояние объекта 21 на карте\r\n"
                       "Q017 - качество информационного обмена с объектом 17 на карте\r\n"
                       "P025  - остановить лифт (объект 25 на карте)\r\n"
                       "\r\n"
                       "Список объектов карты\r\n";
    // The list is read once. Objects are numbered from 0 by their position in it.
    const auto points = PointList.Snapshot();
    for (std::size_t i = 0; i < points.size(); ++i)
        text += std::to_string(i) + ". " + points[i]->GetName() + " (" + points[i]->KindShortName() + ")\r\n";
    // Converted to code page 1251 before writing, like the automatic-threshold list.
    return ReplaceFile(MakeProgramPath(fileName), Utf8ToCp1251(text));
}
