/*
 * Makes a unique folder under the system temporary directory and sets it as the program folder
 * while the object lives. On destruction it restores the previous program folder and deletes the
 * folder with all its contents. Write, Read and Exists take names relative to the folder, so tests
 * can seed and inspect the files the program uses there.
 */
#include "tests/support/temp_folder.h"

#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so afterwards tmpl holds the created
    // folder's name.
    std::string tmpl = (std::filesystem::temp_directory_path() / "kavlo-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Path_ = tmpl + "/";
    OldProgramFolder_ = ProgramFolder();
    SetProgramFolder(Path_);
}

TempFolder::~TempFolder() {
    SetProgramFolder(OldProgramFolder_);
    // Every cleanup error goes into ec and is ignored, so the destructor does not throw.
    std::error_code ec;
    // Restore write access first, a test may have made a folder read-only.
    for (auto it = std::filesystem::recursive_directory_iterator(Path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(Path_, ec);
}

void TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path path = File(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::Read(std::string_view name) const {
    std::string bytes;
    ReadWholeFile(File(name), bytes);
    return bytes;
}

bool TempFolder::Exists(std::string_view name) const {
    return FileExists(File(name));
}
