// Replays fuzz corpora without libFuzzer: every file of the folders (or the files) given on the command line
// goes once through LLVMFuzzerTestOneInput. A failed check aborts, so the exit status tells the result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Whichever fuzz target this file is linked with defines this function, so the same replay program
// serves every target.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Returns false only when the file cannot be opened. The target's return value is ignored, because
// a failing check ends the process instead.
bool Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    // The extra parentheses keep this a variable definition rather than a function declaration. An
    // empty file reaches the target as size 0.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder-or-file...\n", argv[0]);
        return 2;
    }
    std::size_t count = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::error_code error;
        // The error_code overloads do not throw, so a path that cannot be inspected falls through
        // to the "no such corpus" branch.
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            // Files are sorted before replay so each run feeds them in the same order, whatever
            // order the directory lists them in.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                // Replay is called before the && so every file still runs after an earlier
                // failure.
                ok = Replay(file) && ok;
                ++count;
            }
        } else if (std::filesystem::is_regular_file(path, error)) {
            ok = Replay(path) && ok;
            ++count;
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            ok = false;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    // Exit status is 0 only if every argument was readable and at least one input ran, so an empty
    // folder gives 1. A usage error gives 2.
    return ok && count > 0 ? 0 : 1;
}
