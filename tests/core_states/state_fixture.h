#pragma once
// Records and settings for the state tests: every test starts from the default settings, an empty
// controller error table and an empty point list, in a temporary program folder.
#include "core/record/graph_point.h"
#include "core/record/point_hint.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "devicestate/kmz_texts.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        KmzTexts.Clear();
        PointList.Clear();
    }
    void TearDown() override {
        PointList.Clear();
        KmzTexts.Clear();
    }

    // A switched-on record of the kind, polled and answering, with the given name; not in the list.
    static std::shared_ptr<TGraphPoint> Point(std::uint8_t kind, std::string_view name = "Объект") {
        auto p = std::make_shared<TGraphPoint>(HWND{3}, 0, 0, name, 0);
        p->SetType(kind);
        p->Attrib = 0x40000000;
        p->Sound = 1;
        p->PollHistory = 0xFFFFFFFF;
        p->AnswerHistory = 0xFFFFFFFF;
        p->KindArea.PanelLevel = 255;
        p->Panel1Level = 255;
        p->Panel2Level = 255;
        return p;
    }

    // The same record added to PointList.
    static std::shared_ptr<TGraphPoint> Listed(std::shared_ptr<TGraphPoint> p) {
        PointList.Add(p);
        return p;
    }

    static void Hint(TGraphPoint& p, std::uint8_t blink = 0, std::int32_t mute = 0) {
        p.UpdateHint(THintContext{blink, mute});
    }

    SettingsSnapshot Settings;
    TempFolder Dir;
};
