// The settings dialog's page "ЦМВ": the list of line controllers in "Cmv.ini", changed at once.
#include "mainwindow/settings/form_setup.h"

#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "mainwindow/settings/setup_editors.h"
#include "mainwindow/settings/setup_lists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a named push button owned by parent and appends it to layout.
QPushButton* Button(QWidget* parent, QBoxLayout* layout, const char* caption, const char* name) {
    auto* button = new QPushButton(QText(caption), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

} // namespace

// Builds the controller list and its buttons. Every action uses the list row as the record
// position, so the list order must match the record order.
void TFormSetup::BuildLinePage() {
    QVBoxLayout* column = Builder_.Column(2);
    QWidget* page = column->parentWidget();
    auto* row = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QText("Список блоков ЦМВ"), page));
    ListCmv = new QListWidget(page);
    ListCmv->setObjectName("ListCmv");
    ListCmv->setContextMenuPolicy(Qt::CustomContextMenu);
    listColumn->addWidget(ListCmv);
    row->addLayout(listColumn, 1);
    auto* buttons = new QVBoxLayout;
    connect(Button(page, buttons, "&Добавить", "ButtonAddCmv"), &QPushButton::clicked, this,
            [this] { AddLineClick(); });
    connect(Button(page, buttons, "&Изменить", "ButtonChangeCmv"), &QPushButton::clicked, this,
            [this] { ChangeLineClick(); });
    connect(Button(page, buttons, "&Удалить", "ButtonDeleteCmv"), &QPushButton::clicked, this,
            [this] { DeleteLineClick(); });
    connect(Button(page, buttons, "&Журнал", "ButtonCmvLog"), &QPushButton::clicked, this,
            [this] { ShowLogWindow("Журнал подключения ЦМВ...", "Cmv.log"); });
    connect(Button(page, buttons, "&Таймаут", "ButtonCmvTimeout"), &QPushButton::clicked, this,
            [this] { LineTimeoutClick(); });
    // The settings dialog is rejected before the command window opens.
    connect(Button(page, buttons, "Команда", "ButtonCmvCommand"), &QPushButton::clicked, this, [this] {
        reject();
        SetupEditors().ShowLineCommandWindow();
    });
    buttons->addStretch();
    row->addLayout(buttons);
    column->insertLayout(0, row, 1);
    connect(ListCmv, &QListWidget::itemDoubleClicked, this, [this] { ChangeLineClick(); });

    auto* popup = new QMenu(ListCmv);
    popup->setObjectName("PopupCmv");
    // The list is cleared only when DeleteAllLines reports success.
    popup->addAction(QText("Удалить все ЦМВ"), this, [this] {
        if (DeleteAllLines())
            ListCmv->clear();
    });
    connect(ListCmv, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(ListCmv->mapToGlobal(at)); });
}

// Rebuilds the list from scratch with the texts given by LineListTexts.
void TFormSetup::FillLineList() {
    ListCmv->clear();
    for (const std::string& text : LineListTexts())
        ListCmv->addItem(QString::fromStdString(text));
}

// The editor works on a copy, so record is overwritten only when the editor accepts.
bool TFormSetup::EditLine(CMVINFO& record) {
    CMVINFO copy = record;
    if (!SetupEditors().EditLine(this, copy))
        return false;
    record = copy;
    return true;
}

void TFormSetup::AddLineClick() {
    // NextRay is advanced before the new record is built and undone on cancel or on a failed save.
    // For example, with NextRay at 3 the record is built with 4, and cancelling puts it back to 3.
    // After success, NextRayAfterAdd picks the next value.
    ++NextRay;
    CMVINFO record = NewLineRecord(NextRay);
    if (!EditLine(record)) {
        --NextRay;
        return;
    }
    // The save position equals the current count, so the record goes after the last one.
    if (!CmvInfoSave(record, ListCmv->count())) {
        --NextRay;
        return;
    }
    ListCmv->addItem(QString::fromStdString(CmvInfoDescribe(record)));
    LinesChanged = true;
    NextRay = NextRayAfterAdd(NextRay, record);
}

void TFormSetup::ChangeLineClick() {
    const int n = ListCmv->currentRow();
    CMVINFO record;
    // Nothing happens if no row is current, loading fails or the edit is cancelled.
    if (n < 0 || !CmvInfoLoad(record, n) || !EditLine(record))
        return;
    if (!CmvInfoSave(record, n))
        return;
    ListCmv->item(n)->setText(QString::fromStdString(CmvInfoDescribe(record)));
    LinesChanged = true;
}

void TFormSetup::DeleteLineClick() {
    const int n = ListCmv->currentRow();
    // The item is removed only after the record is deleted, which keeps the list and the records
    // aligned.
    if (n < 0 || !CmvInfoDelete(n))
        return;
    delete ListCmv->takeItem(n);
    LinesChanged = true;
}

// Offers the current timeout for editing. An answer that ParseCmvTimeout rejects changes nothing;
// an accepted one is stored and passed to Threads.
void TFormSetup::LineTimeoutClick() {
    const auto answer =
        InputQuery(QText("Таймаут обмена с ЦМВ"), QText("Задайте величину таймаута 30-2000 млсек"),
                   QString::number(CmvTimeOut.load()));
    if (!answer)
        return;
    const auto timeout = ParseCmvTimeout(answer->toStdString());
    if (!timeout)
        return;
    CmvTimeOut = *timeout;
    Threads.SetGatewayTimeout(*timeout);
}
