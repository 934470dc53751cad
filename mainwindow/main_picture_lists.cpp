/*
 * Supplies picture lists on demand: each named list holds numbered 32-pixel rounded squares, one
 * per state, grown to the count asked for. The object registers itself as the built-in picture
 * source while it lives. KindPictureList finds a kind's list name and minimum count through
 * KindPictures.
 */
#include "mainwindow/main_picture_lists.h"

#include "mainwindow/object_pictures.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int Side = 32;

// State 0 green (at rest), 1 red (fault), 2 yellow (call or trip), 3 grey (no link), then other hues.
QColor StateColour(int n) {
    static const QColor first[] = {QColor(0, 170, 0), QColor(220, 0, 0), QColor(240, 200, 0),
                                   QColor(128, 128, 128)};
    // From 4 on the hue steps by 47 degrees: state 4 gets hue 188, and state 5 gets hue 235.
    if (n < 4)
        return first[n];
    return QColor::fromHsv((n * 47) % 360, 200, 210);
}

QImage StatePicture(int n) {
    QImage image(Side, Side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(StateColour(n));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(QRectF(1.5, 1.5, Side - 3, Side - 3), 5, 5);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, QString::number(n));
    return image;
}

} // namespace

TMainPictureLists::TMainPictureLists() {
    SetBuiltInPictures(this);
}

TMainPictureLists::~TMainPictureLists() {
    // Unregisters only while still registered, so a later instance's registration survives.
    if (&BuiltInPictures() == this)
        SetBuiltInPictures(nullptr);
}

const PixmapImageList* TMainPictureLists::KindPictureList(int kind, int count) {
    // Only kinds 0 to 23 have lists.
    if (kind < 0 || kind > 23)
        return nullptr;
    const TKindPictures pictures = KindPictures(kind, 0);
    return &Get(pictures.List, std::max(count, pictures.Count));
}

const PixmapImageList& TMainPictureLists::Get(const std::string& name, int count) {
    // The map's operator[] makes an empty slot, so each name's list is built once.
    std::unique_ptr<PixmapImageList>& list = Lists_[name];
    if (!list) {
        list = std::make_unique<PixmapImageList>();
        list->Name = name;
        list->Tag = 1;
        list->SetSize(Side, Side);
    }
    // Pictures are numbered by the list's current size, so earlier ones keep their numbers: a list
    // of 3 asked for 5 gains pictures 3 and 4.
    while (list->Count() < count)
        list->Add(StatePicture(list->Count()));
    return *list;
}
