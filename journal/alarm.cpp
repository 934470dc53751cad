/*
 * Turns alarms into their fixed 151-byte records and into lines of the CSV archive, and resolves
 * an alarm's point. ToBytes and FromBytes place the fields at the AlarmSaveLayout offsets. ToSave
 * fills a record from an alarm, taking the name and device kind from the point only while GetPoint
 * still yields it. AppendToCsv builds the archive path from the map file name, ends a cut-off last
 * line, and appends one line converted by Utf8ToCp1251.
 */
#include "journal/alarm.h"

#include "core/files/file.h"
#include "core/settings/settings.h"
#include "journal/intervals/duration.h"
#include "journal/point_access.h"
#include "platform/byte_record.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <climits>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace L = AlarmSaveLayout;

namespace {

// One byte of the 65-byte text field is left for the terminating NUL, so texts keep at most 64
// characters.
constexpr std::size_t AlarmTextCharacters = L::TextSize - 1;

std::string CsvDateTime(TDateTime value) {
    const DateTimeParts t = DecodeDateTime(value);
    // A time of exactly midnight is written as a date alone; any other time is written as date and
    // time to the second.
    if (t.Hour == 0 && t.Minute == 0 && t.Second == 0 && t.Millisecond == 0)
        return FormatDateTime("dd.mm.yyyy", value);
    return FormatDateTime("dd.mm.yyyy hh:nn:ss", value);
}

std::size_t NameStart(const std::string& path) {
    // Gives the index just after the last '/' or '\', e.g. 2 for "a\b.map", and 0 when there is
    // none.
    const std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? 0 : sep + 1;
}

// The line end still missing at the end of a text file: a last line cut short by a full disk or a crash
// is ended, so that the next line does not run into it.
std::string MissingLineEnd(const std::string& path) {
    const UniqueFd fd(OpenFile(path, O_RDONLY));
    struct stat st {};
    char last = '\n';
    // A missing, unreadable or empty file, or one already ending in '\n', needs nothing. A file
    // ending in '\r' needs only '\n', and any other last byte needs the full "\r\n".
    if (!fd.Ok() || ::fstat(fd.Get(), &st) != 0 || st.st_size == 0 ||
        ReadAllAt(fd.Get(), &last, 1, st.st_size - 1) != 1 || last == '\n')
        return {};
    return last == '\r' ? "\n" : "\r\n";
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
    const std::size_t start = NameStart(path);
    const std::size_t dot = path.rfind('.');
    // A dot counts only inside the file name, so "v1.2\map" becomes "v1.2\map.csv" instead of
    // being cut inside its folder part.
    const std::string stem = (dot == std::string::npos || dot < start) ? path : path.substr(0, dot);
    return stem + extension;
}

} // namespace

std::string ALARM_SAVE::ToBytes() const {
    ByteWriter w(ALARM_SAVE_SIZE);
    w.Text(L::Name, L::NameSize, Name);
    w.F64(L::Start, Start);
    w.F64(L::End, End);
    w.I32(L::Value, Value);
    w.U8(L::DeviceKind, DeviceKind);
    w.U8(L::Class, Class);
    w.Text(L::Text, L::TextSize, Text);
    return w.Data();
}

ALARM_SAVE ALARM_SAVE::FromBytes(std::string_view bytes) {
    // Only the first ALARM_SAVE_SIZE bytes are read, and trailing bytes are ignored.
    const ByteReader r(bytes.substr(0, ALARM_SAVE_SIZE));
    ALARM_SAVE rec;
    rec.Name = r.Text(L::Name, L::NameSize);
    rec.Start = r.F64(L::Start);
    rec.End = r.F64(L::End);
    rec.Value = r.I32(L::Value);
    rec.DeviceKind = r.U8(L::DeviceKind);
    rec.Class = r.U8(L::Class);
    rec.Text = r.Text(L::Text, L::TextSize);
    return rec;
}

void ALARM::SetText(std::string_view text) {
    Text = Utf8Truncate(text, AlarmTextCharacters);
}

std::shared_ptr<TGraphPoint> ALARM::GetPoint() const {
    std::shared_ptr<TGraphPoint> point = Point.lock();
    // Returns null both when the point has expired and when PointIsValid rejects it.
    return PointIsValid(point.get()) ? point : nullptr;
}

std::string ALARM::GetName() const {
    const std::shared_ptr<TGraphPoint> point = GetPoint();
    return point ? PointName(*point) : std::string();
}

std::uint8_t ALARM::GetDeviceKind() const {
    const std::shared_ptr<TGraphPoint> point = GetPoint();
    return point ? PointDeviceKind(*point) : NoDeviceKind;
}

int ALARM::DurationSeconds() const {
    const int seconds = DateTimeToSeconds((End != 0 ? End : Now()) - Start);
    // INT_MAX is kept as it is so that adding 1 cannot overflow. Otherwise a start and end in the
    // same second give 1.
    return seconds == INT_MAX ? INT_MAX : seconds + 1;
}

COLORREF ALARM::Color() const {
    switch (Class) {
    case 1:
        return RGB(255, 166, 166);
    case 23:
        return RGB(125, 190, 255);
    case 24:
        return RGB(255, 255, 0);
    case 128:
        return RGB(183, 219, 255);
    default:
        return RGB(255, 177, 100);
    }
}

void ALARM::ToSave(ALARM_SAVE& record) const {
    // The record is reset first so that no field from an earlier use survives.
    record = ALARM_SAVE{};
    const std::shared_ptr<TGraphPoint> point = GetPoint();
    // The name is cut to 63 characters to leave room for the NUL of its 64-byte field.
    record.Name = point ? Utf8Truncate(PointName(*point), L::NameSize - 1) : std::string();
    record.Start = Start;
    record.End = End;
    record.Value = Value;
    record.DeviceKind = point ? PointDeviceKind(*point) : NoDeviceKind;
    record.Class = Class;
    record.Text = Text;
}

std::string AlarmCsvLine(const ALARM& alarm) {
    std::string line;
    // Builds seven fields, each followed by ';', the last one included. An active alarm's End of 0
    // goes through CsvDateTime like any other value.
    line += alarm.GetName() + ";";
    line += CsvDateTime(alarm.Start) + ";";
    line += CsvDateTime(alarm.End) + ";";
    line += std::to_string(alarm.GetDeviceKind()) + ";";
    line += std::to_string(alarm.Value) + ";";
    line += alarm.Text + ";";
    line += std::to_string(alarm.Class) + ";";
    return line;
}

void ALARM::AppendToCsv() const {
    const std::string path = MakeProgramPath(AlarmCsvArchiveName());
    // The archive folder may not exist yet; a line is not lost for that.
    ForceDirectories(path.substr(0, NameStart(path)));
    TAppendFile file(path);
    if (!file.IsOpen())
        return;
    // The line end that a cut-off last line lacks is put in front of this line.
    file.WriteLine(MissingLineEnd(path) + Utf8ToCp1251(AlarmCsvLine(*this)));
}

std::string AlarmCsvArchiveName() {
    // Only the name part of FileName is used, e.g. "maps\city.map" gives "Archiv\city.csv".
    return "Archiv\\" + ReplaceExtension(FileName.substr(NameStart(FileName)), ".csv");
}

std::string AlarmListFileName(const std::string& mapFileName, const std::string& extension) {
    return ReplaceExtension(mapFileName, extension);
}
