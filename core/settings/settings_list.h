#pragma once
// Every setting of "Lift.ini" that the settings table holds, each named once, in file order. The globals
// (settings.h), the table rows and so the load and save (settings_table.cpp) are all made from this list.
//
// KAVLO_SETTINGS(SETTING, SECTION_SETTING) expands
//   SETTING(type, section, key, default)          for a variable named after its key (OprosPeriod),
//   SECTION_SETTING(type, section, key, default)  for one named by section and key (MicrMix),
// where type is one of the aliases of namespace setting_types below.
#include <atomic>
#include <cstdint>
#include <string>

namespace setting_types {
using Text = std::string;                  // text, read and written by the GUI thread only
using Int = std::atomic<std::int32_t>;     // signed 32-bit
using Bool = std::atomic<bool>;            // "1" or "0" in the file
using Int16 = std::atomic<std::int16_t>;   // signed 16-bit
using UInt16 = std::atomic<std::uint16_t>; // held unsigned, stored as a signed 16-bit number
} // namespace setting_types

// clang-format off
#define KAVLO_SETTINGS(SETTING, SECTION_SETTING) \
    SETTING(Text, Map, FileName, "default.lmp") \
    SETTING(Text, Setup, Pass, "") \
    SETTING(Bool, Setup, MapMove, true) \
    SETTING(Bool, Setup, MapAdd, true) \
    SETTING(Bool, Setup, MapDelete, true) \
    SETTING(Bool, Setup, MapEditPoint, true) \
    SETTING(Bool, Setup, MapPuskoNal, true) \
    SETTING(Bool, Setup, MapCopy, true) \
    SETTING(Int, Setup, OprosPeriod, 1000) \
    SETTING(Int, Setup, OprosPause, 10) \
    SETTING(Int, Setup, TempPorog, 80) \
    SETTING(Int, Setup, TempGradient, 5) \
    SETTING(Int, Setup, TempLevel, 2) \
    SETTING(Int, Setup, ComPort, 0) \
    SETTING(Bool, Setup, LogInOut, true) \
    SETTING(Bool, Setup, LogCall, true) \
    SETTING(Bool, Setup, LogStopPress, false) \
    SETTING(Bool, Setup, LogAnswer, true) \
    SETTING(Bool, Setup, LogLiftBreak, true) \
    SETTING(Bool, Setup, LogBzl, true) \
    SETTING(Bool, Setup, LogLiftMove, false) \
    SETTING(Bool, Setup, LogBzlErr, false) \
    SETTING(Bool, Setup, LogComErr, false) \
    SETTING(Int, Setup, LogMax, 4096) \
    SETTING(Bool, Setup, LogOhrana, false) \
    SETTING(Bool, Setup, LogNoAnswer, false) \
    SETTING(Bool, Setup, LogReset, false) \
    SETTING(Bool, Setup, LogTemp, true) \
    SETTING(Bool, Setup, LogAParam, false) \
    SETTING(Bool, Setup, LogDebug, false) \
    SETTING(Bool, Setup, SoundCall, true) \
    SETTING(Bool, Setup, SoundLiftBreak, true) \
    SETTING(Bool, Setup, SoundStopPress, false) \
    SETTING(Bool, Setup, SoundBzl, true) \
    SETTING(Bool, Setup, SoundOhrana, false) \
    SETTING(Bool, Setup, SoundTemp, true) \
    SETTING(Bool, Setup, SoundBzlErr, false) \
    SETTING(Bool, Setup, SoundNoAnswer, false) \
    SETTING(Bool, Setup, SoundNoLiftMove, true) \
    SETTING(Bool, Setup, SoundPrefix, true) \
    SETTING(Bool, Setup, SoundAttention, true) \
    SETTING(Bool, Setup, SoundSmoke, true) \
    SETTING(Bool, Setup, SoundSmokeNoAnswer, true) \
    SETTING(Bool, Setup, NightMode, true) \
    SETTING(Int, Setup, SoundType, 0) \
    SETTING(Bool, Setup, SndRecAll, false) \
    SETTING(Bool, Setup, MP3, false) \
    SETTING(Int, Setup, SndRecType, 1) \
    SETTING(Int, Setup, VoiceSwitch, 1) \
    /* [Micr] microphone; each group of Mix, Dst, Src and Ctrl is one sound-card mixer control (-1: not set up) */ \
    SECTION_SETTING(Int, Micr, Mix, -1) \
    SECTION_SETTING(Int, Micr, Dst, -1) \
    SECTION_SETTING(Int, Micr, Src, -1) \
    SECTION_SETTING(Int, Micr, Ctrl, -1) \
    /* [Aux] auxiliary line */ \
    SECTION_SETTING(Int, Aux, Mix, -1) \
    SECTION_SETTING(Int, Aux, Dst, -1) \
    SECTION_SETTING(Int, Aux, Src, -1) \
    SECTION_SETTING(Int, Aux, Ctrl, -1) \
    SETTING(Text, Setup, TempTemplate, "T=%02d°") \
    SETTING(Bool, Setup, NoZero, true) \
    SETTING(Int, Setup, NoMoveTime, 900) \
    SETTING(Bool, Setup, ShowPeriod, false) \
    SETTING(Bool, Setup, NeedAutoCheck, false) \
    SETTING(Bool, Setup, NeedAutoTest, false) \
    SETTING(Bool, Setup, AutoOnBZL, false) \
    SETTING(Int16, Setup, StartHour, 2) \
    SETTING(Int16, Setup, StartMin, 0) \
    SETTING(Bool, Setup, ShowLogLast, false) \
    SETTING(Bool, Setup, UseVoiceFile, true) \
    SETTING(Bool, Setup, SvetOnOff, false) \
    SETTING(Bool, Setup, SoundAnswer, false) \
    SETTING(Int, Setup, NetX, 4) \
    SETTING(Int, Setup, NetY, 4) \
    SETTING(Bool, Setup, UseNet, false) \
    SETTING(Bool, Setup, MoveLinked, true) \
    SETTING(Int, Setup, RepeatCall, 60) \
    SETTING(Int, Setup, Gudok, 5) \
    SETTING(Bool, Opros, Fast, true) \
    SETTING(Int16, Setup, CallMORepeat, 1) \
    SETTING(Bool, Setup, Filter, true) \
    SETTING(Int, Setup, TestPorog, 50) \
    SETTING(Int, Setup, TestDB, 15) \
    SETTING(Bool, Setup, TempStopLift, true) \
    SETTING(Bool, Setup, TemperatureLog, true) \
    SETTING(Int, Setup, TestLen, 700) \
    SETTING(Bool, Setup, ShowStop, false) \
    SETTING(Bool, Setup, UsePointSetPage, true) \
    SETTING(Bool, Setup, UsePuskonalPage, false) \
    SETTING(Bool, Setup, NoStopLiftMove, false) \
    SETTING(Bool, Setup, RestoreMixer, false) \
    SETTING(Int, Setup, SmsPort, -1) \
    SETTING(Bool, Setup, SmsEnable, false) \
    SETTING(Bool, Setup, SmsZapros, false) \
    SETTING(Bool, Setup, VMEnable, false) \
    SETTING(Int, Setup, VMPause, 20) \
    SETTING(Text, Setup, VMFile, "") \
    SETTING(Int, Setup, RecVolume, 32768) \
    SETTING(Int, Setup, LiftBreakShow, 1) \
    SETTING(Int, Setup, TKPause, 0) \
    SETTING(Int, Setup, StartHintTime, 600) \
    SETTING(Int, Setup, HintTime, 4000) \
    SETTING(Int, Setup, HintR, 1) \
    SETTING(Int, Setup, HintG, 0) \
    SETTING(Int, Setup, HintB, 0) \
    SETTING(Int, Setup, HintStyle, 3) \
    SETTING(Bool, Setup, LkMessage, false) \
    SETTING(Int, Setup, MaxProgTime, 2000) \
    SETTING(Bool, Setup, MapButtons, true) \
    SETTING(Bool, Setup, RestoreRecord, false) \
    SETTING(Bool, Setup, DeleteAudio, false) \
    /* [Mute] mute control */ \
    SECTION_SETTING(Int, Mute, Mix, -1) \
    SECTION_SETTING(Int, Mute, Dst, -1) \
    SECTION_SETTING(Int, Mute, Src, -1) \
    SECTION_SETTING(Int, Mute, Ctrl, -1) \
    SETTING(Bool, Setup, UseMute, false) \
    SETTING(Bool, Setup, EnableRestartWindow, false) \
    SETTING(Int, Setup, RemoteRecordPause, 0) \
    SETTING(Bool, Setup, NorvekEnable, false) \
    SETTING(Int16, Setup, A1, 2) \
    SETTING(Int16, Setup, A2, 1) \
    SETTING(Bool, Setup, UseVideoLine, false) \
    SETTING(Bool, Setup, UseIpTel, true) \
    SETTING(Bool, Setup, RemoteControl, false) \
    SETTING(Bool, Setup, SigMonSim, false) \
    SETTING(Bool, Setup, QemOnStart, true) \
    SETTING(Bool, Setup, CheckAdr, true) \
    SETTING(Bool, Setup, GraphHints, false) \
    SETTING(Bool, Setup, BlockComplex, false) \
    SETTING(Bool, Setup, CalFiles, false) \
    SETTING(Bool, Setup, EnableIpLog, false) \
    SETTING(Int, Setup, H323Zul73gw, 1740) \
    SETTING(Int, Setup, BlockComplexTime, 600) \
    SETTING(Bool, Setup, CheckTumbler, false) \
    SETTING(Bool, Setup, TumblerSound, true) \
    SETTING(Int, Setup, TumblerTime, 600) \
    SETTING(Bool, Setup, TumblerToFile, true) \
    SETTING(Bool, Setup, SpeakOpros, true) \
    /* [MicRec] recording microphone */ \
    SECTION_SETTING(Int, MicRec, Mix, -1) \
    SECTION_SETTING(Int, MicRec, Dst, -1) \
    SECTION_SETTING(Int, MicRec, Src, -1) \
    SECTION_SETTING(Int, MicRec, Ctrl, -1) \
    SETTING(Int, Setup, Sens, 30) \
    SETTING(Bool, Setup, AutoBlock, true) \
    SETTING(Bool, Setup, EnableTouchMemory, false) \
    SETTING(Bool, Setup, MapDisableClose, false) \
    SETTING(Text, Setup, AudioOutDevice, "") \
    SETTING(Text, Setup, AudioInDevice, "") \
    SETTING(Bool, Setup, Avtoporog, false) \
    SETTING(Int, Setup, AvtoporogPeriod, 60) \
    SETTING(Int, Setup, AvtoporogAttempts, 3) \
    SETTING(Bool, Setup, AvtoporogLog, true) \
    SETTING(Int, Setup, AvtoporogStartPos, 0) \
    SETTING(Int, Setup, AvtoporogEndPos, 168) \
    SETTING(Bool, Setup, SendTmOwner, true) \
    SETTING(Bool, Setup, ShowTK, false) \
    SETTING(Bool, Setup, ShowGoodTK, false) \
    SETTING(Bool, Setup, TkToNorvek, false) \
    SETTING(Bool, Setup, ShowFoto, false) \
    SETTING(Bool, Setup, VoiceKPW, false) \
    SETTING(Int, Setup, AutoCloseFoto, 30) \
    SETTING(Bool, Setup, ShowCmvLeds, true) \
    SETTING(Bool, Setup, ShowValTK, false) \
    SETTING(Bool, Setup, CopyLinked, false) \
    SETTING(Bool, Setup, UseScreenSaver, true) \
    SETTING(Int, Setup, ScreenSaver, 1) \
    SETTING(Bool, Setup, UseDoc, false) \
    SETTING(Int, Setup, CmvTimeOut, 1500) \
    SETTING(Int, H323, H323LogLevel, 0) \
    SETTING(Int, H323, SoundBuffers, 3) \
    SETTING(Int, H323, G711Frames, 30) \
    SETTING(Bool, H323, DisableFastStart, false) \
    SETTING(Bool, H323, DisableTunnel, false) \
    SETTING(Bool, H323, DisableH245, false) \
    SETTING(Int, H323, JitterMin, 50) \
    SETTING(Int, H323, JitterMax, 50) \
    SETTING(Bool, H323, UseGatekeeper, false) \
    SETTING(Text, H323, GatekeeperAdr, "") \
    SETTING(Text, H323, GatekeeperId, "") \
    SETTING(Text, H323, GatekeeperPassword, "") \
    SETTING(Text, H323, EndpointAlias, "") \
    SETTING(Bool, USB, UseTVPSP5, false) \
    SETTING(Bool, USB, CallTVPSP5, false) \
    SETTING(Bool, Setup, DayReportFile, true) \
    SETTING(Text, Setup, DayReportFileDirectory, "") \
    SETTING(Int, Setup, LogShow, -1) \
    SETTING(Int, Setup, LogShowSaved, -1) \
    SETTING(Bool, Setup, LogReverse, false) \
    SETTING(Int, Setup, MaxDigitalNoise, 30) \
    SETTING(Bool, Setup, ShowValOhrana, false) \
    SETTING(Bool, Setup, ValOhranaUseSmoke, false) \
    SETTING(Int, Setup, CamMax, 1) \
    SETTING(Bool, Setup, AutoCall, false) \
    SETTING(Int, Setup, AlarmDays, 7) \
    SETTING(Bool, Setup, EnableKeyMessage, false) \
    SETTING(Int, Setup, DigitalLevelMin, 2) \
    SETTING(Bool, Setup, PassengerAlarm, false) \
    SETTING(Bool, Setup, FilterTime, false) \
    SETTING(Int16, Setup, FilterOnHour, 18) \
    SETTING(Int16, Setup, FilterOnMin, 0) \
    SETTING(Int16, Setup, FilterOffHour, 8) \
    SETTING(Int16, Setup, FilterOffMin, 0) \
    SETTING(Int, Setup, OhranaAlarmDays, 7) \
    SETTING(Int, Setup, AutoSwitch, 30) \
    /* [Z8SRV] remote-client and web server; each password defaults to the word of its login */ \
    SETTING(Text, Z8SRV, Login, "user") \
    SETTING(Text, Z8SRV, Password, "user") \
    SETTING(Text, Z8SRV, LoginFull, "admin") \
    SETTING(Text, Z8SRV, PasswordFull, "admin") \
    SETTING(UInt16, Z8SRV, Port, 9900) \
    SETTING(Int16, Z8SRV, MaxClients, 1) \
    SETTING(Bool, Z8SRV, Enabled, false) \
    SETTING(Bool, Z8SRV, WebServerEnabled, true) \
    SETTING(Bool, Z8SRV, WebAuthorization, true)
// clang-format on
