/*
 * Keeps one graph's sample history as two parallel arrays sized to the graph's width: Values_
 * holds raw 32-bit cells (float bits or int32, by FloatType) and Times_ holds their sample times.
 * TimeTick decides when a sample is due and feeds AddValue, which goes through AddCell. There,
 * CheckData fits the arrays to the width, the history shifts left by one, and the new cell lands
 * in the last column, also appended to the ".dat" log when Store is set. GetData scales a column
 * into a pixel height and GetHint builds its hover text. Save and Load write and read the whole
 * history as 16-byte records.
 */
#include "mainwindow/graph/graph_model.h"

#include "devicestate/point_hint_format.h"
#include "platform/byte_record.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>
#include <new>

namespace {

// TDateTime counts in days, so seconds are divided by this: a 600 s period adds 600 / 86400 ≈
// 0.00694.
constexpr double SecondsPerDay = 86400.0;

// Red goes in the low byte, green in the next and blue in the third: Rgb(0, 128, 0) is 0x008000
// and Rgb(255, 0, 0) is 0xFF.
std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// Cut toward zero into int32; out-of-range values stop at the ends, NaN gives 0.
std::int32_t Trunc32(double value) {
    if (std::isnan(value))
        return 0;
    // For example, 3e9 gives the int32 maximum, and -3.7 reaches the cast and gives -3.
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string Record(TDateTime time, std::uint32_t cell) {
    // Time goes at offset 0 and the cell at offset 8 of the 16-byte record; the last four bytes
    // are not written here.
    ByteWriter w(GraphFileRecordSize);
    w.F64(0, time);
    w.U32(8, cell);
    return w.Data();
}

// The first characters of a UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t characters) {
    // Each step passes one lead byte and its 10xxxxxx continuation bytes, so the cut never splits
    // a character: "aé b" with 2 characters stops at byte 3, giving "aé".
    std::size_t n = 0, i = 0;
    while (i < text.size() && n < characters) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ++n;
    }
    return std::string(text.substr(0, i));
}

} // namespace

void SanitizeFileName(std::string& text) {
    for (char& c : text)
        if (c == '.' || c == ':')
            c = '_';
}

// Min and Max are set as floats because FloatType starts at 1.
TGraphModel::TGraphModel() {
    TGraphFields& f = Fields;
    f.BColor = Rgb(0, 0, 255);
    f.AColor = 0;
    f.GColor = Rgb(0, 128, 0);
    f.TColor = 0;
    f.TBColor = Rgb(255, 255, 255);
    f.TFColor = 0;
    f.GrColor = Rgb(255, 255, 255);
    f.FColor = Rgb(128, 128, 0);
    f.EColor = Rgb(255, 0, 0);
    f.Gradient = true;
    f.FloatType = 1;
    f.Min.SetFloat(0.0f);
    f.Max.SetFloat(100.0f);
    f.QHL = 5;
    f.QHT = 3;
    f.QVL = 5;
    f.Template = "%1.2f";
    f.Period = 600;
    f.PenWidth = 3;
    NextSampleTime = Now();
}

TGraphModel TGraphModel::CopyOf(const TGraphModel& source) {
    TGraphModel copy;
    // Left and Top come from a fresh default model and are put back after the whole-field copy, so
    // the copy takes the default position, not the source's.
    const std::int32_t left = copy.Fields.Left, top = copy.Fields.Top;
    copy.Fields = source.Fields;
    copy.Fields.Left = left;
    copy.Fields.Top = top;
    copy.Fields.ProgName.clear();
    copy.Fields.Shown = false;
    copy.NextSampleTime = Now() + 30.0 / SecondsPerDay;
    return copy;
}

bool TGraphModel::CheckData() {
    // A negative width counts as zero. When the arrays' length differs from the width, the history
    // is rebuilt as zeros: widening from 100 to 120 gives 120 columns with time 0, which IsValid
    // treats as empty.
    const std::int32_t width = std::max(0, Fields.Width);
    if (!Values_.empty() && SampleCount() != width) {
        Values_.clear();
        Times_.clear();
    }
    if (Values_.empty() && width > 0) {
        try {
            Values_.assign(static_cast<std::size_t>(width), 0);
            Times_.assign(static_cast<std::size_t>(width), 0.0);
        } catch (const std::bad_alloc&) {
            // A width the memory cannot hold: no arrays, so the graph neither samples nor paints.
            std::vector<std::uint32_t>().swap(Values_);
            std::vector<TDateTime>().swap(Times_);
        }
    }
    return !Values_.empty();
}

bool TGraphModel::TimeTick(TDateTime now, const TGraphSource& source) {
    if (now < NextSampleTime)
        return false;
    float value = 0;
    // With a null source, or one that returns false, the program's value is used, and only when
    // ProgValueSet is true.
    if (!(source && source(Fields.Name, Fields.ParNum, value))) {
        if (!ProgValueSet)
            return false;
        value = ProgValue;
    }
    // Int graphs store the truncated value, so 12.9 becomes 12 and NaN becomes 0.
    const bool added = Fields.FloatType ? AddValue(value, now) : AddValue(Trunc32(value), now);
    // With no arrays (width 0), NextSampleTime stays as it was, so every later tick tries again.
    if (!added)
        return false;
    LastSampleTime = now;
    // The next due time counts from this sample, not from the last due time, so a late tick shifts
    // the schedule.
    NextSampleTime = now + Fields.Period / SecondsPerDay;
    return true;
}

void TGraphModel::SetPeriod(std::int32_t seconds) {
    if (seconds == Fields.Period)
        return;
    Fields.Period = seconds;
    // An unchanged period does nothing. Only after a real sample is the due time recomputed from
    // it; before one, the pending due time stays.
    if (LastSampleTime >= GraphNoSampleTime)
        NextSampleTime = LastSampleTime + seconds / SecondsPerDay;
}

bool TGraphModel::AddValue(float value, TDateTime now) {
    // The float's exact bit pattern is stored; the int overload stores the two's-complement bits,
    // which GetValue casts back.
    return AddCell(std::bit_cast<std::uint32_t>(value), now);
}

bool TGraphModel::AddValue(std::int32_t value, TDateTime now) {
    return AddCell(static_cast<std::uint32_t>(value), now);
}

bool TGraphModel::AddCell(std::uint32_t cell, TDateTime now) {
    if (!CheckData())
        return false;
    // CheckData returned true, so there is at least one column; the shift drops column 0, the
    // oldest.
    std::move(Values_.begin() + 1, Values_.end(), Values_.begin());
    std::move(Times_.begin() + 1, Times_.end(), Times_.begin());
    Values_.back() = cell;
    Times_.back() = now;
    // The log result is ignored: the sample counts as added even when the write fails.
    if (Fields.Store)
        StoreToFile(cell, now);
    return true;
}

// Maps v to (v - min) * height / (max - min). For a float graph with min 0, max 100 and height 50,
// v 37 gives k 0.5 and 18. Values outside Min..Max give heights below zero or above the graph's
// height.
std::int32_t TGraphModel::GetData(std::int32_t column) const {
    if (column < 0 || column >= SampleCount())
        return 0;
    const std::uint32_t cell = Values_[static_cast<std::size_t>(column)];
    const std::int32_t h = Fields.Height;
    if (Fields.FloatType) {
        const float min = Fields.Min.Float(), max = Fields.Max.Float();
        if (!(max != min)) // a scale without height (or NaN) draws flat
            return 0;
        const float k = static_cast<float>(h) / (max - min);
        const float v = std::bit_cast<float>(cell);
        return Trunc32(k * v - k * min);
    }
    const std::int32_t min = Fields.Min.Int(), max = Fields.Max.Int();
    const std::int32_t v = static_cast<std::int32_t>(cell);
    if (max == min)
        return 0;
    if (min == 0) {
        // When the height equals max, the value is already in pixels. Otherwise v 30 with max 60
        // and height 120 gives k 2 and 60.
        if (h == max)
            return v;
        const float k = static_cast<float>(static_cast<double>(h) / max);
        return Trunc32(static_cast<float>(v) * k);
    }
    // The difference is taken in double, so max - min cannot overflow int32, for example with max
    // 2e9 and min -2e9.
    const float k = static_cast<float>(static_cast<double>(h) / (static_cast<double>(max) - min));
    return Trunc32(static_cast<float>(v) * k - static_cast<float>(min) * k);
}

bool TGraphModel::IsValid(std::int32_t column) const {
    return column >= 0 && column < SampleCount() &&
           Times_[static_cast<std::size_t>(column)] > GraphNoSampleTime;
}

std::uint32_t TGraphModel::GetCell(std::int32_t column) const {
    return column >= 0 && column < SampleCount() ? Values_[static_cast<std::size_t>(column)] : 0;
}

std::int32_t TGraphModel::GetValue(std::int32_t column) const {
    return static_cast<std::int32_t>(GetCell(column));
}

TDateTime TGraphModel::GetDateTime(std::int32_t column) const {
    return column >= 0 && column < SampleCount() ? Times_[static_cast<std::size_t>(column)] : 0.0;
}

std::string TGraphModel::FormatCell(std::uint32_t cell) const {
    // The cell is read by the current FloatType, so changing FloatType changes how the stored
    // cells are shown.
    const double value = Fields.FloatType ? static_cast<double>(std::bit_cast<float>(cell))
                                          : static_cast<double>(static_cast<std::int32_t>(cell));
    return FormatTemplateNumber(Fields.Template, value);
}

std::string TGraphModel::GetHint(std::int32_t column, std::size_t length, std::string_view separator) const {
    std::string hint;
    // length counts UTF-8 characters; each part goes in only while the total stays below it.
    if (Values_.empty() || column < 0 || column >= Fields.Width || column >= SampleCount() || length == 0)
        return hint;
    const std::size_t sepLength = Utf8Length(separator);
    std::size_t used = 0;
    if (!Fields.ParName.empty()) {
        const std::size_t nameLength = Utf8Length(Fields.ParName);
        // The caption is used only when it is shorter than length, and its separator only when
        // there is room after it.
        if (nameLength < length) {
            hint = Fields.ParName;
            used = nameLength;
            if (sepLength && used + sepLength < length) {
                hint += separator;
                used += sepLength;
            }
        }
    }
    const std::string value = FormatCell(GetCell(column));
    const std::size_t valueLength = Utf8Length(value);
    // When the value does not fit, the hint stops at the caption and may end in its separator.
    if (used + valueLength >= length)
        return hint;
    hint += value;
    used += valueLength;
    const TDateTime time = GetDateTime(column);
    if (time > GraphNoSampleTime) {
        // The separator before the date goes in whenever it fits, even when the date then does
        // not, so the hint can end with it.
        if (used + sepLength < length) {
            hint += separator;
            used += sepLength;
        }
        const std::string when = FormatDateTime("dd.mm.yyyy hh:nn:ss", time);
        if (used + Utf8Length(when) < length)
            hint += when;
    }
    // length is at least 1 here, so length - 1 cannot wrap.
    return Utf8Prefix(hint, length - 1);
}

std::string TGraphModel::GetParFileName(std::string_view extension) const {
    // The source name is map data: it names one folder inside "Debug", never a path.
    std::string folder = Fields.Name;
    SanitizeFileName(folder);
    for (char& c : folder)
        if (c == '/' || c == '\\')
            c = '_';
    const std::string debug = MakeProgramPath("Debug");
    ::mkdir(debug.c_str(), 0755);
    const std::string dir = debug + "/" + folder;
    ::mkdir(dir.c_str(), 0755);
    return dir + "/Par" + std::to_string(Fields.ParNum) + std::string(extension);
}

bool TGraphModel::Save() const {
    if (Values_.empty())
        return false;
    std::string bytes;
    // Columns are written oldest first, one record each, and the file is replaced as a whole.
    bytes.reserve(Values_.size() * GraphFileRecordSize);
    for (std::size_t i = 0; i < Values_.size(); ++i)
        bytes += Record(Times_[i], Values_[i]);
    return ReplaceFile(GetParFileName(".grf"), bytes);
}

bool TGraphModel::Load() {
    // The arrays are fitted to the width first; records past the width are never read. A missing
    // file gives false, but an empty or short one gives true.
    if (!CheckData())
        return false;
    const std::string path = GetParFileName(".grf");
    const int fd = OpenFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    char record[GraphFileRecordSize];
    for (std::size_t i = 0; i < Values_.size(); ++i) {
        // A partial final record stops reading and leaves that column untouched.
        if (ReadAll(fd, record, sizeof record) != static_cast<ssize_t>(sizeof record))
            break;
        const ByteReader r(std::string_view(record, sizeof record));
        Times_[i] = r.F64(0);
        Values_[i] = r.U32(8);
    }
    ::close(fd);
    return true;
}

bool TGraphModel::StoreToFile(std::uint32_t cell, TDateTime time) const {
    const std::string path = GetParFileName(".dat");
    struct stat st {};
    // Trimming happens when one more record would pass the limit. With the default 16 MiB, keep is
    // 16777216 / 16 / 2 = 524288 records, the last 8 MiB.
    if (::stat(path.c_str(), &st) == 0 &&
        static_cast<std::uint64_t>(st.st_size) + GraphFileRecordSize > StoreLimitBytes) {
        // Full: keep the newest half of the whole records, read from the end whatever the file's size.
        const std::uint64_t records = static_cast<std::uint64_t>(st.st_size) / GraphFileRecordSize;
        const std::uint64_t keep =
            std::min<std::uint64_t>(records, StoreLimitBytes / GraphFileRecordSize / 2);
        std::string bytes(static_cast<std::size_t>(keep * GraphFileRecordSize), '\0');
        const int in = OpenFile(path, O_RDONLY);
        if (in >= 0) {
            const bool read = ReadAllAt(in, bytes.data(), bytes.size(),
                                        static_cast<std::int64_t>((records - keep) * GraphFileRecordSize)) ==
                              static_cast<ssize_t>(bytes.size());
            ::close(in);
            // When the file cannot be opened or fully read, trimming is skipped and the record is
            // still appended.
            if (read && !ReplaceFile(path, bytes))
                return false;
        }
    }
    const int fd = OpenFile(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    // A record cut short by an earlier write goes, so that every record starts at a whole-record offset.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_size % static_cast<off_t>(GraphFileRecordSize) != 0 &&
        ::ftruncate(fd, now.st_size - now.st_size % static_cast<off_t>(GraphFileRecordSize)) != 0) {
        ::close(fd);
        return false;
    }
    const std::string record = Record(time, cell);
    const bool written = WriteAll(fd, record.data(), record.size());
    // The descriptor is closed either way; success needs both the write and the close.
    return ::close(fd) == 0 && written;
}
