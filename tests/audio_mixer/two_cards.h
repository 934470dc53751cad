#pragma once
// The program's mixer on the two fake cards, put back to none afterwards.
#include "audio/mixer/mixer.h"
#include "tests/audio_mixer/fake_mixer_backend.h"

#include <gtest/gtest.h>

#include <memory>

class TwoCards : public ::testing::Test {
protected:
    void SetUp() override {
        Backend.Cards = {FakeCardA(), FakeCardB()};
        Cursor = std::make_unique<MIXER>(Backend);
        Mixer = Cursor.get();
    }
    void TearDown() override { Mixer = nullptr; }

    // The layout's control at a cursor position.
    const MixerLayoutControl& LayoutControl(std::uint32_t mix, std::uint32_t dst, std::uint32_t src,
                                            std::uint32_t ctrl) const {
        const MixerLayoutDestination& d = Backend.Cards[mix].Destinations[dst];
        return (src == MixerDestinationLine ? d.Line : d.Sources[src]).Controls[ctrl];
    }

    FakeMixerBackend Backend;
    std::unique_ptr<MIXER> Cursor;
};
