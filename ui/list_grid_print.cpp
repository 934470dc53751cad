/*
 * Prints a list grid in three stages. It reads the orientation, font and dispatch-room name from
 * the [Printer] settings, lets the "Печать" dialog change them and writes them back. It then lays
 * out every page in printer pixels with LayoutGridPages, asks whether to print that many pages,
 * and only after a yes paints them. A cancel or a refusal returns false before anything reaches
 * the printer. DrawGridPage only paints what the layout produced: lines first, then the texts over
 * them.
 */
#include "ui/list_grid_print.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "ui/font_settings.h"
#include "ui/list_grid.h"
#include "ui/list_grid_print_dialog.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <memory>

namespace {

constexpr const char* PrinterSection = "Printer";
constexpr int DefaultPrintFontSize = 9;

} // namespace

// The default is FileName without its folder and without its last four characters; for example
// "C:\maps\Town.map" gives "Town". A name of four characters or fewer is kept whole. When the
// settings file is open, [Printer] Disp overrides it.
std::string GetDispatcherName() {
    std::string name = FileName;
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.size() > 4)
        name.erase(name.size() - 4);
    return MainSettingsFile ? MainSettingsFile->ReadString(PrinterSection, "Disp", name) : name;
}

void DrawGridPage(QPainter& painter, const GridPrintPage& page) {
    // Layout Y values are the top of a text line, while drawText takes a baseline, so the ascent
    // is added to every text.
    const int ascent = painter.fontMetrics().ascent();
    for (const GridPrintLine& line : page.Lines) {
        painter.setPen(QPen(Qt::black, line.Thickness, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.X1, line.Y1, line.X2, line.Y2);
    }
    painter.setPen(Qt::black);
    for (const GridPrintText& text : page.Texts)
        painter.drawText(text.X, text.Y + ascent, QString::fromStdString(text.Text));
}

bool PrintGrid(QWidget* owner, const std::string& title, const TListGrid* grid, int gridWidth,
               QPrinter* printer, const TGridDialogs& dialogs) {
    if (!grid)
        return false;
    // When the caller passes no printer, one is made here and lives until PrintGrid returns.
    std::unique_ptr<QPrinter> ownPrinter;
    if (!printer) {
        ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = ownPrinter.get();
    }
    // Landscape is the default, both without a settings file and without the key.
    const bool landscape =
        !MainSettingsFile || MainSettingsFile->ReadBool(PrinterSection, "Orientation", true);
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QFont font;
    QColor color = Qt::black;
    LoadFont(font, color, PrinterSection, DefaultPrintFontSize);

    TFormPrint form(owner, printer);
    form.SetDispatcherName(QString::fromStdString(GetDispatcherName()));
    form.SetPrintFont(font);
    // Cancelling the dialog returns before any setting is saved.
    if (!dialogs.RunPrintDialog(form))
        return false;
    const std::string name = form.DispatcherName().toStdString();
    font = form.PrintFont();
    // The chosen font, the orientation (possibly changed in the printer's own dialog) and the name
    // are stored even when the column check below then refuses the job.
    if (MainSettingsFile) {
        SaveFont(PrinterSection, font, color);
        MainSettingsFile->WriteBool(PrinterSection, "Orientation",
                                    printer->pageLayout().orientation() == QPageLayout::Landscape);
        MainSettingsFile->WriteString(PrinterSection, "Disp", name);
    }

    if (grid->columnCount() > MaxPrintColumns) {
        dialogs.Message(owner, "Слишком много столбцов", "Печать невозможна...", QMessageBox::Critical);
        return false;
    }

    // Metrics for the printer's resolution, so measured widths are in the same pixels as the page
    // rectangle.
    const QFontMetrics metrics(font, printer);
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    GridPrintInput input;
    input.Rows = grid->Texts();
    for (int column = 0; column < grid->columnCount(); ++column)
        input.ColumnWidths.push_back(grid->columnWidth(column));
    input.GridAreaWidth = gridWidth;
    input.PageWidth = page.width();
    input.PageHeight = page.height();
    input.DispatcherName = name;
    input.Title = title;
    // This measure is what layout and wrapping call; they hand it UTF-8 text.
    const auto measure = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    // Every printed line gets the same height: the sample's bounding height plus 4 pixels.
    const int lineHeight = metrics.boundingRect("№NA09ЩДЦ").height() + 4;
    const std::vector<GridPrintPage> pages = LayoutGridPages(input, lineHeight, measure);

    if (!dialogs.Ask(owner, QString::fromStdString(PrintPagesQuestion(static_cast<int>(pages.size()))),
                     "Внимание"))
        return false; // nothing was sent: the prepared pages are dropped
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    // A new page is started before every page but the first; if that fails, the job stops and the
    // function returns false.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer->newPage())
            return false;
        DrawGridPage(painter, pages[i]);
    }
    return painter.end();
}
