#pragma once
// One alarm interval of an object, and its 151-byte stored form.
#include "journal/journal_kinds.h"
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TGraphPoint;

// Size of one record of the alarm-list files (".alr", ".ohr") and of the database queue.
inline constexpr std::size_t ALARM_SAVE_SIZE = 151;

namespace AlarmSaveLayout {
inline constexpr std::size_t Name = 0; // 64 bytes, Windows-1251, NUL-terminated
inline constexpr std::size_t NameSize = 64;
inline constexpr std::size_t Start = 64;      // TDateTime
inline constexpr std::size_t End = 72;        // TDateTime, 0 while active
inline constexpr std::size_t Value = 80;      // int32
inline constexpr std::size_t DeviceKind = 84; // uint8, 255 without point
inline constexpr std::size_t Class = 85;      // uint8
inline constexpr std::size_t Text = 86;       // 65 bytes
inline constexpr std::size_t TextSize = 65;
} // namespace AlarmSaveLayout

// Alarm classes.
inline constexpr std::uint8_t AlarmClassOther = 0;
inline constexpr std::uint8_t AlarmClassSecurity = 1;
inline constexpr std::uint8_t AlarmClassLift = 8;
inline constexpr std::uint8_t AlarmClassSmoke = 128;

// Device kind stored for an alarm without point.
inline constexpr std::uint8_t NoDeviceKind = 255;

struct ALARM_SAVE {
    std::string Name; // at most 63 characters
    TDateTime Start = 0;
    TDateTime End = 0;
    std::int32_t Value = 0;
    std::uint8_t DeviceKind = NoDeviceKind;
    std::uint8_t Class = 0;
    std::string Text; // at most 64 characters

    // Exactly ALARM_SAVE_SIZE bytes.
    std::string ToBytes() const;
    // bytes must hold at least ALARM_SAVE_SIZE bytes.
    static ALARM_SAVE FromBytes(std::string_view bytes);

    bool operator==(const ALARM_SAVE&) const = default;
};

class ALARM {
public:
    std::weak_ptr<TGraphPoint> Point; // not owned
    TDateTime Start = 0;
    TDateTime End = 0; // 0 while active
    // Low byte: the alarm code (lift fault bits, loop number); second byte: the sub-code.
    std::int32_t Value = 0;
    std::uint8_t Class = AlarmClassOther;
    std::string Text; // at most 64 characters

    void SetText(std::string_view text);
    bool IsActive() const { return End == 0; }

    // The point, or null when it has none or it is gone.
    std::shared_ptr<TGraphPoint> GetPoint() const;
    // The point's name; empty without point.
    std::string GetName() const;
    // The point's device kind; 255 without point.
    std::uint8_t GetDeviceKind() const;
    // Whole seconds from start to end (to now while active), plus 1.
    int DurationSeconds() const;
    COLORREF Color() const;
    void ToSave(ALARM_SAVE& record) const;
    // Appends the alarm's line to the CSV archive; errors are ignored.
    void AppendToCsv() const;
};

// The CSV alarm archive of the map file named by [Map] FileName: "Archiv\<map name>.csv".
std::string AlarmCsvArchiveName();
// The line of an alarm in the CSV archive, without its line end (UTF-8).
std::string AlarmCsvLine(const ALARM& alarm);
// The alarm-list file of the map file with its extension replaced (".alr" lift, ".ohr" security).
std::string AlarmListFileName(const std::string& mapFileName, const std::string& extension);
