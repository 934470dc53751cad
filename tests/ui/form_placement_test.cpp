/*
 * Tests that a window's position and size, and a table's column widths, are written to and read
 * back from an INI file, in a section named after the window. AlarmForm supplies a named form
 * holding a named grid, and each test works in its own TempFolder. The exact saved bytes show the
 * CRLF lines and key names. Loads must leave values alone when their section or key is missing.
 */
#include "ui/form_placement.h"

#include "tests/support/temp_folder.h"

#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A form named FormAlarms holding a three-column grid named Grid1.
struct AlarmForm {
    // The expected section FormAlarms comes from the name of the window that holds the grid, not
    // from the grid's own name.
    AlarmForm() {
        Form.setObjectName("FormAlarms");
        Grid = new QTableWidget(2, 3, &Form);
        Grid->setObjectName("Grid1");
        auto* layout = new QVBoxLayout(&Form);
        layout->addWidget(Grid);
    }
    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int i = 0; i < Grid->columnCount(); ++i)
            widths.push_back(Grid->columnWidth(i));
        return widths;
    }
    void SetWidths(const std::vector<int>& widths) {
        for (int i = 0; i < static_cast<int>(widths.size()); ++i)
            Grid->setColumnWidth(i, widths[i]);
    }

    QWidget Form;
    QTableWidget* Grid;
};

} // namespace

TEST(FormPlacement, RoundTripsThroughTheFile) {
    TempFolder folder;
    const std::string path = folder.File("Lift.ini");
    {
        TFastIniFile ini(path);
        QWidget form;
        form.setObjectName("FormSetup");
        form.move(120, 45);
        form.resize(640, 480);
        SaveFormPlacement(ini, &form);
        ASSERT_TRUE(ini.Save());
    }
    // The first ini object is out of scope by now, so this checks the bytes actually saved.
    EXPECT_EQ(folder.Read("Lift.ini"), "[FormSetup]\r\nLeft=120\r\nTop=45\r\nWidth=640\r\nHeight=480\r\n");

    TFastIniFile ini(path);
    QWidget form;
    form.setObjectName("FormSetup");
    // The form is moved and resized away from the saved values first, so that the load visibly
    // changes both.
    form.move(1, 2);
    form.resize(300, 200);
    LoadFormPlacement(ini, &form);
    EXPECT_EQ(form.pos(), QPoint(120, 45));
    EXPECT_EQ(form.size(), QSize(640, 480));

    QWidget other; // a named section given explicitly
    // Naming the section lets a widget with no object name read another form's placement.
    LoadFormPlacement(ini, "FormSetup", &other);
    EXPECT_EQ(other.geometry(), QRect(120, 45, 640, 480));
}

TEST(FormPlacement, LoadsOnlyWhenTheSectionHoldsLeft) {
    struct Case {
        const char* File;
        QRect Expected;
    };
    const QRect start(10, 20, 300, 200);
    const Case cases[] = {
        {"", start},                                            // no section
        {"[Other]\r\nLeft=5\r\n", start},                       // another form's section
        {"[FormX]\r\nTop=1\r\nWidth=2\r\nHeight=3\r\n", start}, // no "Left": unchanged
        {"[FormX]\r\nLeft=50\r\n", QRect(50, 20, 300, 200)},    // the rest keep their values
        {"[formx]\nLEFT=7\nTop=8\nWidth=400\nHeight=250\n", QRect(7, 8, 400, 250)}, // case, LF lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Each case gets a fresh folder, so one case's file never leaks into the next.
        TempFolder folder;
        folder.Write("Lift.ini", c.File);
        TFastIniFile ini(folder.File("Lift.ini"));
        QWidget form;
        form.setObjectName("FormX");
        form.setGeometry(start);
        LoadFormPlacement(ini, &form);
        EXPECT_EQ(form.geometry(), c.Expected);
    }
}

// A null widget must do nothing through every entry point: nothing is written, not even an empty
// section.
TEST(FormPlacement, NoFormChangesNothing) {
    TempFolder folder;
    TFastIniFile ini(folder.File("Lift.ini"));
    LoadFormPlacement(ini, nullptr);
    SaveFormPlacement(ini, "FormX", nullptr);
    ini << static_cast<QWidget*>(nullptr);
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.SectionCount(), 0u);
}

TEST(GridColumns, RoundTripInTheSectionOfTheirWindow) {
    TempFolder folder;
    const std::string path = folder.File("Lift.ini");
    {
        TFastIniFile ini(path);
        AlarmForm saved;
        // Widths 50, 120 and 80 become keys Grid1_col1 to Grid1_col3, numbered from 1 although
        // columns count from 0.
        saved.SetWidths({50, 120, 80});
        SaveGridColumns(ini, saved.Grid);
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_EQ(folder.Read("Lift.ini"),
              "[FormAlarms]\r\nGrid1_col1=50\r\nGrid1_col2=120\r\nGrid1_col3=80\r\n");

    TFastIniFile ini(path);
    AlarmForm loaded;
    loaded.SetWidths({40, 40, 40});
    LoadGridColumns(ini, loaded.Grid);
    EXPECT_EQ(loaded.Widths(), (std::vector<int>{50, 120, 80}));
}

TEST(GridColumns, MissingKeysAndSectionsKeepWidths) {
    TempFolder folder;
    // Grid1_col4 has no column in a three-column grid and must be ignored; the Cols section holds
    // a key for a grid with no name.
    folder.Write("Lift.ini", "[FormAlarms]\r\nGrid1_col2=99\r\nGrid1_col4=77\r\n[Cols]\r\n_col1=133\r\n");
    TFastIniFile ini(folder.File("Lift.ini"));
    AlarmForm form;

    form.SetWidths({40, 50, 60});
    LoadGridColumns(ini, form.Grid); // only column 2 is stored; a fourth key has no column
    EXPECT_EQ(form.Widths(), (std::vector<int>{40, 99, 60}));

    form.SetWidths({40, 50, 60});
    LoadGridColumns(ini, "NoSuchSection", form.Grid);
    EXPECT_EQ(form.Widths(), (std::vector<int>{40, 50, 60}));

    form.Grid->setObjectName(""); // an unnamed grid uses keys beginning "_col"
    LoadGridColumns(ini, "Cols", form.Grid);
    EXPECT_EQ(form.Widths(), (std::vector<int>{133, 50, 60}));
}

TEST(GridColumns, StreamOperatorsSaveAndLoad) {
    TempFolder folder;
    TFastIniFile ini(folder.File("Lift.ini"));
    AlarmForm form;
    form.Form.move(3, 4);
    form.Form.resize(500, 400);
    form.SetWidths({41, 42, 43});
    // Streaming a widget saves its placement and streaming a grid saves its columns, both into the
    // section of their form.
    ini << &form.Form << form.Grid;
    EXPECT_EQ(ini.ReadInteger("FormAlarms", "Width", 0), 500);
    EXPECT_EQ(ini.ReadInteger("FormAlarms", "Grid1_col3", 0), 43);

    AlarmForm other;
    // other sits in a separate form also named FormAlarms, so it reads the widths saved from form.
    ini >> other.Grid;
    EXPECT_EQ(other.Widths(), (std::vector<int>{41, 42, 43}));
}
