#pragma once
// Stand-ins for the line dialog, the subscriber editor and the mixer, and a sound card that never opens.
#include "audio/wave_device.h"
#include "mainwindow/settings/setup_editors.h"

#include <string>
#include <vector>

class FakeSetupEditors : public ISetupEditors {
public:
    FakeSetupEditors() { SetSetupEditors(this); }
    ~FakeSetupEditors() override { SetSetupEditors(nullptr); }

    // The line dialog: records what it was given; answers with the next ray list ("" cancels).
    bool EditLine(void*, CMVINFO& record) override {
        Proposed.push_back(record);
        const std::string answer = Answers.empty() ? "" : Answers.front();
        if (!Answers.empty())
            Answers.erase(Answers.begin());
        if (answer.empty())
            return false;
        record.LuchNumbers = answer;
        return true;
    }
    void ShowLineCommandWindow() override { ++CommandWindows; }
    bool EditSubscriber(void*, ABONENT& record) override {
        if (SubscriberName.empty())
            return false;
        record.SetName(SubscriberName);
        record.SetPhone(SubscriberPhone);
        return true;
    }
    bool SetMixerControlValue(const SetupMixerAddr&, int value) override {
        MixerValues.push_back(value);
        return true;
    }

    std::vector<std::string> Answers;
    std::vector<CMVINFO> Proposed;
    int CommandWindows = 0;
    std::string SubscriberName, SubscriberPhone;
    std::vector<int> MixerValues;
};

// A sound card without any input: every open fails.
class NoWaveBackend : public WaveBackend {
public:
    std::vector<std::string> DeviceNames(WaveDirection) override { return {}; }
    std::uint32_t Open(WaveDirection, int, const WaveFormatEx&, WaveNotify,
                       std::unique_ptr<WaveDevice>&) override {
        ++Opens;
        return MMSYSERR_NODRIVER;
    }
    int Opens = 0;
};
