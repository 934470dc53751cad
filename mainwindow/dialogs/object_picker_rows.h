#pragma once
// The rows of the object-variable picker of the program editor: the objects, graphs, texts and plug-in
// objects that a control program can name, and the property names of a chosen one.
#include "core/map/map_graph.h"
#include "core/map/map_page_text.h"
#include "core/record/graph_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPluginObject;

// Kind codes of the rows that are not device objects (those carry their device kind).
inline constexpr std::int32_t PickerKindGraph = 256;
inline constexpr std::int32_t PickerKindText = 257;
inline constexpr std::int32_t PickerKindPlugin = 258;

struct TObjectPickerRow {
    std::string Text;
    std::int32_t KindCode = 0;
    std::weak_ptr<TGraphPoint> Point; // device objects only
};

// "@Map" and "@This" (code 0); every object with a program name, by it (code its kind); every graph and
// text with a program name (256, 257); every plug-in object with a program name (258).
std::vector<TObjectPickerRow> ObjectPickerRows(const std::vector<std::shared_ptr<TGraphPoint>>& points,
                                               const std::vector<TGraphFields>& graphs,
                                               const std::vector<TTextFields>& texts,
                                               const std::vector<std::string>& pluginProgNames);

// The names of a plug-in object's properties, asked for with index 0, 1, ... until the plug-in answers none.
std::vector<std::string> PluginObjectPropertyNames(TPluginObject& object);
