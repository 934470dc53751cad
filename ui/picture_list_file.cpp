/*
 * Writes a picture-set file: the Transparent flag, the image names under Image0, Image1 and so on
 * in order, and an optional Type in the info section, then saves it.
 */
#include "ui/picture_list_file.h"

#include "core/ini/fast_ini_file.h"
#include "platform/program_path.h"

std::string PictureKey(int n) {
    return "Image" + std::to_string(n);
}

bool WritePictureSet(const std::string& fileName, bool transparent, const std::vector<std::string>& images,
                     std::optional<int> type) {
    // An empty name or too many images fail before the file is opened.
    if (fileName.empty() || images.size() > static_cast<std::size_t>(MaxPictureSetImages))
        return false;
    TFastIniFile ini(MakeProgramPath(fileName));
    if (ini.Error())
        return false;
    ini.WriteBool(PictureListSection, "Transparent", transparent);
    for (std::size_t n = 0; n < images.size(); ++n)
        ini.WriteString(PictureListSection, PictureKey(static_cast<int>(n)), images[n]);
    // Removes keys left over from a longer set, so readers that stop at the first missing key see
    // exactly these images.
    for (int n = static_cast<int>(images.size()); n < MaxPictureSetImages; ++n)
        ini.DeleteKey(PictureListSection, PictureKey(n));
    if (type)
        ini.WriteInteger(PictureInfoSection, "Type", *type);
    return ini.Save();
}
