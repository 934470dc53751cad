#pragma once
// Moving a picture within a set's list of file names, as the set editor's "Переместить в ..." asks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The place the typed text names: a whole number 0..count-1 (blanks around it allowed) other than
// current; none for anything else.
std::optional<int> PictureMoveTarget(std::string_view text, int current, int count);

// Takes the name at from out and puts it in at to; false (nothing changed) when either is out of range.
bool MovePictureName(std::vector<std::string>& names, int from, int to);
