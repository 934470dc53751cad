/*
 * Builds a folder-choosing dialog whose drive list, folder tree and path box keep each other in
 * step. A double-click in the tree writes that folder's path into the box. Typing a path that
 * names an existing folder selects and reveals it in the tree. Picking a drive moves the tree's
 * current item to that root. The button only accepts the dialog, so the chosen folder is whatever
 * text Path holds at that moment.
 */
#include "ui/dialogs/form_sel_dir.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TFormSelDir::TFormSelDir(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSelDir");
    setWindowTitle(QStringLiteral("Выбор каталога"));
    auto* layout = new QVBoxLayout(this);
    Drives = new QComboBox(this);
    // Only volumes that are valid and ready are listed, so a drive without media gives no entry.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            Drives->addItem(volume.rootPath());
    layout->addWidget(Drives);
    Model_ = new QFileSystemModel(this);
    Model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Model_->setRootPath(QDir::rootPath());
    Folders = new QTreeView(this);
    Folders->setModel(Model_);
    // Column 0 shows the folder name; every other model column is hidden, so the tree shows names
    // alone.
    for (int column = 1; column < Model_->columnCount(); ++column)
        Folders->hideColumn(column);
    Folders->setHeaderHidden(true);
    layout->addWidget(Folders, 1);
    Path = new QLineEdit(this);
    Path->setObjectName("Path");
    layout->addWidget(Path);
    auto* choose = new QPushButton(QStringLiteral("Выбрать"), this);
    layout->addWidget(choose, 0, Qt::AlignHCenter);
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(Path, &QLineEdit::textChanged, this, &TFormSelDir::PathChanged);
    connect(Folders, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { Path->setText(Model_->filePath(index)); });
    connect(Drives, &QComboBox::currentTextChanged, this,
            [this](const QString& root) { Folders->setCurrentIndex(Model_->index(root)); });
}

void TFormSelDir::PathChanged(const QString& text) {
    // Text that is not an existing folder, such as a half-typed path, leaves the tree where it is.
    if (!QFileInfo(text).isDir())
        return;
    const QModelIndex index = Model_->index(text);
    Folders->setCurrentIndex(index);
    Folders->scrollTo(index);
}
