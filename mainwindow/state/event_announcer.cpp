/*
 * Queues the play list of one event. AnnounceEvent first filters: a start-up mute stops
 * everything, a call code is passed to the web clients before the local checks, then an open
 * answer or voice window, a silent object or a refused code stops the local sound. The rest is
 * queued in order: voice prefix and attention signal, the event's file (the object's own named
 * file before the standard one), the fault sensors' files for a lift fault, and the voice file
 * list. Files are queued only when they exist.
 */
#include "mainwindow/state/event_announcer.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <array>

namespace {

constexpr int CodeCount = 31;

// File prefixes by code; empty ones are never played.
constexpr std::array<std::string_view, CodeCount> Prefixes = {
    "",          "Ohrana", "Temp",   "TempGrad", "Call",  "RESTART", "StopPress", "LiftMove",
    "LiftBreak", "Bzl",    "BzlErr", "NoAnswer", "",      "",        "",          "",
    "",          "",       "",       "CallMO",   "Call2", "Call3",   "NoMove",    "",
    "",          "",       "",       "Ind",      "",      "CallJRN", "Smoke"};

constexpr std::string_view WaveFolder = "Wave\\";
constexpr std::string_view VoicePrefixFile = "Wave\\VoicePrefix.wav";
constexpr std::string_view AttentionFile = "Wave\\Attention.wav";
constexpr std::string_view HoistCallFile = "Wave\\ПУ подъемник.wav";
// Longest sensor name used for its file.
constexpr std::size_t SensorNameLimit = 251;

bool IsCallCode(int code) {
    return code == AnnounceCode::Call || code == AnnounceCode::MachineRoomCall ||
           code == AnnounceCode::BasementCall || code == AnnounceCode::ElectricalRoomCall;
}

// Codes above NoMovement (22) are refused except Indicator, OtherCall and Smoke; 23 is refused,
// and so is any code outside 0..30.
bool IsRefused(int code) {
    if (code < 0 || code >= CodeCount)
        return true;
    return code > AnnounceCode::NoMovement && code != AnnounceCode::Indicator &&
           code != AnnounceCode::OtherCall && code != AnnounceCode::Smoke;
}

bool ExistsInProgramFolder(const std::string& name) {
    return FileExists(MakeProgramPath(name));
}

// The wave file named by a text of the map ("Wave\<name>.wav"); empty when the name would leave the folder.
std::string NamedWaveFile(std::string_view name) {
    const std::string file = std::string(name) + ".wav";
    // A name containing a backslash gives empty, so "a\b" cannot reach a file outside "Wave\".
    if (!IsSafeFileName(file) || file.find('\\') != std::string::npos)
        return {};
    return std::string(WaveFolder) + file;
}

} // namespace

std::string AnnouncementFileName(int code) {
    // A code with an empty prefix, such as 12, gives no file, which PlayWavIfExists later skips.
    if (code < 0 || code >= CodeCount || Prefixes[code].empty())
        return {};
    return std::string(WaveFolder) + std::string(Prefixes[code]) + "0.wav";
}

void EventAnnouncer::AnnounceEvent(TGraphPoint& object, int code) {
    // While the start-up mute counter is positive nothing is announced, not even the web clients'
    // call sound.
    if (StartupMuteCounter.load() > 0)
        return;
    // The web clients hear a call even when the checks below keep the local sound silent.
    if (IsCallCode(code))
        Host_.WebClientsPlayCallSound();
    // SoundAnswer lets announcements play while the answer or voice window is shown.
    if (!SoundAnswer && (Host_.AnswerWindowOpen() || Host_.VoiceWindowVisible()))
        return;
    if (object.Sound == 0 || IsRefused(code))
        return;
    std::string file = AnnouncementFileName(code);
    const std::uint32_t attrib = object.Attrib;
    // The hoist file replaces the call file only for a call from a lift block whose controller is
    // polled, with the hoist bit set and the file present.
    if (code == AnnounceCode::Call && object.Type == KindLiftBlock &&
        (attrib & AttribBit::LiftControllerPolled) && (attrib & AttribBit::Hoist) &&
        ExistsInProgramFolder(std::string(HoistCallFile)))
        file = HoistCallFile;
    PlayAttentionPrefix();
    PlayEventSound(object, file);
    if (code == AnnounceCode::LiftFault)
        PlayFaultSensors(object);
    if (UseVoiceFile)
        PlayVoiceFile(object);
}

void EventAnnouncer::PlayAttentionPrefix() {
    if (SoundPrefix) {
        Queue_.Add(VoicePrefixFile);
        Queue_.AddPause(PrefixPauseMs);
    }
    if (SoundAttention) {
        Queue_.Add(AttentionFile);
        Queue_.AddPause(AttentionPauseMs);
    }
}

bool EventAnnouncer::PlayWavIfExists(std::string_view fileName) {
    const std::string name(fileName);
    if (name.empty() || !(FileExists(name) || ExistsInProgramFolder(name)))
        return false;
    Queue_.Add(name);
    return true;
}

void EventAnnouncer::PlayEventSound(const TGraphPoint& object, const std::string& standardFile) {
    const std::string subName = object.GetSubName();
    // A file named by the object's sub-name wins over the standard file; when it is missing the
    // standard file is tried.
    if (!subName.empty()) {
        const std::string own = NamedWaveFile(subName);
        if (!own.empty() && ExistsInProgramFolder(own)) {
            Queue_.Add(own);
            return;
        }
    }
    PlayWavIfExists(standardFile);
}

void EventAnnouncer::PlayFaultSensors(TGraphPoint& object) {
    const std::uint32_t attrib = object.Attrib;
    // Polled controllers and serial lift blocks get no sensor names.
    if ((attrib & AttribBit::LiftControllerPolled) ||
        (object.Type == KindLiftBlock && (attrib & AttribBit::SerialLift)))
        return;
    auto sensor = [&](std::uint8_t config, bool active, std::string text, std::string_view fallback) {
        // The low three bits of the configuration byte being zero mean the sensor is not in use.
        if ((config & 7) == 0 || !active)
            return;
        if (text.empty())
            text = fallback;
        // The text is cut to 251 bytes on a UTF-8 boundary before ".wav" is added, and an unusable
        // name is dropped.
        const std::string file = NamedWaveFile(Utf8Truncate(text, SensorNameLimit));
        if (!file.empty())
            PlayWavIfExists(file);
    };
    sensor(object.KindArea.JrnAlarm1, (object.KindArea.JrnAlarm1 & 7) && object.IsJrnAlarm1(),
           object.GetTextNorma(), "Датчик неисправности 1");
    sensor(object.KindArea.JrnAlarm2, (object.KindArea.JrnAlarm2 & 7) && object.IsJrnAlarm2(),
           object.GetTextAlarm(), "Датчик неисправности 2");
}

void EventAnnouncer::PlayVoiceFile(const TGraphPoint& object) {
    const std::string own = object.GetVoiceFile();
    if (!own.empty()) {
        Queue_.AddPause(VoiceFilePauseMs);
        Queue_.AddList(own);
        return;
    }
    // A polled device never takes the voice list of its data source.
    if (object.IsPolledDevice())
        return;
    const std::shared_ptr<TGraphPoint> source = object.GetDataSource();
    if (!source)
        return;
    const std::string list = source->GetVoiceFile();
    if (list.empty())
        return;
    Queue_.AddPause(VoiceFilePauseMs);
    // The source's list stops at its first ';', unlike the object's own list, which is read to the
    // end.
    Queue_.AddList(list, ';');
}
