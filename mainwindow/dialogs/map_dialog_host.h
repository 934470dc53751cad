#pragma once
// What the map element dialogs ask of the main window: its pages, the graphs, texts and plug-in objects of
// the map, and the object counts of the view categories. Non-visual; the main window implements it.
#include "core/map/map_graph.h"
#include "core/map/map_page_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPluginObject;

class TMapDialogHost {
public:
    // The UserName of every map page, in page order.
    virtual std::vector<std::string> MapPageNames() const = 0;
    // Copies of every graph and text of the map, made under the list's lock.
    virtual std::vector<TGraphFields> GraphList() const = 0;
    virtual std::vector<TTextFields> MapTextList() const = 0;
    // Calls visit for every plug-in object of the map while the list is locked.
    virtual void ForEachPluginObject(const std::function<void(TPluginObject&)>& visit) = 0;
    // The number of objects of the map in the view category 0..83.
    virtual std::int32_t CountObjectsInCategory(std::int32_t category) = 0;

protected:
    ~TMapDialogHost() = default;
};
