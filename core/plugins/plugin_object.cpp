/*
 * Owns the memory a plug-in object lives in and forwards each command to the object's plug-in.
 * CreatePluginObject sizes the block from the plug-in, lets the plug-in initialise it, then writes
 * the page, position and Program fields and picks a free ProgName. The PlugObj functions check for
 * a null object or plug-in before each call. The fixed-size text fields and property texts are
 * read bounded by their size and written cut at a whole UTF-8 character.
 */
#include "core/plugins/plugin_object.h"

#include "core/plugins/plugins.h"
#include "platform/codec.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// strnlen bounds the read by the field size, so a field with no NUL is read only up to its end.
std::string FieldText(const char* field, std::size_t size, std::size_t chars) {
    return Utf8Truncate(std::string_view(field, ::strnlen(field, size)), chars);
}

// The text cut to its characters and to the field's bytes less the NUL, at a whole character.
void SetFieldText(char* field, std::size_t size, std::string_view text, std::size_t chars) {
    // Cuts to the character count first, then to size - 1 bytes. Backing up over continuation
    // bytes (10xxxxxx) ends the copy at the start of a character. The memset leaves the field
    // NUL-filled after the text.
    const std::string cut = Utf8Truncate(text, chars);
    std::size_t count = std::min(cut.size(), size - 1);
    if (count < cut.size())
        while (count > 0 && (static_cast<unsigned char>(cut[count]) & 0xC0) == 0x80)
            --count;
    std::memset(field, 0, size);
    std::memcpy(field, cut.data(), count);
}

// Starts at 0 and increments before returning, so the first id is 1. The atomic keeps ids distinct
// across threads.
std::uint32_t NextObjectId() {
    static std::atomic<std::uint32_t> last{0};
    return ++last;
}

// Compares without regard to letter case by uppercasing both names.
bool SameProgName(std::string_view a, std::string_view b) {
    return Utf8ToUpper(a) == Utf8ToUpper(b);
}

} // namespace

// Size_ is at least sizeof(PLUGINOBJECT), so the program's fields fit even when the plug-in states
// less. Members initialise in declaration order, so Size_ is set before calloc uses it.
TPluginObject::TPluginObject(AVPLUGIN* plugin, std::size_t size)
    : Id(NextObjectId()), Plugin_(plugin), Size_(std::max(size, sizeof(PLUGINOBJECT))),
      Object_(static_cast<PLUGINOBJECT*>(std::calloc(1, Size_))) {
    if (!Object_)
        throw std::bad_alloc();
    Object_->Program = reinterpret_cast<std::uintptr_t>(plugin);
}

TPluginObject::~TPluginObject() {
    std::free(Object_);
}

std::string TPluginObject::GetUserName() const {
    return FieldText(Object_->UserName, sizeof Object_->UserName, UserNameChars);
}
void TPluginObject::SetUserName(std::string_view text) {
    SetFieldText(Object_->UserName, sizeof Object_->UserName, text, UserNameChars);
}
std::string TPluginObject::GetProgName() const {
    return FieldText(Object_->ProgName, sizeof Object_->ProgName, ProgNameChars);
}
void TPluginObject::SetProgName(std::string_view text) {
    SetFieldText(Object_->ProgName, sizeof Object_->ProgName, text, ProgNameChars);
}
std::string TPluginObject::GetClickProgName() const {
    return FieldText(Object_->ClickProgName, sizeof Object_->ClickProgName, ProgNameChars);
}
void TPluginObject::SetClickProgName(std::string_view text) {
    SetFieldText(Object_->ClickProgName, sizeof Object_->ClickProgName, text, ProgNameChars);
}

// Position, page and Program are written after InitObject, so they replace whatever the plug-in
// stored there. Example: taken {"Lamp1", "lamp2"} with prefix "Lamp" rejects n = 1 and n = 2 (case
// ignored) and names the object "Lamp3".
std::unique_ptr<TPluginObject> CreatePluginObject(AVPLUGIN& plugin, HWND owner, std::int32_t x,
                                                  std::int32_t y, std::int32_t page,
                                                  std::span<const std::string> takenProgNames) {
    const std::int32_t size = plugin.GetObjectSize();
    if (size <= 0)
        return nullptr;
    auto object = std::make_unique<TPluginObject>(&plugin, static_cast<std::size_t>(size));
    plugin.InitObject(object->Object(), owner);
    PLUGINOBJECT& fields = *object->Object();
    fields.MapIndex = page;
    fields.Left = x;
    fields.Top = y;
    fields.Program = reinterpret_cast<std::uintptr_t>(&plugin);

    if (const std::optional<std::string> prefix = plugin.GetNamePrefix()) {
        // One more candidate than there are names always finds a free one, unless the prefix is so long
        // that the number is cut off; the name then stays as the plug-in left it.
        for (std::size_t n = 1; n <= takenProgNames.size() + 1; ++n) {
            const std::string name = Utf8Truncate(*prefix + std::to_string(n), TPluginObject::ProgNameChars);
            const bool taken = std::any_of(takenProgNames.begin(), takenProgNames.end(),
                                           [&name](const std::string& t) { return SameProgName(t, name); });
            if (!taken) {
                object->SetProgName(name);
                break;
            }
        }
    }
    return object;
}

void PlugObjDone(TPluginObject* object) {
    if (object && object->Plugin())
        object->Plugin()->DoneObject(object->Object());
}

void PlugObjSetup(TPluginObject* object, HWND owner) {
    if (object && object->Plugin())
        object->Plugin()->SetupObject(object->Object(), owner);
}

PLUGINPROPERTY* PlugObjGetProperty(TPluginObject* object, std::int32_t index) {
    if (!object || !object->Plugin())
        return nullptr;
    return object->Plugin()->GetProperty(object->Object(), index);
}

void PlugObjPaint(TPluginObject* object, TPluginCanvas& canvas) {
    if (!object || !object->Plugin())
        return;
    // The canvas is reset to the object's width and height before every paint. An empty canvas
    // skips the plug-in call.
    canvas.Reset(object->Object()->Width, object->Object()->Height);
    if (canvas.Empty())
        return;
    PLUGINCANVAS view = canvas.View();
    object->Plugin()->PaintObject(object->Object(), view);
}

bool PlugObjMouseClick(TPluginObject* object, std::int32_t x, std::int32_t y) {
    if (!object || !object->Plugin())
        return false;
    const PLUGINOBJECT& fields = *object->Object();
    // Unsigned arithmetic lets negative or large offsets wrap instead of overflowing. The offset
    // from the object's top-left is packed as dx * 65536 + dy. Example: Left 100, Top 50 and a
    // click at (130, 70) give 30 * 65536 + 20 = 1966100.
    const std::uint32_t dx = static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(fields.Left);
    const std::uint32_t dy = static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(fields.Top);
    return object->Plugin()->MouseClick(object->Object(), static_cast<std::int32_t>(dx * 65536u + dy));
}

void PlugObjSave(TPluginObject* object, TFastIniFile& ini) {
    if (object && object->Plugin())
        object->Plugin()->SaveObject(object->Object(), ini);
}

void PlugObjLoad(TPluginObject* object, TFastIniFile& ini) {
    if (object && object->Plugin())
        object->Plugin()->LoadObject(object->Object(), ini);
}

bool PlugObjCopy(TPluginObject* object) {
    return object && object->Plugin() && object->Plugin()->CopyObject(object->Object());
}

bool PlugObjPaste(TPluginObject* object) {
    return object && object->Plugin() && object->Plugin()->PasteObject(object->Object());
}

bool PlugObjNeedsPaint(TPluginObject* object) {
    return object && object->Plugin() && object->Plugin()->NeedsPaint(object->Object());
}

// Does not need the plug-in. Widening to 64 bits keeps Left + Width from overflowing. Both edges
// count, so an object of width w covers w + 1 columns.
bool PlugObjHitTest(const TPluginObject* object, std::int32_t x, std::int32_t y) {
    if (!object)
        return false;
    const PLUGINOBJECT& f = *object->Object();
    const std::int64_t left = f.Left, top = f.Top;
    return left <= x && x <= left + f.Width && top <= y && y <= top + f.Height;
}

std::string PluginPropertyName(const PLUGINPROPERTY& property) {
    return std::string(property.Name, ::strnlen(property.Name, sizeof property.Name));
}

// Text is read up to TextSize bytes or the first NUL. A null text or a TextSize of 0 or less gives
// "". Unknown tags give an empty VARIABLE.
VARIABLE PluginPropertyValue(const PLUGINPROPERTY& property) {
    switch (property.Tag) {
    case PLUGIN_VALUE_INTEGER:
        return VARIABLE(property.Integer);
    case PLUGIN_VALUE_REAL:
        return VARIABLE(property.Real);
    case PLUGIN_VALUE_TEXT:
        if (!property.Text || property.TextSize <= 0)
            return VARIABLE("");
        return VARIABLE(std::string_view(
            property.Text, ::strnlen(property.Text, static_cast<std::size_t>(property.TextSize))));
    default:
        return VARIABLE();
    }
}

// A text is cut to TextSize characters and TextSize - 1 bytes. When it returns false, the tag is
// left unchanged. Any other kind sets the tag to none and still returns true.
bool SetPluginPropertyValue(PLUGINPROPERTY& property, const VARIABLE& value) {
    switch (value.Tag()) {
    case VARIABLE::Kind::Integer:
        property.Tag = PLUGIN_VALUE_INTEGER;
        property.Integer = value.Integer();
        return true;
    case VARIABLE::Kind::Real:
        property.Tag = PLUGIN_VALUE_REAL;
        property.Real = value.Real();
        return true;
    case VARIABLE::Kind::String:
        if (!property.Text || property.TextSize <= 0)
            return false;
        property.Tag = PLUGIN_VALUE_TEXT;
        SetFieldText(property.Text, static_cast<std::size_t>(property.TextSize), value.String(),
                     static_cast<std::size_t>(property.TextSize));
        return true;
    default:
        property.Tag = PLUGIN_VALUE_NONE;
        return true;
    }
}
