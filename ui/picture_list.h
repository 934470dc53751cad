#pragma once
// Picture lists of map objects and the cache that loads each picture-set file (".iml") once per run.
#include "core/record/image_list.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A picture list whose pictures are pixmaps of the list's size.
class PixmapImageList : public TImageList {
public:
    int Count() const override { return static_cast<int>(Pictures_.size()); }

    // Fixes the size of the pictures added after.
    void SetSize(int width, int height);
    // Adds a picture cut or extended to the list's size, keeping its top-left corner (an extension is
    // black). Add keeps every pixel; AddMasked makes every pixel of the mask colour transparent.
    void Add(const QImage& picture);
    void AddMasked(const QImage& picture, const QColor& maskColor);
    // Adds a picture drawn with an alpha channel, keeping it (an extension is transparent).
    void AddWithAlpha(const QImage& picture);
    // The picture; a null pixmap for an index out of range.
    const QPixmap& Picture(int index) const;
    // The picture in the format, cut or extended to the list's size (an extension is 0: black in RGB32,
    // transparent in ARGB32), as Add takes it.
    QImage FitToSize(const QImage& picture, QImage::Format format = QImage::Format_RGB32) const;

private:
    std::vector<QPixmap> Pictures_;
};

// "ImageList" + the file's title (no folder, no last extension) in Latin letters, every character other
// than 0-9, A-Z, a-z made "_".
std::string ImageListComponentName(std::string_view fileName);

// The picture-list cache: one list per picture-set file name, as the callers pass it (compared exactly).
// Lists are only added during a run; they belong to the cache and live as long as it.
class NEWIMAGES {
public:
    NEWIMAGES() = default;
    NEWIMAGES(const NEWIMAGES&) = delete;
    NEWIMAGES& operator=(const NEWIMAGES&) = delete;

    // The list cached under exactly this name, or null.
    const PixmapImageList* Find(std::string_view fileName) const;
    // The list of the set: null when the file does not exist, or when the set holds fewer than count
    // pictures (exact: not exactly count; only the first count are read). A file that fails is read
    // again on the next request; one that loaded is not read again.
    const PixmapImageList* Load(int count, const std::string& fileName, bool exact);

private:
    std::vector<std::unique_ptr<PixmapImageList>> Lists_;
    std::vector<std::string> Names_;
};
