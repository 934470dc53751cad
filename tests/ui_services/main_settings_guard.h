#pragma once
// Points MainSettingsFile at a test's INI file for the guard's lifetime.
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"

class MainSettingsGuard {
public:
    explicit MainSettingsGuard(TFastIniFile* ini) : Old_(MainSettingsFile) { MainSettingsFile = ini; }
    ~MainSettingsGuard() { MainSettingsFile = Old_; }
    MainSettingsGuard(const MainSettingsGuard&) = delete;
    MainSettingsGuard& operator=(const MainSettingsGuard&) = delete;

private:
    TFastIniFile* Old_;
};
