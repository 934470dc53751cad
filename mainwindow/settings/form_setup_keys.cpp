// The settings dialog's page "Ключи": the access keys of one group from the registry "TouchMem.bin",
// changed at once through the grid's menu.
#include "mainwindow/settings/form_setup.h"

#include "core/keys/key_groups.h"
#include "core/keys/touch_keys_registry.h"
#include "mainwindow/keys/form_sel_key_grp.h"
#include "mainwindow/keys/form_tm_editor.h"
#include "mainwindow/keys/key_lists.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/color_value.h"
#include "ui/list_grid.h"
#include "ui/list_grid_print.h"

#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The grid is created with one row fewer than this, so it starts with 99 data rows. FillKeyGrid
// adds rows when a group has more keys.
constexpr int KeyGridStartRows = 100; // the fixed header row counted
// The data role on each column-0 item that holds the key's index in TmCodes. Empty rows hold -1.
constexpr int IndexRole = Qt::UserRole;

// Draws every cell itself: white with black text, the selected cells outside column 0 in the group's
// colour; the text 4 pixels right of and 2 pixels below the cell's corner.
class KeyCellPainter : public QStyledItemDelegate {
public:
    // Keeps a reference to the group byte, not a copy, so the selection colour follows later
    // changes of KeyGroup. The referenced variable must outlive the delegate.
    KeyCellPainter(QObject* parent, const std::uint8_t& group) : QStyledItemDelegate(parent), Group_(group) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Column 0, the row number, never gets the group colour, even in the selected row.
        const bool selected = option.state & QStyle::State_Selected && index.column() > 0;
        painter->save();
        painter->fillRect(option.rect,
                          selected ? ColorValueToQColor(KeyGroupColor(Group_)) : QColor(Qt::white));
        // Text is white only in selected cells whose group KeyGroupTextWhite marks for it; all
        // other cells use black.
        painter->setPen(selected && KeyGroupTextWhite(Group_) ? Qt::white : Qt::black);
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(4, 2, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        painter->restore();
    }

private:
    const std::uint8_t& Group_;
};

} // namespace

// Builds the key grid, the eight-section group header, both context menus and the EditKey and
// PickKeyGroup callbacks that the click handlers rely on.
void TFormSetup::BuildKeyPage() {
    QVBoxLayout* column = Builder_.Column(17);
    QWidget* page = column->parentWidget();
    KeyGrid = new TListGrid(page);
    KeyGrid->setObjectName("KeyGrid");
    KeyGrid->setColumnCount(4);
    KeyGrid->setRowCount(KeyGridStartRows - 1);
    KeyGrid->setHorizontalHeaderLabels({"N", QText("Код"), QText("Владелец"), QText("Группа")});
    KeyGrid->verticalHeader()->setVisible(false);
    KeyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeyGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeyGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is given the KeyGroup member by reference.
    KeyGrid->setItemDelegate(new KeyCellPainter(KeyGrid, KeyGroup));
    KeyGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    column->insertWidget(0, KeyGrid, 1);

    // A separate header placed below the grid serves as the group selector: clicking section n
    // selects group n.
    KeyHeader = new QHeaderView(Qt::Horizontal, page);
    KeyHeader->setObjectName("KeyHeader");
    // A model with zero rows and eight columns, used only to carry the section captions.
    auto* sections = new QStandardItemModel(0, 8, KeyHeader);
    for (int group = 0; group < 8; ++group)
        sections->setHeaderData(group, Qt::Horizontal, QString::fromStdString(GetKeyGroupName(group)));
    KeyHeader->setModel(sections);
    KeyHeader->setSectionsClickable(true);
    KeyHeader->setSectionResizeMode(QHeaderView::Fixed);
    KeyHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    column->insertWidget(1, KeyHeader);
    connect(KeyHeader, &QHeaderView::sectionClicked, this, [this](int group) { SelectKeyGroup(group); });
    connect(KeyGrid, &QTableWidget::cellDoubleClicked, this, [this] { ChangeKeyClick(); });

    auto* popup = new QMenu(KeyGrid);
    popup->setObjectName("PopupKeys");
    popup->addAction(QText("&Добавить ключ"), this, [this] { AddKeyClick(); });
    popup->addAction(QText("&Изменить ключ"), this, [this] { ChangeKeyClick(); });
    popup->addAction(QText("&Удалить ключ из группы"), this, [this] { DeleteKeyClick(); });
    popup->addAction(QText("Добавить в группу..."), this, [this] { CopyKeyToGroupClick(); });
    popup->addAction(QText("Переместить в группу..."), this, [this] { MoveKeyToGroupClick(); });
    popup->addAction(QText("Изменить название группы ключей"), this, [this] { RenameKeyGroupClick(); });
    popup->addSeparator();
    popup->addAction(QText("&Экспорт в текстовый файл"), this, [this] { KeyGrid->ExportToFile(false); });
    popup->addAction(QText("Экспорт в \"Open Office\" и \"Microsoft &Excel\""), this,
                     [this] { KeyGrid->ExportToFile(true); });
    popup->addAction(QText("Печать"), this, [this] { PrintGrid(this, "Ключи доступа", KeyGrid, width()); });
    popup->addSeparator();
    popup->addAction(QText("Импорт файла ключей предыдущей версии"), this, [this] { ImportKeysClick(); });
    popup->addAction(QText("Экспорт файла ключей"), this, [this] { ExportKeysClick(); });
    // The point is mapped from the viewport, since a scroll area reports its context menu position
    // in viewport coordinates.
    connect(KeyGrid, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(KeyGrid->viewport()->mapToGlobal(at)); });
    auto* headerPopup = new QMenu(KeyHeader);
    headerPopup->addAction(QText("Изменить название текущей группы ключей"), this,
                           [this] { RenameKeyGroupClick(); });
    connect(KeyHeader, &QWidget::customContextMenuRequested, this,
            [this, headerPopup](const QPoint& at) { headerPopup->popup(KeyHeader->mapToGlobal(at)); });

    // Runs the key editor on record. record is overwritten only when the dialog is accepted, and
    // the return value says whether it was.
    EditKey = [this](TMCODE& record) {
        TFormTmEditor editor(this);
        editor.LoadRecord(record);
        if (editor.exec() != QDialog::Accepted)
            return false;
        record = editor.KeyRecord;
        return true;
    };
    // group is both input (the preselected group) and output. It changes only when the dialog is
    // accepted with a group from 0 to 7; otherwise the result is false and group keeps its value.
    PickKeyGroup = [this](const QString& caption, int& group) {
        TFormSelKeyGrp picker(this);
        picker.setWindowTitle(caption);
        picker.SelectedGroup = group;
        if (picker.exec() != QDialog::Accepted || picker.SelectedGroup < 0 || picker.SelectedGroup > 7)
            return false;
        group = picker.SelectedGroup;
        return true;
    };
}

// Blanks every row and marks each one -1, then writes one row per key of the current group, adding
// rows as needed. Rows are only ever added here, so the grid keeps its largest row count.
void TFormSetup::FillKeyGrid() {
    for (int r = 0; r < KeyGrid->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            KeyGrid->SetCell(r, c, "");
    for (int r = 0; r < KeyGrid->rowCount(); ++r)
        KeyGrid->item(r, 0)->setData(IndexRole, -1);
    const std::string groupName = GetKeyGroupName(KeyGroup);
    int r = 0;
    // key.Index ties each row to its record in TmCodes. The handlers therefore act on the stored
    // index, not on the row position.
    for (const KeyGridRow& key : KeyGroupRows(TmCodes, KeyGroup)) {
        if (r >= KeyGrid->rowCount())
            KeyGrid->setRowCount(r + 1);
        // Column 0 shows the 1-based position, so the third key shows "3".
        KeyGrid->SetCell(r, 0, std::to_string(r + 1));
        KeyGrid->SetCell(r, 1, key.Code);
        KeyGrid->SetCell(r, 2, key.Name);
        KeyGrid->SetCell(r, 3, groupName);
        KeyGrid->item(r, 0)->setData(IndexRole, key.Index);
        ++r;
    }
    KeyGrid->viewport()->update();
}

// Returns the TmCodes index of the current row. It returns -1 when no row is current, the row has
// no item, or the row is empty.
int TFormSetup::SelectedKeyIndex() const {
    const int row = KeyGrid->currentRow();
    if (row < 0 || !KeyGrid->item(row, 0))
        return -1;
    const QVariant index = KeyGrid->item(row, 0)->data(IndexRole);
    return index.isValid() ? index.toInt() : -1;
}

void TFormSetup::SelectKeyGroup(int group) {
    // Values outside the eight sections are ignored.
    if (group < 0 || group > 7)
        return;
    KeyGroup = static_cast<std::uint8_t>(group);
    FillKeyGrid();
    // After the refill, the code cell of the first row becomes current.
    KeyGrid->setCurrentCell(0, 1);
}

// The new record is preset to the current group and added only if the editor is accepted. The grid
// is refilled either way.
void TFormSetup::AddKeyClick() {
    TMCODE record;
    record.Group = KeyGroup;
    if (EditKey(record))
        TmCodes.Add(record);
    FillKeyGrid();
}

// Reads the record by its stored index, edits it, and writes it back in the same place only if
// accepted. An empty row or a failed read does nothing.
void TFormSetup::ChangeKeyClick() {
    const int index = SelectedKeyIndex();
    TMCODE record;
    if (index < 0 || !TmCodes.ReadAt(record, index))
        return;
    if (EditKey(record))
        TmCodes.Replace(record, index);
    FillKeyGrid();
}

void TFormSetup::DeleteKeyClick() {
    const int index = SelectedKeyIndex();
    if (index < 0)
        return;
    // The key is removed only after a yes answer.
    if (!AskYesNo(QText("Вы действительно хотите удалить ключ...?")))
        return;
    TmCodes.DeleteAt(index);
    FillKeyGrid();
}

// Adds a copy of the record in the chosen group and keeps the original. Choosing the current group
// adds a duplicate there.
void TFormSetup::CopyKeyToGroupClick() {
    const int index = SelectedKeyIndex();
    TMCODE record;
    if (index < 0 || !TmCodes.ReadAt(record, index))
        return;
    int group = KeyGroup;
    if (!PickKeyGroup(QText("Добавить в группу..."), group))
        return;
    record.Group = static_cast<std::uint8_t>(group);
    TmCodes.Add(record);
    FillKeyGrid();
}

void TFormSetup::MoveKeyToGroupClick() {
    const int index = SelectedKeyIndex();
    TMCODE record;
    if (index < 0 || !TmCodes.ReadAt(record, index))
        return;
    int group = KeyGroup;
    if (!PickKeyGroup(QText("Переместить в группу..."), group))
        return;
    // How the record is moved is left to MoveKeyToGroup.
    MoveKeyToGroup(TmCodes, record, static_cast<std::uint8_t>(group));
    FillKeyGrid();
}

// The name changes only when an answer is given, is non-empty and SetKeyGroupName accepts it. The
// header caption is then updated too, and the grid is refilled for column 3.
void TFormSetup::RenameKeyGroupClick() {
    const auto answer = InputQuery(QText("Изменение названия группы"), QText("Введите название группы"),
                                   QString::fromStdString(GetKeyGroupName(KeyGroup)));
    if (!answer || answer->isEmpty() || !SetKeyGroupName(KeyGroup, answer->toStdString()))
        return;
    KeyHeader->model()->setHeaderData(KeyGroup, Qt::Horizontal, *answer);
    FillKeyGrid();
}

void TFormSetup::ImportKeysClick() {
    TmCodes.ImportCodes();
    FillKeyGrid();
    // After importing, the first row's code cell becomes current.
    KeyGrid->setCurrentCell(0, 1);
}

// Creates the Export directory under the program path if needed. Because of &&, ExportIni is
// called only once the directory exists, and the message reports which outcome occurred.
void TFormSetup::ExportKeysClick() {
    const bool written = ForceDirectories(MakeProgramPath("Export")) &&
                         TmCodes.ExportIni(MakeProgramPath("Export\\TouchMemory.ini"));
    if (written)
        ShowBox(QText("Внимание"), QText("Файл \"TouchMemory.ini\" успешно создан в подкаталоге Export..."),
                false);
    else
        ShowBox(QText("Внимание"),
                QText("Не удалось создать файл \"TouchMemory.ini\" в подкаталоге Export..."), true);
}
