#pragma once
// A picture list: pictures of one size, one per state of a map object. Records hold it shared and
// read its size and count; the pictures themselves belong to the window side.
#include <cstdint>
#include <string>

class TImageList {
public:
    TImageList() = default;
    virtual ~TImageList() = default;
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;

    // Size of every picture; width 1 until the first picture fixes the size.
    std::int32_t Width() const { return Width_; }
    std::int32_t Height() const { return Height_; }
    virtual int Count() const = 0;

    std::int32_t Tag = 0; // 1: the pictures are drawn transparent
    std::string Name;     // component name

protected:
    std::int32_t Width_ = 1;
    std::int32_t Height_ = 1;
};
