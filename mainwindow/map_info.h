#pragma once
// One map page: its file, its name, its background picture and its button.
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <cstdint>
#include <string>

struct MAPINFO {
    MAPINFO() = default;
    ~MAPINFO() { delete Button; }
    MAPINFO(const MAPINFO&) = delete;
    MAPINFO& operator=(const MAPINFO&) = delete;

    std::string FileName; // the page file ".lmp"; empty for an unsaved page
    std::string UserName; // shown on its button and in the map menu
    std::string PictureFile;
    QPixmap Background; // null when none is loaded
    std::int32_t PictureAge = 0;
    QPointer<QToolButton> Button;
};
