#pragma once
// Talk windows that only record which block and channel an answer opened.
#include "core/record/graph_point.h"
#include "mainwindow/answer/talk_windows.h"

#include <string>
#include <utility>
#include <vector>

class RecordingTalk : public ITalkWindows {
public:
    bool OpenAnswerWindow(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField*,
                          TVolumeField*, const std::shared_ptr<TGraphPoint>&) override {
        Opened.emplace_back(block->GetName(), channel);
        return true;
    }
    std::vector<std::pair<std::string, int>> Opened;
};
