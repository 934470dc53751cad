#pragma once
// A temporary folder for map files, and helpers that write one record or read one section.
#include "core/map/map_file.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Remembers the records it was asked to give pictures, with the list file each had at that moment.
class RecordingHost : public TMapFileHost {
public:
    void SelectObjectImages(TGraphPoint& record) override {
        Calls.push_back(record.GetName() + "|" + record.GetImageListFile());
    }
    std::vector<std::string> Calls;
};

class MapFileTest : public ::testing::Test {
protected:
    static constexpr HWND Owner = 42;
    static constexpr std::int32_t Page = 3;

    // The file's bytes in UTF-8 with LF line ends.
    std::string ReadText(std::string_view name) const {
        std::string text = Cp1251ToUtf8(Folder.Read(name));
        std::string out;
        for (char c : text)
            if (c != '\r')
                out += c;
        return out;
    }

    // The OBJECT0 section that the writer makes of the record, without its header line.
    std::string WrittenSection(const TGraphPoint& record, std::int32_t originX = 0,
                               std::int32_t originY = 0) {
        {
            SAVELOADFILE file(Folder.File("written.lmp"), SAVELOADFILE::ModeWrite);
            file.WriteObject(record, originX, originY);
            EXPECT_TRUE(file.Close());
        }
        const std::string text = ReadText("written.lmp");
        const std::string header = "[OBJECT0]\n";
        EXPECT_EQ(text.substr(0, header.size()), header);
        return text.substr(header.size());
    }

    // Reads the keys (UTF-8, one per line) as section OBJECT0 of a file.
    std::unique_ptr<TGraphPoint> ReadSection(std::string_view keys, TMapFileHost* host = nullptr) {
        Folder.Write("read.lmp", Utf8ToCp1251("[OBJECT0]\n" + std::string(keys)));
        SAVELOADFILE file(Folder.File("read.lmp"), SAVELOADFILE::ModeRead);
        file.Owner = Owner;
        file.PageIndex = Page;
        file.Host = host;
        file.Ini().CurrentSection = "OBJECT0";
        return file.ReadObject();
    }

    // Writes the record and reads it back.
    std::unique_ptr<TGraphPoint> RoundTrip(const TGraphPoint& record) {
        return ReadSection(WrittenSection(record));
    }

    static std::string DataFile(std::string_view name) {
        return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
    }

    TempFolder Folder;
};

inline std::shared_ptr<TGraphPoint> NewRecord(std::uint8_t kind, std::string_view name = "Объект") {
    auto record = std::make_shared<TGraphPoint>(HWND{1}, 0, 0, name, 0);
    record->SetType(kind);
    return record;
}
