/*
 * A dialog that lists the picture-set files for a device kind, or all sets, previews the first
 * pictures of the selected set and accepts with FileName holding its path. Changing the current
 * row runs SelectEntry, which sets FileName and enables "Выбрать" only when at least one picture
 * could be shown. ButtonSelectClick then also requires the set to lie in the program folder. The
 * extra search folder FindDir is read from and written to the main settings file.
 */
#include "ui/pictures/form_sel_iml.h"

#include "core/pictures/picture_set_file.h"
#include "core/pictures/picture_set_scan.h"
#include "core/settings/settings.h"
#include "ui/form_placement.h"
#include "ui/picture_list.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

constexpr std::string_view Section = "FormSelIml";
constexpr int PreviewTop = 8;
constexpr int PreviewGap = 8;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// An empty path is rejected before stat is called; otherwise only an existing regular file counts.
bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TFormSelIml::TFormSelIml(QWidget* owner, std::uint8_t kind) : QDialog(owner), Kind(kind) {
    setObjectName("FormSelIml");
    setWindowTitle(QStringLiteral("Выбор набора картинок: "));
    resize(520, 420);
    // Without a main settings file, FindDir starts empty.
    if (MainSettingsFile)
        FindDir = MainSettingsFile->ReadString(Section, "FindDir", "");

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckBoxShowAll = new QCheckBox(QStringLiteral("Показать все наборы картинок"), this);
    left->addWidget(ListBox1, 1);
    left->addWidget(CheckBoxShowAll);
    body->addLayout(left, 1);
    PanelPreview = new QFrame(this);
    PanelPreview->setObjectName("PanelPreview");
    PanelPreview->setFrameShape(QFrame::StyledPanel);
    for (QLabel*& preview : Previews) {
        preview = new QLabel(PanelPreview);
        preview->hide();
    }
    PanelPreview->hide();
    body->addWidget(PanelPreview);
    layout->addLayout(body, 1);

    Bottom_ = new QWidget(this);
    // The bottom strip has a fixed height, and resizeEvent recentres the button in it.
    Bottom_->setFixedHeight(36);
    ButtonSelect = new QPushButton(QStringLiteral("Выбрать"), Bottom_);
    ButtonSelect->resize(100, 28);
    ButtonSelect->setEnabled(false);
    ButtonSelect->setDefault(true);
    layout->addWidget(Bottom_);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Добавить каталог для поиска набора картинок")),
            &QAction::triggered, this, [this] { AddFindDirClick(); });
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos)); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { SelectEntry(row); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ButtonSelectClick(); });
    connect(CheckBoxShowAll, &QCheckBox::toggled, this, [this] { FillList(); });
    connect(ButtonSelect, &QPushButton::clicked, this, [this] { ButtonSelectClick(); });

    LoadFormPosition(this);
    // The list is filled last, once every widget it touches exists.
    FillList();
}

void TFormSelIml::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}

void TFormSelIml::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // This centres the button horizontally. For example, a strip 500 wide and a button 100 wide
    // puts it at x = 200.
    ButtonSelect->move((Bottom_->width() - ButtonSelect->width()) / 2, 4);
}

void TFormSelIml::HidePreview() {
    PanelPreview->hide();
    for (QLabel* preview : Previews) {
        preview->clear();
        preview->hide();
    }
}

void TFormSelIml::AddSets(const std::vector<std::string>& files) {
    // Signals are blocked so that adding items does not run SelectEntry; callers choose the
    // current row themselves afterwards.
    const QSignalBlocker quiet(ListBox1);
    for (const std::string& file : files)
        ListBox1->addItem(Q(file));
}

void TFormSelIml::FillList() {
    {
        // Clearing under the blocker keeps the row change to -1 from running SelectEntry; the same
        // reset is done explicitly below.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    HidePreview();
    ButtonSelect->setEnabled(false);
    FileName.clear();
    AddSets(FindPictureSets(Kind, CheckBoxShowAll->isChecked(), FindDir));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0); // previews it
}

void TFormSelIml::SelectEntry(int index) {
    HidePreview();
    ButtonSelect->setEnabled(false);
    FileName.clear();
    if (index < 0 || index >= ListBox1->count())
        return;
    FileName = ListBox1->item(index)->text().toStdString();
    const TPictureSetKeys keys = ReadPictureSet(FileName);
    // Unlike in the picture manager, a missing Transparent key counts as off here.
    const bool transparent = keys.TransparentOr(false);
    int top = PreviewTop;
    int shown = 0;
    int firstWidth = 0;
    for (int n = 0; n < PreviewCount; ++n) {
        // Preview label n always belongs to picture n. Skipped pictures leave their label hidden
        // and do not advance the vertical position.
        const std::string name = keys.Images[static_cast<std::size_t>(n)].value_or("");
        const std::string path = PictureFilePath(name);
        if (!IsFile(path))
            continue;
        QImage picture(Q(path));
        if (picture.isNull())
            continue;
        PixmapImageList one;
        one.SetSize(picture.width(), picture.height());
        if (transparent)
            one.AddMasked(picture, QColor(picture.pixel(0, picture.height() - 1)));
        else
            one.Add(picture);
        QLabel* preview = Previews[static_cast<std::size_t>(n)];
        preview->setPixmap(one.Picture(0));
        preview->setGeometry(16, top, picture.width(), picture.height());
        preview->show();
        // The pictures stack downward with 8-pixel gaps. For example, pictures 32 and 48 high are
        // placed at 8 and 48, and top ends at 104.
        top += picture.height() + PreviewGap;
        if (shown++ == 0)
            firstWidth = picture.width();
    }
    // A set with no showable picture is not a choice, and "Выбрать" stays disabled.
    if (shown == 0) {
        FileName.clear();
        return;
    }
    // The panel is as wide as the first shown picture plus 16 pixels on each side.
    PanelPreview->setFixedWidth(firstWidth + 32);
    PanelPreview->setMinimumHeight(top);
    PanelPreview->show();
    ButtonSelect->setEnabled(true);
}

void TFormSelIml::ButtonSelectClick() {
    if (FileName.empty())
        return;
    // A map names its picture sets inside the program folder only.
    if (PictureFilePath(FileName).empty()) {
        Dialogs.Message(this, OutsideProgramFolderText, Q(FileName), QMessageBox::Critical);
        return;
    }
    accept();
}

void TFormSelIml::AddFindDirClick() {
    const std::string file = Dialogs.OpenFileName(this, QStringLiteral("Выбор набора картинок"),
                                                  QStringLiteral("Набор картинок (*.iml)"), FindDir);
    if (file.empty())
        return;
    // The chosen file's folder becomes the search folder, and its sets are appended without
    // clearing the list.
    FindDir = FolderOfFile(file);
    AddSets(FindPictureSetsIn(FindDir, Kind, CheckBoxShowAll->isChecked()));
    // The first entry is selected only when nothing is current yet.
    if (ListBox1->currentRow() < 0 && ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    if (MainSettingsFile)
        MainSettingsFile->WriteString(Section, "FindDir", FindDir);
}
