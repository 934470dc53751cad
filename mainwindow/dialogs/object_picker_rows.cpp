/*
 * Builds the rows of the object picker and the property names of a plug-in object. The rows start
 * with @Map and @This, followed by the named device points, graphs, texts and plug-in objects in
 * that order; unnamed ones are skipped.
 */
#include "mainwindow/dialogs/object_picker_rows.h"

#include "core/plugins/plugin_object.h"

std::vector<TObjectPickerRow> ObjectPickerRows(const std::vector<std::shared_ptr<TGraphPoint>>& points,
                                               const std::vector<TGraphFields>& graphs,
                                               const std::vector<TTextFields>& texts,
                                               const std::vector<std::string>& pluginProgNames) {
    // Only device rows keep a pointer to their point; every other row carries an empty one.
    std::vector<TObjectPickerRow> rows{{"@Map", 0, {}}, {"@This", 0, {}}};
    for (const auto& point : points) {
        if (!IsValidPoint(point))
            continue;
        std::string name = point->GetProgName();
        if (!name.empty())
            rows.push_back({std::move(name), point->Type, point});
    }
    for (const TGraphFields& graph : graphs)
        if (!graph.ProgName.empty())
            rows.push_back({graph.ProgName, PickerKindGraph, {}});
    for (const TTextFields& text : texts)
        if (!text.ProgName.empty())
            rows.push_back({text.ProgName, PickerKindText, {}});
    for (const std::string& name : pluginProgNames)
        if (!name.empty())
            rows.push_back({name, PickerKindPlugin, {}});
    return rows;
}

std::vector<std::string> PluginObjectPropertyNames(TPluginObject& object) {
    std::vector<std::string> names;
    // Indices are asked for from 0 upward until PlugObjGetProperty returns null, so the names come
    // in index order.
    for (std::int32_t i = 0;; ++i) {
        PLUGINPROPERTY* property = PlugObjGetProperty(&object, i);
        if (!property)
            return names;
        names.push_back(PluginPropertyName(*property));
    }
}
