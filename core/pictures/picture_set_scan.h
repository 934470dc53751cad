#pragma once
// Finding picture sets for the picker: the ".iml" files of the program folder, of its "Bmp" folder and of
// an extra search folder, and which of them fit a device kind.
#include <string>
#include <vector>

// The ".iml" files (any letter case) directly in the folder, full paths sorted by name; none when the
// folder does not exist.
std::vector<std::string> PictureSetFiles(const std::string& folder);

// A found set is listed when showAll is set or its [Info] Type (239 when missing) equals the kind, and its
// Image0 names an existing file inside the program folder.
bool PictureSetFits(const std::string& file, int kind, bool showAll);

// The sets to list, in order: the program folder's, then those of its "Bmp" folder, then those of
// findDir when it names an existing folder.
std::vector<std::string> FindPictureSets(int kind, bool showAll, const std::string& findDir);
// The sets of one folder that fit.
std::vector<std::string> FindPictureSetsIn(const std::string& folder, int kind, bool showAll);

// The folder of a chosen file with a trailing "/".
std::string FolderOfFile(const std::string& file);
