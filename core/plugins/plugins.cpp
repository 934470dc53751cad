/*
 * Loads plug-in libraries with dlopen and drives them through one entry function each. Load
 * accepts a library only after its interface version and signature match, then stores its display
 * name and tool picture in an AVPLUGIN. Every command goes through Call as (command, object,
 * argument). Text answers are copied into strings bounded at MaxPluginText bytes. PLUGINS owns the
 * records in load order, and destroying a record unloads its library.
 */
#include "core/plugins/plugins.h"

#include "platform/codec.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

PLUGINS Plugins;

namespace {

// A text the plug-in returned; a text without its NUL stops here.
constexpr std::size_t MaxPluginText = 65536;

// A null result means the plug-in has no text for the command.
std::optional<std::string> CopyPluginText(std::intptr_t result) {
    const auto* text = reinterpret_cast<const char*>(result);
    if (!text)
        return std::nullopt;
    return std::string(text, ::strnlen(text, MaxPluginText));
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name must be longer than ".spi", so ".spi" alone is rejected. The extension is matched
// without regard to case, so "Lamp.SPI" is accepted.
bool HasPluginExtension(std::string_view name) {
    constexpr std::string_view ext = ".spi";
    if (name.size() <= ext.size())
        return false;
    return Utf8ToLower(name.substr(name.size() - ext.size())) == ext;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// AVPLUGIN

AVPLUGIN::AVPLUGIN(std::string_view fileName, void* module, PLUGINFUNCTION entry)
    : FileName_(Utf8Truncate(fileName, FileNameSize - 1)), Module_(module), Entry_(entry) {}

// Records built without a library have nothing to close.
AVPLUGIN::~AVPLUGIN() {
    if (Module_)
        ::dlclose(Module_);
}

// Without a library or entry every command answers 0, which the wrappers turn into null, false or
// no text.
std::intptr_t AVPLUGIN::Call(std::int32_t command, PLUGINOBJECT* object, std::intptr_t argument) {
    if (!Module_ || !Entry_)
        return 0;
    return Entry_(command, object, argument);
}

std::optional<std::string> AVPLUGIN::CallText(std::int32_t command) {
    return CopyPluginText(Call(command, nullptr, 0));
}

void AVPLUGIN::InitObject(PLUGINOBJECT* object, HWND owner) {
    Call(PLUGIN_INIT_OBJECT, object, static_cast<std::intptr_t>(owner));
}

void AVPLUGIN::DoneObject(PLUGINOBJECT* object) {
    Call(PLUGIN_DONE_OBJECT, object, 0);
}

void AVPLUGIN::SetupObject(PLUGINOBJECT* object, HWND owner) {
    Call(PLUGIN_SETUP_OBJECT, object, static_cast<std::intptr_t>(owner));
}

std::optional<std::string> AVPLUGIN::GetName() {
    return CallText(PLUGIN_GET_NAME);
}

void AVPLUGIN::PaintObject(PLUGINOBJECT* object, PLUGINCANVAS& canvas) {
    Call(PLUGIN_PAINT_OBJECT, object, reinterpret_cast<std::intptr_t>(&canvas));
}

PLUGINPROPERTY* AVPLUGIN::GetProperty(PLUGINOBJECT* object, std::int32_t index) {
    return reinterpret_cast<PLUGINPROPERTY*>(Call(PLUGIN_GET_PROPERTY, object, index));
}

std::int32_t AVPLUGIN::GetObjectSize() {
    return static_cast<std::int32_t>(Call(PLUGIN_GET_OBJECT_SIZE, nullptr, 0));
}

bool AVPLUGIN::NeedsPaint(PLUGINOBJECT* object) {
    return Call(PLUGIN_NEEDS_PAINT, object, 0) != 0;
}

bool AVPLUGIN::CopyObject(PLUGINOBJECT* object) {
    return Call(PLUGIN_COPY_OBJECT, object, 0) != 0;
}

bool AVPLUGIN::PasteObject(PLUGINOBJECT* object) {
    return Call(PLUGIN_PASTE_OBJECT, object, 0) != 0;
}

std::optional<std::string> AVPLUGIN::GetSignature() {
    return CallText(PLUGIN_GET_SIGNATURE);
}

std::optional<std::string> AVPLUGIN::GetDescription() {
    return CallText(PLUGIN_GET_DESCRIPTION);
}

bool AVPLUGIN::MouseClick(PLUGINOBJECT* object, std::int32_t position) {
    return Call(PLUGIN_MOUSE_CLICK, object, position) != 0;
}

std::optional<std::string> AVPLUGIN::GetNamePrefix() {
    return CallText(PLUGIN_GET_NAME_PREFIX);
}

std::int32_t AVPLUGIN::GetVersion() {
    return static_cast<std::int32_t>(Call(PLUGIN_GET_VERSION, nullptr, 0));
}

// The bytes are copied into the vector. On failure the vector is left as it was.
bool AVPLUGIN::GetToolImage(std::vector<std::uint8_t>& bytes) {
    PLUGINBYTES image{};
    if (Call(PLUGIN_GET_TOOL_IMAGE, nullptr, reinterpret_cast<std::intptr_t>(&image)) == 0 || !image.Data ||
        image.Size <= 0)
        return false;
    const auto* data = static_cast<const std::uint8_t*>(image.Data);
    bytes.assign(data, data + image.Size);
    return true;
}

// PLUGINS

PLUGINS::~PLUGINS() {
    Clear();
}

// Each pop_back destroys a record, whose destructor closes its library.
void PLUGINS::Clear() {
    // Unloaded last loaded first.
    while (!List_.empty())
        List_.pop_back();
}

bool PLUGINS::Load(const std::string& path) {
    if (path.empty() || !IsRegularFile(path))
        return false;
    // A name without a folder would be searched for in the system's library folders.
    const std::string local = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves all symbols during dlopen, so a library with unresolved symbols fails
    // here. RTLD_LOCAL keeps its symbols from later libraries.
    void* module = ::dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    auto entry = reinterpret_cast<PLUGINFUNCTION>(::dlsym(module, PLUGIN_ENTRY_NAME));
    auto version = reinterpret_cast<PLUGINAPIVERSION>(::dlsym(module, PLUGIN_VERSION_NAME));
    // The version is checked before any command is sent.
    if (!entry || !version || version() != PLUGIN_API_VERSION) {
        ::dlclose(module);
        return false;
    }

    auto plugin = std::make_unique<AVPLUGIN>(BaseName(path), module, entry);
    // On a signature mismatch the record is destroyed on return, which closes the library. Only
    // the first PLUGIN_SIGNATURE_LENGTH bytes are compared.
    const auto* signature = reinterpret_cast<const char*>(plugin->Call(PLUGIN_GET_SIGNATURE, nullptr, 0));
    if (!signature || std::strncmp(signature, PLUGIN_SIGNATURE, PLUGIN_SIGNATURE_LENGTH) != 0)
        return false;
    // A plug-in without a name gets "". Names are cut to 31 characters.
    plugin->Name_ = Utf8Truncate(plugin->GetName().value_or(""), AVPLUGIN::NameSize - 1);
    plugin->GetToolImage(plugin->ToolBitmap_);
    List_.push_back(std::move(plugin));
    return true;
}

// An unreadable folder loads nothing. Sorting is by byte value, so "B.spi" comes before "a.spi".
// Entries that are not regular files are rejected by Load.
int PLUGINS::LoadAll(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (HasPluginExtension(entry->d_name))
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int loaded = 0;
    for (const std::string& name : names)
        if (Load(prefix + name))
            ++loaded;
    return loaded;
}

// Both names are uppercased before comparing, so the match ignores case.
int PLUGINS::IndexOf(std::string_view name) const {
    if (name.empty())
        return -1;
    const std::string wanted = Utf8ToUpper(name);
    for (std::size_t i = 0; i < List_.size(); ++i)
        if (Utf8ToUpper(List_[i]->Name()) == wanted)
            return static_cast<int>(i);
    return -1;
}

int LoadProgramPlugins() {
    const std::string folder = MakeProgramPath("plugins");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    return Plugins.LoadAll(folder);
}

// The high bits are the major number and the low 8 bits the minor: 515 gives 515 >> 8 = 2 and 515
// & 0xFF = 3, so "v2.3".
std::string PluginDialogText(std::string_view description, std::string_view name, std::int32_t version) {
    return std::string(description) + " (" + std::string(name) + " v" + std::to_string(version >> 8) + "." +
           std::to_string(version & 0xFF) + ")";
}
