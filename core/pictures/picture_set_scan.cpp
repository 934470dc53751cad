/*
 * Finds the picture-set files that a picker lists. PictureSetFiles collects the files ending in
 * .iml in one folder. PictureSetFits reads each file through ReadPictureSet and checks its type
 * and its first picture. FindPictureSets chains the program folder, its Bmp folder and an optional
 * search folder, in that order. Folder names pass through WithSlash, so backslashes and a missing
 * trailing slash are both accepted.
 */
#include "core/pictures/picture_set_scan.h"

#include "core/pictures/picture_set_file.h"
#include "platform/program_path.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasSetExtension(const std::string& name) {
    // The name needs at least five characters, so ".iml" alone does not count. The extension is
    // compared after lowering ASCII letters, so A.IML matches.
    if (name.size() < 5)
        return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".iml";
}

std::string WithSlash(std::string folder) {
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

} // namespace

std::vector<std::string> PictureSetFiles(const std::string& folder) {
    std::vector<std::string> files;
    const std::string dir = WithSlash(folder);
    if (!IsFolder(dir))
        return files;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return files;
    // readdir returns entries in no set order, hence the sort below. Entries that are not regular
    // files, such as folders named with .iml, are skipped.
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (HasSetExtension(name) && IsRegularFile(dir + name))
            files.push_back(dir + name);
    }
    ::closedir(d);
    std::sort(files.begin(), files.end());
    return files;
}

bool PictureSetFits(const std::string& file, int kind, bool showAll) {
    const TPictureSetKeys keys = ReadPictureSet(file);
    if (!keys.Read)
        return false;
    // With showAll the type is ignored, but the first picture must still exist.
    if (!showAll && keys.Type != kind)
        return false;
    // Image0 must be present and must name an existing file; a set whose list begins with a
    // missing key is left out.
    return keys.Images[0] && PictureFileExists(*keys.Images[0]);
}

std::vector<std::string> FindPictureSetsIn(const std::string& folder, int kind, bool showAll) {
    std::vector<std::string> sets;
    for (const std::string& file : PictureSetFiles(folder))
        if (PictureSetFits(file, kind, showAll))
            sets.push_back(file);
    return sets;
}

std::vector<std::string> FindPictureSets(int kind, bool showAll, const std::string& findDir) {
    std::vector<std::string> sets = FindPictureSetsIn(ProgramFolder(), kind, showAll);
    const std::string bmp = MakeProgramPath("Bmp");
    for (std::string& file : FindPictureSetsIn(bmp, kind, showAll))
        sets.push_back(std::move(file));
    // A findDir that is not an existing folder is skipped without error.
    if (!findDir.empty() && IsFolder(WithSlash(findDir)))
        for (std::string& file : FindPictureSetsIn(findDir, kind, showAll))
            sets.push_back(std::move(file));
    return sets;
}

std::string FolderOfFile(const std::string& file) {
    const std::size_t slash = file.find_last_of("/\\");
    // A name with no separator has no folder and gives an empty result; dir\a.iml gives dir/.
    if (slash == std::string::npos)
        return {};
    return WithSlash(file.substr(0, slash + 1));
}
