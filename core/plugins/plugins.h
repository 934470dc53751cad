#pragma once
// Loaded plug-in libraries: one record per library, and the list of them in load order, whose index is the
// plug-in number of the new-object dialog.
#include "core/plugins/plugin_api.h"
#include "platform/window_messages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TFastIniFile;

// One plug-in library and its commands. The record owns the library and unloads it when destroyed. A
// record without a library answers every command with null, 0 or false.
class AVPLUGIN {
public:
    static constexpr std::size_t FileNameSize = 64; // 63 characters
    static constexpr std::size_t NameSize = 32;     // 31 characters

    AVPLUGIN(std::string_view fileName, void* module, PLUGINFUNCTION entry);
    ~AVPLUGIN();
    AVPLUGIN(const AVPLUGIN&) = delete;
    AVPLUGIN& operator=(const AVPLUGIN&) = delete;

    const std::string& FileName() const { return FileName_; }
    // Display name, from GetName when loaded.
    const std::string& Name() const { return Name_; }
    // The tool picture's file bytes (BMP, PNG or JPEG); empty when the plug-in has none.
    const std::vector<std::uint8_t>& ToolBitmap() const { return ToolBitmap_; }
    bool HasModule() const { return Module_ != nullptr; }

    void InitObject(PLUGINOBJECT* object, HWND owner);
    void DoneObject(PLUGINOBJECT* object);
    void SetupObject(PLUGINOBJECT* object, HWND owner);
    std::optional<std::string> GetName();
    void PaintObject(PLUGINOBJECT* object, PLUGINCANVAS& canvas);
    PLUGINPROPERTY* GetProperty(PLUGINOBJECT* object, std::int32_t index);
    std::int32_t GetObjectSize();
    bool NeedsPaint(PLUGINOBJECT* object);
    // The plug-in writes or reads its keys in the file's current section.
    void SaveObject(PLUGINOBJECT* object, TFastIniFile& ini);
    void LoadObject(PLUGINOBJECT* object, TFastIniFile& ini);
    bool CopyObject(PLUGINOBJECT* object);
    bool PasteObject(PLUGINOBJECT* object);
    std::optional<std::string> GetSignature();
    std::optional<std::string> GetDescription();
    bool MouseClick(PLUGINOBJECT* object, std::int32_t position);
    std::optional<std::string> GetNamePrefix();
    std::int32_t GetVersion();
    // False when the plug-in has no tool picture.
    bool GetToolImage(std::vector<std::uint8_t>& bytes);

private:
    friend class PLUGINS;

    std::intptr_t Call(std::int32_t command, PLUGINOBJECT* object, std::intptr_t argument);
    std::optional<std::string> CallText(std::int32_t command);

    std::string FileName_;
    std::string Name_;
    void* Module_;
    PLUGINFUNCTION Entry_;
    std::vector<std::uint8_t> ToolBitmap_;
};

class PLUGINS {
public:
    PLUGINS() = default;
    ~PLUGINS();
    PLUGINS(const PLUGINS&) = delete;
    PLUGINS& operator=(const PLUGINS&) = delete;

    // Loads one library; true when it is a plug-in of this program and was added. Anything else (a
    // missing file, not a library, no entry point, another interface version, a wrong signature) is
    // skipped without a message.
    bool Load(const std::string& path);
    // Loads every "*.spi" file of the folder, in name order; the number loaded.
    int LoadAll(const std::string& folder);

    int Count() const { return static_cast<int>(List_.size()); }
    bool IsValidIndex(int i) const { return i >= 0 && i < Count(); }
    AVPLUGIN* Get(int i) const {
        return IsValidIndex(i) ? List_[static_cast<std::size_t>(i)].get() : nullptr;
    }
    // The first plug-in whose display name equals the name without regard to case; -1 for none or "".
    int IndexOf(std::string_view name) const;
    // Unloads every library.
    void Clear();

private:
    std::vector<std::unique_ptr<AVPLUGIN>> List_;
};

// The program's plug-ins.
extern PLUGINS Plugins;

// Loads the plug-ins of the folder "plugins" of the program folder when it exists; the number loaded.
int LoadProgramPlugins();

// Line of the new-object dialog: description (display name vmajor.minor).
std::string PluginDialogText(std::string_view description, std::string_view name, std::int32_t version);
