#pragma once
// The texts by which every journal view shows a record.
#include "journal/journal_record.h"

#include <string>

// The "Событие" column: the kind's name, or the record's own text or end state where a kind has one.
std::string JournalStateText(const JOURNALREC& record);
// The "Примечание" column: the details of the record's value, sub-kind and location by kind.
std::string JournalDetailText(const JOURNALREC& record);
