/*
 * A framed panel showing a bold state name, a picture loaded from a file resolved through
 * PictureFilePath, the picture's size and its file name. LoadPicture moves the text to the right
 * of wide pictures and grows the frame for tall ones, emitting LayoutChanged so the owner restacks
 * its frames. Clear empties the picture and the texts.
 */
#include "ui/pictures/frame_picture.h"

#include "core/pictures/picture_set_file.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <sys/stat.h>

namespace {

constexpr int Width = 440;
constexpr int PictureLeft = 8;
constexpr int PictureTop = 22;
constexpr int TextLeft = 120;

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TFramePicture::TFramePicture(QWidget* owner) : QFrame(owner) {
    setFrameShape(QFrame::StyledPanel);
    resize(Width, DefaultHeight);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 3, Width - 16, 16);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->move(PictureLeft, PictureTop);
    Image1->hide();
    LabelSize = new QLabel(this);
    LabelSize->setObjectName("LabelSize");
    LabelSize->setGeometry(TextLeft, PictureTop, Width - TextLeft - 8, 16);
    LabelFile = new QLabel(this);
    LabelFile->setObjectName("LabelFile");
    LabelFile->setGeometry(TextLeft, PictureTop + 20, Width - TextLeft - 8, 16);
}

bool TFramePicture::LoadPicture(const std::string& file) {
    // The resolved path is used for reading, while the name as given is kept in FileName_ and
    // shown.
    const std::string path = PictureFilePath(file);
    if (!IsFile(path))
        return false;
    const QImage picture(QString::fromStdString(path));
    if (picture.isNull())
        return false;
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(picture.size());
    Image1->show();
    LabelSize->setText(QString::number(picture.width()) + "x" + QString::number(picture.height()));
    FileName_ = file;
    LabelFile->setText(QString::fromStdString(file));
    LabelFile->setToolTip(QString::fromStdString(file));
    // The text starts at 120 or 8 pixels right of the picture, whichever is further. For example,
    // a picture 150 wide gives 166.
    const int textLeft = std::max(TextLeft, PictureLeft + picture.width() + 8);
    LabelSize->move(textLeft, PictureTop);
    LabelFile->move(textLeft, PictureTop + 20);
    // Only pictures at least 63 high resize the frame, for example 80 high gives 106. Lower
    // pictures leave the frame's height as it is.
    if (picture.height() >= TallPicture) {
        resize(width(), picture.height() + 26);
        emit LayoutChanged();
    }
    return true;
}

// The frame's height and the text positions are left as they are.
void TFramePicture::Clear() {
    FileName_.clear();
    Image1->clear();
    Image1->hide();
    LabelSize->clear();
    LabelFile->clear();
    LabelFile->setToolTip({});
}
