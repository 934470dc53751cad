#pragma once
// Services of subsystems that start-up and shut-down call, some of them not built yet: sound, telephony,
// video servers, the remote-client server and the alarm database writer. Each stand-in does nothing
// visible, says "<service>: not available" once in the general log and reports no work as done.
#include <string>
#include <vector>

// Sound card, mixer and the announcement thread.
class ISoundService {
public:
    virtual ~ISoundService() = default;
    // Looks for the mixer lines and stores those it found in the settings; false when it found none.
    virtual bool AutoSetupMixer() = 0;
    // The microphone and line-input controls of the settings can be selected in the mixer.
    virtual bool MixerInputsSelectable() = 0;
    virtual bool ApplyDefaultMixerProfile() = 0;
    // The recording format ("WaveForm.ini") with its chooser, and the sound devices of the settings.
    virtual void PrepareSoundDevices() = 0;
    // Saves and frees the recording format.
    virtual void FreeSoundDevices() = 0;
    virtual bool StartSoundThread() = 0;
    // Stops the sound thread and waits for it.
    virtual void StopSoundThread() = 0;
};

// IP telephony through the outside phone program, and the handset.
class ITelephonyService {
public:
    virtual ~ITelephonyService() = default;
    // Loads the IP phone book, starts the phone link and, with the handset flag, opens the handset.
    virtual bool Start(bool handset) = 0;
    // Asks the phone program to quit, ends the link thread and closes the handset.
    virtual void Stop() = 0;
};

// A video server as start-up needs it.
struct VideoServerInfo {
    bool Enabled = false;
    int VideoType = 0; // 1: shown by the outside video client
};

// One camera window to open.
struct CameraWindowRequest {
    std::string WindowName; // "FormVideoStart<n>", or "" for the trip window
    std::string Caption;    // the object's name
    int Server = -1;
    std::vector<int> Cameras;
    int Size = 0;
    int AutoCloseSeconds = 0; // 0: stays open
};

// The video server list "VideoServers.ini" and the camera windows.
class IVideoService {
public:
    virtual ~IVideoService() = default;
    virtual bool LoadServers() = 0;
    virtual bool SaveServers() = 0;
    // The index of the server the tag names; -1 for none.
    virtual int FindServerByTag(const std::string& tag) = 0;
    virtual bool GetServer(int index, VideoServerInfo& server) = 0;
    // Opens a camera window; false when none was opened.
    virtual bool OpenCameraWindow(const CameraWindowRequest& request) = 0;
    // Closes the trip video window when one is open.
    virtual void CloseTripWindow() = 0;
};

// The remote-client and web server.
class IRemoteServerService {
public:
    virtual ~IRemoteServerService() = default;
    // Makes the server from the settings and starts it; false when it does not run.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool Running() = 0;
};

// Database settings, statistics counters and the alarm database writer.
class IAlarmDatabaseService {
public:
    virtual ~IAlarmDatabaseService() = default;
    virtual bool LoadDatabaseSettings() = 0;
    virtual bool LoadStatVarAddresses() = 0;
    virtual bool SaveStatVarAddresses() = 0;
    // (Re)starts the writer thread; with sendOld all alarms of both registers are queued again.
    virtual bool StartWriter(bool sendOld) = 0;
    // Ends the writer thread and waits for it.
    virtual void StopWriter() = 0;
};

// The stand-ins.
ISoundService& SoundServiceStandIn();
ITelephonyService& TelephonyServiceStandIn();
IVideoService& VideoServiceStandIn();
IRemoteServerService& RemoteServerServiceStandIn();
