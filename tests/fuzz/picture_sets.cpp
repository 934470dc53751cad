// Fuzz target of picture-set files: the input is a ".iml" file. Every picture it names resolves inside the
// program folder or is refused, and the set written back from what was read reads back the same (line breaks
// inside a name become blanks).
#include "core/pictures/picture_set_file.h"
#include "platform/program_path.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of this run, removed at exit; it is the program folder.
char WorkFolderName[] = "/tmp/kavlo-fuzz-iml-XXXXXX";

const std::string& WorkFolder() {
    static const std::string folder = [] {
        FUZZ_CHECK(::mkdtemp(WorkFolderName) != nullptr);
        std::atexit([] { std::filesystem::remove_all(WorkFolderName); });
        return std::string(WorkFolderName) + "/";
    }();
    return folder;
}

void CheckInside(const std::string& name) {
    const std::string path = PictureFilePath(name);
    if (path.empty())
        return;
    FUZZ_CHECK(path.compare(0, WorkFolder().size(), WorkFolder()) == 0);
    FUZZ_CHECK(path.find("/../") == std::string::npos);
    FUZZ_CHECK(path.size() < 3 || path.compare(path.size() - 3, 3, "/..") != 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetProgramFolder(WorkFolder());
    const std::string input = WorkFolder() + "input.iml";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const TPictureSetKeys read = ReadPictureSet(input);
    FUZZ_CHECK(read.Read);
    for (const auto& image : read.Images)
        if (image)
            CheckInside(*image);

    const std::string copy = WorkFolder() + "copy.iml";
    std::filesystem::remove(copy);
    const std::vector<std::string> images = read.LeadingImages();
    FUZZ_CHECK(WritePictureSet(copy, read.TransparentOr(true), images, read.Type));
    const TPictureSetKeys again = ReadPictureSet(copy);
    FUZZ_CHECK(again.Read);
    // A lone CR inside a name is written as a blank (no value adds lines); every other name comes back as it was.
    const std::vector<std::string> back = again.LeadingImages();
    FUZZ_CHECK(back.size() == images.size());
    for (std::size_t n = 0; n < images.size() && n < back.size(); ++n)
        if (images[n].find('\r') == std::string::npos)
            FUZZ_CHECK(back[n] == images[n]);
    FUZZ_CHECK(again.Transparent == read.TransparentOr(true));
    FUZZ_CHECK(again.Type == read.Type);

    // What was written once reads back the same when written again.
    std::filesystem::remove(copy);
    FUZZ_CHECK(WritePictureSet(copy, again.TransparentOr(true), back, again.Type));
    FUZZ_CHECK(ReadPictureSet(copy).LeadingImages() == back);
    return 0;
}
