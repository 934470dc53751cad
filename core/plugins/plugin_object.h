#pragma once
// A plug-in map object: the memory the program allocates for the plug-in, with the program's fields at its
// start, and the commands that reach the object's plug-in.
#include "core/plugins/plugin_api.h"
#include "core/plugins/plugin_canvas.h"
#include "core/record/variable.h"
#include "platform/window_messages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class AVPLUGIN;
class TFastIniFile;

class TPluginObject {
public:
    static constexpr std::size_t UserNameChars = 63;
    static constexpr std::size_t ProgNameChars = 31;

    // Zeroed memory of the size, at least the program's fields.
    TPluginObject(AVPLUGIN* plugin, std::size_t size);
    // Frees the memory; telling the plug-in (PlugObjDone) is the owner's part.
    ~TPluginObject();
    TPluginObject(const TPluginObject&) = delete;
    TPluginObject& operator=(const TPluginObject&) = delete;

    // Run-unique number of the object; never reused in a run. Messages name the object by it.
    const std::uint32_t Id;

    AVPLUGIN* Plugin() const { return Plugin_; }
    PLUGINOBJECT* Object() { return Object_; }
    const PLUGINOBJECT* Object() const { return Object_; }
    std::size_t Size() const { return Size_; }

    // Texts of the fields, cut to their characters and their bytes.
    std::string GetUserName() const;
    void SetUserName(std::string_view text);
    std::string GetProgName() const;
    void SetProgName(std::string_view text);
    std::string GetClickProgName() const;
    void SetClickProgName(std::string_view text);

private:
    AVPLUGIN* Plugin_;
    std::size_t Size_;
    PLUGINOBJECT* Object_;
};

// A new object of the plug-in at (x, y) on the page: allocated with the size the plug-in states,
// initialised by it, then placed. When the plug-in gives a name prefix, the object's ProgName is the prefix
// followed by the first of 1, 2, 3, ... that none of the taken names bears (letter case ignored). Null when
// the plug-in states no size.
std::unique_ptr<TPluginObject> CreatePluginObject(AVPLUGIN& plugin, HWND owner, std::int32_t x,
                                                  std::int32_t y, std::int32_t page,
                                                  std::span<const std::string> takenProgNames);

// The commands through the object's own plug-in; an object without one does nothing and answers null or
// false.
void PlugObjDone(TPluginObject* object);
void PlugObjSetup(TPluginObject* object, HWND owner);
PLUGINPROPERTY* PlugObjGetProperty(TPluginObject* object, std::int32_t index);
// Paints the object into the canvas, made the object's size; nothing for an object without area.
void PlugObjPaint(TPluginObject* object, TPluginCanvas& canvas);
// A click at map point (x, y) inside the object.
bool PlugObjMouseClick(TPluginObject* object, std::int32_t x, std::int32_t y);
void PlugObjSave(TPluginObject* object, TFastIniFile& ini);
void PlugObjLoad(TPluginObject* object, TFastIniFile& ini);
bool PlugObjCopy(TPluginObject* object);
bool PlugObjPaste(TPluginObject* object);
bool PlugObjNeedsPaint(TPluginObject* object);
// Left <= x <= Left + Width and Top <= y <= Top + Height.
bool PlugObjHitTest(const TPluginObject* object, std::int32_t x, std::int32_t y);

// A property as the control program sees it.
std::string PluginPropertyName(const PLUGINPROPERTY& property);
VARIABLE PluginPropertyValue(const PLUGINPROPERTY& property);
// Stores the value and its tag; false (nothing changed) for a text when the property has no text buffer.
bool SetPluginPropertyValue(PLUGINPROPERTY& property, const VARIABLE& value);
