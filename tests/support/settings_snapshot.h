#pragma once
// Every setting of the program (and MainSettingsFile) taken when made and put back when freed, so a
// test changes only what it needs and leaves the next test the settings it found.
#include "core/settings/settings.h"

#include <memory>

class SettingsSnapshot {
public:
    SettingsSnapshot();
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

private:
    struct Values;
    std::unique_ptr<Values> Saved_;
};
