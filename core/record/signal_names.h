#pragma once
// Names of the eight status bits of lift controllers per controller type, the type's display name and its
// alarm masks: built-in values, overridden and extended by "SigNames.ini" in the program folder.
#include <cstdint>
#include <string>
#include <string_view>

// Number of controller types the windows offer: 7, or the count of consecutive sections Type0, Type1, ...
// of "SigNames.ini" once CountSigTypes has run.
extern int SigTypeCount;

// Key index 0..7: status bits ("TO", "DO", "SIG0".."SIG4", "FS"); 8: "LiftName".
inline constexpr int SigNameKeyCount = 9;

// Built-in text of a key index; "?" for an index above 8. Types outside 0..6 use type 0.
std::string GetDefaultSigName(int type, int index);
std::int32_t GetDefaultAlarmNormMask(int type);
std::int32_t GetDefaultAlarmTimeMask(int type);
std::int32_t GetDefaultTimeDelay(int type);

// The file's value when it has the key in the type's section, else the built-in one. GetSigName answers
// "???" for an index above 8 and cuts a value from the file to 127 characters.
std::string GetSigName(int type, int index);
std::int32_t GetAlarmNormMask(int type);
std::int32_t GetAlarmTimeMask(int type);
std::int32_t GetTimeDelay(int type);

// Sets SigTypeCount from the file; called once at start-up.
void CountSigTypes();

// Writers: load the file (creating it when missing), change the keys and save; false when the save failed.
bool WriteDefaultSigNames();
bool SetSigName(int type, int index, std::string_view text);
bool SetSigTypeValue(int type, std::int32_t value, std::string_view key);
bool SetAlarmNormMask(int type, std::int32_t value);
bool SetAlarmTimeMask(int type, std::int32_t value);
bool SetTimeDelay(int type, std::int32_t value);
