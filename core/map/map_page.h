#pragma once
// Whole map page files: saving a page with everything on it, loading a page, saving the selected device
// objects as a fragment and importing a fragment's objects at an offset.
//
// Device records go into PointList; everything else of the map (its pages, the control program, the
// selection, the graph, text and plug-in object lists) is the main window's and is reached through the host.
// The operations run on the main window's thread.
#include "core/map/map_file.h"
#include "core/record/point_hint.h"
#include "platform/window_messages.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TMapPageHost : public TMapFileHost {
public:
    virtual std::int32_t MapPageCount() const = 0;
    // The page's background picture file; setting it also loads the picture.
    virtual std::string PagePicture(std::int32_t page) const = 0;
    virtual void SetPagePicture(std::int32_t page, std::string_view fileName) = 0;
    // The file the page was last loaded from or saved to.
    virtual void SetPageFileName(std::int32_t page, std::string_view fileName) = 0;

    // The map set's control program file, and loading it into the program window and the interpreter.
    virtual std::string ProgramFileName() const = 0;
    virtual void SetProgramFileName(std::string_view fileName) = 0;
    virtual void LoadControlProgram() = 0;

    // The selected device objects, in selection order; a null entry ends the list.
    virtual std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const = 0;
    // Copies of every graph and text of the map, made under the list's lock.
    virtual std::vector<TGraphFields> GraphList() const = 0;
    virtual std::vector<TTextFields> MapTextList() const = 0;
    // Calls visit for every plug-in object of the map while the list is locked.
    virtual void ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) = 0;

    // Builds the hint and picture of a record just read into the map.
    virtual void UpdateHint(TGraphPoint& record) = 0;

protected:
    ~TMapPageHost() = default;
};

// Writes the page's device objects, graphs, texts and plug-in objects with [Setup] (its picture, the map
// set's program and ProgEnable) to the file, which is replaced whole; the page then names the file. False
// for an empty name, a page that does not exist, or when the file could not be written (the old file then
// stays as it was).
bool SaveMap(TMapPageHost& map, const std::string& fileName, std::int32_t pageIndex);

// Adds the file's device objects, graphs, texts and plug-in objects to the page and sets the page's picture
// and ProgEnable; when no program is loaded yet, the file's program becomes the map set's. Sections are read
// in one running number, OBJECT, then GRAPH, TEXT and PLUGIN; a missing number ends a kind. False (the page
// unchanged) when the file does not exist or cannot be read, or there is no such page.
bool LoadMap(TMapPageHost& map, const std::string& fileName, std::int32_t pageIndex, HWND owner);

// Writes the selected device objects as a fragment, their Left and Top less the origin. False for an empty
// name or when the file could not be written.
bool SaveSelection(TMapPageHost& map, const std::string& fileName, std::int32_t originX,
                   std::int32_t originY);

// Adds the file's device objects to the page, moved by the offset. A name that an object of the map already
// bears is replaced by one fresh name for every object of the file that bears it, so that a lift block and
// its derived objects stay together; an unnamed line device gets a fresh name of its own. The page's
// picture, the program and the graphs, texts and plug-in objects of the file are left alone. False (the page
// unchanged) when the file does not exist or cannot be read, or there is no such page.
bool ImportMap(TMapPageHost& map, const std::string& fileName, std::int32_t pageIndex, HWND owner,
               std::int32_t offsetX, std::int32_t offsetY);
