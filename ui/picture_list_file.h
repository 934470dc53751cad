#pragma once
// Picture-set files (".iml"): INI text with [PictureList] "Transparent" (non-zero: drawn transparent) and
// "Image0".."Image255" (bitmap paths, relative to the program folder or full), and [Info] "Type" (the
// device kind the set was made for).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view PictureListSection = "PictureList";
inline constexpr std::string_view PictureInfoSection = "Info";
inline constexpr int MaxPictureSetImages = 256;

// "Image" + n.
std::string PictureKey(int n);

// Writes a set into the file, keeping the other keys it holds: Transparent as 1 or 0, "Image" + n for
// every name (an empty name writes an empty value) and no "Image" key beyond them, and [Info] Type
// when given. False when there are more than 256 names or the file cannot be written.
bool WritePictureSet(const std::string& fileName, bool transparent, const std::vector<std::string>& images,
                     std::optional<int> type = std::nullopt);
