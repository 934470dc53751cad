#pragma once
// Answering as the main window does it: the main journal, the call queue and announcements of the main
// window's events, and the talk windows behind their seam.
#include "mainwindow/answer/answer_call.h"
#include "mainwindow/answer/talk_windows.h"

class TLiftMainEvents;

class TMainAnswerHost : public IAnswerHost {
public:
    explicit TMainAnswerHost(TLiftMainEvents& events) : Events_(events) {}

    // The talk windows; tests put a recorder here.
    ITalkWindows* Talk = &StandIn_;

    JOURNAL& Journal() override;
    ObjectQueue& CallQueue() override;
    void SetCallCount(std::size_t count) override;
    void StopAnnouncements() override;
    void StartTalk(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                   TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) override {
        Talk->StartTalk(block, channel, mic, aux, source);
    }
    bool OpenAnswerWindow(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                          TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) override {
        return Talk->OpenAnswerWindow(block, channel, mic, aux, source);
    }
    bool AnswerWindowOpen() override;
    void RaiseAnswerWindow() override { Talk->RaiseAnswerWindow(); }
    std::optional<int> ChooseLiftPanel(const TGraphPoint& block, const std::string& first,
                                       const std::string& second) override {
        return Talk->ChooseLiftPanel(block, first, second);
    }
    std::shared_ptr<TGraphPoint> FindLiftByName(const std::string& name) override;

private:
    TLiftMainEvents& Events_;
    ITalkWindows StandIn_;
};
