#pragma once
// The main window's built-in picture lists, which the picture manager saves as files. The main window
// installs itself while it is up; until then there are none.
class PixmapImageList;

class IBuiltInPictures {
public:
    virtual ~IBuiltInPictures() = default;
    // The built-in list of the kind with at least count pictures, or null.
    virtual const PixmapImageList* KindPictureList(int kind, int count) = 0;
};

// Installs the lists (null puts the stand-in back). They must outlive their use.
void SetBuiltInPictures(IBuiltInPictures* pictures);
// The installed lists, or the stand-in that has none.
IBuiltInPictures& BuiltInPictures();
