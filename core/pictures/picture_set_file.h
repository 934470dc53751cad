#pragma once
// Picture-set files (".iml"): INI text with [PictureList] "Transparent" (non-zero: drawn transparent) and
// "Image0".."Image255" (bitmap paths, relative to the program folder or full), and [Info] "Type" (the
// device kind the set was made for).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view PictureListSection = "PictureList";
inline constexpr std::string_view PictureInfoSection = "Info";
inline constexpr int MaxPictureSetImages = 256;
// The kind a reader takes for a set without [Info] Type.
inline constexpr int UnknownPictureSetType = 239;

// "Image" + n.
std::string PictureKey(int n);

// The full path of a picture or set file named in a map or a set: "\" and "/" both separate, a relative
// name is taken inside the program folder. Empty when the name is empty or leaves the program folder
// (an absolute path elsewhere, a ".." component): such names are refused.
std::string PictureFilePath(std::string_view name);
// True when the name is a regular file inside the program folder.
bool PictureFileExists(std::string_view name);

// The name a set stores for a file: relative to the program folder with "\" between folders when it
// lies inside it, else the path unchanged.
std::string PictureFileName(const std::string& path);

// The keys of a set file as the dialogs read them.
struct TPictureSetKeys {
    bool Read = false;                                                  // the file exists and was read
    std::optional<bool> Transparent;                                    // none when the key is missing
    int Type = UnknownPictureSetType;                                   // [Info] Type
    std::array<std::optional<std::string>, MaxPictureSetImages> Images; // none when "Image" + n is missing

    bool TransparentOr(bool missing) const { return Transparent.value_or(missing); }
    // Image0, Image1, ... up to the first missing key.
    std::vector<std::string> LeadingImages() const;
};

// Reads a set file; never creates or changes it. Read is false when it is not a readable file.
TPictureSetKeys ReadPictureSet(const std::string& fileName);

// Writes a set into the file, keeping the other keys it holds: Transparent as 1 or 0, "Image" + n for
// every name (an empty name writes an empty value) and no "Image" key beyond them, and [Info] Type
// when given. The file is replaced through a temporary file: false (the old file kept) when there are
// more than 256 names, a name has a character Windows-1251 cannot hold, or it cannot be read or written.
bool WritePictureSet(const std::string& fileName, bool transparent, const std::vector<std::string>& images,
                     std::optional<int> type = std::nullopt);
