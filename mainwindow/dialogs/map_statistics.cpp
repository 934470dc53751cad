/*
 * Turns a map's objects into the counts and rows of the map information window and renders those
 * rows as export bytes. CountMapObjects maps each object's kind to a row through MapInfoRowOfKind.
 * MapInfoRows joins the counts with the fixed captions and the file names. MapInfoExportBytes
 * escapes each cell for the mode, ends every row with CR LF and converts the result to
 * Windows-1251.
 */
#include "mainwindow/dialogs/map_statistics.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "platform/codec.h"

#include <algorithm>

// Row 0 is left empty because its caption comes from TMapInfo::Caption.
const std::array<const char*, MapInfoRowCount> MapInfoCaptions = {
    "",
    "Имя файла:",
    "Имя файла подложки:",
    "Имя файла программы:",
    "Количество лифтов (ЖРНЛ):",
    "Количество ЖРН:",
    "ЦЛЮ:",
    "ЧЭМ-Л:",
    "Охранных шлейфов:",
    "Температурных датчиков:",
    "ШЛВ:",
    "ФЩТ:",
    "ЧЭМ:",
    "Индикаторов:",
    "Аналоговых параметров:",
    "Переключателей:",
    "ЖЮ-1:",
    "Дымовых датчиков:",
    "Сетевое оборудование:",
    "ФЩТ-Е:",
    "ФЩТ-С:",
    "ТМ-ЗОРВА:",
    "Текстов:",
    "Всего объектов:",
};

int MapInfoRowOfKind(std::uint8_t kind, std::uint32_t attrib) {
    switch (kind) {
    case KindLiftBlock:
        // Lift blocks are split over two rows: with the polled bit set they count under row 4,
        // otherwise under row 5.
        return (attrib & AttribBit::LiftControllerPolled) ? 4 : 5;
    case KindVoiceBlock:
        return 6;
    case KindLightingControl:
        return 7;
    case KindSecurityLoop:
        return 8;
    case KindTemperatureSensor:
        return 9;
    case KindAnalogBlock:
        return 10;
    case KindConcentrator:
        return 11;
    case KindIndicationBlock:
        return 12;
    case KindIndicator:
        return 13;
    case KindAnalogParameter:
        return 14;
    case KindControlledSwitch:
        return 15;
    case KindLevelMeter:
        return 16;
    case KindSmokeSensor:
        return 17;
    case KindNetworkDevice:
        return 18;
    case KindAccessBlock:
        return 19;
    case KindSensorConcentrator:
        return 20;
    case KindKeyReader:
        return 21;
    default:
        return -1;
    }
}

void CountMapObjects(TMapInfo& info, const std::vector<std::shared_ptr<TGraphPoint>>& points,
                     std::optional<std::int32_t> page, std::int32_t textCount) {
    // The counts are cleared first, so calling again for another page does not add to the earlier
    // figures.
    info.Counts.fill(0);
    std::int32_t objects = 0;
    for (const auto& point : points) {
        if (!point)
            continue;
        // Every non-null object is counted before the page filter, so the total covers the whole
        // map. For example, 10 objects with 3 on the page and 5 texts give a total of 15.
        ++objects;
        if (page && point->MapIndex != *page)
            continue;
        const int row = MapInfoRowOfKind(point->Type, point->Attrib);
        if (row >= 0)
            ++info.Counts[static_cast<std::size_t>(row)];
    }
    info.Counts[MapInfoTextsRow] = textCount;
    info.Counts[MapInfoTotalRow] = objects + textCount;
}

std::vector<TMapInfoRow> MapInfoRows(const TMapInfo& info) {
    std::vector<TMapInfoRow> rows(MapInfoRowCount);
    rows[0].Caption = info.Caption;
    rows[1].Value = info.FileName;
    rows[2].Value = info.PictureFileName;
    rows[3].Value = info.ProgramFileName;
    for (std::size_t i = 1; i < MapInfoRowCount; ++i) {
        rows[i].Caption = MapInfoCaptions[i];
        // Rows 1 to 3 keep the file names set above; only rows from MapInfoFirstCountRow on get a
        // number as text.
        if (i >= MapInfoFirstCountRow)
            rows[i].Value = std::to_string(info.Counts[i]);
    }
    return rows;
}

namespace {

std::string ExportCell(const std::string& text, int mode) {
    if (mode == ExportSpreadsheet) {
        // A plain cell is written as it is. Any other cell is wrapped in quotes with each quote
        // doubled, so x"y becomes "x""y".
        if (text.find_first_of(";\"\r\n") == std::string::npos)
            return text;
        std::string out = "\"";
        for (char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        return out + "\"";
    }
    std::string out = text;
    // Text mode keeps quotes and semicolons but turns tabs and line breaks into blanks, so a cell
    // cannot split a column or a row.
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

} // namespace

std::string MapInfoExportBytes(const std::vector<TMapInfoRow>& rows, int mode) {
    const char* separator = mode == ExportSpreadsheet ? ";" : "\t";
    std::string text;
    for (const TMapInfoRow& row : rows)
        text += ExportCell(row.Caption, mode) + separator + ExportCell(row.Value, mode) + "\r\n";
    return Utf8ToCp1251(text);
}
