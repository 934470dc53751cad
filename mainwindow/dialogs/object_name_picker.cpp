/*
 * Lists the map's named objects, or the properties of one object, and returns the line the user
 * picks. Each show rebuilds the list by Mode. Mode 0 takes rows from the point list snapshot and
 * from the host's graphs, texts and plug-in objects. Mode 1 asks the plug-in object itself or the
 * property lister for names. Double click, Return, Enter or Space confirms the current row, and
 * closing saves the placement and the list font.
 */
#include "mainwindow/dialogs/object_name_picker.h"

#include "core/plugins/plugin_object.h"
#include "core/record/point_list.h"
#include "mainwindow/dialogs/map_dialog_host.h"
#include "ui/font_settings.h"
#include "ui/form_placement.h"

#include <QFontDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Serves as the window's object name and as the section the list font is kept under.
constexpr const char* Section = "FormSelObjName";

} // namespace

TFormSelObjName::TFormSelObjName(QWidget* owner, TMapDialogHost& map, PropertyLister properties)
    : QDialog(owner), Map_(map), Properties_(std::move(properties)) {
    setObjectName(Section);
    setWindowTitle("Переменная объекта");
    ListBox1_ = new QListWidget;
    ListBox1_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1_);
    Popup_ = new QMenu(this);
    connect(Popup_->addAction("Шрифт"), &QAction::triggered, this, &TFormSelObjName::pmFontClick);
    ListBox1_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1_, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Popup_->popup(ListBox1_->mapToGlobal(at)); });
    connect(ListBox1_, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    resize(300, 400);
    LoadFormPosition(this);
    LoadFont(ListBox1_, Section, 14);
}

void TFormSelObjName::FormShow() {
    ListBox1_->clear();
    Rows_.clear();
    if (Mode == ModeObjects) {
        std::vector<std::string> plugins;
        // Plug-in names are copied inside the host's locked visit, and the rows are built
        // afterwards from the copies.
        Map_.ForEachPluginObject([&](TPluginObject& object) { plugins.push_back(object.GetProgName()); });
        // Rows_ keeps the same order as the list items, so a row index yields the text, its kind
        // and its object.
        Rows_ = ObjectPickerRows(PointList.Snapshot(), Map_.GraphList(), Map_.MapTextList(), plugins);
        for (const TObjectPickerRow& row : Rows_)
            ListBox1_->addItem(QString::fromStdString(row.Text));
        return;
    }
    std::vector<std::string> names;
    // The plug-in object is found by program name and the first match wins; with no match the list
    // stays empty.
    if (KindCode_ == PickerKindPlugin) {
        bool found = false;
        Map_.ForEachPluginObject([&](TPluginObject& object) {
            if (!found && object.GetProgName() == ObjectName_) {
                found = true;
                names = PluginObjectPropertyNames(object);
            }
        });
    } else if (Properties_) {
        // Without a lister, kinds other than plug-ins show an empty list.
        Properties_(names, KindCode_, CommonProperties);
    }
    for (const std::string& name : names)
        ListBox1_->addItem(QString::fromStdString(name));
}

void TFormSelObjName::ListBox1DblClick() {
    const int row = ListBox1_->currentRow();
    // With no current row nothing is chosen and the window stays open.
    if (row < 0)
        return;
    Result_ = ListBox1_->item(row)->text().toStdString();
    if (Mode == ModeObjects && static_cast<std::size_t>(row) < Rows_.size()) {
        KindCode_ = Rows_[static_cast<std::size_t>(row)].KindCode;
        Object_ = Rows_[static_cast<std::size_t>(row)].Point;
        ObjectName_ = Result_;
        // The full stop lets the caller append a property name at once, so a row "Pump1" gives
        // "Pump1.", with KindCode and Object taken from that row.
        Result_ += ".";
    }
    accept();
}

void TFormSelObjName::pmFontClick() {
    bool ok = false;
    const QFont font =
        QFontDialog::getFont(&ok, ListBox1_->font(), this, QString(), QFontDialog::DontUseNativeDialog);
    if (ok)
        ListBox1_->setFont(font);
}

void TFormSelObjName::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// The placement and the font are saved whether the window is accepted or rejected.
void TFormSelObjName::done(int result) {
    SaveFormPosition(this);
    SaveFont(Section, ListBox1_);
    QDialog::done(result);
}

bool TFormSelObjName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // These keys act like a double click and are consumed, so the list does not handle them as
        // well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ListBox1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
