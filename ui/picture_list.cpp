/*
 * PixmapImageList holds pictures brought to one size. SetSize fixes the size, FitToSize converts a
 * picture and crops or pads it, and the Add methods store the result as a pixmap; AddMasked also
 * clears every pixel of one colour. NEWIMAGES reads a picture-set file through TFastIniFile,
 * loading its ImageN entries in order into a new list. It keeps a list only when it met the
 * requested count, under the exact name it was asked for, so later Load and Find calls return that
 * same list.
 */
#include "ui/picture_list.h"

#include "core/ini/fast_ini_file.h"
#include "core/pictures/picture_set_file.h"
#include "core/text/translit.h"
#include "platform/codec.h"

#include <sys/stat.h>

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void PixmapImageList::SetSize(int width, int height) {
    Width_ = width;
    Height_ = height;
}

QImage PixmapImageList::FitToSize(const QImage& picture, QImage::Format format) const {
    const QImage converted = picture.convertToFormat(format);
    // A picture already at the list's size is returned without copying.
    if (converted.width() == Width_ && converted.height() == Height_)
        return converted;
    return converted.copy(0, 0, Width_, Height_);
}

void PixmapImageList::Add(const QImage& picture) {
    Pictures_.push_back(QPixmap::fromImage(FitToSize(picture)));
}

void PixmapImageList::AddMasked(const QImage& picture, const QColor& maskColor) {
    QImage image = FitToSize(picture).convertToFormat(QImage::Format_ARGB32);
    // Alpha is ignored on both sides, so pixels match on RGB only; a matched pixel becomes 0,
    // fully transparent.
    const QRgb mask = maskColor.rgb() & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFFu) == mask)
                line[x] = 0;
        }
    }
    Pictures_.push_back(QPixmap::fromImage(image));
}

void PixmapImageList::AddWithAlpha(const QImage& picture) {
    Pictures_.push_back(QPixmap::fromImage(FitToSize(picture, QImage::Format_ARGB32)));
}

const QPixmap& PixmapImageList::Picture(int index) const {
    // A shared null pixmap, so an out-of-range index still gets a valid reference.
    static const QPixmap none;
    if (index < 0 || index >= Count())
        return none;
    return Pictures_[static_cast<std::size_t>(index)];
}

std::string ImageListComponentName(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string_view title = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = title.rfind('.');
    if (dot != std::string_view::npos)
        title = title.substr(0, dot);
    std::string name = "ImageList";
    // Each character of the transliterated title that is not an ASCII letter or digit becomes one
    // "_", counted per UTF-32 character.
    for (char32_t c : Utf8ToUtf32(TranslitToLatin(title))) {
        const bool plain = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        name.push_back(plain ? static_cast<char>(c) : '_');
    }
    return name;
}

const PixmapImageList* NEWIMAGES::Find(std::string_view fileName) const {
    for (std::size_t i = 0; i < Names_.size(); ++i) {
        if (Names_[i] == fileName)
            return Lists_[i].get();
    }
    return nullptr;
}

const PixmapImageList* NEWIMAGES::Load(int count, const std::string& fileName, bool exact) {
    // Names that leave the program folder are refused like missing files.
    const std::string path = PictureFilePath(fileName);
    // The file is checked before the cache, so a cached list is not returned once its file is
    // gone.
    if (!IsFile(path))
        return nullptr;
    if (const PixmapImageList* cached = Find(fileName))
        return cached;

    auto list = std::make_unique<PixmapImageList>();
    TFastIniFile ini(path);
    const bool transparent = ini.ReadBool(PictureListSection, "Transparent", true);
    // Tag is 1 for a transparent set and 0 otherwise.
    list->Tag = transparent ? 1 : 0;

    // A non-exact load reads up to MaxPictureSetImages pictures, an exact one at most count.
    // Reading stops at the first missing key, missing file or unreadable picture, and the pictures
    // after it are dropped.
    const int limit = exact ? count : MaxPictureSetImages;
    for (int n = 0; n < limit && n < MaxPictureSetImages; ++n) {
        const std::string key = PictureKey(n);
        if (!ini.ValueExists(PictureListSection, key))
            break;
        const std::string picturePath = PictureFilePath(ini.ReadString(PictureListSection, key, ""));
        if (!IsFile(picturePath))
            break;
        const QImage picture(QString::fromStdString(picturePath));
        if (picture.isNull())
            break;
        // A width of 1 is treated as no size yet: the first picture read fixes the size for the
        // rest.
        if (list->Width() == 1)
            list->SetSize(picture.width(), picture.height());
        if (transparent) {
            // The mask colour is the bottom-left pixel of the picture at the list's size.
            const QImage fitted = list->FitToSize(picture);
            list->AddMasked(fitted, QColor(fitted.pixel(0, fitted.height() - 1)));
        } else {
            list->Add(picture);
        }
    }

    // A list that fails is dropped and not cached, so the file is read again on the next request.
    if (list->Count() < count || (exact && list->Count() != count))
        return nullptr;
    list->Name = ImageListComponentName(fileName);
    // The list is cached under the name as passed, not under the resolved path.
    Names_.push_back(fileName);
    Lists_.push_back(std::move(list));
    return Lists_.back().get();
}
