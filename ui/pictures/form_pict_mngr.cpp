/*
 * A dialog with one frame per picture of a device kind, which loads a picture set into those
 * frames, writes the frames' file names back to a set file, and exports the kind's built-in
 * pictures as bitmap files. The constructor builds the menu, the button row and one TFramePicture
 * per name in the kind's row, stacked below FramesTop inside a scrolled content widget. A frame
 * that grows emits LayoutChanged, and PostLayout merges these signals into one LayoutFrames call
 * on the next event-loop turn. LoadSet clears every frame first. SaveSet remembers the written
 * file as the next proposal of the save dialog.
 */
#include "ui/pictures/form_pict_mngr.h"

#include "core/pictures/picture_kinds.h"
#include "core/pictures/picture_set_file.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/form_placement.h"
#include "ui/picture_list.h"
#include "ui/pictures/built_in_pictures.h"
#include "ui/pictures/frame_picture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString SetFilter = QStringLiteral("Набор картинок (*.iml)");
const QString SaveSetFilter = QStringLiteral("Набор  картинок (*.iml)");
constexpr QRgb ExportBackground = 0xFFFF00FF; // magenta

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The picture as a bitmap file; a transparent list's picture drawn on the fixed magenta background.
bool SaveBitmap(const QPixmap& picture, bool transparent, const std::string& path) {
    // The image is filled with the background first and the pixmap is drawn over it, so
    // transparent pixels of the picture come out as magenta or as white.
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(transparent ? ExportBackground : 0xFFFFFFFF);
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, picture);
    }
    // The image is encoded as BMP into memory, and the whole byte array is then handed to
    // ReplaceFile. An encoding failure returns false before any file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return false;
    return ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

TFormPictMngr::TFormPictMngr(QWidget* owner, std::uint8_t kind) : QDialog(owner), Kind(kind) {
    setObjectName("FormPictMngr");
    const TPictureKindRow* row = PictureKindRow(kind);
    // The kind's title is appended only when the kind has a row; otherwise only the bare title is
    // shown.
    setWindowTitle(QStringLiteral("Менеджер картинок") + (row ? QString::fromUtf8(row->Title) : QString()));
    resize(480, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Файл"));
    connect(menu->addAction(QStringLiteral("&Открыть набор картинок...")), &QAction::triggered, this,
            [this] { OpenClick(); });
    connect(menu->addAction(QStringLiteral("&Записать набор картинок ...")), &QAction::triggered, this,
            [this] { SaveClick(); });
    QAction* exportAction = menu->addAction(QStringLiteral("Сохранить &стандартные картинки"));
    // Export is offered only for kinds below 24, the same bound that ExportClick checks again
    // before doing anything.
    exportAction->setEnabled(kind < 24);
    connect(exportAction, &QAction::triggered, this, [this] { ExportClick(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("&Выход")), &QAction::triggered, this, &QDialog::reject);
    layout->setMenuBar(menuBar);

    ScrollBox = new QScrollArea(this);
    // The content widget is not resized by the scroll area. It keeps the height LayoutFrames gives
    // it, so the area scrolls over the whole stack of frames.
    ScrollBox->setWidgetResizable(false);
    layout->addWidget(ScrollBox);
    Content_ = new QWidget;
    Content_->resize(460, FramesTop);
    ScrollBox->setWidget(Content_);

    auto* top = new QWidget(Content_);
    top->setGeometry(0, 0, 460, FramesTop);
    auto* buttons = new QHBoxLayout;
    ButtonOpen = new QPushButton(QStringLiteral("&Открыть"), top);
    ButtonSave = new QPushButton(QStringLiteral("&Записать"), top);
    ButtonClear = new QPushButton(QStringLiteral("&Очистить"), top);
    ButtonClose = new QPushButton(QStringLiteral("&Закрыть"), top);
    for (QPushButton* button : {ButtonOpen, ButtonSave, ButtonClear, ButtonClose}) {
        // With auto-default off, pressing Enter does not press whichever of these buttons has
        // focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    CheckBoxTransparent = new QCheckBox(QStringLiteral("Прозрачный набор картинок"), top);
    CheckBoxTransparent->setChecked(true);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addLayout(buttons);
    topLayout->addWidget(CheckBoxTransparent);
    connect(ButtonOpen, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(ButtonClear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);

    // Without a row no frames are made and PictureCount stays 0, which makes showEvent close the
    // window.
    if (row) {
        PictureCount = row->Count;
        for (int n = 0; n < PictureCount; ++n) {
            auto* frame = new TFramePicture(Content_);
            frame->setObjectName("FP" + QString::number(n));
            frame->Label1->setText(QString::fromUtf8(row->Names[static_cast<std::size_t>(n)]));
            // This is only a first placement at n times the default height; LayoutFrames at the
            // end of the constructor restacks the frames by their real heights.
            frame->move(4, FramesTop + n * frame->height());
            connect(frame, &TFramePicture::LayoutChanged, this, [this] { PostLayout(); });
            Frames.push_back(frame);
        }
    }
    LayoutFrames();
    LoadFormPosition(this);
}

void TFormPictMngr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (PictureCount == 0) {
        // The reject is queued, so the window closes after the show event has finished rather than
        // inside it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // A caller that sets OpenAtShow and OpenFileName before showing gets that set loaded once, on
    // the first show.
    if (OpenAtShow) {
        OpenAtShow = false;
        LoadSet(OpenFileName);
    }
}

void TFormPictMngr::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}

void TFormPictMngr::PostLayout() {
    // Several frames may grow during one load: one layout afterwards.
    if (LayoutPosted_)
        return;
    // The flag is cleared inside the timer before laying out, so a frame that grows later can post
    // a new layout.
    LayoutPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        LayoutPosted_ = false;
        LayoutFrames();
    });
}

void TFormPictMngr::LayoutFrames() {
    // The frames scroll with their content widget, so the scroll position is not subtracted here.
    int top = FramesTop;
    for (TFramePicture* frame : Frames) {
        frame->move(4, top);
        top += frame->height();
    }
    // The content height is the bottom of the last frame plus a 4-pixel margin. For example, two
    // frames of 88 give 88 + 88 + 88 + 4 = 268.
    Content_->resize(Content_->width(), top + 4);
}

void TFormPictMngr::LoadSet(const std::string& file) {
    const TPictureSetKeys keys = ReadPictureSet(file);
    // A set without a Transparent key turns the check box on.
    CheckBoxTransparent->setChecked(keys.TransparentOr(true));
    // The frames show this set only: none keeps a picture of the set shown before.
    ClearClick();
    for (int n = 0; n < PictureCount; ++n) {
        // A missing ImageN key is passed on as an empty name.
        const std::string path = keys.Images[static_cast<std::size_t>(n)].value_or("");
        if (Frames[static_cast<std::size_t>(n)]->LoadPicture(path))
            continue;
        // A failure after the first picture reports the set file as short of pictures; a failure
        // on the first reports the missing picture's path.
        if (n > 0)
            Dialogs.Message(this, QStringLiteral("Недостаточно картинок в файле..."), Q(file),
                            QMessageBox::Critical);
        else
            Dialogs.Message(this, FileNotFoundText, Q(path), QMessageBox::Critical);
        // Loading stops at the first failure, so the frames after it stay cleared from ClearClick.
        break;
    }
    // The loaded file becomes the save dialog's proposal even when loading stopped early.
    SaveFileName = file;
    PostLayout();
}

void TFormPictMngr::OpenClick() {
    const std::string file =
        Dialogs.OpenFileName(this, QStringLiteral("Открыть набор картинок"), SetFilter, OpenFileName);
    // An empty name means the dialog was cancelled, and nothing changes.
    if (file.empty())
        return;
    OpenFileName = file;
    LoadSet(file);
}

bool TFormPictMngr::SaveClick() {
    const std::string file = Dialogs.SaveFileName(this, QStringLiteral("Записать набор картинок"),
                                                  SaveSetFilter, QStringLiteral("iml"), SaveFileName);
    if (file.empty())
        return false;
    return SaveSet(file);
}

bool TFormPictMngr::SaveSet(const std::string& file) {
    std::vector<std::string> names;
    for (const TFramePicture* frame : Frames)
        names.push_back(frame->FileName().empty() ? std::string() : PictureFileName(frame->FileName()));
    if (WritePictureSet(file, CheckBoxTransparent->isChecked(), names, Kind)) {
        SaveFileName = file;
        return true;
    }
    // On failure the message is shown here, so callers need only the returned false.
    Dialogs.Message(this, SaveFailedText, Q(file), QMessageBox::Critical);
    return false;
}

void TFormPictMngr::ClearClick() {
    for (TFramePicture* frame : Frames)
        frame->Clear();
}

void TFormPictMngr::ExportClick() {
    if (Kind >= 24)
        return;
    const QString attention = QStringLiteral("Внимание");
    if (!Dialogs.Ask(this, QStringLiteral("Сохранить стандартные картинки в виде файлов?"), attention))
        return;
    // The Bmp folder is created before the name is asked for.
    ForceDirectories(MakeProgramPath("Bmp"));
    std::string answer = PictureExportName(Kind);
    if (!Dialogs.Input(this, attention, QStringLiteral("Задайте имя файла для картинок"), answer))
        return;
    const std::string base = PictureExportBase(answer);
    // An empty base means the answer lies outside the program folder.
    if (base.empty()) {
        Dialogs.Message(this, OutsideProgramFolderText, Q(answer), QMessageBox::Critical);
        return;
    }
    const std::string setFile = base + ".iml";
    // An existing set file is overwritten only after the user confirms.
    if (PictureFileExists(setFile) &&
        !Dialogs.Ask(this, QStringLiteral("Заданный файл существует!...Продолжить?"), Q(base)))
        return;

    // At least one picture is requested even when PictureCount is 0.
    const PixmapImageList* list = BuiltInPictures().KindPictureList(Kind, std::max(PictureCount, 1));
    if (!list)
        return;
    // A nonzero Tag on the built-in list means transparent pictures. The check box is set so that
    // the set written at the end records this.
    const bool transparent = list->Tag != 0;
    CheckBoxTransparent->setChecked(transparent);
    for (int h = 0; h < list->Count(); ++h) {
        // A picture that cannot be written is skipped.
        const std::string name = PictureExportFile(base, h);
        // A picture that cannot be written leaves its frame as it was.
        if (!SaveBitmap(list->Picture(h), transparent, PictureFilePath(name)))
            continue;
        // Pictures beyond the last frame are still written as files but are not shown.
        if (h < static_cast<int>(Frames.size()))
            Frames[static_cast<std::size_t>(h)]->LoadPicture(name);
    }
    SaveSet(setFile);
}
