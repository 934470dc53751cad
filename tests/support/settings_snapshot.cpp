/*
 * Saves a copy of every program setting when a SettingsSnapshot is made and writes them all back
 * when it is destroyed. The KAVLO_SETTINGS list expands once into fields of Values, each set from
 * the global of the same name, and once into Restore, which assigns each field back. KpwMax, the
 * two twelve-entry schedules and MainSettingsFile are copied by hand beside the list.
 */
#include "tests/support/settings_snapshot.h"

#include <atomic>

namespace {

// The value a setting variable holds: the atomic's value type, or the text.
template <typename T> struct PlainOf { using Type = T; };
// Atomic settings are kept as their plain value type, since a std::atomic cannot be copied into a
// field.
template <typename T> struct PlainOf<std::atomic<T>> { using Type = T; };
template <typename T> using Plain = typename PlainOf<T>::Type;

} // namespace

struct SettingsSnapshot::Values {
// A section setting's global is named by pasting section and key together, and its saved field
// gets that same name.
#define KAVLO_SAVE_SETTING(type, section, key, def) Plain<setting_types::type> key = ::key;
#define KAVLO_SAVE_SECTION_SETTING(type, section, key, def)                                                  \
    Plain<setting_types::type> section##key = ::section##key;
    KAVLO_SETTINGS(KAVLO_SAVE_SETTING, KAVLO_SAVE_SECTION_SETTING)
#undef KAVLO_SAVE_SETTING
#undef KAVLO_SAVE_SECTION_SETTING
    std::uint16_t KpwMax = ::KpwMax;
    std::array<TAutoTestTime, 12> AutoTestTimes = ::AutoTestTimes;
    std::array<TLightingTime, 12> LightingSchedule = ::LightingSchedule;
    // Only the pointer is saved and put back; the file object it points to is not copied.
    TFastIniFile* MainSettingsFile = ::MainSettingsFile;

    void Restore() const {
#define KAVLO_RESTORE_SETTING(type, section, key, def) ::key = key;
#define KAVLO_RESTORE_SECTION_SETTING(type, section, key, def) ::section##key = section##key;
        KAVLO_SETTINGS(KAVLO_RESTORE_SETTING, KAVLO_RESTORE_SECTION_SETTING)
#undef KAVLO_RESTORE_SETTING
#undef KAVLO_RESTORE_SECTION_SETTING
        ::KpwMax = KpwMax;
        ::AutoTestTimes = AutoTestTimes;
        ::LightingSchedule = LightingSchedule;
        ::MainSettingsFile = MainSettingsFile;
    }
};

SettingsSnapshot::SettingsSnapshot() : Saved_(std::make_unique<Values>()) {}

SettingsSnapshot::~SettingsSnapshot() {
    Saved_->Restore();
}
