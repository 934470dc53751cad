#pragma once
// The figures of the map information window: how many objects of each sort a map or one page holds, as
// the 24 rows of caption and value that the window shows and exports.
#include "core/record/graph_point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t MapInfoRowCount = 24;
inline constexpr int MapInfoFirstCountRow = 4;
inline constexpr int MapInfoTextsRow = 22;
inline constexpr int MapInfoTotalRow = 23;

// Captions of rows 1..23; row 0 is the window's caption.
extern const std::array<const char*, MapInfoRowCount> MapInfoCaptions;

// The row that counts an object of the kind: kind 0 by whether its lift controller is polled (Attrib
// bit 3); -1 for a kind without a row (3, 12, 14, 15, 20, 22, 23 and unknown kinds).
int MapInfoRowOfKind(std::uint8_t kind, std::uint32_t attrib);

struct TMapInfo {
    std::string Caption; // "Информация о карте" or "Информация о странице"
    std::string FileName;                               // the map's or page's file
    std::string PictureFileName;                        // background picture
    std::string ProgramFileName;                        // control program
    std::array<std::int32_t, MapInfoRowCount> Counts{}; // rows 4..23
};

// Counts the objects into the rows; with a page only that page's objects. Texts and the total (objects
// plus texts) are those of the whole map.
void CountMapObjects(TMapInfo& info, const std::vector<std::shared_ptr<TGraphPoint>>& points,
                     std::optional<std::int32_t> page, std::int32_t textCount);

// The 24 rows, caption and value, in export order; row 0 has the caption and no value.
struct TMapInfoRow {
    std::string Caption;
    std::string Value;
};
std::vector<TMapInfoRow> MapInfoRows(const TMapInfo& info);

// The rows as an export file: cells separated by TAB (mode 0) or ";" (mode 1), rows ended by CR LF,
// in Windows-1251. A cell holding the separator, a quote or a line break is quoted (mode 1) or has its
// tabs and line breaks made blanks (mode 0).
enum : int { ExportText = 0, ExportSpreadsheet = 1 };
std::string MapInfoExportBytes(const std::vector<TMapInfoRow>& rows, int mode);
