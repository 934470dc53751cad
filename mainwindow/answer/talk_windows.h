#pragma once
// The talk windows of the sound subsystem as answering sees them: the answer window, the talk over the
// network line and the choice of panel. Until they are built, the stand-in says once that each is not
// available and opens nothing. No Qt.
#include "mainwindow/answer/answer_call.h"

class ITalkWindows {
public:
    virtual ~ITalkWindows() = default;
    virtual bool OpenAnswerWindow(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                                  TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source);
    virtual void StartTalk(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                           TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source);
    virtual void RaiseAnswerWindow() {}
    virtual std::optional<int> ChooseLiftPanel(const TGraphPoint& block, const std::string& first,
                                               const std::string& second);
};
