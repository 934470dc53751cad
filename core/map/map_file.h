#pragma once
// One open map page file (".lmp"): a [Setup] section and numbered sections OBJECT<n>, GRAPH<n>,
// TEXT<n> and PLUGIN<n> sharing one running number. Sections are written and read through the INI
// engine's current section.
//
// The reader makes device records itself; whatever needs the map window (picture lists, widgets)
// goes through the host, which the main window implements.
#include "core/ini/fast_ini_file.h"
#include "core/map/map_graph.h"
#include "core/map/map_page_text.h"
#include "core/plugins/plugin_object.h"
#include "core/record/graph_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// What the map reader asks of the window that shows the page. The hooks that make graphs, texts and plug-in
// objects do nothing by default: such a host shows device objects only.
class TMapFileHost {
public:
    // Gives a record its picture list: its own list file when it names one, else its kind's list.
    virtual void SelectObjectImages(TGraphPoint& record) = 0;

    // The page shown now; graphs and texts read for another page are made hidden.
    virtual std::int32_t CurrentPageIndex() const { return 0; }
    // Makes a graph widget of the fields (its period set through its period setter), places it on the owner,
    // shown when the fields say so, adds it to the graph list and reads its stored history.
    virtual void CreateGraph(const TGraphFields& graph) { (void)graph; }
    // Makes a text and its label of the fields on the owner, shown when the fields say so, and adds it to the
    // text list.
    virtual void CreateMapText(const TTextFields& text) { (void)text; }
    // A new object of the loaded plug-in of that number at (x, y) on the page, initialised by the plug-in
    // and with a program name no other plug-in object bears; null when it cannot be made.
    virtual std::unique_ptr<TPluginObject> CreatePluginObject(int plugin, std::int32_t x, std::int32_t y,
                                                              std::int32_t page);
    // Takes a plug-in object made by CreatePluginObject into the plug-in object list.
    virtual void AddPluginObject(std::unique_ptr<TPluginObject> object);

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

    // GRAPH<n>, TEXT<n> and PLUGIN<n> with the next running number. The plug-in writes its own keys into the
    // object's section after the program's.
    void WriteGraph(const TGraphFields& graph);
    void WriteText(const TTextFields& text);
    void WritePlugin(TPluginObject& object);
    // Make one element of the current section for PageIndex and hand it to the host. Nothing is made
    // without an owner or a host, for a TEXT or PLUGIN section of another Type, for a plug-in that is not
    // loaded or an object that the host cannot make.
    void ReadGraph();
    void ReadText();
    void ReadPlugin();

    // "OBJECT" and the number, and the like for the other section kinds.
    static std::string SectionName(std::string_view kind, std::int32_t number);
    // The first section of that name (Latin letters in any case), or null. Found through an index of the
    // file's sections, which assumes that sections are only added while the file is open.
    TIniSection* FindSection(std::string_view name);
    bool SectionExists(std::string_view name) { return FindSection(name) != nullptr; }

private:
    // The section of that name, appended when missing; the file then counts as changed.
    TIniSection& SectionForWrite(std::string_view name);
    void IndexNewSections();

    std::unique_ptr<TFastIniFile> Ini_;
    bool Closed_ = false;
    bool Written_ = false;
    std::unordered_map<std::string, std::size_t> SectionIndex_; // folded name -> first position
    std::size_t IndexedCount_ = 0;
};
