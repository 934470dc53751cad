/*
 * Turns grid rows into page drawing steps. LayoutGridColumns fixes the column starts and widths
 * once. The first column is sized to fit the row count and its header; the others share the rest
 * of the page width in proportion to their screen widths. PageWriter then walks the rows. NewPage
 * writes the header band, Row writes wrapped cells and moves to a new page when a row does not
 * fit, and EndPage adds the vertical column lines. Y is the current top in printer pixels, and
 * BodyTop_ marks where the body began on the current page.
 */
#include "ui/list_grid_print_layout.h"

#include <algorithm>

namespace {

constexpr int HeaderMargin = 5;
constexpr int ThickLine = 3;
constexpr int LineGap = 4;
constexpr int CellIndent = 4;
constexpr int FirstColumnExtra = 32;

std::string LastPathComponent(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

class PageWriter {
public:
    PageWriter(const GridPrintInput& input, int lineHeight, const TextWidthFunction& measure,
               const std::vector<int>& starts, const std::vector<int>& widths)
        : In_(input), H_(lineHeight), Measure_(measure), Starts_(starts), Widths_(widths) {}

    // Every page repeats the header band: a line with dispatch room, page number and title, then
    // the column headers, each followed by a thick rule and a gap.
    void NewPage() {
        Pages.emplace_back();
        Y = 0;
        const int number = static_cast<int>(Pages.size());
        if (!In_.DispatcherName.empty())
            Text(HeaderMargin, "Диспетчерская: " + LastPathComponent(In_.DispatcherName));
        const std::string page = "Страница " + std::to_string(number);
        // The page number is right-aligned at HeaderMargin from the edge; the title is centred on
        // the same line.
        Text(In_.PageWidth - HeaderMargin - Measure_(page), page);
        if (!In_.Title.empty())
            Text((In_.PageWidth - Measure_(In_.Title)) / 2, In_.Title);
        Y += H_;
        Rule(ThickLine);
        Y += LineGap;
        if (!In_.Rows.empty()) {
            const auto& header = In_.Rows[0];
            for (std::size_t k = 0; k < header.size() && k < Widths_.size(); ++k)
                Text(Starts_[k] + (Widths_[k] - Measure_(header[k])) / 2, header[k]);
        }
        Y += H_;
        Rule(ThickLine);
        Y += LineGap;
        BodyTop_ = Y;
    }

    void EndPage() {
        // Column separators run from the first thick rule (at H_) down to the current Y. Column 0,
        // which starts at x 0, gets none.
        for (std::size_t k = 1; k < Starts_.size(); ++k)
            Pages.back().Lines.push_back({Starts_[k], H_, Starts_[k], Y, 1});
    }

    void Row(const std::vector<std::string>& cells) {
        std::vector<std::vector<std::string>> wrapped;
        int lines = 0;
        for (std::size_t k = 0; k < cells.size() && k < Widths_.size(); ++k) {
            wrapped.push_back(WrapPrintText(cells[k], Widths_[k], Measure_));
            lines = std::max(lines, static_cast<int>(wrapped.back().size()));
        }
        // A row that does not fit moves to a new page only when this page already has body rows. A
        // row on an empty body stays put, so the loop cannot keep making empty pages.
        if (lines * H_ + Y >= In_.PageHeight && Y > BodyTop_) {
            EndPage();
            NewPage();
        }
        bool clipped = false;
        if (lines * H_ + Y >= In_.PageHeight) { // taller than an empty page: clipped on its own page
            // Example: PageHeight 1000, Y 100 and H_ 30 keep (1000 - 100 - 1) / 30 = 29 lines.
            lines = std::max(0, (In_.PageHeight - Y - 1) / H_);
            clipped = true;
        }
        for (std::size_t k = 0; k < wrapped.size(); ++k)
            for (int n = 0; n < lines && n < static_cast<int>(wrapped[k].size()); ++n)
                Pages.back().Texts.push_back({Starts_[k] + CellIndent, Y + n * H_, wrapped[k][n]});
        Y += lines * H_;
        if (clipped) {
            // Nothing more fits on this page: the next row starts a new one.
            Y = std::max(Y, In_.PageHeight - 1);
            return;
        }
        // The thin rule after a row is left out when its gap would reach the bottom of the page.
        if (Y + LineGap < In_.PageHeight) {
            Rule(1);
            Y += LineGap;
        }
    }

    std::vector<GridPrintPage> Pages;
    int Y = 0;

private:
    void Text(int x, const std::string& text) { Pages.back().Texts.push_back({x, Y, text}); }
    void Rule(int thickness) { Pages.back().Lines.push_back({0, Y, In_.PageWidth, Y, thickness}); }

    const GridPrintInput& In_;
    const int H_;
    const TextWidthFunction& Measure_;
    const std::vector<int>& Starts_;
    const std::vector<int>& Widths_;
    int BodyTop_ = 0;
};

} // namespace

void LayoutGridColumns(const GridPrintInput& input, const TextWidthFunction& measure,
                       std::vector<int>& starts, std::vector<int>& widths) {
    starts.clear();
    widths.clear();
    const std::size_t count = input.ColumnWidths.size();
    if (count == 0)
        return;
    const std::string header0 =
        input.Rows.empty() || input.Rows[0].empty() ? std::string() : input.Rows[0][0];
    // Rows.size() counts the header row too. Example: if "250" measures 21 and the header 14, the
    // first column is 21 + 32 = 53 wide; ColumnWidths[0] is not used.
    const int first =
        std::max(measure(std::to_string(input.Rows.size())), measure(header0)) + FirstColumnExtra;
    // 64-bit so that a screen width times rest cannot overflow; area is at least 1 to avoid
    // dividing by zero. Example: a column 100 wide in an area of 800, with rest 1600, gets 100 *
    // 1600 / 800 = 200.
    const long long rest = input.PageWidth - first;
    const long long area = std::max(1, input.GridAreaWidth);
    widths.push_back(first);
    for (std::size_t k = 1; k < count; ++k)
        widths.push_back(static_cast<int>(input.ColumnWidths[k] * rest / area));
    int x = 0;
    for (int width : widths) {
        starts.push_back(x);
        x += width;
    }
}

std::vector<GridPrintPage> LayoutGridPages(const GridPrintInput& input, int lineHeight,
                                           const TextWidthFunction& measure) {
    std::vector<int> starts, widths;
    LayoutGridColumns(input, measure, starts, widths);
    // The line height is at least 1, so the clip division in Row never divides by zero.
    PageWriter writer(input, std::max(1, lineHeight), measure, starts, widths);
    writer.NewPage();
    // Row 0 is the header, which NewPage prints on every page.
    for (std::size_t r = 1; r < input.Rows.size(); ++r)
        writer.Row(input.Rows[r]);
    writer.EndPage();
    return std::move(writer.Pages);
}

std::string PrintPagesQuestion(int pages) {
    // 1 gives "страницу", 2 to 4 give "страницы", and any other count, for example 0, 5 or 21,
    // gives "страниц".
    const char* word = pages == 1 ? " страницу?" : (pages >= 2 && pages <= 4) ? " страницы?" : " страниц?";
    return "Действительно напечатать " + std::to_string(pages) + word;
}
