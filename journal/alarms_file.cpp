/*
 * Saves an alarm list to a file of fixed-size records beside the program and loads one kind of
 * record back into a list. Save turns each alarm into a record and replaces the whole file at
 * once, and an empty list deletes the file instead. Load and LoadSecurity share LoadKind. It
 * clears the list, re-links each record to its point by name and restores the alarm state of
 * points whose alarm is still open.
 */
#include "journal/alarms.h"

#include "journal/point_access.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <cstdio>

bool ALARMS::Save(const std::string& fileName) const {
    const std::string path = MakeProgramPath(fileName);
    // With no alarms, success means no file is left, also when there was none to begin with.
    if (Items_.empty()) {
        std::remove(path.c_str());
        return !FileExists(path);
    }
    std::string bytes;
    bytes.reserve(Items_.size() * ALARM_SAVE_SIZE);
    ALARM_SAVE record;
    for (const auto& alarm : Items_) {
        alarm->ToSave(record);
        bytes += record.ToBytes();
    }
    return ReplaceFile(path, bytes);
}

void ALARMS::Load(const std::string& fileName) {
    LoadKind(fileName, false);
}

void ALARMS::LoadSecurity(const std::string& fileName) {
    LoadKind(fileName, true);
}

void ALARMS::LoadKind(const std::string& fileName, bool security) {
    Clear();
    std::string bytes;
    if (!ReadWholeFile(MakeProgramPath(fileName), bytes))
        return;
    const std::uint8_t wantedKind = security ? 2 : 0;
    // A partial record at the end (a save cut short) is left out.
    for (std::size_t at = 0; at + ALARM_SAVE_SIZE <= bytes.size(); at += ALARM_SAVE_SIZE) {
        const ALARM_SAVE record = ALARM_SAVE::FromBytes(std::string_view(bytes).substr(at, ALARM_SAVE_SIZE));
        if (record.DeviceKind != wantedKind || record.Name.empty())
            continue;
        const std::shared_ptr<TGraphPoint> point =
            security ? FindSecurityPoint(record.Name, record.Value & 255) : FindLiftByName(record.Name);
        if (!point)
            continue;
        const ALARM* alarm = Add(point, record.Start, record.End, record.Value, record.Text);
        if (alarm->End != 0)
            continue;
        if (security)
            RestoreTripState(*point);
        else
            RestoreLiftAlarmState(*point);
    }
}
