// Export bytes, cell wrapping and page layout of printed grids, measured with a fixed-width font.
#include "platform/codec.h"
#include "ui/list_grid_export.h"
#include "ui/list_grid_print_layout.h"
#include "ui/list_grid_wrap.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide.
int TenPerChar(std::string_view text) {
    return static_cast<int>(Utf8Length(text)) * 10;
}

} // namespace

TEST(GridExport, TextAndCsvLines) {
    const GridRows grid = {{"№", "Объект", "Время"}, {"1", "Лифт 1", "10:00"}};
    EXPECT_EQ(Cp1251ToUtf8(GridExportBytes(grid, false)), "№\tОбъект\tВремя\r\n1\tЛифт 1\t10:00\r\n");
    EXPECT_EQ(Cp1251ToUtf8(GridExportBytes(grid, true)), "№;Объект;Время\r\n1;Лифт 1;10:00\r\n");
    EXPECT_EQ(GridExportBytes(grid, true).substr(0, 1), "\xB9"); // "№" in Windows-1251
    EXPECT_EQ(GridExportBytes({}, true), "");
}

// A cell holding the separator, a quote or a line break stays one field.
TEST(GridExport, CellsWithSeparatorsAreQuoted) {
    struct Case {
        std::string Cell;
        bool Csv;
        std::string Field;
    } cases[] = {
        {"a;b", true, "\"a;b\""},
        {"a;b", false, "a;b"},
        {"a\tb", false, "\"a\tb\""},
        {"a\tb", true, "a\tb"},
        {"say \"hi\"", true, "\"say \"\"hi\"\"\""},
        {"two\r\nlines", true, "\"two\r\nlines\""},
        {"plain", true, "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridExportBytes({{"x", c.Cell, "y"}}, c.Csv),
                  std::string("x") + (c.Csv ? ";" : "\t") + c.Field + (c.Csv ? ";" : "\t") + "y\r\n")
            << c.Cell;
}

TEST(GridWrap, LinesOfACell) {
    struct Case {
        std::string Text;
        int ColumnWidth; // less 8 pixels of padding
        std::vector<std::string> Lines;
    } cases[] = {
        {"short", 58, {"short"}},
        {"", 58, {}},
        {"Лифт стоит давно", 108, {"Лифт ", "стоит ", "давно"}},
        {"abcdefghij", 58, {"abcde", "fghij"}}, // no separator: as much as fits
        {"a.b.c", 38, {"a.", "b.c"}},           // the separator stays at the end of its line
        {".abcdef", 48, {".abc", "def"}},       // a separator at the first place does not count
        {"ab", 8, {}},                          // not one character fits: the text ends
        {"x", 8, {"x"}},                        // a single character is always a line
        {"10:00-11:00", 68, {"10:00-", "11:00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapPrintText(c.Text, c.ColumnWidth, TenPerChar), c.Lines) << c.Text;
}

TEST(GridWrap, LongTextsAreCutTo255AndLinesTo127Characters) {
    const std::string text(300, 'x');
    const auto lines = WrapPrintText(text, 100000, TenPerChar);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 127u);
    EXPECT_EQ(lines[1].size(), 127u);
    EXPECT_EQ(lines[2].size(), 1u);
    EXPECT_EQ(CountPrintLines(text, 100000, TenPerChar), 3);
}

TEST(GridPrintLayout, PagesQuestion) {
    const std::pair<int, const char*> cases[] = {
        {1, "Действительно напечатать 1 страницу?"},  {2, "Действительно напечатать 2 страницы?"},
        {3, "Действительно напечатать 3 страницы?"},  {4, "Действительно напечатать 4 страницы?"},
        {5, "Действительно напечатать 5 страниц?"},   {11, "Действительно напечатать 11 страниц?"},
        {21, "Действительно напечатать 21 страниц?"},
    };
    for (const auto& [pages, text] : cases)
        EXPECT_EQ(PrintPagesQuestion(pages), text);
}

namespace {

// Page 1000 x 200, line height 20: header and column headers take 48 pixels, each one-line row 24.
GridPrintInput Input(int rows) {
    GridPrintInput input;
    input.Rows.push_back({"№", "Объект", "Текст"});
    for (int r = 1; r <= rows; ++r)
        input.Rows.push_back({std::to_string(r), "Лифт " + std::to_string(r), "Авария"});
    input.ColumnWidths = {40, 300, 500};
    input.GridAreaWidth = 840;
    input.PageWidth = 1000;
    input.PageHeight = 200;
    input.DispatcherName = "C:\\Карты\\Диспетчерская 1";
    input.Title = "Аварии";
    return input;
}

bool HasText(const GridPrintPage& page, const std::string& text) {
    for (const auto& t : page.Texts)
        if (t.Text == text)
            return true;
    return false;
}

} // namespace

TEST(GridPrintLayout, ColumnsAndPageHeader) {
    std::vector<int> starts, widths;
    const GridPrintInput input = Input(3);
    LayoutGridColumns(input, TenPerChar, starts, widths);
    // Column 0: the wider of "4" and "№" plus 32; the rest share 1000 - 42 by their screen widths.
    EXPECT_EQ(widths, (std::vector<int>{42, 300 * 958 / 840, 500 * 958 / 840}));
    EXPECT_EQ(starts, (std::vector<int>{0, 42, 42 + 300 * 958 / 840}));

    const auto pages = LayoutGridPages(input, 20, TenPerChar);
    ASSERT_EQ(pages.size(), 1u);
    const GridPrintPage& page = pages[0];
    EXPECT_EQ(page.Texts[0].Text, "Диспетчерская: Диспетчерская 1");
    EXPECT_EQ(page.Texts[0].X, 5);
    EXPECT_EQ(page.Texts[1].Text, "Страница 1");
    EXPECT_EQ(page.Texts[1].X, 1000 - 5 - 100);
    EXPECT_EQ(page.Texts[2].Text, "Аварии");
    EXPECT_EQ(page.Texts[2].X, (1000 - 60) / 2);
    EXPECT_EQ(page.Lines[0].Y1, 20);
    EXPECT_EQ(page.Lines[0].Thickness, 3);
    EXPECT_TRUE(HasText(page, "Лифт 3"));
    // Vertical lines at the starts of columns 1 and 2, from H down to the last row's end.
    const GridPrintLine& last = page.Lines.back();
    EXPECT_EQ(last.X1, starts[2]);
    EXPECT_EQ(last.Y1, 20);
    EXPECT_EQ(last.Y2, 48 + 3 * 24);
}

TEST(GridPrintLayout, RowsGoOnTheNextPageWhenTheyReachTheEnd) {
    // Rows start at 48, 72, ..., 168 (168 + 20 < 200); one at 192 would reach the end: six per page.
    const auto pages = LayoutGridPages(Input(13), 20, TenPerChar);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(HasText(pages[0], "Лифт 6"));
    EXPECT_FALSE(HasText(pages[0], "Лифт 7"));
    EXPECT_TRUE(HasText(pages[1], "Лифт 7"));
    EXPECT_TRUE(HasText(pages[1], "Страница 2"));
    EXPECT_TRUE(HasText(pages[1], "Объект")); // the column headers again
    EXPECT_TRUE(HasText(pages[1], "Лифт 12"));
    EXPECT_TRUE(HasText(pages[2], "Лифт 13"));
}

// A row taller than an empty page is printed clipped on a page of its own; the rows after it follow.
TEST(GridPrintLayout, RowTallerThanAPageIsClipped) {
    GridPrintInput input = Input(3);
    input.Rows[2][2] = std::string(250, 'x'); // 3 lines of at most 127 fitting ... in a narrow column
    input.ColumnWidths = {40, 300, 30};
    input.GridAreaWidth = 400;
    const auto pages = LayoutGridPages(input, 20, TenPerChar);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(HasText(pages[0], "Лифт 1"));
    EXPECT_TRUE(HasText(pages[1], "Лифт 2"));
    EXPECT_TRUE(HasText(pages[2], "Лифт 3"));
    for (const auto& text : pages[1].Texts)
        EXPECT_LT(text.Y + 20, 200 + 1) << text.Text;
}

TEST(GridPrintLayout, EmptyRowTakesOnlyItsSeparator) {
    GridPrintInput input = Input(2);
    input.Rows[1] = {"", "", ""};
    const auto pages = LayoutGridPages(input, 20, TenPerChar);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Lines.back().Y2, 48 + 4 + 24);
}
