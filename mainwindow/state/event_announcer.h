#pragma once
// Event announcements: the short play list of an event (voice prefix, attention signal, the event's
// wave file, the fault sensors' names, the object's own voice file) queued for the sound thread.
#include "mainwindow/state/announcement_queue.h"

#include <string>
#include <string_view>

class TGraphPoint;

// Announcement codes raised by the state handler and the call reminders.
namespace AnnounceCode {
inline constexpr int Security = 1;
inline constexpr int TemperatureThreshold = 2;
inline constexpr int TemperatureJump = 3;
inline constexpr int Call = 4;
inline constexpr int StopButton = 6;
inline constexpr int LiftFault = 8;
inline constexpr int LiftStopped = 9;
inline constexpr int PowerLost = 10;
inline constexpr int NoAnswer = 11;
inline constexpr int MachineRoomCall = 19;
inline constexpr int BasementCall = 20;
inline constexpr int ElectricalRoomCall = 21;
inline constexpr int NoMovement = 22;
inline constexpr int Indicator = 27;
inline constexpr int OtherCall = 29;
inline constexpr int Smoke = 30;
} // namespace AnnounceCode

// What the announcements need of the main window.
class IAnnouncementHost {
public:
    virtual ~IAnnouncementHost() = default;
    // The answer window is open.
    virtual bool AnswerWindowOpen() = 0;
    // The voice window exists and is visible.
    virtual bool VoiceWindowVisible() = 0;
    // Asks every web client to play "/wave/call" on its next update.
    virtual void WebClientsPlayCallSound() = 0;
};

// The standard file of a code: "Wave\<prefix>0.wav"; empty for a code without prefix.
std::string AnnouncementFileName(int code);

class EventAnnouncer {
public:
    EventAnnouncer(IAnnouncementQueue& queue, IAnnouncementHost& host) : Queue_(queue), Host_(host) {}

    // Builds and queues the announcement of the code for the object (TLiftMain::AnnounceEvent).
    void AnnounceEvent(TGraphPoint& object, int code);
    // The voice prefix and the attention signal as SoundPrefix and SoundAttention say.
    void PlayAttentionPrefix();
    // Queues the file when it exists as written or in the program folder; true when queued.
    bool PlayWavIfExists(std::string_view fileName);

    // The pauses after the prefix, the attention signal and before a voice file, in milliseconds.
    static constexpr int PrefixPauseMs = 200;
    static constexpr int AttentionPauseMs = 400;
    static constexpr int VoiceFilePauseMs = 400;

private:
    void PlayEventSound(const TGraphPoint& object, const std::string& standardFile);
    void PlayFaultSensors(TGraphPoint& object);
    void PlayVoiceFile(const TGraphPoint& object);

    IAnnouncementQueue& Queue_;
    IAnnouncementHost& Host_;
};
