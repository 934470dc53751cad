// The list grid on screen (offscreen): row colours, column widths in "Lift.ini", export to text and CSV
// and printing to PDF through dialogs that answer at once.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "platform/codec.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"
#include "ui/color_value.h"
#include "ui/list_grid.h"
#include "ui/list_grid_print.h"
#include "ui/list_grid_print_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <memory>

namespace {

// Pictures and the PDF go to the folder named by KAVLO_TEST_ARTIFACTS when it is set and not
// empty, and otherwise beside the test program, so they can be inspected after the run.
QString ArtifactPath(const char* name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    const QString dir =
        folder && *folder ? QString::fromLocal8Bit(folder) : QCoreApplication::applicationDirPath();
    return dir + "/" + name;
}

// What the dialogs were asked, and their answers.
struct FakeDialogs {
    // Returned as the user's chosen file name; an empty name acts as a cancelled save dialog.
    std::string FileName;
    // The answer to every question, such as whether to open the exported file or to print the
    // counted pages.
    bool AnswerYes = true;
    // False makes the print dialog report a cancel.
    bool PrintOk = true;
    // When set, it is typed into the print dialog as the dispatcher name before the dialog
    // answers.
    QString PrintName;
    std::vector<std::pair<QString, QString>> Messages; // text, title
    std::vector<std::pair<QString, QString>> Questions;
    std::vector<QString> SaveTitles;
    std::vector<std::string> Opened;

    // Each lambda captures this, so the TGridDialogs must not outlive this object; every call is
    // recorded so a test can check what the grid asked.
    TGridDialogs Make() {
        TGridDialogs d;
        d.SaveFileName = [this](QWidget*, const QString& title, const QString&, const QString&) {
            SaveTitles.push_back(title);
            return FileName;
        };
        d.Message = [this](QWidget*, const QString& text, const QString& title, QMessageBox::Icon) {
            Messages.emplace_back(text, title);
        };
        d.Ask = [this](QWidget*, const QString& text, const QString& title) {
            Questions.emplace_back(text, title);
            return AnswerYes;
        };
        d.OpenFile = [this](const std::string& name) { Opened.push_back(name); };
        // Shows the form and saves its picture before answering, so each print run leaves a
        // screenshot.
        d.RunPrintDialog = [this](TFormPrint& form) {
            form.show();
            form.grab().save(ArtifactPath("list_grid_print_dialog.png"));
            if (!PrintName.isEmpty())
                form.SetDispatcherName(PrintName);
            return PrintOk;
        };
        return d;
    }
};

// Each test gets a 600 by 300 form FormAlarms holding Grid1, a grid of three columns and three
// rows; the second row has a semicolon and the third has an empty cell, for the export checks.
class ListGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.setObjectName("FormAlarms");
        Form.resize(600, 300);
        Grid = new TListGrid(&Form);
        Grid->setObjectName("Grid1");
        auto* layout = new QVBoxLayout(&Form);
        layout->addWidget(Grid);
        Grid->setColumnCount(3);
        Grid->setHorizontalHeaderLabels({"№", "Объект", "Авария"});
        Grid->setRowCount(3);
        const char* rows[3][3] = {
            {"1", "Лифт 1", "Стоит"}, {"2", "Лифт; 2", "Нет связи"}, {"3", "Лифт 3", ""}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Grid->SetCell(r, c, rows[r][c]);
        // The map file name; the dispatcher name defaults to its base name without the extension,
        // which is Дом here.
        FileName = "C:\\Карты\\Дом.lmp";
    }
    void TearDown() override {
        // MainSettingsFile is cleared before the ini is freed, so it never points at a deleted
        // file.
        MainSettingsFile = nullptr;
        Ini.reset();
    }
    // Makes Lift.ini in the temporary program folder the main settings file, where column widths
    // and printer choices are read and written.
    void OpenIni() {
        Ini = std::make_unique<TFastIniFile>(Dir.File("Lift.ini"));
        MainSettingsFile = Ini.get();
    }

    // Declared first so it is destroyed last, after the grid and the ini, putting back every
    // setting a test changed.
    SettingsSnapshot Settings;
    TempFolder Dir;
    std::unique_ptr<TFastIniFile> Ini;
    // Form owns Grid through Qt's parent link, so Grid is never deleted separately.
    QWidget Form;
    TListGrid* Grid = nullptr;
    FakeDialogs Dialogs;
};

} // namespace

TEST_F(ListGridTest, RowColoursFollowTheirRows) {
    // The value is in blue-green-red byte order: 0x0000FF gives QColor(255, 0, 0).
    Grid->SetRowColor(1, 0x0000FF); // red
    EXPECT_EQ(Grid->item(1, 2)->background().color(), QColor(255, 0, 0));
    // A cell set after the colour takes the row's colour too.
    Grid->SetCell(1, 0, "2a");
    EXPECT_EQ(Grid->item(1, 0)->background().color(), QColor(255, 0, 0));
    // The colour belongs to the row, not to its index: after row 0 is removed it is found at row
    // 0, and a row inserted above moves it to row 1.
    Grid->removeRow(0);
    std::int32_t color = 0;
    EXPECT_TRUE(Grid->RowColor(0, color));
    EXPECT_EQ(color, 0x0000FF);
    EXPECT_FALSE(Grid->RowColor(1, color));
    Grid->insertRow(0);
    EXPECT_TRUE(Grid->RowColor(1, color));
    Form.show();
    Form.grab().save(ArtifactPath("list_grid.png"));
    // Clearing leaves no background brush at all rather than a white one.
    Grid->ClearRowColor(1);
    EXPECT_EQ(Grid->item(1, 2)->background().style(), Qt::NoBrush);
}

TEST_F(ListGridTest, ColumnWidthsKeptInLiftIni) {
    // Widths go to the main settings file, so it must be open first; key col2 holds grid column 1.
    OpenIni();
    Grid->setColumnWidth(0, 33);
    Grid->setColumnWidth(1, 144);
    Grid->SaveColumnWidths();
    EXPECT_EQ(Ini->ReadInteger("FormAlarms", "Grid1_col2", 0), 144);
    Grid->setColumnWidth(1, 50);
    Grid->LoadColumnWidths();
    EXPECT_EQ(Grid->columnWidth(0), 33);
    EXPECT_EQ(Grid->columnWidth(1), 144);
}

// CSV quotes the cell holding a semicolon and text export leaves it bare. Both are written in
// Windows-1251 with CRLF lines, hence Cp1251ToUtf8 before comparing. The question's title is the
// saved path, and the file is opened only on a yes.
TEST_F(ListGridTest, ExportAsTextAndCsv) {
    Dialogs.FileName = Dir.File("alarms.csv");
    const TGridDialogs dialogs = Dialogs.Make();
    EXPECT_TRUE(Grid->ExportToFile(true, dialogs));
    EXPECT_EQ(Cp1251ToUtf8(Dir.Read("alarms.csv")),
              "№;Объект;Авария\r\n1;Лифт 1;Стоит\r\n2;\"Лифт; 2\";Нет связи\r\n3;Лифт 3;\r\n");
    EXPECT_EQ(Dialogs.SaveTitles.back(), "Экспорт данных в CSV файл");
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].first,
              "Отчет сохранен в виде файла \nдля Open Office или Microsoft Excel...");
    EXPECT_EQ(Dialogs.Messages[0].second, "Сообщение");
    EXPECT_EQ(Dialogs.Questions.back().first, "Открыть сохраненный файл ?");
    EXPECT_EQ(Dialogs.Questions.back().second.toStdString(), Dir.File("alarms.csv"));
    EXPECT_EQ(Dialogs.Opened, std::vector<std::string>{Dir.File("alarms.csv")});

    Dialogs.FileName = Dir.File("alarms.txt");
    Dialogs.AnswerYes = false;
    // Answering no to opening the file makes ExportToFile return false, although the file was
    // written.
    EXPECT_FALSE(Grid->ExportToFile(false, Dialogs.Make()));
    EXPECT_EQ(Cp1251ToUtf8(Dir.Read("alarms.txt")),
              "№\tОбъект\tАвария\r\n1\tЛифт 1\tСтоит\r\n2\tЛифт; 2\tНет связи\r\n3\tЛифт 3\t\r\n");
    EXPECT_EQ(Dialogs.SaveTitles.back(), "Экспорт данных в текстовый файл");
    EXPECT_EQ(Dialogs.Messages.back().first, "Отчет сохранен в виде текстового файла...");
    EXPECT_EQ(Dialogs.Opened.size(), 1u);
}

TEST_F(ListGridTest, ExportCancelledOrUnwritable) {
    // An empty name is a cancelled dialog: no file and no message.
    Dialogs.FileName = "";
    EXPECT_FALSE(Grid->ExportToFile(true, Dialogs.Make()));
    EXPECT_TRUE(Dialogs.Messages.empty());

    // The missing folder makes the write fail; an error message is shown and the question about
    // opening is never asked.
    Dialogs.FileName = Dir.File("no such folder/alarms.csv");
    EXPECT_FALSE(Grid->ExportToFile(true, Dialogs.Make()));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].first.startsWith("Не удалось записать файл "))
        << Dialogs.Messages[0].first.toStdString();
    EXPECT_TRUE(Dialogs.Questions.empty());
}

TEST_F(ListGridTest, ExportLeavesTheUsersOtherFilesAlone) {
    // Files of the chosen folder named like a temporary file of the export are the user's own.
    Dir.Write("alarms.tmp", "мой файл");
    Dir.Write("alarms.csv.tmp", "ещё один");
    Dialogs.FileName = Dir.File("alarms.csv");
    Dialogs.AnswerYes = false;
    EXPECT_FALSE(Grid->ExportToFile(true, Dialogs.Make()));
    EXPECT_EQ(Cp1251ToUtf8(Dir.Read("alarms.csv")).substr(0, 4), "№;");
    EXPECT_EQ(Dir.Read("alarms.tmp"), "мой файл");
    EXPECT_EQ(Dir.Read("alarms.csv.tmp"), "ещё один");
    // Only alarms.csv may be added: the two seeded files plus the export make three.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Dir.File("")))
        ++files;
    EXPECT_EQ(files, 3u);
}

// With no ini open the name comes from the map file; a Disp value in the Printer section takes
// over once present.
TEST_F(ListGridTest, DispatcherNameDefaultsToTheMapName) {
    EXPECT_EQ(GetDispatcherName(), "Дом");
    FileName = "abc";
    EXPECT_EQ(GetDispatcherName(), "abc");
    OpenIni();
    Ini->WriteString("Printer", "Disp", "Центральная");
    EXPECT_EQ(GetDispatcherName(), "Центральная");
}

TEST_F(ListGridTest, PrintToPdf) {
    OpenIni();
    // 120 more rows, every fifth holding 300 characters, so the printout spans several pages and
    // includes wrapped rows.
    for (int r = 0; r < 120; ++r) {
        Grid->insertRow(Grid->rowCount());
        Grid->SetCell(Grid->rowCount() - 1, 0, std::to_string(Grid->rowCount()));
        Grid->SetCell(Grid->rowCount() - 1, 1, "Лифт " + std::to_string(r));
        Grid->SetCell(Grid->rowCount() - 1, 2, std::string(r % 5 == 0 ? 300 : 10, 'x'));
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = ArtifactPath("list_grid.pdf");
    // Removed first, so the checks below read only this run's output.
    QFile::remove(pdf);
    printer.setOutputFileName(pdf);
    Dialogs.PrintName = "Дом 2";
    EXPECT_TRUE(Grid->Print("Аварии лифтов", &printer, Dialogs.Make()));
    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_TRUE(Dialogs.Questions[0].first.startsWith("Действительно напечатать "));
    EXPECT_EQ(Dialogs.Questions[0].second, "Внимание");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects in the raw PDF; the three endings keep /Type /Pages from being counted.
    const int pages =
        bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ");
    EXPECT_GT(pages, 1);
    // The name typed in the print dialog and the print options are kept in the Printer section of
    // Lift.ini.
    EXPECT_EQ(Ini->ReadString("Printer", "Disp", ""), "Дом 2");
    EXPECT_TRUE(Ini->ReadBool("Printer", "Orientation", false));
    EXPECT_EQ(Ini->ReadInteger("Printer", "FontSize", 0), 9);
}

TEST_F(ListGridTest, PrintRefusedCancelledOrDeclined) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Dir.File("out.pdf").c_str());

    // A cancelled print dialog stops before the page-count question.
    Dialogs.PrintOk = false;
    EXPECT_FALSE(Grid->Print("", &printer, Dialogs.Make()));
    EXPECT_TRUE(Dialogs.Questions.empty());

    Dialogs.PrintOk = true;
    Dialogs.AnswerYes = false;
    // Declining the page-count question leaves no output file.
    EXPECT_FALSE(Grid->Print("", &printer, Dialogs.Make()));
    EXPECT_EQ(Dialogs.Questions.back().first, "Действительно напечатать 1 страницу?");
    EXPECT_FALSE(Dir.Exists("out.pdf"));

    // Twenty-one columns are refused with a message, while twenty still print.
    Grid->setColumnCount(21);
    EXPECT_FALSE(Grid->Print("", &printer, Dialogs.Make()));
    ASSERT_FALSE(Dialogs.Messages.empty());
    EXPECT_EQ(Dialogs.Messages.back().first, "Слишком много столбцов");
    EXPECT_EQ(Dialogs.Messages.back().second, "Печать невозможна...");

    Grid->setColumnCount(20);
    Dialogs.AnswerYes = true;
    EXPECT_TRUE(Grid->Print("", &printer, Dialogs.Make()));
    EXPECT_TRUE(Dir.Exists("out.pdf"));
}

// A laid-out page drawn on an image: header, rules and cell texts in black.
TEST_F(ListGridTest, PrintedPageImage) {
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QFontMetrics metrics = painter.fontMetrics();
    GridPrintInput input;
    input.Rows = Grid->Texts();
    input.ColumnWidths = {40, 200, 200};
    input.GridAreaWidth = 440;
    input.PageWidth = 800;
    input.PageHeight = 400;
    input.DispatcherName = "Дом";
    input.Title = "Аварии";
    // The line height is the font height plus 4, and widths are measured with the painter's own
    // font, so the layout matches what is drawn.
    const auto pages = LayoutGridPages(input, metrics.height() + 4, [&](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
    ASSERT_EQ(pages.size(), 1u);
    DrawGridPage(painter, pages[0]);
    painter.end();
    image.save(ArtifactPath("list_grid_page.png"));
    // The pixel at line-height depth in the middle of the page lies on the thick rule under the
    // header, so it must be dark.
    EXPECT_LT(qGray(image.pixel(400, metrics.height() + 4)), 80); // the thick rule under the header
}

// The print dialog alone: its title, the name field and the chosen font read back.
TEST(FormPrint, CaptionsAndFields) {
    TFormPrint form(nullptr, nullptr);
    EXPECT_EQ(form.windowTitle(), "Печать");
    form.SetDispatcherName("Диспетчерская");
    EXPECT_EQ(form.NameEdit->text(), "Диспетчерская");
    QFont font("DejaVu Sans", 12);
    form.SetPrintFont(font);
    EXPECT_EQ(form.PrintFont().pointSize(), 12);
    form.show();
    form.grab().save(ArtifactPath("form_print.png"));
}
