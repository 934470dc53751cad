/*
 * Sets up the shared state of the journal tests and builds records in their stored form. Each test
 * gets a temporary folder, a clock fixed by SetTestClock, and a serial log installed as the global
 * SerialLog. LastEventsList is emptied and LastEventObjectIndex is reset to 0, so events from one
 * test do not leak into the next. MakeRecord, RecordBytes and RecordAt build records, join them
 * into file bytes and pick single records back out.
 */
#pragma once
// Shared set-up of the journal tests: a program folder, a fixed clock and records made to order.
#include "core/files/serial_log.h"
#include "journal/journal_record.h"
#include "journal/last_events.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Kind 14 and the date 45000.5 are the defaults the tests rely on when they rebuild an expected
// record from its name and value.
inline JOURNALREC MakeRecord(std::string name, std::int32_t value, int kind = 14, TDateTime date = 45000.5) {
    JOURNALREC rec;
    rec.Date = date;
    rec.SetName(name);
    rec.Value = value;
    rec.Kind = static_cast<std::uint8_t>(kind);
    return rec;
}

// The bytes of count records valued first, first + 1, ...
inline std::string RecordBytes(int count, int first = 0, const std::string& name = "Лифт") {
    std::string bytes;
    // Record i of the result begins at byte i × JOURNALREC_SIZE.
    bytes.reserve(static_cast<std::size_t>(count) * JOURNALREC_SIZE);
    for (int i = 0; i < count; ++i)
        bytes += MakeRecord(name, first + i).ToBytes();
    return bytes;
}

inline JOURNALREC RecordAt(const std::string& bytes, int index) {
    // The view starts at index × JOURNALREC_SIZE, and substr throws std::out_of_range when that
    // offset lies past the end.
    return JOURNALREC::FromBytes(
        std::string_view(bytes).substr(static_cast<std::size_t>(index) * JOURNALREC_SIZE));
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTestClock(EncodeDateTime(2024, 5, 17, 10, 30, 15));
        Log = std::make_unique<SERIAL_LOG>("Kavlo.log");
        Log->Open();
        SerialLog = Log.get();
        LastEventsList.Clear();
        LastEventObjectIndex = 0;
    }
    void TearDown() override {
        // The global pointer is cleared before the log it points to is destroyed, so it never
        // points at a freed log.
        SerialLog = nullptr;
        Log.reset();
        ResetTestClock();
    }
    // The log is read back through Cp1251ToUtf8, so tests can compare it with UTF-8 literals.
    std::string LogText() const { return Cp1251ToUtf8(Dir.Read("Kavlo.log")); }

    TempFolder Dir;
    std::unique_ptr<SERIAL_LOG> Log;
};
