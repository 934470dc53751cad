#pragma once
// The settings dialog's list pages without their controls: the line list, the two schedules, the SMS
// subscribers' rows and the map's object list file.
#include "core/settings/settings.h"
#include "devices/polling/line_config.h"
#include "remote/abonents.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lines.
// The record a new line starts with: ray list ray, host "127.0.0.1", gateway kind, port 0.
CMVINFO NewLineRecord(std::int32_t ray);
// The number a ray list begins with (decimal, leading blanks skipped); 0 when it begins with none.
std::int32_t FirstRayNumber(std::string_view text);
// The next ray proposal after a line was added with that ray list: the larger of nextRay and its first
// number.
std::int32_t NextRayAfterAdd(std::int32_t nextRay, const CMVINFO& added);
// An exchange time-out typed by the dispatcher: a whole decimal number 30..2000, else none.
std::optional<int> ParseCmvTimeout(std::string_view text);
// The list texts of "Cmv.ini", line n at position n.
std::vector<std::string> LineListTexts();

// Schedules.
// Month names, month 1..12; "" outside.
const char* MonthName(int month);
// "%02d:%02d".
std::string HourMinuteText(int hour, int minute);
// A test-control slot as the up-downs take it: an hour above 23 or a minute above 59 reads as 0:00.
TAutoTestTime ValidTestTime(const TAutoTestTime& time);
// The grid text of a test-control slot: empty for 0:00 (no test), else "%02d:%02d".
std::string TestTimeText(const TAutoTestTime& time);
// The lighting times that "Назначить время по умолчанию" gives, January first.
const std::array<TLightingTime, 12>& DefaultLightingTimes();

// SMS subscribers.
// A slot's row: name, "  (", number, ")"; empty without a name.
std::string SubscriberRowText(const ABONENT& subscriber);
// Text of the message group over the selected slot.
std::string MessageGroupCaption(const ABONENT& subscriber);
// Writes "ObjList.txt" (a name in the program folder): the request examples and one line per map object.
// False when it could not be written.
bool WriteObjectList(const std::string& fileName = "ObjList.txt");
