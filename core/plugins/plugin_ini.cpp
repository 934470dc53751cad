// The map file's section of a plug-in object, as the plug-in sees it.
#include "core/ini/fast_ini_file.h"
#include "core/plugins/plugins.h"

#include <cstring>
#include <limits>

namespace {

// Context behind the PLUGININI callbacks. Section is a copy of the file's current section, taken
// when the save or load starts, so every read and write of one call goes to that section.
struct IniSection {
    TFastIniFile* Ini;
    std::string Section;
};

// The context must be the IniSection that ViewOf put into the view.
IniSection& SectionOf(void* context) {
    return *static_cast<IniSection*>(context);
}

// Returns the value's full byte length, capped at the int32 maximum, even when the buffer took
// less, so the plug-in can compare it with size. A null buffer or a size of 0 or less only
// measures the value. Example: "abé" is 4 bytes and size 4 gives count 3; value[3] is a
// continuation byte, so count drops to 2 and the buffer holds "ab".
std::int32_t ReadString(void* context, const char* key, char* buffer, std::int32_t size) {
    if (!key)
        return 0;
    IniSection& s = SectionOf(context);
    const std::string value = s.Ini->ReadParam(s.Section, key).AsString();
    if (buffer && size > 0) {
        std::size_t count = std::min(value.size(), static_cast<std::size_t>(size - 1));
        // A cut value ends at a whole character.
        if (count < value.size())
            while (count > 0 && (static_cast<unsigned char>(value[count]) & 0xC0) == 0x80)
                --count;
        std::memcpy(buffer, value.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<std::int32_t>(
        std::min<std::size_t>(value.size(), std::numeric_limits<std::int32_t>::max()));
}

// A null key reads as the default.
std::int32_t ReadInteger(void* context, const char* key, std::int32_t def) {
    if (!key)
        return def;
    IniSection& s = SectionOf(context);
    return s.Ini->ReadInteger(s.Section, key, def);
}

// Null or empty keys are ignored; a null value is written as an empty string.
void WriteString(void* context, const char* key, const char* value) {
    if (!key || !*key)
        return;
    IniSection& s = SectionOf(context);
    s.Ini->WriteString(s.Section, key, value ? value : "");
}

void WriteInteger(void* context, const char* key, std::int32_t value) {
    if (!key || !*key)
        return;
    IniSection& s = SectionOf(context);
    s.Ini->WriteInteger(s.Section, key, value);
}

// The view points at the section, so it must not be used after the section is gone.
PLUGININI ViewOf(IniSection& section) {
    return PLUGININI{&section, &ReadString, &ReadInteger, &WriteString, &WriteInteger};
}

} // namespace

// Section and view live on the stack, so they are valid only during the Call.
void AVPLUGIN::SaveObject(PLUGINOBJECT* object, TFastIniFile& ini) {
    IniSection section{&ini, ini.CurrentSection};
    PLUGININI view = ViewOf(section);
    Call(PLUGIN_SAVE_OBJECT, object, reinterpret_cast<std::intptr_t>(&view));
}

void AVPLUGIN::LoadObject(PLUGINOBJECT* object, TFastIniFile& ini) {
    IniSection section{&ini, ini.CurrentSection};
    PLUGININI view = ViewOf(section);
    Call(PLUGIN_LOAD_OBJECT, object, reinterpret_cast<std::intptr_t>(&view));
}
