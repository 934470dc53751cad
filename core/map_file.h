#pragma once
// One open map page file (".lmp"): a [Setup] section and numbered sections OBJECT<n>, GRAPH<n>,
// TEXT<n> and PLUGIN<n> sharing one running number. Sections are written and read through the INI
// engine's current section.
//
// The reader makes device records itself; whatever needs the map window (picture lists, widgets)
// goes through the host, which the main window implements.
#include "core/fast_ini_file.h"
#include "core/graph_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What the map reader asks of the window that shows the page.
class TMapFileHost {
public:
    // Gives a record its picture list: its own list file when it names one, else its kind's list.
    virtual void SelectObjectImages(TGraphPoint& record) = 0;

protected:
    ~TMapFileHost() = default;
};

class SAVELOADFILE {
public:
    static constexpr std::uint8_t ModeWrite = 0; // the file is written anew
    static constexpr std::uint8_t ModeRead = 1;  // an existing file is read; a missing one reads empty

    // ModeRead loads the file. ModeWrite starts an empty image with blank lines between sections; the
    // old file stays until the new one replaces it whole.
    SAVELOADFILE(std::string fileName, std::uint8_t mode);
    // Closes the file when Close has not.
    ~SAVELOADFILE();
    SAVELOADFILE(const SAVELOADFILE&) = delete;
    SAVELOADFILE& operator=(const SAVELOADFILE&) = delete;

    // Writes the file when its image changed; false when the write failed, the old file then being left
    // as it was. A file opened with ModeWrite and given nothing is removed. Later calls answer true.
    bool Close();

    const std::uint8_t Mode;
    std::int32_t SectionNumber = 0; // running number of the next section
    std::int32_t PageIndex = 0;     // page that read records are placed on
    const std::string FileName;
    HWND Owner = 0;               // window that shows read records
    TMapFileHost* Host = nullptr; // none: read records keep no picture list
    TFastIniFile& Ini() { return *Ini_; }

    // [Setup]
    void WriteMapPicture(std::string_view pictureFile);
    void WriteProgram(std::string_view programName, bool enable);
    std::string ReadMapPicture();
    // Also sets ProgEnable from the file.
    std::string ReadProgram();

    // Writes the record as OBJECT<n> with the next running number; Left and Top less the origin.
    void WriteObject(const TGraphPoint& record, std::int32_t originX, std::int32_t originY);
    // A new record from the current section of the file, or null when the section is refused
    // (its Type above 255). The record gets Owner and PageIndex; it is not in PointList.
    std::unique_ptr<TGraphPoint> ReadObject();

    // "OBJECT" and the number, and the like for the other section kinds.
    static std::string SectionName(std::string_view kind, std::int32_t number);

private:
    std::unique_ptr<TFastIniFile> Ini_;
    bool Closed_ = false;
};
