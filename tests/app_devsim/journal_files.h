#pragma once
// The journal and alarm-list files as a test reads them from a program folder, written or being written.
#include "journal/alarm.h"
#include "journal/journal_record.h"
#include "tests/app_devsim/workstation_run.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The whole records of a file of fixed-size records; a record being written is left out.
template <class Record> std::vector<Record> ReadRecords(const std::filesystem::path& path, std::size_t size) {
    const std::string bytes = ReadAll(path);
    std::vector<Record> records;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size)
        records.push_back(Record::FromBytes(std::string_view(bytes).substr(at, size)));
    return records;
}

inline std::vector<JOURNALREC> Journal(const std::filesystem::path& folder) {
    return ReadRecords<JOURNALREC>(folder / "Lift.jur", JOURNALREC_SIZE);
}

inline std::vector<ALARM_SAVE> AlarmList(const std::filesystem::path& path) {
    return ReadRecords<ALARM_SAVE>(path, ALARM_SAVE_SIZE);
}

// Records of map objects: every record but the program's own start and end.
inline std::vector<JOURNALREC> ObjectRecords(const std::vector<JOURNALREC>& journal) {
    std::vector<JOURNALREC> records;
    for (const JOURNALREC& r : journal)
        if (r.Kind != 12 && r.Kind != 13)
            records.push_back(r);
    return records;
}
