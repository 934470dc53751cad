/*
 * Maps a map object's kind to the size and name of its picture list. The kind indexes a fixed
 * table of 24 entries, and one attribute bit can switch kind 2 to a rotated list.
 */
#include "mainwindow/object_pictures.h"

#include <array>

namespace {

constexpr std::uint32_t HorizontalSensor = 1u << 13;

constexpr std::array<TKindPictures, 24> Table = {{
    {28, false, "ImageList1"},     {2, false, "ImageListTemp"},   {4, false, "ImageListOhr"},
    {1, false, "ImageListParam"},  {6, false, "ImageListQEM"},    {4, false, "ImageListCLY"},
    {4, false, "ImageListWlv"},    {4, false, "ImageListQemZul"}, {4, false, "ImageListFqt"},
    {5, false, "ImageListInd"},    {3, false, "ImageListAParam"}, {3, false, "ImageListTumbler"},
    {4, false, "ImageListZxrl"},   {4, false, "ImageListJQ1"},    {5, false, "ImageListQlnrc"},
    {1, true, "ImageListPicture"}, {5, false, "ImageListSmoke"},  {4, false, "ImageListPing"},
    {4, false, "ImageListFQTE"},   {4, false, "ImageListFQTS"},   {6, false, "ImageListQEM"},
    {5, false, "ImageListTM"},     {5, false, "ImageListYNT"},    {4, false, "ImageListLCZ"},
}};

} // namespace

TKindPictures KindPictures(int kind, std::uint32_t attrib) {
    // A negative kind, or one beyond the table, falls back to kind 0, which needs 28 pictures from
    // "ImageList1".
    if (kind < 0 || kind >= static_cast<int>(Table.size()))
        kind = 0;
    // The entry is copied, so changing List below leaves the table untouched.
    TKindPictures pictures = Table[static_cast<std::size_t>(kind)];
    if (kind == 2 && (attrib & HorizontalSensor) != 0)
        pictures.List = "ImageListOhrRot";
    return pictures;
}
