/*
 * Builds records field by field and converts them to and from the fixed 160-byte stored form at
 * the offsets of JournalRecordLayout. The setters cut texts so that a record always fits its
 * stored fields.
 */
#include "journal/journal_record.h"

#include "platform/byte_record.h"
#include "platform/codec.h"

namespace L = JournalRecordLayout;

// Resetting to a value-initialised record clears every field before the date is set, so no earlier
// contents survive a reuse.
void JOURNALREC::Init() {
    *this = JOURNALREC{};
    Date = Now();
}

void JOURNALREC::SetName(std::string_view text) {
    // Cutting to one byte less than the 64-byte field leaves room for the terminating NUL.
    Name = Utf8Truncate(text, L::NameSize - 1);
}

void JOURNALREC::SetLocation(std::string_view text) {
    Location = Utf8Truncate(text, L::LocationSize - 1);
}

void JOURNALREC::SetText(std::string_view text) {
    Text = Utf8Truncate(text, L::TextSize - 1);
}

std::string JOURNALREC::ToBytes() const {
    ByteWriter w(JOURNALREC_SIZE);
    w.F64(L::Date, Date);
    w.Text(L::Name, L::NameSize, Name);
    w.Text(L::Location, L::LocationSize, Location);
    w.Text(L::Text, L::TextSize, Text);
    w.I32(L::Value, Value);
    w.U8(L::Kind, Kind);
    w.U8(L::SubKind, SubKind);
    return w.Data();
}

JOURNALREC JOURNALREC::FromBytes(std::string_view bytes) {
    // Only the first 160 bytes are used, so a longer buffer, such as a block of several records,
    // reads as its first record.
    const ByteReader r(bytes.substr(0, JOURNALREC_SIZE));
    JOURNALREC rec;
    rec.Date = r.F64(L::Date);
    rec.Name = r.Text(L::Name, L::NameSize);
    rec.Location = r.Text(L::Location, L::LocationSize);
    rec.Text = r.Text(L::Text, L::TextSize);
    rec.Value = r.I32(L::Value);
    rec.Kind = r.U8(L::Kind);
    rec.SubKind = r.U8(L::SubKind);
    return rec;
}
