#include "mainwindow/settings/setup_services.h"

#include "core/services/service_slot.h"
#include "core/services/unavailable_service.h"

#include <alsa/asoundlib.h>

namespace {

// True when the card has a PCM device of that direction.
bool CardHasStream(snd_ctl_t* ctl, snd_pcm_stream_t stream) {
    snd_pcm_info_t* info = nullptr;
    snd_pcm_info_alloca(&info);
    int device = -1;
    while (snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
        snd_pcm_info_set_device(info, static_cast<unsigned>(device));
        snd_pcm_info_set_subdevice(info, 0);
        snd_pcm_info_set_stream(info, stream);
        if (snd_ctl_pcm_info(ctl, info) == 0)
            return true;
    }
    return false;
}

class AlsaSetupAudio final : public ISetupAudio {
public:
    void QueueSound(const std::string&) override { ReportServiceUnavailable("Sound queue"); }
    std::optional<std::string> PlayDestinationName(int n) override { return Nth(AlsaDeviceNames(false), n); }
    std::optional<std::string> RecordDestinationName(int n) override { return Nth(AlsaDeviceNames(true), n); }
    bool SelectMixerControl(const SetupMixerAddr&) override {
        ReportServiceUnavailable("Mixer");
        return false;
    }
    bool AutoSetupMixer() override {
        ReportServiceUnavailable("Automatic mixer setup");
        return false;
    }
    bool IpTelConnected() override { return false; }
    void ShowMicrophoneDialog(void*) override { ReportServiceUnavailable("Microphone dialog"); }
    bool ShowMixerDialog(void*) override {
        ReportServiceUnavailable("Mixer dialog");
        return false;
    }
    void ShowCompressionDialog(void*) override { ReportServiceUnavailable("Compression format dialog"); }

private:
    static std::optional<std::string> Nth(const std::vector<std::string>& names, int n) {
        if (n < 0 || n >= static_cast<int>(names.size()))
            return std::nullopt;
        return names[n];
    }
};

class UnavailableNeighbours final : public ISetupNeighbours {
public:
    void ShowProgramWindow() override { ReportServiceUnavailable("Program window"); }
    void ShowHintStyleDialog(void*) override { ReportServiceUnavailable("Hint style dialog"); }
    void ShowAudioRecords() override { ReportServiceUnavailable("Audio records"); }
    void ShowMotorTypes(void*) override { ReportServiceUnavailable("Motor types dialog"); }
    void ShowCallLoops(void*) override { ReportServiceUnavailable("Security loop dialog"); }
    void ShowCheckFileView() override { ReportServiceUnavailable("Check-file view"); }
    std::optional<CheckFileCounts> CountCheckFiles() override {
        ReportServiceUnavailable("Check-file window");
        return std::nullopt;
    }
    void ShowCheckFileWindow(bool) override { ReportServiceUnavailable("Check-file window"); }
    void ShowAutoThresholdWindow(void*) override { ReportServiceUnavailable("Automatic threshold window"); }
    std::vector<AutoThresholdEntry> AutoThresholdQueue() override { return {}; }
    void ClearAutoThresholdQueue() override { ReportServiceUnavailable("Automatic threshold queue"); }
    int ChooseVideoServerKind(void*) override {
        ReportServiceUnavailable("Video server kind picker");
        return -1;
    }
    int DatabaseWriterState() override { return -1; }
    std::vector<std::string> RemoteClientTexts() override { return {}; }
    void DisconnectRemoteClient(const std::string&) override {
        ReportServiceUnavailable("Remote-client server");
    }
};

AlsaSetupAudio audioStandIn;
ServiceSlot<ISetupAudio> audioSlot(audioStandIn);
UnavailableNeighbours neighboursStandIn;
ServiceSlot<ISetupNeighbours> neighboursSlot(neighboursStandIn);

} // namespace

ISetupAudio& SetupAudioStandIn() {
    return audioStandIn;
}
ISetupNeighbours& SetupNeighboursStandIn() {
    return neighboursStandIn;
}

void SetSetupAudio(ISetupAudio* service) {
    audioSlot.Install(service);
}
ISetupAudio& SetupAudio() {
    return audioSlot.Get();
}
void SetSetupNeighbours(ISetupNeighbours* service) {
    neighboursSlot.Install(service);
}
ISetupNeighbours& SetupNeighbours() {
    return neighboursSlot.Get();
}

std::vector<std::string> AlsaDeviceNames(bool capture) {
    std::vector<std::string> names;
    const snd_pcm_stream_t stream = capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        snd_ctl_t* ctl = nullptr;
        const std::string id = "hw:" + std::to_string(card);
        if (snd_ctl_open(&ctl, id.c_str(), 0) < 0)
            continue;
        snd_ctl_card_info_t* info = nullptr;
        snd_ctl_card_info_alloca(&info);
        if (snd_ctl_card_info(ctl, info) == 0 && CardHasStream(ctl, stream))
            names.emplace_back(snd_ctl_card_info_get_name(info));
        snd_ctl_close(ctl);
    }
    return names;
}
