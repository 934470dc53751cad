/*
 * Turns grid rows into export bytes: cells joined by ";" for CSV or by a tab otherwise, each row
 * ending in "\r\n", and the whole text converted from UTF-8 to CP1251 before WriteUserFile saves
 * it.
 */
#include "ui/list_grid_export.h"

#include "platform/codec.h"
#include "ui/user_file.h"

namespace {

std::string Field(const std::string& cell, char separator) {
    // A cell is quoted only when it holds the separator, a quote or a line break. In CSV, "a;b"
    // becomes "\"a;b\"", and say "hi" becomes "\"say \"\"hi\"\"\"", each inner quote doubled.
    if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

std::string GridExportBytes(const GridRows& rows, bool csv) {
    const char separator = csv ? ';' : '\t';
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                text += separator;
            text += Field(row[i], separator);
        }
        text += "\r\n";
    }
    // The conversion runs once over the whole text after all rows are joined.
    return Utf8ToCp1251(text);
}

bool WriteGridExport(const std::string& fileName, const GridRows& rows, bool csv) {
    return WriteUserFile(fileName, GridExportBytes(rows, csv));
}
