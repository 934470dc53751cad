#pragma once
// A sound card's mixer described as destinations, their sources and the controls of each line, and a
// mixer backend that answers the line and control calls from such descriptions; the values themselves
// come from the subclass (the card or a test's memory).
#include "audio/mixer/mixer_backend.h"

#include <cstdint>
#include <string>
#include <vector>

struct MixerLayoutControl {
    MixerControl Record;
    // Item names of a list control.
    std::vector<std::string> ItemNames;
    // What the backend does with the values, and the backend's elements behind the control.
    int Binding = 0;
    std::vector<int> Elements;
};

struct MixerLayoutLine {
    MixerLine Record;
    std::vector<MixerLayoutControl> Controls;
};

struct MixerLayoutDestination {
    MixerLayoutLine Line;
    std::vector<MixerLayoutLine> Sources;
};

struct MixerCardLayout {
    MixerCaps Caps;
    std::vector<MixerLayoutDestination> Destinations;
};

// Numbers the lines and controls of the card and fills the counts that follow from its shape
// (destinations, connections, controls, items, the source flag, line and control ids).
void FinishMixerLayout(MixerCardLayout& card);

class LayoutMixerBackend : public MixerBackend {
public:
    std::uint32_t MixerCount() override;
    std::uint32_t GetCaps(std::uint32_t mixer, MixerCaps& caps) override;
    std::uint32_t GetDestination(std::uint32_t mixer, std::uint32_t destination, MixerLine& line) override;
    std::uint32_t GetSource(std::uint32_t mixer, std::uint32_t destination, std::uint32_t source,
                            MixerLine& line) override;
    std::uint32_t GetLineControls(std::uint32_t mixer, std::uint32_t lineId, std::uint32_t count,
                                  MixerControl* controls) override;
    std::uint32_t GetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                            std::int32_t* values) override;
    std::uint32_t SetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                            const std::int32_t* values) override;
    std::uint32_t GetListTexts(std::uint32_t mixer, const MixerDetailsQuery& query,
                               MixerListText* texts) override;

    // The cards, in mixer index order; each made ready with FinishMixerLayout.
    std::vector<MixerCardLayout> Cards;

protected:
    // Values of one channel of the control: count is 1, or the items asked for of a list control.
    virtual std::uint32_t ReadControl(std::uint32_t mixer, const MixerLayoutControl& control,
                                      std::uint32_t count, std::int32_t* values) = 0;
    virtual std::uint32_t WriteControl(std::uint32_t mixer, const MixerLayoutControl& control,
                                       std::uint32_t count, const std::int32_t* values) = 0;

private:
    const MixerLayoutLine* FindLine(std::uint32_t mixer, std::uint32_t lineId) const;
    const MixerLayoutControl* FindControl(std::uint32_t mixer, std::uint32_t controlId) const;
    // The control and the value count of a query, or a result code.
    std::uint32_t CheckQuery(std::uint32_t mixer, const MixerDetailsQuery& query,
                             const MixerLayoutControl*& control, std::uint32_t& count) const;
};
