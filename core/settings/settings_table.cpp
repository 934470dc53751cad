#include "core/settings/settings_table.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "platform/program_path.h"

#include <string_view>
#include <sys/stat.h>
#include <type_traits>

namespace {

constexpr TSettingRow Text(std::string* target, const char* section, const char* key, const char* def) {
    return TSettingRow{target, SettingText, section, key, 0, def};
}
constexpr TSettingRow Int(std::atomic<std::int32_t>* target, const char* section, const char* key,
                          std::int32_t def) {
    return TSettingRow{target, SettingInt, section, key, def, ""};
}
constexpr TSettingRow Bool(std::atomic<bool>* target, const char* section, const char* key,
                           std::int32_t def) {
    return TSettingRow{target, SettingBool, section, key, def, ""};
}
constexpr TSettingRow Int16(std::atomic<std::int16_t>* target, const char* section, const char* key,
                            std::int32_t def) {
    return TSettingRow{target, SettingInt16, section, key, def, ""};
}
constexpr TSettingRow Int16(std::atomic<std::uint16_t>* target, const char* section, const char* key,
                            std::int32_t def) {
    return TSettingRow{target, SettingInt16, section, key, def, ""};
}

} // namespace

// Row numbers in the comments count from 1.
constinit const TSettingRow SettingsTable[SettingsTableRows + 1] = {
    Text(&FileName, "Map", "FileName", "default.lmp"),                    // 1
    Text(&Pass, "Setup", "Pass", ""),                                     // 2
    Bool(&MapMove, "Setup", "MapMove", 1),                                // 3
    Bool(&MapAdd, "Setup", "MapAdd", 1),                                  // 4
    Bool(&MapDelete, "Setup", "MapDelete", 1),                            // 5
    Bool(&MapEditPoint, "Setup", "MapEditPoint", 1),                      // 6
    Bool(&MapPuskoNal, "Setup", "MapPuskoNal", 1),                        // 7
    Bool(&MapCopy, "Setup", "MapCopy", 1),                                // 8
    Int(&OprosPeriod, "Setup", "OprosPeriod", 1000),                      // 9
    Int(&OprosPause, "Setup", "OprosPause", 10),                          // 10
    Int(&TempPorog, "Setup", "TempPorog", 80),                            // 11
    Int(&TempGradient, "Setup", "TempGradient", 5),                       // 12
    Int(&TempLevel, "Setup", "TempLevel", 2),                             // 13
    Int(&ComPort, "Setup", "ComPort", 0),                                 // 14
    Bool(&LogInOut, "Setup", "LogInOut", 1),                              // 15
    Bool(&LogCall, "Setup", "LogCall", 1),                                // 16
    Bool(&LogStopPress, "Setup", "LogStopPress", 0),                      // 17
    Bool(&LogAnswer, "Setup", "LogAnswer", 1),                            // 18
    Bool(&LogLiftBreak, "Setup", "LogLiftBreak", 1),                      // 19
    Bool(&LogBzl, "Setup", "LogBzl", 1),                                  // 20
    Bool(&LogLiftMove, "Setup", "LogLiftMove", 0),                        // 21
    Bool(&LogBzlErr, "Setup", "LogBzlErr", 0),                            // 22
    Bool(&LogComErr, "Setup", "LogComErr", 0),                            // 23
    Int(&LogMax, "Setup", "LogMax", 4096),                                // 24
    Bool(&LogOhrana, "Setup", "LogOhrana", 0),                            // 25
    Bool(&LogNoAnswer, "Setup", "LogNoAnswer", 0),                        // 26
    Bool(&LogReset, "Setup", "LogReset", 0),                              // 27
    Bool(&LogTemp, "Setup", "LogTemp", 1),                                // 28
    Bool(&LogAParam, "Setup", "LogAParam", 0),                            // 29
    Bool(&LogDebug, "Setup", "LogDebug", 0),                              // 30
    Bool(&SoundCall, "Setup", "SoundCall", 1),                            // 31
    Bool(&SoundLiftBreak, "Setup", "SoundLiftBreak", 1),                  // 32
    Bool(&SoundStopPress, "Setup", "SoundStopPress", 0),                  // 33
    Bool(&SoundBzl, "Setup", "SoundBzl", 1),                              // 34
    Bool(&SoundOhrana, "Setup", "SoundOhrana", 0),                        // 35
    Bool(&SoundTemp, "Setup", "SoundTemp", 1),                            // 36
    Bool(&SoundBzlErr, "Setup", "SoundBzlErr", 0),                        // 37
    Bool(&SoundNoAnswer, "Setup", "SoundNoAnswer", 0),                    // 38
    Bool(&SoundNoLiftMove, "Setup", "SoundNoLiftMove", 1),                // 39
    Bool(&SoundPrefix, "Setup", "SoundPrefix", 1),                        // 40
    Bool(&SoundAttention, "Setup", "SoundAttention", 1),                  // 41
    Bool(&SoundSmoke, "Setup", "SoundSmoke", 1),                          // 42
    Bool(&SoundSmokeNoAnswer, "Setup", "SoundSmokeNoAnswer", 1),          // 43
    Bool(&NightMode, "Setup", "NightMode", 1),                            // 44
    Int(&SoundType, "Setup", "SoundType", 0),                             // 45
    Bool(&SndRecAll, "Setup", "SndRecAll", 0),                            // 46
    Bool(&MP3, "Setup", "MP3", 0),                                        // 47
    Int(&SndRecType, "Setup", "SndRecType", 1),                           // 48
    Int(&VoiceSwitch, "Setup", "VoiceSwitch", 1),                         // 49
    Int(&MicrMix, "Micr", "Mix", -1),                                     // 50
    Int(&MicrDst, "Micr", "Dst", -1),                                     // 51
    Int(&MicrSrc, "Micr", "Src", -1),                                     // 52
    Int(&MicrCtrl, "Micr", "Ctrl", -1),                                   // 53
    Int(&AuxMix, "Aux", "Mix", -1),                                       // 54
    Int(&AuxDst, "Aux", "Dst", -1),                                       // 55
    Int(&AuxSrc, "Aux", "Src", -1),                                       // 56
    Int(&AuxCtrl, "Aux", "Ctrl", -1),                                     // 57
    Text(&TempTemplate, "Setup", "TempTemplate", "T=%02d°"),              // 58
    Bool(&NoZero, "Setup", "NoZero", 1),                                  // 59
    Int(&NoMoveTime, "Setup", "NoMoveTime", 900),                         // 60
    Bool(&ShowPeriod, "Setup", "ShowPeriod", 0),                          // 61
    Bool(&NeedAutoCheck, "Setup", "NeedAutoCheck", 0),                    // 62
    Bool(&NeedAutoTest, "Setup", "NeedAutoTest", 0),                      // 63
    Bool(&AutoOnBZL, "Setup", "AutoOnBZL", 0),                            // 64
    Int16(&StartHour, "Setup", "StartHour", 2),                           // 65
    Int16(&StartMin, "Setup", "StartMin", 0),                             // 66
    Bool(&ShowLogLast, "Setup", "ShowLogLast", 0),                        // 67
    Bool(&UseVoiceFile, "Setup", "UseVoiceFile", 1),                      // 68
    Bool(&SvetOnOff, "Setup", "SvetOnOff", 0),                            // 69
    Bool(&SoundAnswer, "Setup", "SoundAnswer", 0),                        // 70
    Int(&NetX, "Setup", "NetX", 4),                                       // 71
    Int(&NetY, "Setup", "NetY", 4),                                       // 72
    Bool(&UseNet, "Setup", "UseNet", 0),                                  // 73
    Bool(&MoveLinked, "Setup", "MoveLinked", 1),                          // 74
    Int(&RepeatCall, "Setup", "RepeatCall", 60),                          // 75
    Int(&Gudok, "Setup", "Gudok", 5),                                     // 76
    Bool(&Fast, "Opros", "Fast", 1),                                      // 77
    Int16(&CallMORepeat, "Setup", "CallMORepeat", 1),                     // 78
    Bool(&Filter, "Setup", "Filter", 1),                                  // 79
    Int(&TestPorog, "Setup", "TestPorog", 50),                            // 80
    Int(&TestDB, "Setup", "TestDB", 15),                                  // 81
    Bool(&TempStopLift, "Setup", "TempStopLift", 1),                      // 82
    Bool(&TemperatureLog, "Setup", "TemperatureLog", 1),                  // 83
    Int(&TestLen, "Setup", "TestLen", 700),                               // 84
    Bool(&ShowStop, "Setup", "ShowStop", 0),                              // 85
    Bool(&UsePointSetPage, "Setup", "UsePointSetPage", 1),                // 86
    Bool(&UsePuskonalPage, "Setup", "UsePuskonalPage", 0),                // 87
    Bool(&NoStopLiftMove, "Setup", "NoStopLiftMove", 0),                  // 88
    Bool(&RestoreMixer, "Setup", "RestoreMixer", 0),                      // 89
    Int(&SmsPort, "Setup", "SmsPort", -1),                                // 90
    Bool(&SmsEnable, "Setup", "SmsEnable", 0),                            // 91
    Bool(&SmsZapros, "Setup", "SmsZapros", 0),                            // 92
    Bool(&VMEnable, "Setup", "VMEnable", 0),                              // 93
    Int(&VMPause, "Setup", "VMPause", 20),                                // 94
    Text(&VMFile, "Setup", "VMFile", ""),                                 // 95
    Int(&RecVolume, "Setup", "RecVolume", 32768),                         // 96
    Int(&LiftBreakShow, "Setup", "LiftBreakShow", 1),                     // 97
    Int(&TKPause, "Setup", "TKPause", 0),                                 // 98
    Int(&StartHintTime, "Setup", "StartHintTime", 600),                   // 99
    Int(&HintTime, "Setup", "HintTime", 4000),                            // 100
    Int(&HintR, "Setup", "HintR", 1),                                     // 101
    Int(&HintG, "Setup", "HintG", 0),                                     // 102
    Int(&HintB, "Setup", "HintB", 0),                                     // 103
    Int(&HintStyle, "Setup", "HintStyle", 3),                             // 104
    Bool(&LkMessage, "Setup", "LkMessage", 0),                            // 105
    Int(&MaxProgTime, "Setup", "MaxProgTime", 2000),                      // 106
    Bool(&MapButtons, "Setup", "MapButtons", 1),                          // 107
    Bool(&RestoreRecord, "Setup", "RestoreRecord", 0),                    // 108
    Bool(&DeleteAudio, "Setup", "DeleteAudio", 0),                        // 109
    Int(&MuteMix, "Mute", "Mix", -1),                                     // 110
    Int(&MuteDst, "Mute", "Dst", -1),                                     // 111
    Int(&MuteSrc, "Mute", "Src", -1),                                     // 112
    Int(&MuteCtrl, "Mute", "Ctrl", -1),                                   // 113
    Bool(&UseMute, "Setup", "UseMute", 0),                                // 114
    Bool(&EnableRestartWindow, "Setup", "EnableRestartWindow", 0),        // 115
    Int(&RemoteRecordPause, "Setup", "RemoteRecordPause", 0),             // 116
    Bool(&NorvekEnable, "Setup", "NorvekEnable", 0),                      // 117
    Int16(&A1, "Setup", "A1", 2),                                         // 118
    Int16(&A2, "Setup", "A2", 1),                                         // 119
    Bool(&UseVideoLine, "Setup", "UseVideoLine", 0),                      // 120
    Bool(&UseIpTel, "Setup", "UseIpTel", 1),                              // 121
    Bool(&RemoteControl, "Setup", "RemoteControl", 0),                    // 122
    Bool(&SigMonSim, "Setup", "SigMonSim", 0),                            // 123
    Bool(&QemOnStart, "Setup", "QemOnStart", 1),                          // 124
    Bool(&CheckAdr, "Setup", "CheckAdr", 1),                              // 125
    Bool(&GraphHints, "Setup", "GraphHints", 0),                          // 126
    Bool(&BlockComplex, "Setup", "BlockComplex", 0),                      // 127
    Bool(&CalFiles, "Setup", "CalFiles", 0),                              // 128
    Bool(&EnableIpLog, "Setup", "EnableIpLog", 0),                        // 129
    Int(&H323Zul73gw, "Setup", "H323Zul73gw", 1740),                      // 130
    Int(&BlockComplexTime, "Setup", "BlockComplexTime", 600),             // 131
    Bool(&CheckTumbler, "Setup", "CheckTumbler", 0),                      // 132
    Bool(&TumblerSound, "Setup", "TumblerSound", 1),                      // 133
    Int(&TumblerTime, "Setup", "TumblerTime", 600),                       // 134
    Bool(&TumblerToFile, "Setup", "TumblerToFile", 1),                    // 135
    Bool(&SpeakOpros, "Setup", "SpeakOpros", 1),                          // 136
    Int(&MicRecMix, "MicRec", "Mix", -1),                                 // 137
    Int(&MicRecDst, "MicRec", "Dst", -1),                                 // 138
    Int(&MicRecSrc, "MicRec", "Src", -1),                                 // 139
    Int(&MicRecCtrl, "MicRec", "Ctrl", -1),                               // 140
    Int(&Sens, "Setup", "Sens", 30),                                      // 141
    Bool(&AutoBlock, "Setup", "AutoBlock", 1),                            // 142
    Bool(&EnableTouchMemory, "Setup", "EnableTouchMemory", 0),            // 143
    Bool(&MapDisableClose, "Setup", "MapDisableClose", 0),                // 144
    Text(&AudioOutDevice, "Setup", "AudioOutDevice", ""),                 // 145
    Text(&AudioInDevice, "Setup", "AudioInDevice", ""),                   // 146
    Bool(&Avtoporog, "Setup", "Avtoporog", 0),                            // 147
    Int(&AvtoporogPeriod, "Setup", "AvtoporogPeriod", 60),                // 148
    Int(&AvtoporogAttempts, "Setup", "AvtoporogAttempts", 3),             // 149
    Bool(&AvtoporogLog, "Setup", "AvtoporogLog", 1),                      // 150
    Int(&AvtoporogStartPos, "Setup", "AvtoporogStartPos", 0),             // 151
    Int(&AvtoporogEndPos, "Setup", "AvtoporogEndPos", 168),               // 152
    Bool(&SendTmOwner, "Setup", "SendTmOwner", 1),                        // 153
    Bool(&ShowTK, "Setup", "ShowTK", 0),                                  // 154
    Bool(&ShowGoodTK, "Setup", "ShowGoodTK", 0),                          // 155
    Bool(&TkToNorvek, "Setup", "TkToNorvek", 0),                          // 156
    Bool(&ShowFoto, "Setup", "ShowFoto", 0),                              // 157
    Bool(&VoiceKPW, "Setup", "VoiceKPW", 0),                              // 158
    Int(&AutoCloseFoto, "Setup", "AutoCloseFoto", 30),                    // 159
    Bool(&ShowCmvLeds, "Setup", "ShowCmvLeds", 1),                        // 160
    Bool(&ShowValTK, "Setup", "ShowValTK", 0),                            // 161
    Bool(&CopyLinked, "Setup", "CopyLinked", 0),                          // 162
    Bool(&UseScreenSaver, "Setup", "UseScreenSaver", 1),                  // 163
    Int(&ScreenSaver, "Setup", "ScreenSaver", 1),                         // 164
    Bool(&UseDoc, "Setup", "UseDoc", 0),                                  // 165
    Int(&CmvTimeOut, "Setup", "CmvTimeOut", 1500),                        // 166
    Int(&H323LogLevel, "H323", "H323LogLevel", 0),                        // 167
    Int(&SoundBuffers, "H323", "SoundBuffers", 3),                        // 168
    Int(&G711Frames, "H323", "G711Frames", 30),                           // 169
    Bool(&DisableFastStart, "H323", "DisableFastStart", 0),               // 170
    Bool(&DisableTunnel, "H323", "DisableTunnel", 0),                     // 171
    Bool(&DisableH245, "H323", "DisableH245", 0),                         // 172
    Int(&JitterMin, "H323", "JitterMin", 50),                             // 173
    Int(&JitterMax, "H323", "JitterMax", 50),                             // 174
    Bool(&UseGatekeeper, "H323", "UseGatekeeper", 0),                     // 175
    Text(&GatekeeperAdr, "H323", "GatekeeperAdr", ""),                    // 176
    Text(&GatekeeperId, "H323", "GatekeeperId", ""),                      // 177
    Text(&GatekeeperPassword, "H323", "GatekeeperPassword", ""),          // 178
    Text(&EndpointAlias, "H323", "EndpointAlias", ""),                    // 179
    Bool(&UseTVPSP5, "USB", "UseTVPSP5", 0),                              // 180
    Bool(&CallTVPSP5, "USB", "CallTVPSP5", 0),                            // 181
    Bool(&DayReportFile, "Setup", "DayReportFile", 1),                    // 182
    Text(&DayReportFileDirectory, "Setup", "DayReportFileDirectory", ""), // 183
    Int(&LogShow, "Setup", "LogShow", -1),                                // 184
    Int(&LogShowSaved, "Setup", "LogShowSaved", -1),                      // 185
    Bool(&LogReverse, "Setup", "LogReverse", 0),                          // 186
    Int(&MaxDigitalNoise, "Setup", "MaxDigitalNoise", 30),                // 187
    Bool(&ShowValOhrana, "Setup", "ShowValOhrana", 0),                    // 188
    Bool(&ValOhranaUseSmoke, "Setup", "ValOhranaUseSmoke", 0),            // 189
    Int(&CamMax, "Setup", "CamMax", 1),                                   // 190
    Bool(&AutoCall, "Setup", "AutoCall", 0),                              // 191
    Int(&AlarmDays, "Setup", "AlarmDays", 7),                             // 192
    Bool(&EnableKeyMessage, "Setup", "EnableKeyMessage", 0),              // 193
    Int(&DigitalLevelMin, "Setup", "DigitalLevelMin", 2),                 // 194
    Bool(&PassengerAlarm, "Setup", "PassengerAlarm", 0),                  // 195
    Bool(&FilterTime, "Setup", "FilterTime", 0),                          // 196
    Int16(&FilterOnHour, "Setup", "FilterOnHour", 18),                    // 197
    Int16(&FilterOnMin, "Setup", "FilterOnMin", 0),                       // 198
    Int16(&FilterOffHour, "Setup", "FilterOffHour", 8),                   // 199
    Int16(&FilterOffMin, "Setup", "FilterOffMin", 0),                     // 200
    Int(&OhranaAlarmDays, "Setup", "OhranaAlarmDays", 7),                 // 201
    Int(&AutoSwitch, "Setup", "AutoSwitch", 30),                          // 202
    // Each password defaults to the word of its login.
    Text(&Login, "Z8SRV", "Login", "user"),                  // 203
    Text(&Password, "Z8SRV", "Password", "user"),            // 204
    Text(&LoginFull, "Z8SRV", "LoginFull", "admin"),         // 205
    Text(&PasswordFull, "Z8SRV", "PasswordFull", "admin"),   // 206
    Int16(&Port, "Z8SRV", "Port", 9900),                     // 207
    Int16(&MaxClients, "Z8SRV", "MaxClients", 1),            // 208
    Bool(&Enabled, "Z8SRV", "Enabled", 0),                   // 209
    Bool(&WebServerEnabled, "Z8SRV", "WebServerEnabled", 1), // 210
    Bool(&WebAuthorization, "Z8SRV", "WebAuthorization", 1), // 211
    TSettingRow{},
};

namespace {

void LoadRow(TFastIniFile& file, const TSettingRow& row) {
    std::visit(
        [&](auto target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                *target = file.ReadString(row.Section, row.Key, row.DefaultText);
            } else if constexpr (std::is_same_v<T, std::atomic<std::int32_t>>) {
                target->store(file.ReadInteger(row.Section, row.Key, row.Default));
            } else if constexpr (std::is_same_v<T, std::atomic<bool>>) {
                target->store(file.ReadBool(row.Section, row.Key, row.Default != 0));
            } else if constexpr (std::is_same_v<T, std::atomic<std::int16_t>>) {
                target->store(static_cast<std::int16_t>(file.ReadInteger(row.Section, row.Key, row.Default)));
            } else if constexpr (std::is_same_v<T, std::atomic<std::uint16_t>>) {
                target->store(
                    static_cast<std::uint16_t>(file.ReadInteger(row.Section, row.Key, row.Default)));
            }
        },
        row.Target);
}

void SaveRow(TFastIniFile& file, const TSettingRow& row) {
    std::visit(
        [&](auto target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                file.WriteString(row.Section, row.Key, *target);
            } else if constexpr (std::is_same_v<T, std::atomic<std::int32_t>>) {
                file.WriteInteger(row.Section, row.Key, target->load());
            } else if constexpr (std::is_same_v<T, std::atomic<bool>>) {
                file.WriteBool(row.Section, row.Key, target->load());
            } else if constexpr (std::is_same_v<T, std::atomic<std::int16_t>>) {
                file.WriteInteger(row.Section, row.Key, target->load());
            } else if constexpr (std::is_same_v<T, std::atomic<std::uint16_t>>) {
                file.WriteInteger(row.Section, row.Key, static_cast<std::int16_t>(target->load()));
            }
        },
        row.Target);
}

// Every row before the end row.
template <typename F> void ForEachRow(F&& f) {
    for (const TSettingRow& row : SettingsTable) {
        if (std::holds_alternative<std::monostate>(row.Target))
            break;
        f(row);
    }
}

std::string Numbered(std::string_view key, int n) {
    return std::string(key) + std::to_string(n);
}

std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

constexpr int CallMORepeatMax = 5;
constexpr std::int32_t KpwMaxDefault = 32767;

} // namespace

void LoadSettings(TFastIniFile& file) {
    ForEachRow([&](const TSettingRow& row) { LoadRow(file, row); });
    for (int n = 1; n <= 12; ++n) {
        TAutoTestTime& t = AutoTestTimes[n - 1];
        t.Hour = LowByte(file.ReadInteger("TK", Numbered("Hour", n), 0));
        t.Min = LowByte(file.ReadInteger("TK", Numbered("Min", n), 0));
    }
    for (int m = 1; m <= 12; ++m) {
        TLightingTime& t = LightingSchedule[m - 1];
        t.HourOn = LowByte(file.ReadInteger("Svet", Numbered("HourOn", m), 21));
        t.MinOn = LowByte(file.ReadInteger("Svet", Numbered("MinOn", m), 0));
        t.HourOff = LowByte(file.ReadInteger("Svet", Numbered("HourOff", m), 9));
        t.MinOff = LowByte(file.ReadInteger("Svet", Numbered("MinOff", m), 0));
    }
    // Compared unsigned, so a negative value is limited too.
    if (static_cast<std::uint16_t>(CallMORepeat.load()) > CallMORepeatMax)
        CallMORepeat.store(CallMORepeatMax);
    KpwMax.store(static_cast<std::uint16_t>(file.ReadInteger("Setup", "KpwMax", KpwMaxDefault)));
}

void LoadSettings() {
    if (MainSettingsFile)
        LoadSettings(*MainSettingsFile);
}

void SaveSettings(TFastIniFile& file) {
    ForEachRow([&](const TSettingRow& row) { SaveRow(file, row); });
    for (int n = 1; n <= 12; ++n) {
        const TAutoTestTime& t = AutoTestTimes[n - 1];
        file.WriteInteger("TK", Numbered("Hour", n), t.Hour);
        file.WriteInteger("TK", Numbered("Min", n), t.Min);
    }
    for (int m = 1; m <= 12; ++m) {
        const TLightingTime& t = LightingSchedule[m - 1];
        file.WriteInteger("Svet", Numbered("HourOn", m), t.HourOn);
        file.WriteInteger("Svet", Numbered("MinOn", m), t.MinOn);
        file.WriteInteger("Svet", Numbered("HourOff", m), t.HourOff);
        file.WriteInteger("Svet", Numbered("MinOff", m), t.MinOff);
    }
    file.WriteInteger("Setup", "KpwMax", KpwMax.load());
}

void SaveSettings() {
    if (MainSettingsFile)
        SaveSettings(*MainSettingsFile);
}

void OpenMainSettingsFile() {
    CloseMainSettingsFile();
    const std::string path = MakeProgramPath("Lift.ini");
    // A file brought from elsewhere may be readable by all; it holds passwords.
    ::chmod(path.c_str(), 0600);
    MainSettingsFile = new TFastIniFile(path, false, true);
}

void CloseMainSettingsFile() {
    delete MainSettingsFile;
    MainSettingsFile = nullptr;
}
