#pragma once
// The main window's own picture lists, one per list name of the kind table: simple state pictures drawn
// here, numbered so that every state of a kind looks different.
#include "ui/picture_list.h"

#include <map>
#include <memory>
#include <string>

class TMainPictureLists {
public:
    // The list of that name with at least count pictures, made on first use.
    const PixmapImageList& Get(const std::string& name, int count);

private:
    std::map<std::string, std::unique_ptr<PixmapImageList>> Lists_;
};
