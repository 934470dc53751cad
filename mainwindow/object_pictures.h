#pragma once
// Which picture list a map object gets: the number of pictures its kind needs and the name of the main
// window's list for the kind. Non-visual.
#include <cstdint>
#include <string>

struct TKindPictures {
    int Count = 28;
    bool AtLeast = false;  // kind 15: at least Count pictures, any number above
    const char* List = ""; // the main window's list
};

// Kinds above 23 count as kind 0. Kind 2 takes the rotated list when Attrib bit 13 (horizontal) is set.
TKindPictures KindPictures(int kind, std::uint32_t attrib);
