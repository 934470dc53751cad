/*
 * The registry is exported as an INI file. The registry file is read whole and cut into 456-byte
 * records, and each record becomes one numbered User section with code text, name, organisation,
 * photo, group number and group name. A photo that exists as a regular file is copied, under its
 * bare file name, into a Foto folder beside the INI file. A failed photo copy does not stop the
 * export; it only turns the result false once the INI file is saved.
 */
#include "core/keys/touch_keys_registry.h"

#include "core/ini/fast_ini_file.h"
#include "core/keys/key_groups.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The last component of a stored path, whichever separator it uses.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // Only '/' is looked for here, because the INI path comes from MakeProgramPath; a path without
    // one gives the current folder.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool CopyPhoto(const std::string& from, const std::string& folder, const std::string& name) {
    // The name is checked before the folder is made, so a rejected name creates no folder.
    if (!IsSafeFileName(name) || !ForceDirectories(folder))
        return false;
    std::string bytes;
    return ReadWholeFile(from, bytes) && ReplaceFile(folder + "/" + name, bytes);
}

} // namespace

bool TMCODES::ExportIni(const std::string& iniName) {
    std::lock_guard lock(Lock_);
    // The whole registry is read first: a registry that cannot be read to its end exports nothing.
    std::string bytes;
    if (!ReadWholeFile(MakeProgramPath("TouchMem.bin"), bytes))
        return false;
    const std::string iniPath = MakeProgramPath(iniName);
    const std::string fotoFolder = FolderOf(iniPath) + "/Foto";
    TFastIniFile ini(iniPath);
    bool ok = true;
    // A tail shorter than a record is dropped: 1000 bytes give 2 records and leave 88 bytes
    // unused.
    const std::size_t count = bytes.size() / TMCODE::RecordSize;
    for (std::size_t n = 1; n <= count; ++n) {
        const TMCODE record = TMCODE::FromBytes(
            std::string_view(bytes).substr((n - 1) * TMCODE::RecordSize, TMCODE::RecordSize));
        const std::string section = "User" + std::to_string(n);
        ini.WriteString(section, "Key", record.CodeText());
        ini.WriteString(section, "Name", record.Name);
        ini.WriteString(section, "Org", record.Org);
        const std::string photo = record.Foto.empty() ? std::string() : MakeProgramPath(record.Foto);
        if (!photo.empty() && IsRegularFile(photo)) {
            ini.WriteString(section, "Foto", record.Foto);
            // ok is placed last so that every later photo is still copied after an earlier copy
            // fails.
            ok = CopyPhoto(photo, fotoFolder, FileNameOf(record.Foto)) && ok;
        } else {
            ini.WriteString(section, "Foto", "");
        }
        ini.WriteInteger(section, "Group", record.Group);
        ini.WriteString(section, "GroupName", GetKeyGroupName(record.Group));
    }
    return ini.Save() && ok;
}
