/*
 * Reads and writes picture-set files, and maps the file names they hold to paths inside the
 * program folder. PictureFilePath and PictureFileName convert between the stored form, which uses
 * backslashes, and a program path, which uses slashes. PictureFileExists checks a stored name
 * against the disk. ReadPictureSet uses optionals to tell missing keys from present ones.
 * WritePictureSet rewrites the list keys in full, so keys left over from a longer list do not
 * survive.
 */
#include "core/pictures/picture_set_file.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // An empty path is refused before stat is called.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string PictureKey(int n) {
    return "Image" + std::to_string(n);
}

std::string PictureFilePath(std::string_view name) {
    std::string path(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty())
        return {};
    // An absolute name must start with the program folder and be longer than it. The folder prefix
    // is then removed, so the rest goes through the same relative-path check as any relative name.
    if (path.front() == '/') {
        const std::string& folder = ProgramFolder();
        if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
            return {};
        path.erase(0, folder.size());
    }
    if (!IsSafeRelativePath(path))
        return {};
    return MakeProgramPath(path);
}

bool PictureFileExists(std::string_view name) {
    return IsRegularFile(PictureFilePath(name));
}

std::string PictureFileName(const std::string& path) {
    std::string name = MakeRelativePath(path);
    // A name that still begins with a slash is returned as it is; only the other names get
    // backslashes.
    if (name.empty() || name.front() == '/')
        return name;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

std::vector<std::string> TPictureSetKeys::LeadingImages() const {
    std::vector<std::string> names;
    for (const auto& image : Images) {
        // The first missing key ends the list, so Image0, Image1 and Image3 give two names.
        if (!image)
            break;
        names.push_back(*image);
    }
    return names;
}

TPictureSetKeys ReadPictureSet(const std::string& fileName) {
    TPictureSetKeys keys;
    const std::string path = MakeProgramPath(fileName);
    if (fileName.empty() || !IsRegularFile(path))
        return keys;
    TFastIniFile ini(path);
    if (ini.Error())
        return keys;
    // Read is set once the file has opened, even if it holds none of the keys.
    keys.Read = true;
    if (ini.ValueExists(PictureListSection, "Transparent"))
        keys.Transparent = ini.ReadBool(PictureListSection, "Transparent", false);
    keys.Type = ini.ReadInteger(PictureInfoSection, "Type", UnknownPictureSetType);
    for (int n = 0; n < MaxPictureSetImages; ++n) {
        const std::string key = PictureKey(n);
        if (ini.ValueExists(PictureListSection, key))
            keys.Images[static_cast<std::size_t>(n)] = ini.ReadString(PictureListSection, key, "");
    }
    return keys;
}

bool WritePictureSet(const std::string& fileName, bool transparent, const std::vector<std::string>& images,
                     std::optional<int> type) {
    if (fileName.empty() || images.size() > static_cast<std::size_t>(MaxPictureSetImages))
        return false;
    // The file is Windows-1251 text: a name with a character it has no form for would name another file.
    for (const std::string& image : images)
        if (Cp1251ToUtf8(Utf8ToCp1251(image)) != image)
            return false;
    // A new file is made only by the save, so a failed save leaves nothing behind.
    const std::string path = MakeProgramPath(fileName);
    TFastIniFile ini(path, !IsRegularFile(path));
    if (ini.Error())
        return false;
    ini.WriteBool(PictureListSection, "Transparent", transparent);
    for (std::size_t n = 0; n < images.size(); ++n)
        ini.WriteString(PictureListSection, PictureKey(static_cast<int>(n)), images[n]);
    // Removes the list keys beyond the new names, so a set shortened from five names to three
    // loses Image3 and Image4.
    for (int n = static_cast<int>(images.size()); n < MaxPictureSetImages; ++n)
        ini.DeleteKey(PictureListSection, PictureKey(n));
    // Without a type, the file's existing Type key is left as it was.
    if (type)
        ini.WriteInteger(PictureInfoSection, "Type", *type);
    return ini.Save();
}
