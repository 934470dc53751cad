/*
 * Provides default sound, telephony, video and remote-server services, each built once as a
 * function-local static on first access. Calls that start something or ask for a result invoke
 * ReportServiceUnavailable with the subsystem's name and return false or -1. Stop, Free,
 * PrepareSoundDevices and CloseTripWindow do nothing, and Running answers false, all without
 * reporting, so shutting down through these objects adds no reports.
 */
#include "mainwindow/startup/seam_services.h"

#include "core/services/unavailable_service.h"

namespace {

class SoundStandIn final : public ISoundService {
public:
    bool AutoSetupMixer() override { return Unavailable(); }
    bool MixerInputsSelectable() override { return Unavailable(); }
    bool ApplyDefaultMixerProfile() override { return Unavailable(); }
    void PrepareSoundDevices() override {}
    void FreeSoundDevices() override {}
    bool StartSoundThread() override { return Unavailable(); }
    void StopSoundThread() override {}

private:
    static bool Unavailable() {
        ReportServiceUnavailable("Sound");
        return false;
    }
};

class TelephonyStandIn final : public ITelephonyService {
public:
    bool Start(bool) override {
        ReportServiceUnavailable("IP telephony");
        return false;
    }
    // Empty, so the telephony stop in the lifecycle's failure path and at shut-down does nothing
    // here.
    void Stop() override {}
};

class VideoStandIn final : public IVideoService {
public:
    bool LoadServers() override { return Unavailable(); }
    bool SaveServers() override { return Unavailable(); }
    int FindServerByTag(const std::string&) override {
        // Reports through the same helper but answers -1 instead of its false.
        Unavailable();
        return -1;
    }
    bool GetServer(int, VideoServerInfo&) override { return Unavailable(); }
    bool OpenCameraWindow(const CameraWindowRequest&) override { return Unavailable(); }
    void CloseTripWindow() override {}

private:
    static bool Unavailable() {
        ReportServiceUnavailable("Video");
        return false;
    }
};

class RemoteServerStandIn final : public IRemoteServerService {
public:
    bool Start() override {
        ReportServiceUnavailable("Remote-client server");
        return false;
    }
    void Stop() override {}
    bool Running() override { return false; }
};

} // namespace

ISoundService& SoundServiceStandIn() {
    // Constructed on the first call and kept for the rest of the program; every call returns the
    // same object.
    static SoundStandIn service;
    return service;
}

ITelephonyService& TelephonyServiceStandIn() {
    static TelephonyStandIn service;
    return service;
}

IVideoService& VideoServiceStandIn() {
    static VideoStandIn service;
    return service;
}

IRemoteServerService& RemoteServerServiceStandIn() {
    static RemoteServerStandIn service;
    return service;
}
