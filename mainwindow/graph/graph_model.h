#pragma once
// The map graph without its widget: the stored fields, the sample history (one column per pixel of width,
// newest on the right), sampling at the graph's period, the scale of a column, the hover hint and the
// parameter files (".grf" history snapshot, ".dat" sample log). GUI thread, or under the graph list's lock.
#include "core/map/map_graph.h"
#include "platform/clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One record of both parameter files: time (double), the value cell, four zero bytes.
inline constexpr std::size_t GraphFileRecordSize = 16;
// A column whose time is not later than this holds no real sample.
inline constexpr TDateTime GraphNoSampleTime = 3.0;

// Replaces every "." and ":" of the text by "_".
void SanitizeFileName(std::string& text);

// Asks the graph's source for a value: false when it has none.
using TGraphSource = std::function<bool(std::string_view name, std::int32_t parNum, float& value)>;

class TGraphModel {
public:
    // A new graph's defaults; its first sample is due at once.
    TGraphModel();
    // A copy for paste: the source's look, source and size, no program name, no history; the first sample
    // is due 30 seconds later.
    static TGraphModel CopyOf(const TGraphModel& source);

    TGraphFields Fields;
    TDateTime LastSampleTime = 0;
    TDateTime NextSampleTime = 0;
    float ProgValue = 0;
    bool ProgValueSet = false;

    // The ".dat" log's size limit in bytes: past it the oldest half of the log is dropped.
    std::uint64_t StoreLimitBytes = 16u << 20;

    // The arrays fit the graph's width: a width change drops the history; false without arrays.
    bool CheckData();
    std::int32_t SampleCount() const { return static_cast<std::int32_t>(Values_.size()); }

    // Samples when due: the source's value, else the program's value, else nothing. True when a sample
    // was added.
    bool TimeTick(TDateTime now, const TGraphSource& source);
    void SetPeriod(std::int32_t seconds);
    // Appends one sample at the time given (the newest column); logs it when Store is set.
    bool AddValue(float value, TDateTime now);
    bool AddValue(std::int32_t value, TDateTime now);

    // The column's height in pixels above the bottom line, for a graph of that height.
    std::int32_t GetData(std::int32_t column) const;
    bool IsValid(std::int32_t column) const;
    std::int32_t GetValue(std::int32_t column) const;
    std::uint32_t GetCell(std::int32_t column) const;
    TDateTime GetDateTime(std::int32_t column) const;
    // The hint of the column: parameter caption, separator, value, separator, date and time; at most
    // length − 1 characters. Empty for a column outside the history.
    std::string GetHint(std::int32_t column, std::size_t length, std::string_view separator) const;
    // The cell as text through the graph's template.
    std::string FormatCell(std::uint32_t cell) const;

    // "Debug/<Name sanitised>/Par<ParNum><extension>" in the program folder; the folder is made.
    std::string GetParFileName(std::string_view extension) const;
    // The history snapshot: false when it could not be written whole.
    bool Save() const;
    // Reads the snapshot into the columns from the oldest; a short file leaves the rest as it was.
    bool Load();
    // Appends one record to the sample log.
    bool StoreToFile(std::uint32_t cell, TDateTime time) const;

private:
    bool AddCell(std::uint32_t cell, TDateTime now);

    std::vector<std::uint32_t> Values_;
    std::vector<TDateTime> Times_;
};
