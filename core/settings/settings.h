#pragma once
// The workstation's settings: one global per setting, named after its key in "Lift.ini".
// Numbers and flags are atomics of their width, read by every thread without a lock and written by the
// GUI thread. Texts are read and written by the GUI thread only; a thread copies the texts it needs when
// it is built. Initial values are the defaults of the settings table (core/settings_table.h).
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TFastIniFile;

// The one INI file "Lift.ini" of the program folder; made and freed by the main window.
extern TFastIniFile* MainSettingsFile;

// [Map]
extern std::string FileName;

// [Setup]
extern std::string Pass;
extern std::atomic<bool> MapMove;
extern std::atomic<bool> MapAdd;
extern std::atomic<bool> MapDelete;
extern std::atomic<bool> MapEditPoint;
extern std::atomic<bool> MapPuskoNal;
extern std::atomic<bool> MapCopy;
extern std::atomic<std::int32_t> OprosPeriod;
extern std::atomic<std::int32_t> OprosPause;
extern std::atomic<std::int32_t> TempPorog;
extern std::atomic<std::int32_t> TempGradient;
extern std::atomic<std::int32_t> TempLevel;
extern std::atomic<std::int32_t> ComPort;
extern std::atomic<bool> LogInOut;
extern std::atomic<bool> LogCall;
extern std::atomic<bool> LogStopPress;
extern std::atomic<bool> LogAnswer;
extern std::atomic<bool> LogLiftBreak;
extern std::atomic<bool> LogBzl;
extern std::atomic<bool> LogLiftMove;
extern std::atomic<bool> LogBzlErr;
extern std::atomic<bool> LogComErr;
extern std::atomic<std::int32_t> LogMax;
extern std::atomic<bool> LogOhrana;
extern std::atomic<bool> LogNoAnswer;
extern std::atomic<bool> LogReset;
extern std::atomic<bool> LogTemp;
extern std::atomic<bool> LogAParam;
extern std::atomic<bool> LogDebug;
extern std::atomic<bool> SoundCall;
extern std::atomic<bool> SoundLiftBreak;
extern std::atomic<bool> SoundStopPress;
extern std::atomic<bool> SoundBzl;
extern std::atomic<bool> SoundOhrana;
extern std::atomic<bool> SoundTemp;
extern std::atomic<bool> SoundBzlErr;
extern std::atomic<bool> SoundNoAnswer;
extern std::atomic<bool> SoundNoLiftMove;
extern std::atomic<bool> SoundPrefix;
extern std::atomic<bool> SoundAttention;
extern std::atomic<bool> SoundSmoke;
extern std::atomic<bool> SoundSmokeNoAnswer;
extern std::atomic<bool> NightMode;
extern std::atomic<std::int32_t> SoundType;
extern std::atomic<bool> SndRecAll;
extern std::atomic<bool> MP3;
extern std::atomic<std::int32_t> SndRecType;
extern std::atomic<std::int32_t> VoiceSwitch;
extern std::string TempTemplate;
extern std::atomic<bool> NoZero;
extern std::atomic<std::int32_t> NoMoveTime;
extern std::atomic<bool> ShowPeriod;
extern std::atomic<bool> NeedAutoCheck;
extern std::atomic<bool> NeedAutoTest;
extern std::atomic<bool> AutoOnBZL;
extern std::atomic<std::int16_t> StartHour;
extern std::atomic<std::int16_t> StartMin;
extern std::atomic<bool> ShowLogLast;
extern std::atomic<bool> UseVoiceFile;
extern std::atomic<bool> SvetOnOff;
extern std::atomic<bool> SoundAnswer;
extern std::atomic<std::int32_t> NetX;
extern std::atomic<std::int32_t> NetY;
extern std::atomic<bool> UseNet;
extern std::atomic<bool> MoveLinked;
extern std::atomic<std::int32_t> RepeatCall;
extern std::atomic<std::int32_t> Gudok;
extern std::atomic<std::int16_t> CallMORepeat;
extern std::atomic<bool> Filter;
extern std::atomic<std::int32_t> TestPorog;
extern std::atomic<std::int32_t> TestDB;
extern std::atomic<bool> TempStopLift;
extern std::atomic<bool> TemperatureLog;
extern std::atomic<std::int32_t> TestLen;
extern std::atomic<bool> ShowStop;
extern std::atomic<bool> UsePointSetPage;
extern std::atomic<bool> UsePuskonalPage;
extern std::atomic<bool> NoStopLiftMove;
extern std::atomic<bool> RestoreMixer;
extern std::atomic<std::int32_t> SmsPort;
extern std::atomic<bool> SmsEnable;
extern std::atomic<bool> SmsZapros;
extern std::atomic<bool> VMEnable;
extern std::atomic<std::int32_t> VMPause;
extern std::string VMFile;
extern std::atomic<std::int32_t> RecVolume;
extern std::atomic<std::int32_t> LiftBreakShow;
extern std::atomic<std::int32_t> TKPause;
extern std::atomic<std::int32_t> StartHintTime;
extern std::atomic<std::int32_t> HintTime;
extern std::atomic<std::int32_t> HintR;
extern std::atomic<std::int32_t> HintG;
extern std::atomic<std::int32_t> HintB;
extern std::atomic<std::int32_t> HintStyle;
extern std::atomic<bool> LkMessage;
extern std::atomic<std::int32_t> MaxProgTime;
extern std::atomic<bool> MapButtons;
extern std::atomic<bool> RestoreRecord;
extern std::atomic<bool> DeleteAudio;
extern std::atomic<bool> UseMute;
extern std::atomic<bool> EnableRestartWindow;
extern std::atomic<std::int32_t> RemoteRecordPause;
extern std::atomic<bool> NorvekEnable;
extern std::atomic<std::int16_t> A1;
extern std::atomic<std::int16_t> A2;
extern std::atomic<bool> UseVideoLine;
extern std::atomic<bool> UseIpTel;
extern std::atomic<bool> RemoteControl;
extern std::atomic<bool> SigMonSim;
extern std::atomic<bool> QemOnStart;
extern std::atomic<bool> CheckAdr;
extern std::atomic<bool> GraphHints;
extern std::atomic<bool> BlockComplex;
extern std::atomic<bool> CalFiles;
extern std::atomic<bool> EnableIpLog;
extern std::atomic<std::int32_t> H323Zul73gw;
extern std::atomic<std::int32_t> BlockComplexTime;
extern std::atomic<bool> CheckTumbler;
extern std::atomic<bool> TumblerSound;
extern std::atomic<std::int32_t> TumblerTime;
extern std::atomic<bool> TumblerToFile;
extern std::atomic<bool> SpeakOpros;
extern std::atomic<std::int32_t> Sens;
extern std::atomic<bool> AutoBlock;
extern std::atomic<bool> EnableTouchMemory;
extern std::atomic<bool> MapDisableClose;
extern std::string AudioOutDevice;
extern std::string AudioInDevice;
extern std::atomic<bool> Avtoporog;
extern std::atomic<std::int32_t> AvtoporogPeriod;
extern std::atomic<std::int32_t> AvtoporogAttempts;
extern std::atomic<bool> AvtoporogLog;
extern std::atomic<std::int32_t> AvtoporogStartPos;
extern std::atomic<std::int32_t> AvtoporogEndPos;
extern std::atomic<bool> SendTmOwner;
extern std::atomic<bool> ShowTK;
extern std::atomic<bool> ShowGoodTK;
extern std::atomic<bool> TkToNorvek;
extern std::atomic<bool> ShowFoto;
extern std::atomic<bool> VoiceKPW;
extern std::atomic<std::int32_t> AutoCloseFoto;
extern std::atomic<bool> ShowCmvLeds;
extern std::atomic<bool> ShowValTK;
extern std::atomic<bool> CopyLinked;
extern std::atomic<bool> UseScreenSaver;
extern std::atomic<std::int32_t> ScreenSaver;
extern std::atomic<bool> UseDoc;
extern std::atomic<std::int32_t> CmvTimeOut;
extern std::atomic<bool> DayReportFile;
extern std::string DayReportFileDirectory;
extern std::atomic<std::int32_t> LogShow;
extern std::atomic<std::int32_t> LogShowSaved;
extern std::atomic<bool> LogReverse;
extern std::atomic<std::int32_t> MaxDigitalNoise;
extern std::atomic<bool> ShowValOhrana;
extern std::atomic<bool> ValOhranaUseSmoke;
extern std::atomic<std::int32_t> CamMax;
extern std::atomic<bool> AutoCall;
extern std::atomic<std::int32_t> AlarmDays;
extern std::atomic<bool> EnableKeyMessage;
extern std::atomic<std::int32_t> DigitalLevelMin;
extern std::atomic<bool> PassengerAlarm;
extern std::atomic<bool> FilterTime;
extern std::atomic<std::int16_t> FilterOnHour;
extern std::atomic<std::int16_t> FilterOnMin;
extern std::atomic<std::int16_t> FilterOffHour;
extern std::atomic<std::int16_t> FilterOffMin;
extern std::atomic<std::int32_t> OhranaAlarmDays;
extern std::atomic<std::int32_t> AutoSwitch;
// Number of call-control signals; kept outside the table, [Setup] "KpwMax".
extern std::atomic<std::uint16_t> KpwMax;

// Sound-card mixer controls: mixer, destination line, source line, control (-1: not set up).
// [Micr] microphone
extern std::atomic<std::int32_t> MicrMix;
extern std::atomic<std::int32_t> MicrDst;
extern std::atomic<std::int32_t> MicrSrc;
extern std::atomic<std::int32_t> MicrCtrl;
// [Aux] auxiliary line
extern std::atomic<std::int32_t> AuxMix;
extern std::atomic<std::int32_t> AuxDst;
extern std::atomic<std::int32_t> AuxSrc;
extern std::atomic<std::int32_t> AuxCtrl;
// [Mute] mute control
extern std::atomic<std::int32_t> MuteMix;
extern std::atomic<std::int32_t> MuteDst;
extern std::atomic<std::int32_t> MuteSrc;
extern std::atomic<std::int32_t> MuteCtrl;
// [MicRec] recording microphone
extern std::atomic<std::int32_t> MicRecMix;
extern std::atomic<std::int32_t> MicRecDst;
extern std::atomic<std::int32_t> MicRecSrc;
extern std::atomic<std::int32_t> MicRecCtrl;

// [Opros]
extern std::atomic<bool> Fast;

// [H323]
extern std::atomic<std::int32_t> H323LogLevel;
extern std::atomic<std::int32_t> SoundBuffers;
extern std::atomic<std::int32_t> G711Frames;
extern std::atomic<bool> DisableFastStart;
extern std::atomic<bool> DisableTunnel;
extern std::atomic<bool> DisableH245;
extern std::atomic<std::int32_t> JitterMin;
extern std::atomic<std::int32_t> JitterMax;
extern std::atomic<bool> UseGatekeeper;
extern std::string GatekeeperAdr;
extern std::string GatekeeperId;
extern std::string GatekeeperPassword;
extern std::string EndpointAlias;

// [USB]
extern std::atomic<bool> UseTVPSP5;
extern std::atomic<bool> CallTVPSP5;

// [Z8SRV] remote-client and web server
extern std::string Login;
extern std::string Password;
extern std::string LoginFull;
extern std::string PasswordFull;
extern std::atomic<std::uint16_t> Port; // stored in the file as a signed 16-bit number
extern std::atomic<std::int16_t> MaxClients;
extern std::atomic<bool> Enabled;
extern std::atomic<bool> WebServerEnabled;
extern std::atomic<bool> WebAuthorization;

// [TK] daily automatic test-control times; entry n - 1 holds Hour<n> and Min<n>. Hour 0 and minute 0
// together mark an empty entry. Read and written by the GUI thread only.
struct TAutoTestTime {
    std::uint8_t Hour = 0;
    std::uint8_t Min = 0;
};
extern std::array<TAutoTestTime, 12> AutoTestTimes;

// [Svet] monthly lighting schedule; entry m - 1 is month m (January first). GUI thread only.
struct TLightingTime {
    std::uint8_t HourOn = 21;
    std::uint8_t MinOn = 0;
    std::uint8_t HourOff = 9;
    std::uint8_t MinOff = 0;
};
extern std::array<TLightingTime, 12> LightingSchedule;
