#pragma once
// The main window's own picture lists, one per list name of the kind table: simple state pictures drawn
// here, numbered so that every state of a kind looks different.
#include "ui/picture_list.h"
#include "ui/pictures/built_in_pictures.h"

#include <map>
#include <memory>
#include <string>

// While it lives it is also the picture manager's source of built-in pictures.
class TMainPictureLists final : public IBuiltInPictures {
public:
    TMainPictureLists();
    ~TMainPictureLists() override;
    TMainPictureLists(const TMainPictureLists&) = delete;
    TMainPictureLists& operator=(const TMainPictureLists&) = delete;

    // The list of that name with at least count pictures, made on first use.
    const PixmapImageList& Get(const std::string& name, int count);
    // The list objects of the kind are drawn with, with at least count pictures.
    const PixmapImageList* KindPictureList(int kind, int count) override;

private:
    std::map<std::string, std::unique_ptr<PixmapImageList>> Lists_;
};
