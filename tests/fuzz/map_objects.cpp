// Fuzz target of the map page reader: the input is a map page file. [Setup] and every section are read as
// device objects, whatever their names. Each record made is written, read back from the written image and
// written again: both writes give the same keys and values.
#include "core/map/map_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of this run, removed at exit.
char WorkFolderName[] = "/tmp/kavlo-fuzz-map-XXXXXX";

const std::string& WorkFolder() {
    static const std::string folder = [] {
        FUZZ_CHECK(::mkdtemp(WorkFolderName) != nullptr);
        std::atexit([] { std::filesystem::remove_all(WorkFolderName); });
        return std::string(WorkFolderName) + "/";
    }();
    return folder;
}

class CountingHost : public TMapFileHost {
public:
    void SelectObjectImages(TGraphPoint& record) override {
        FUZZ_CHECK(IsValidPoint(&record));
        ++Calls;
    }
    int Calls = 0;
};

bool SameSection(TIniSection& a, TIniSection& b) {
    if (a.ParamCount() != b.ParamCount())
        return false;
    for (std::size_t i = 0; i < a.ParamCount(); ++i) {
        const TIniParam& pa = *a.GetParam(i);
        const TIniParam& pb = *b.GetParam(i);
        if (pa.GetName() != pb.GetName() || pa.GetValue() != pb.GetValue())
            return false;
    }
    return true;
}

// Images that are compared in memory; their folder does not exist, so closing them writes nothing.
std::string ScratchFile(const char* name) {
    return WorkFolder() + "none/" + name;
}

void CheckWriteReadWrite(const TGraphPoint& record) {
    SAVELOADFILE first(ScratchFile("first.lmp"), SAVELOADFILE::ModeWrite);
    first.WriteObject(record, 0, 0);
    first.Ini().CurrentSection = "OBJECT0";
    const auto again = first.ReadObject();
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(again->Type == record.Type);

    SAVELOADFILE second(ScratchFile("second.lmp"), SAVELOADFILE::ModeWrite);
    second.WriteObject(*again, 0, 0);
    TIniSection* a = first.Ini().FindSection("OBJECT0");
    TIniSection* b = second.Ini().FindSection("OBJECT0");
    FUZZ_CHECK(a && b && SameSection(*a, *b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WorkFolder() + "page.lmp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    CountingHost host;
    SAVELOADFILE file(path, SAVELOADFILE::ModeRead);
    file.Host = &host;
    file.Owner = 1;
    file.PageIndex = 2;
    file.ReadMapPicture();
    file.ReadProgram();
    int made = 0;
    for (std::size_t i = 0; i < file.Ini().SectionCount(); ++i) {
        file.Ini().CurrentSection = file.Ini().GetSection(i)->Name();
        const auto record = file.ReadObject();
        if (!record)
            continue;
        ++made;
        FUZZ_CHECK(record->MapIndex == 2 && record->Owner == 1);
        FUZZ_CHECK(record->GetName().size() <= 4 * (TGraphPoint::NameSize - 1));
        CheckWriteReadWrite(*record);
    }
    FUZZ_CHECK(host.Calls >= made);
    FUZZ_CHECK(!file.Ini().Modified());
    return 0;
}
