#pragma once
// Signal recording of lift blocks: while an object's "Протокол сигналов" option is set, each change of
// three raw signal bytes is appended to the object's ".lsg" file as a 16-byte record.
//
// Record ("written as laid out in memory", little-endian):
//   0  8  time of the change, days since 30.12.1899 (TDateTime)
//   8  1  Cmd11Value
//   9  1  ReadLowByte
//  10  1  InputBitsHigh
//  11  5  zero
//
// GUI thread only.
#include "core/files/file.h"
#include "core/record/graph_point.h"
#include "platform/clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The record of one change.
inline constexpr std::size_t SigRecordSize = 16;
std::string SigRecordBytes(TDateTime time, std::uint8_t cmd11Value, std::uint8_t readLowByte,
                           std::uint8_t inputBitsHigh);

// "Debug\<object folder>\<dd_mm_yyyy hh_nn_ss>.lsg": the file of a recording of the object started at the
// time, relative to the program folder.
std::string SigFileName(const TGraphPoint& object, TDateTime start);

// The recording of one object, keyed by its name.
class SIGFILE {
public:
    static constexpr std::size_t NameSize = 64; // 63 characters

    // Starts a recording now: makes the object's folder and the file anew. When they cannot be made the
    // recording still exists but writes nothing.
    explicit SIGFILE(const TGraphPoint& object);
    ~SIGFILE() = default;
    SIGFILE(const SIGFILE&) = delete;
    SIGFILE& operator=(const SIGFILE&) = delete;

    // Appends a record when one of the three bytes differs from the last recorded ones.
    void Write(const TGraphPoint& object);

    const std::string& Name() const { return Name_; }
    TDateTime Time() const { return Time_; }
    bool IsOpen() const { return File_.IsOpen(); }

private:
    std::string Name_;
    TDateTime Time_ = 0;                 // time of the last record
    std::array<std::uint8_t, 3> Last_{}; // the last recorded bytes, 0 at the start
    TFile File_;
};

class SIGFILELIST {
public:
    SIGFILELIST() = default;
    SIGFILELIST(const SIGFILELIST&) = delete;
    SIGFILELIST& operator=(const SIGFILELIST&) = delete;

    // Writes the object's recording; an object without one gets a new one and nothing is written this time.
    // An object with an empty name is not recorded.
    void Record(const TGraphPoint& object);
    // Ends the object's recording and closes its file.
    void Stop(const TGraphPoint& object);

    std::size_t Count() const { return List_.size(); }
    // The recording of that name (exact comparison), or null.
    SIGFILE* Find(std::string_view name) const;

private:
    std::vector<std::unique_ptr<SIGFILE>> List_;
};

// The program's signal recordings; closed at exit.
extern SIGFILELIST SigFileList;
