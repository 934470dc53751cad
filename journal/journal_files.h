#pragma once
// Reading, counting and deleting records of a journal file by its path. Each service opens and closes
// the file itself and takes the journal's lock for each access, so it never makes an append fail.
// A file that cannot be opened reads as empty.
#include "journal/journal_record.h"

#include <cstdint>
#include <functional>
#include <string>

// File size / 160; a partial record at the end is not counted.
int JournalRecordCount(const std::string& path);
// The record of that index (0 = oldest); false when the file cannot be opened or holds no such record.
bool JournalReadRecord(const std::string& path, JOURNALREC& record, int index);
// The temporary file of JournalDeleteRecord, in the program folder.
inline constexpr const char* JournalDeleteTempName = "tmpfile###.jur";
// Rewrites the file without the record of that index; false when there is no such record or the file
// cannot be rewritten (it then stays as it was). The count of a JOURNAL over the file is not changed.
bool JournalDeleteRecord(const std::string& path, int index);
// Reads every whole record in order, oldest first, until visit answers false; false when the file cannot
// be opened or a read fails on the way. A journal appended meanwhile is read up to its size at the start.
bool JournalForEachRecord(const std::string& path, const std::function<bool(const JOURNALREC&)>& visit);

// Counting: day is a day number (the integer part of a TDateTime), 0 for every day; names and locations
// compare without regard to letter case; a kind mask has bit k set for kind k.
int JournalCountDay(const std::string& path, int day);
int JournalCountKinds(const std::string& path, std::uint32_t kindMask, int day);
int JournalCountName(const std::string& path, const std::string& name, int day);
int JournalCountNameKinds(const std::string& path, const std::string& name, std::uint32_t kindMask, int day);
int JournalCountNameLocation(const std::string& path, const std::string& name, const std::string& location,
                             int day);
int JournalCountNameKind(const std::string& path, const std::string& name, int kind, int day);
int JournalCountNameSubKind(const std::string& path, const std::string& name, int subKind, int day);
// For kind 1 only the low bytes of the two values are compared.
int JournalCountNameKindValue(const std::string& path, const std::string& name, int kind, std::int32_t value,
                              int day);
int JournalCountKind(const std::string& path, int kind, int day);
