// Fuzz target of the touch-key files. The input is taken as the bytes of a registry ("TouchMem.bin") and of
// an import list ("Codes.bin"). Besides not crashing: a record read and written again reads the same,
// the key code text reads back to the same code, the registry counts only whole records, a rewrite keeps
// every other record, and every imported key with a good CRC can be found afterwards.
#include "core/keys/touch_keys_registry.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// A program folder of this process, removed at exit.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavlo-fuzz-keys-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Path = pattern + "/";
        SetProgramFolder(Path);
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(Path, error);
    }
    std::string Path;
};

const Folder& ProgramFolderForFuzzing() {
    static const Folder folder;
    return folder;
}

void Records(std::string_view in) {
    for (std::size_t at = 0; at < in.size(); at += TMCODE::RecordSize) {
        const TMCODE record = TMCODE::FromBytes(in.substr(at));
        const std::string bytes = record.ToBytes();
        FUZZ_CHECK(bytes.size() == TMCODE::RecordSize);
        FUZZ_CHECK(TMCODE::FromBytes(bytes).ToBytes() == bytes);

        TMCODE typed;
        typed.SetCodeText(record.CodeText());
        FUZZ_CHECK(typed.Code == record.Code);
        FUZZ_CHECK((record.CodeText().size() == 16) == record.CrcOk());
    }
    for (std::size_t at = 0; at < in.size(); at += TMIMPORT::RecordSize) {
        const TMIMPORT record = TMIMPORT::FromBytes(in.substr(at));
        const std::string bytes = record.ToBytes();
        FUZZ_CHECK(bytes.size() == TMIMPORT::RecordSize);
        FUZZ_CHECK(TMIMPORT::FromBytes(bytes).ToBytes() == bytes);
    }
}

void Registry(const Folder& folder, std::string_view in) {
    const std::string registry = folder.Path + "TouchMem.bin";
    FUZZ_CHECK(ReplaceFile(registry, in));
    TMCODES keys;
    const int whole = static_cast<int>(in.size() / TMCODE::RecordSize);
    TMCODE record;
    FUZZ_CHECK(!keys.ReadAt(record, whole));
    if (whole > 0) {
        FUZZ_CHECK(keys.ReadAt(record, whole - 1));
        TMCODE probe;
        probe.Code = record.Code;
        const int index = keys.IndexOf(probe);
        FUZZ_CHECK(index >= 0 && index < whole && probe.Code == record.Code);
        probe.Group = record.Group;
        FUZZ_CHECK(keys.Find(probe, true) == record.CrcOk());
    }

    // Dropping the first record keeps the others, each as a reader sees it.
    std::string expected;
    for (int i = 1; i < whole; ++i)
        expected += TMCODE::FromBytes(in.substr(static_cast<std::size_t>(i) * TMCODE::RecordSize)).ToBytes();
    FUZZ_CHECK(keys.DeleteAt(0));
    std::string after;
    FUZZ_CHECK(ReadWholeFile(registry, after));
    FUZZ_CHECK(after == expected);

    // The input as an import list: every key with a good CRC is found under its group afterwards.
    FUZZ_CHECK(ReplaceFile(folder.Path + "Codes.bin", in));
    keys.ImportCodes();
    for (std::size_t at = 0; at + TMIMPORT::RecordSize <= in.size(); at += TMIMPORT::RecordSize) {
        const TMIMPORT imported = TMIMPORT::FromBytes(in.substr(at));
        if (!imported.CrcOk())
            continue;
        TMCODE probe;
        probe.Code = imported.Code;
        probe.Group = imported.Group;
        FUZZ_CHECK(keys.Find(probe, true));
    }
    std::filesystem::remove(folder.Path + "Codes.bin");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    Records(in);
    Registry(ProgramFolderForFuzzing(), in);
    return 0;
}
