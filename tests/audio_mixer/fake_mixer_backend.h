#pragma once
// A mixer backend over cards described in the test, with values kept in memory, call counters and
// calls that can be made to fail; and two cards of different layouts.
#include "audio/mixer/mixer_layout.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FakeMixerBackend : public LayoutMixerBackend {
public:
    std::uint32_t GetCaps(std::uint32_t mixer, MixerCaps& caps) override;
    std::uint32_t GetDestination(std::uint32_t mixer, std::uint32_t destination, MixerLine& line) override;
    std::uint32_t GetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                            std::int32_t* values) override;
    std::uint32_t SetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                            const std::int32_t* values) override;
    std::uint32_t GetListTexts(std::uint32_t mixer, const MixerDetailsQuery& query,
                               MixerListText* texts) override;
    std::uint32_t WaveDeviceName(WaveDirection direction, std::string& name) override;

    // The stored values of a control (one per item), by mixer and control id.
    std::vector<std::int32_t>& Values(std::uint32_t mixer, std::uint32_t controlId);

    std::set<std::uint32_t> FailingCaps;
    std::set<std::pair<std::uint32_t, std::uint32_t>> FailingDestinations;
    std::string WaveInName;
    std::string WaveOutName;
    int ValueCalls = 0;
    int WriteCalls = 0;
    MixerDetailsQuery LastQuery;

protected:
    std::uint32_t ReadControl(std::uint32_t mixer, const MixerLayoutControl& control, std::uint32_t count,
                              std::int32_t* values) override;
    std::uint32_t WriteControl(std::uint32_t mixer, const MixerLayoutControl& control, std::uint32_t count,
                               const std::int32_t* values) override;

private:
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::int32_t>> Store_;
};

MixerLayoutControl FakeControl(std::uint32_t type, const std::string& name);
MixerLayoutControl FakeList(std::uint32_t type, const std::string& name, std::vector<std::string> items);
MixerLayoutLine FakeLine(const std::string& name, std::uint32_t component,
                         std::vector<MixerLayoutControl> controls);

// Card "Fake Audio A": 0 "Master" (speakers; Volume, Mute) with sources "PCM", "Mic" (Volume, Mute,
// "Mic Boost"), "Line", "CD"; 1 "Capture" (wave in; Volume, Mute, multiple-select "Capture Source" of
// "Mic", "Line", "PCM") with sources "Mic" (no controls), "Line", "PCM".
MixerCardLayout FakeCardA();
// Card "Fake Audio B": 0 "Recording" (wave in; single-select "Input" of "Line In", "Microphone", a peak
// meter, a custom control) with sources "Line In", "Microphone" (Volume, Loudness); 1 "Speakers" (Volume)
// with sources "Microphone" (Volume, Mute, "+20dB"), "Line In" (Volume, Mute), "Loop" (a destination-line
// kind, Volume); 2 "Headphones" (a 25-item list) with source "Many" (22 volume controls).
MixerCardLayout FakeCardB();
