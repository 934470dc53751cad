#include "core/settings/settings.h"

// Initial values are the defaults of the list; LoadSettings replaces them at start.

TFastIniFile* MainSettingsFile = nullptr;

#define KAVLO_DEFINE_SETTING(type, section, key, def) setting_types::type key(def);
#define KAVLO_DEFINE_SECTION_SETTING(type, section, key, def) setting_types::type section##key(def);
KAVLO_SETTINGS(KAVLO_DEFINE_SETTING, KAVLO_DEFINE_SECTION_SETTING)

std::atomic<std::uint16_t> KpwMax{KpwMaxDefault};

std::array<TAutoTestTime, 12> AutoTestTimes{};
std::array<TLightingTime, 12> LightingSchedule{};
