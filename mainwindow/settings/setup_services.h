#pragma once
// What the settings dialog needs of the other subsystems, one interface per service. Start-up installs the
// real services; until then the stand-ins do nothing visible, say "not available" in the general log once
// and never report success. Sound-device names come from ALSA until the sound subsystem is wired.
#include "mainwindow/settings/setup_commit.h"

#include <optional>
#include <string>
#include <vector>

// The sound queue, the mixer and telephony (the sound subsystem).
class ISetupAudio {
public:
    virtual ~ISetupAudio() = default;
    // Queues a wave file on the announcement queue.
    virtual void QueueSound(const std::string& file) = 0;
    // The mixer device name of the n-th playback destination (recording destination), counted over every
    // mixer from 0; none past the last.
    virtual std::optional<std::string> PlayDestinationName(int n) = 0;
    virtual std::optional<std::string> RecordDestinationName(int n) = 0;
    // True when the control of the address exists and is now selected in the mixer.
    virtual bool SelectMixerControl(const SetupMixerAddr& addr) = 0;
    // Finds the mixer controls of the configured lines and writes them into SetupMixerAddrs (Mix -1 where
    // none was found); false when it did not complete.
    virtual bool AutoSetupMixer() = 0;
    // The control link to the phone program is up.
    virtual bool IpTelConnected() = 0;
    // The microphone test dialog, modal.
    virtual void ShowMicrophoneDialog(void* owner) = 0;
    // The mixer dialog, modal, shown only when it is ready (the computer has a mixer); its choices go into
    // SetupMixerAddrs. False when it was not shown.
    virtual bool ShowMixerDialog(void* owner) = 0;
    // The compression-format choice of call recordings.
    virtual void ShowCompressionDialog(void* owner) = 0;
};

// One entry of the queue of the automatic threshold search.
struct AutoThresholdEntry {
    std::string Name;
    int Attempts = 0;
    double LastAttempt = 0; // TDateTime of the last attempt
};

// Windows and state of the other subsystems that the dialog opens or shows.
class ISetupNeighbours {
public:
    virtual ~ISetupNeighbours() = default;
    // The control-program window, created when missing (loading ProgramFileName), shown and raised.
    virtual void ShowProgramWindow() = 0;
    // The hint style dialog, modal.
    virtual void ShowHintStyleDialog(void* owner) = 0;
    // The main window's audio-records command.
    virtual void ShowAudioRecords() = 0;
    // The motor types dialog, modal.
    virtual void ShowMotorTypes(void* owner) = 0;
    // The security-loop assignment dialog of machine rooms (all lift blocks), modal.
    virtual void ShowCallLoops(void* owner) = 0;
    // The check-file report window, modeless.
    virtual void ShowCheckFileView() = 0;
    // The candidate devices for check files and how many of them have one; none when not available.
    struct CheckFileCounts {
        int Candidates = 0;
        int WithFile = 0;
    };
    virtual std::optional<CheckFileCounts> CountCheckFiles() = 0;
    // The check-file creation window, modal, writing only the missing files or all.
    virtual void ShowCheckFileWindow(bool onlyMissing) = 0;
    // The automatic threshold window, made once, shown stay-on-top and modeless.
    virtual void ShowAutoThresholdWindow(void* owner) = 0;
    // The queue of the automatic threshold search; clearing frees every entry.
    virtual std::vector<AutoThresholdEntry> AutoThresholdQueue() = 0;
    virtual void ClearAutoThresholdQueue() = 0;
    // The video-server kind picker, modal: 0 "Интеллект", 1 "Трал 5", -1 when cancelled.
    virtual int ChooseVideoServerKind(void* owner) = 0;
    // The database writer thread's state: 0 connecting, 1 connected, 2 sending; -1 without a writer.
    virtual int DatabaseWriterState() = 0;
    // The live connections of the remote-client server ("Клиент - ..." then "Web - ..."); empty without
    // a server. Disconnecting ends the first connection (else web client) whose text is equal.
    virtual std::vector<std::string> RemoteClientTexts() = 0;
    virtual void DisconnectRemoteClient(const std::string& text) = 0;
};

// The stand-ins, for services that make some calls real and leave the rest to them.
ISetupAudio& SetupAudioStandIn();
ISetupNeighbours& SetupNeighboursStandIn();

void SetSetupAudio(ISetupAudio* service);
ISetupAudio& SetupAudio();
void SetSetupNeighbours(ISetupNeighbours* service);
ISetupNeighbours& SetupNeighbours();
