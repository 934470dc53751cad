#pragma once
// Helpers of the settings tests: row values as the file text holds them.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "core/settings/settings_table.h"

#include <string>
#include <type_traits>
#include <variant>

// The row's current value as written by a save.
inline std::string CurrentText(const TSettingRow& row) {
    return std::visit(
        [](auto target) -> std::string {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>)
                return *target;
            else if constexpr (std::is_same_v<T, std::atomic<bool>>)
                return target->load() ? "1" : "0";
            else if constexpr (std::is_same_v<T, std::atomic<std::uint16_t>>)
                return std::to_string(static_cast<std::int16_t>(target->load()));
            else if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else
                return std::to_string(target->load());
        },
        row.Target);
}

// The row's default as written by a save.
inline std::string DefaultText(const TSettingRow& row) {
    switch (row.Type) {
    case SettingText:
        return row.DefaultText;
    case SettingBool:
        return row.Default ? "1" : "0";
    case SettingInt16:
        return std::to_string(static_cast<std::int16_t>(row.Default));
    default:
        return std::to_string(row.Default);
    }
}

// Every setting back to its default, as a load of an empty file gives.
inline void ResetSettings() {
    TFastIniFile empty("/nonexistent/empty.ini", true);
    LoadSettings(empty);
}
