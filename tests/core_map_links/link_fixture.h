/*
 * Gives the link tests objects of a chosen kind, name and page, each drawing from a 32 x 32
 * picture list with one picture. RecordingLinkHost stands in for the window: it counts or records
 * each request the link rules make, so tests can check them afterwards.
 */
#pragma once
// Records for the link tests: objects of a kind, name and page with a 32 x 32 picture list, and a host
// that records what the link rules ask of the window.
#include "core/map/map_link_tool.h"
#include "core/record/graph_point.h"
#include "core/record/image_list.h"
#include "core/record/point_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Width and height of 32 make every object 32 x 32.
class SquareImages : public TImageList {
public:
    SquareImages() {
        Width_ = 32;
        Height_ = 32;
    }
    int Count() const override { return 1; }
};

class RecordingLinkHost : public ILinkToolHost {
public:
    // Records the panel's name and returns PanelChoice, -1 unless a test sets it.
    int ChoosePanelEntry(TGraphPoint& panel) override {
        Pickers.push_back(panel.GetName());
        return PanelChoice;
    }
    // Accepts a point only inside the 50 x 20 box at TextLeft, TextTop, edges included.
    bool SetTextCaptionAt(std::int32_t x, std::int32_t y, const std::string& caption) override {
        if (!(x >= TextLeft && x <= TextLeft + 50 && y >= TextTop && y <= TextTop + 20))
            return false;
        TextCaption = caption;
        return true;
    }
    void PlayLinkSound() override { ++Sounds; }
    void UpdateHint(TGraphPoint&) override { ++Hints; }
    void MarkMapModified() override { Modified = true; }

    int PanelChoice = -1;
    std::vector<std::string> Pickers;
    std::int32_t TextLeft = 500, TextTop = 500;
    std::string TextCaption;
    int Sounds = 0;
    int Hints = 0;
    bool Modified = false;
};

class LinkTest : public ::testing::Test {
protected:
    std::shared_ptr<TGraphPoint> Make(std::uint8_t kind, const std::string& name, std::int32_t page = 0,
                                      std::int32_t left = 100, std::int32_t top = 100) {
        // Arguments are in the constructor's order: window, left, page, name, top.
        auto p = std::make_shared<TGraphPoint>(HWND{}, left, page, name, top);
        p->SetType(kind);
        p->Images = &Images;
        // Points keeps each record alive for the whole test.
        Points.push_back(p);
        return p;
    }

    SquareImages Images;
    std::vector<std::shared_ptr<TGraphPoint>> Points;
    RecordingLinkHost Host;
};
