// The settings dialog's pages "Тест-контроль" and "Освещение": the two schedules, kept in the dialog's
// working copies until OK.
#include "mainwindow/settings/form_setup.h"

#include "mainwindow/settings/setup_lists.h"
#include "platform/clock.h"

#include <QAbstractSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid has 13 rows. Row 0 is a title row drawn as ordinary cells, because both headers are
// hidden, and rows 1–12 hold one entry each. Cells are read-only and exactly one whole row can be
// selected, so currentRow() alone identifies the entry being edited.
QTableWidget* MakeGrid(QWidget* parent, int columns, const char* name) {
    auto* grid = new QTableWidget(13, columns, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// Reuses the cell's item when it already exists and creates one only on the first fill, so each
// refill just rewrites the text of the same items.
void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    auto* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(QString::fromStdString(text));
}

// Spin boxes start disabled and are enabled only by TestGridClick or LightingGridClick. Nothing
// can be edited until a real entry row has been chosen.
QSpinBox* TimeSpin(QWidget* parent, int max, const char* name) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, max);
    spin->setEnabled(false);
    return spin;
}

} // namespace

void TFormSetup::BuildSchedulePages() {
    // Page 9.
    QGroupBox* test = Builder_.Group(9, "", "Автоматический тест-контроль");
    // The group's parent is the page itself, so the grid, the spin boxes and the button belong to
    // page 9 rather than to the group box.
    QWidget* testPage = test->parentWidget();
    TestGrid = MakeGrid(testPage, 2, "TestGrid");
    TestHour = TimeSpin(testPage, 23, "TestHour");
    TestMinute = TimeSpin(testPage, 59, "TestMinute");
    auto* remove = new QPushButton(QText("Удалить"), testPage);
    remove->setObjectName("ButtonDeleteTest");
    auto* times = new QFormLayout;
    times->addRow(QText("Часов"), TestHour);
    times->addRow(QText("Минут"), TestMinute);
    times->addRow(remove);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(TestGrid, 1);
    testRow->addLayout(times);
    // Inserting at index 0 with stretch 1 puts the grid and its time editors above whatever
    // Builder_ already placed in column 9, and lets them take the spare height.
    Builder_.Column(9)->insertLayout(0, testRow, 1);
    // Blocks typing into the text field of these three spin boxes. qobject_cast skips a control
    // that is absent or is not a spin box.
    for (const char* name : {"TestDB", "MaxDigitalNoise", "TestPorog"})
        if (auto* spin = qobject_cast<QSpinBox*>(Builder_.Control(name)))
            spin->findChild<QLineEdit*>()->setReadOnly(true);
    // Only the row matters; the clicked column is ignored.
    connect(TestGrid, &QTableWidget::cellClicked, this, [this](int row, int) { TestGridClick(row); });
    // Hour and minute changes, and changes of the six page-9 spin boxes below, all go through
    // StoreTestTimes. It writes the editors into the selected entry, or does nothing when no entry
    // row is selected.
    for (QSpinBox* spin : {TestHour, TestMinute})
        connect(spin, &QSpinBox::valueChanged, this, [this] { StoreTestTimes(); });
    for (const char* name : {"TestDB", "Sens", "MaxDigitalNoise", "DigitalLevelMin", "TestPorog", "TestLen"})
        if (auto* spin = qobject_cast<QSpinBox*>(Builder_.Control(name)))
            connect(spin, &QSpinBox::valueChanged, this, [this] { StoreTestTimes(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteTestTime(); });

    // Page 10.
    QVBoxLayout* light = Builder_.Column(10);
    // The page widget is taken from the column layout's owner, so the grid and editors are
    // parented to page 10.
    QWidget* lightPage = light->parentWidget();
    LightGrid = MakeGrid(lightPage, 3, "LightGrid");
    // CustomContextMenu makes a right click emit customContextMenuRequested, which opens the popup
    // connected at the end.
    LightGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    const char* names[] = {"LightOnHour", "LightOnMinute", "LightOffHour", "LightOffMinute"};
    // Even indices are hours (max 23) and odd indices are minutes (max 59). The order is on-hour,
    // on-minute, off-hour, off-minute, which is the order LightingGridClick and StoreLightingTimes
    // index.
    for (int i = 0; i < 4; ++i)
        LightEdits[i] = TimeSpin(lightPage, i % 2 ? 59 : 23, names[i]);
    auto* edits = new QVBoxLayout;
    // Half 0 is the switch-on group holding LightEdits[0] and [1]; half 1 is the switch-off group
    // holding [2] and [3].
    for (int half = 0; half < 2; ++half) {
        LightMonthLabels[half] = new QLabel(lightPage);
        LightMonthLabels[half]->setObjectName(half ? "LabelOffMonth" : "LabelOnMonth");
        auto* group = new QGroupBox(QText(half ? "Выключение" : "Включение"), lightPage);
        auto* form = new QFormLayout(group);
        form->addRow(LightMonthLabels[half]);
        form->addRow(QText("Часов"), LightEdits[half * 2]);
        form->addRow(QText("Минут"), LightEdits[half * 2 + 1]);
        edits->addWidget(group);
    }
    auto* defaults = new QToolButton(lightPage);
    defaults->setObjectName("ButtonDefaultLighting");
    defaults->setText(QText("Назначить время включения/выключения"));
    defaults->setToolTip(QText("Назначить время включения/выключения"));
    edits->addWidget(defaults);
    edits->addStretch();
    auto* lightRow = new QHBoxLayout;
    lightRow->addWidget(LightGrid, 1);
    lightRow->addLayout(edits);
    light->insertLayout(0, lightRow, 1);
    connect(LightGrid, &QTableWidget::cellClicked, this, [this](int row, int) { LightingGridClick(row); });
    for (QSpinBox* spin : LightEdits)
        connect(spin, &QSpinBox::valueChanged, this, [this] { StoreLightingTimes(); });
    connect(defaults, &QToolButton::clicked, this, [this] { SetDefaultLightingTimes(); });
    // The menu is parented to LightGrid, so it is destroyed together with the grid.
    auto* popup = new QMenu(LightGrid);
    popup->setObjectName("PopupLighting");
    popup->addAction(QText("Назначить время по умолчанию"), this, [this] { SetDefaultLightingTimes(); });
    // The request position arrives in viewport coordinates, so it is mapped from the viewport, not
    // the table, to global screen coordinates.
    connect(LightGrid, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(LightGrid->viewport()->mapToGlobal(at)); });
}

// Rewrites the title row and all twelve entries, then reloads the editors from the current row.
// When the current row is the title row or -1, TestGridClick returns and the editors keep their
// values and enabled state.
void TFormSetup::FillTestGrid() {
    SetCell(TestGrid, 0, 0, "№");
    SetCell(TestGrid, 0, 1, "Время тест контроля");
    for (int r = 1; r <= 12; ++r) {
        SetCell(TestGrid, r, 0, std::to_string(r));
        SetCell(TestGrid, r, 1, TestTimeText(TestTimes[r - 1]));
    }
    TestGridClick(TestGrid->currentRow());
}

// Rows 1–12 map to TestTimes[0..11]. The entry passes through ValidTestTime before it is shown,
// while TestTimes itself is left unchanged here.
void TFormSetup::TestGridClick(int row) {
    if (row < 1 || row > 12)
        return;
    const TAutoTestTime time = ValidTestTime(TestTimes[row - 1]);
    // Without the blockers, the first setValue would fire StoreTestTimes. It would store the new
    // hour together with the previous row's minute into this entry and refill the grid in the
    // middle of loading.
    const QSignalBlocker hour(TestHour), minute(TestMinute);
    TestHour->setValue(time.Hour);
    TestMinute->setValue(time.Min);
    TestHour->setEnabled(true);
    TestMinute->setEnabled(true);
}

void TFormSetup::StoreTestTimes() {
    const int row = TestGrid->currentRow();
    if (row < 1 || row > 12)
        return;
    // The spin box ranges, 0–23 and 0–59, guarantee the narrowing cast keeps the value.
    TestTimes[row - 1].Hour = static_cast<std::uint8_t>(TestHour->value());
    TestTimes[row - 1].Min = static_cast<std::uint8_t>(TestMinute->value());
    // The refill calls TestGridClick again, but with signals blocked, so storing does not loop.
    FillTestGrid();
}

void TFormSetup::DeleteTestTime() {
    const int row = TestGrid->currentRow();
    if (row < 1 || row > 12)
        return;
    // Clears the entry to a value-initialized TAutoTestTime; how an empty entry reads in the grid
    // depends on TestTimeText.
    TestTimes[row - 1] = {};
    FillTestGrid();
}

// Unlike FillTestGrid, this does not reload the editors from the selected row.
void TFormSetup::FillLightingGrid() {
    SetCell(LightGrid, 0, 0, "Месяц");
    SetCell(LightGrid, 0, 1, "Включение");
    SetCell(LightGrid, 0, 2, "Выключение");
    for (int m = 1; m <= 12; ++m) {
        const TLightingTime& time = LightTimes[m - 1];
        SetCell(LightGrid, m, 0, MonthName(m));
        SetCell(LightGrid, m, 1, HourMinuteText(time.HourOn, time.MinOn));
        SetCell(LightGrid, m, 2, HourMinuteText(time.HourOff, time.MinOff));
    }
}

void TFormSetup::LightingGridClick(int row) {
    if (row < 1 || row > 12)
        return;
    const TLightingTime& time = LightTimes[row - 1];
    const int values[4] = {time.HourOn, time.MinOn, time.HourOff, time.MinOff};
    for (int i = 0; i < 4; ++i) {
        // One blocker per editor, for the same reason as in TestGridClick. Otherwise the first
        // setValue would store the new on-hour with the other three values still stale.
        const QSignalBlocker blocker(LightEdits[i]);
        LightEdits[i]->setValue(values[i]);
        LightEdits[i]->setEnabled(true);
    }
    // Both month labels, above the on group and the off group, show the selected month's name.
    for (QLabel* label : LightMonthLabels)
        label->setText(QText(MonthName(row)));
}

void TFormSetup::StoreLightingTimes() {
    const int row = LightGrid->currentRow();
    if (row < 1 || row > 12)
        return;
    TLightingTime& time = LightTimes[row - 1];
    time.HourOn = static_cast<std::uint8_t>(LightEdits[0]->value());
    time.MinOn = static_cast<std::uint8_t>(LightEdits[1]->value());
    time.HourOff = static_cast<std::uint8_t>(LightEdits[2]->value());
    time.MinOff = static_cast<std::uint8_t>(LightEdits[3]->value());
    FillLightingGrid();
}

// Replaces all twelve months at once, refills the grid and reloads the editors for the selected
// month. With no month row selected, the editors keep their values.
void TFormSetup::SetDefaultLightingTimes() {
    LightTimes = DefaultLightingTimes();
    FillLightingGrid();
    LightingGridClick(LightGrid->currentRow());
}
