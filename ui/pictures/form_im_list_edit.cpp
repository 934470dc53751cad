/*
 * The picture-set editor dialog. PictureNames is its real state: opening a set, New and the
 * context-menu actions all change it, and each change ends in BuildPictureSetImages. That call
 * rebuilds Images and the icon list from the names and the transparency checkbox. MenuItem holds
 * the row the context menu was opened on and is reset to -1 after each change. OpenFileName and
 * SaveFileName give the file dialogs their start, and SaveSet writes the names with
 * WritePictureSet.
 */
#include "ui/pictures/form_im_list_edit.h"

#include "core/pictures/picture_set_edit.h"
#include "core/pictures/picture_set_file.h"
#include "ui/form_placement.h"
#include "ui/picture_list.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

const QString SetFilter = QStringLiteral("Набор картинок (*.iml)");
const QString SaveSetFilter = QStringLiteral("Набор  картинок (*.iml)");
const QString BitmapFilter = QStringLiteral("Bitmaps (*.bmp)");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// True only for a regular file that stat reaches; folders and empty paths are false.
bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

QString SizeText(int width, int height) {
    return QString::number(width) + "x" + QString::number(height);
}

} // namespace

TFormImListEdit::TFormImListEdit(QWidget* owner) : QDialog(owner) {
    setObjectName("FormImListEdit");
    setWindowTitle(QStringLiteral("Редактор набора картинок"));
    resize(560, 420);
    // Images must exist before any build, so the dialog starts with an empty list.
    ResetImages();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Файл"));
    connect(menu->addAction(QStringLiteral("&Открыть")), &QAction::triggered, this, [this] { OpenClick(); });
    connect(menu->addAction(QStringLiteral("&Сохранить")), &QAction::triggered, this,
            [this] { SaveClick(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Выход")), &QAction::triggered, this, &QDialog::reject);
    layout->setMenuBar(menuBar);

    ToolBar1 = new QToolBar(this);
    connect(ToolBar1->addAction(QStringLiteral("Создать новый набор")), &QAction::triggered, this,
            [this] { NewSetClick(); });
    connect(ToolBar1->addAction(QStringLiteral("&Открыть")), &QAction::triggered, this,
            [this] { OpenClick(); });
    connect(ToolBar1->addAction(QStringLiteral("&Записать")), &QAction::triggered, this,
            [this] { SaveClick(); });
    layout->addWidget(ToolBar1);

    ListView1 = new QListWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setMovement(QListView::Static);
    ListView1->setSpacing(8);
    // A custom context menu, so the handler below can ignore clicks outside any item.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(ListView1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    CheckBoxTransparent = new QCheckBox(QStringLiteral("Прозрачный набор картинок"), this);
    ButtonClose = new QPushButton(QStringLiteral("&Закрыть"), this);
    ButtonClose->setAutoDefault(false);
    bottom->addWidget(CheckBoxTransparent);
    bottom->addStretch();
    bottom->addWidget(ButtonClose);
    layout->addLayout(bottom);

    auto* status = new QStatusBar(this);
    StatusPanel0 = new QLabel(status);
    StatusPanel1 = new QLabel(status);
    status->addWidget(StatusPanel0, 3);
    status->addWidget(StatusPanel1, 1);
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Заменить...")), &QAction::triggered, this,
            [this] { ReplaceClick(); });
    connect(PopupMenu1->addAction(QStringLiteral("Открыть в редакторе")), &QAction::triggered, this,
            [this] { OpenInEditorClick(); });
    connect(PopupMenu1->addAction(QStringLiteral("Добавить перед текущей...")), &QAction::triggered, this,
            [this] { InsertBeforeClick(); });
    connect(PopupMenu1->addAction(QStringLiteral("Добавить после текущей...")), &QAction::triggered, this,
            [this] { InsertAfterClick(); });
    ActionMove = PopupMenu1->addAction(QStringLiteral("Переместить в ..."));
    connect(ActionMove, &QAction::triggered, this, [this] { MoveClick(); });
    connect(PopupMenu1->addAction(QStringLiteral("&Удалить")), &QAction::triggered, this,
            [this] { DeleteClick(); });

    // Only a click on an item opens the menu, with that item's row.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = ListView1->indexAt(pos);
        if (index.isValid())
            ShowItemMenu(index.row(), ListView1->viewport()->mapToGlobal(pos));
    });
    // Toggling transparency rebuilds every icon with or without the mask.
    connect(CheckBoxTransparent, &QCheckBox::toggled, this, [this] { BuildPictureSetImages(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // Restores the saved window position; done() stores it again however the dialog closes.
    LoadFormPosition(this);
}

TFormImListEdit::~TFormImListEdit() = default;

// Every way of closing (Exit, Close, Escape) goes through done(), so the position is always saved
// here.
void TFormImListEdit::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}

void TFormImListEdit::ResetImages() {
    Images = std::make_unique<PixmapImageList>();
}

// Names are taken in order until the first one whose picture file is missing; that one is reported
// and it and the rest are left out.
void TFormImListEdit::LoadPictureSet(const std::string& file) {
    PictureNames.clear();
    ListView1->clear();
    ResetImages();
    OpenFileName = file;
    StatusPanel0->setText(Q(file));
    const TPictureSetKeys keys = ReadPictureSet(file);
    {
        // Signals are blocked so that setting the checkbox does not start a build before the names
        // are read.
        const QSignalBlocker quiet(CheckBoxTransparent);
        CheckBoxTransparent->setChecked(keys.TransparentOr(false));
    }
    for (const std::string& name : keys.LeadingImages()) {
        if (!PictureFileExists(name)) {
            Dialogs.Message(this, FileNotFoundText, Q(name), QMessageBox::Critical);
            break;
        }
        PictureNames.push_back(name);
    }
    BuildPictureSetImages();
    // The save dialog then starts at the set that was opened.
    SaveFileName = file;
}

void TFormImListEdit::BuildPictureSetImages() {
    ListView1->clear();
    ResetImages();
    StatusPanel1->clear();
    // The build stops at the first missing or unreadable picture. Later names stay in PictureNames
    // but get no icon, and the caption number n matches the row.
    for (std::size_t n = 0; n < PictureNames.size(); ++n) {
        const std::string& name = PictureNames[n];
        QString caption = QStringLiteral("Картинка ") + QString::number(n);
        const std::string path = PictureFilePath(name);
        if (!IsFile(path)) {
            Dialogs.Message(this, FileNotFoundText, Q(name), QMessageBox::Critical);
            break;
        }
        const QImage picture(Q(path));
        if (picture.isNull())
            break;
        // The first picture fixes the size and the icon size. A later picture of another size is
        // cut or padded, and its caption shows its own size; for example, a 40x20 picture in a
        // 32x32 set gets " (Ошибка размера: 40x20)".
        if (Images->Width() == 1) {
            Images->SetSize(picture.width(), picture.height());
            ListView1->setIconSize(QSize(picture.width(), picture.height()));
            StatusPanel1->setText(QStringLiteral("Размер: ") + SizeText(picture.width(), picture.height()));
        } else if (picture.width() != Images->Width() || picture.height() != Images->Height()) {
            caption +=
                QStringLiteral(" (Ошибка размера: ") + SizeText(picture.width(), picture.height()) + ")";
        }
        if (CheckBoxTransparent->isChecked()) {
            const QImage fitted = Images->FitToSize(picture);
            Images->AddMasked(fitted, QColor(fitted.pixel(0, fitted.height() - 1)));
        } else {
            Images->Add(picture);
        }
        // Picture(n) is the one just added, because each earlier name added exactly one picture.
        auto* item = new QListWidgetItem(QIcon(Images->Picture(static_cast<int>(n))), caption, ListView1);
        item->setToolTip(caption + QStringLiteral("\nФайл: ") + Q(name));
    }
}

void TFormImListEdit::ShowItemMenu(int index, const QPoint& globalPos) {
    if (index < 0 || index >= static_cast<int>(PictureNames.size()))
        return;
    MenuItem = index;
    // Moving is offered only when there are at least two pictures.
    ActionMove->setVisible(PictureNames.size() > 1);
    PopupMenu1->popup(globalPos);
}

void TFormImListEdit::NamesChanged() {
    BuildPictureSetImages();
    MenuItem = -1;
}

// Returns empty on cancel or for a file outside the program folder; otherwise the name in the form
// PictureFileName gives.
std::string TFormImListEdit::ChooseBitmap(const std::string& start) {
    const std::string file =
        Dialogs.OpenFileName(this, QStringLiteral("Выбор картинки"), BitmapFilter, PictureFilePath(start));
    if (file.empty())
        return {};
    // The set names its pictures inside the program folder only.
    if (PictureFilePath(file).empty()) {
        Dialogs.Message(this, OutsideProgramFolderText, Q(file), QMessageBox::Critical);
        return {};
    }
    return PictureFileName(file);
}

void TFormImListEdit::ReplaceClick() {
    if (MenuItem < 0 || MenuItem >= static_cast<int>(PictureNames.size()))
        return;
    const std::string& current = PictureNames[static_cast<std::size_t>(MenuItem)];
    // The replacement is confirmed before the file dialog opens.
    if (!Dialogs.Ask(this, QStringLiteral("Действительно заменить картинку?..."), Q(current)))
        return;
    const std::string file = ChooseBitmap(current);
    if (file.empty())
        return;
    PictureNames[static_cast<std::size_t>(MenuItem)] = file;
    NamesChanged();
}

void TFormImListEdit::OpenInEditorClick() {
    if (MenuItem < 0 || MenuItem >= static_cast<int>(PictureNames.size()))
        return;
    const std::string path = PictureFilePath(PictureNames[static_cast<std::size_t>(MenuItem)]);
    if (!path.empty())
        Dialogs.OpenFile(path);
}

void TFormImListEdit::InsertBeforeClick() {
    if (MenuItem < 0 || MenuItem >= static_cast<int>(PictureNames.size()))
        return;
    const std::string file = ChooseBitmap(PictureNames[static_cast<std::size_t>(MenuItem)]);
    if (file.empty())
        return;
    // Inserting at MenuItem moves the current picture one place down.
    PictureNames.insert(PictureNames.begin() + MenuItem, file);
    NamesChanged();
}

void TFormImListEdit::InsertAfterClick() {
    if (MenuItem < 0 || MenuItem >= static_cast<int>(PictureNames.size()))
        return;
    const std::string file = ChooseBitmap(PictureNames[static_cast<std::size_t>(MenuItem)]);
    if (file.empty())
        return;
    PictureNames.insert(PictureNames.begin() + MenuItem + 1, file);
    NamesChanged();
}

void TFormImListEdit::MoveClick() {
    const int count = static_cast<int>(PictureNames.size());
    if (MenuItem < 0 || MenuItem >= count || count < 2)
        return;
    // The input starts with the current number.
    std::string text = std::to_string(MenuItem);
    if (!Dialogs.Input(this, QStringLiteral("Номер картинки"), QStringLiteral("Введите новый номер"), text))
        return;
    // PictureMoveTarget turns the typed text into a target index or nothing; nothing leaves the
    // order unchanged.
    const std::optional<int> target = PictureMoveTarget(text, MenuItem, count);
    if (!target)
        return;
    MovePictureName(PictureNames, MenuItem, *target);
    NamesChanged();
}

void TFormImListEdit::DeleteClick() {
    if (MenuItem < 0 || MenuItem >= static_cast<int>(PictureNames.size()))
        return;
    if (!Dialogs.Ask(this, QStringLiteral("Действительно удалить картинку?..."),
                     Q(PictureNames[static_cast<std::size_t>(MenuItem)])))
        return;
    PictureNames.erase(PictureNames.begin() + MenuItem);
    NamesChanged();
}

// The set is cleared first, so cancelling the picture choice leaves an empty set.
void TFormImListEdit::NewSetClick() {
    PictureNames.clear();
    ListView1->clear();
    ResetImages();
    StatusPanel1->clear();
    MenuItem = -1;
    const std::string file = ChooseBitmap("");
    if (file.empty())
        return;
    PictureNames.push_back(file);
    BuildPictureSetImages();
}

void TFormImListEdit::OpenClick() {
    const std::string file =
        Dialogs.OpenFileName(this, QStringLiteral("Открыть набор картинок"), SetFilter, OpenFileName);
    if (!file.empty())
        LoadPictureSet(file);
}

// False on cancel; otherwise SaveSet's result.
bool TFormImListEdit::SaveClick() {
    const std::string file = Dialogs.SaveFileName(this, QStringLiteral("Записать набор картинок"),
                                                  SaveSetFilter, QStringLiteral("iml"), SaveFileName);
    if (file.empty())
        return false;
    return SaveSet(file);
}

bool TFormImListEdit::SaveSet(const std::string& file) {
    std::vector<std::string> names;
    // Names go through PictureFileName again before they are written.
    for (const std::string& name : PictureNames)
        names.push_back(PictureFileName(name));
    if (WritePictureSet(file, CheckBoxTransparent->isChecked(), names)) {
        // Only a successful write changes the remembered file and the status text.
        SaveFileName = file;
        StatusPanel0->setText(Q(file));
        return true;
    }
    Dialogs.Message(this, SaveFailedText, Q(file), QMessageBox::Critical);
    return false;
}
