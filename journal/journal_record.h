#pragma once
// One event of the journal: the 160-byte record of the ".jur" files.
#include "platform/clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TGraphPoint;

// Size of one record in a journal file; a file is these records with no header, oldest first.
inline constexpr std::size_t JOURNALREC_SIZE = 160;

// Offsets and sizes of the fields in a stored record.
namespace JournalRecordLayout {
inline constexpr std::size_t Date = 0; // TDateTime, 8 bytes
inline constexpr std::size_t Name = 8; // 64 bytes, Windows-1251, NUL-terminated
inline constexpr std::size_t NameSize = 64;
inline constexpr std::size_t Location = 72; // 48 bytes
inline constexpr std::size_t LocationSize = 48;
inline constexpr std::size_t Text = 120; // 32 bytes
inline constexpr std::size_t TextSize = 32;
inline constexpr std::size_t Value = 152;   // int32
inline constexpr std::size_t Kind = 156;    // uint8
inline constexpr std::size_t SubKind = 157; // uint8; 158..159 reserved, zero
} // namespace JournalRecordLayout

struct JOURNALREC {
    TDateTime Date = 0;
    std::string Name;     // object name, at most 63 characters
    std::string Location; // object location (its second name), at most 47 characters
    std::string Text;     // free text, at most 31 characters
    std::int32_t Value = 0;
    std::uint8_t Kind = 0;
    std::uint8_t SubKind = 0;

    // Every field zero, then the date is now.
    void Init();
    // Init, then the point's name and location (each cut to its field) when there is a point.
    void InitFromPoint(const TGraphPoint* point);
    void InitFromPoint(const std::shared_ptr<TGraphPoint>& point) { InitFromPoint(point.get()); }

    // Copy a text into its field, cut to the field's characters.
    void SetName(std::string_view text);
    void SetLocation(std::string_view text);
    void SetText(std::string_view text);

    // The stored form: exactly JOURNALREC_SIZE bytes.
    std::string ToBytes() const;
    // Reads a stored record; bytes must hold at least JOURNALREC_SIZE bytes.
    static JOURNALREC FromBytes(std::string_view bytes);

    bool operator==(const JOURNALREC&) const = default;
};
