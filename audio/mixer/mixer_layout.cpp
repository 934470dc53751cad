/*
 * Builds mixer answers from in-memory card descriptions rather than from a device.
 * FinishMixerLayout must run over each card before the backend answers queries. It numbers every
 * line and control and fills the counts and flags that follow from the card's shape. The backend
 * then serves caps, lines and control records straight from Cards, finding lines and controls by
 * linear search. Value reads and writes are checked by CheckQuery and then passed to the
 * subclass's ReadControl and WriteControl.
 */
#include "audio/mixer/mixer_layout.h"

namespace {

// Source value that marks a destination's own line; FinishLine records its Source as 0 and its
// LineId with this value in the low half.
constexpr std::uint32_t DestinationLineTag = 0xFFFF;

// Destination in the high 16 bits, source in the low 16. For example, destination 2, source 3
// gives 0x00020003, and destination 2's own line gives 0x0002FFFF.
std::uint32_t LineIdOf(std::uint32_t destination, std::uint32_t source) {
    return destination << 16 | source;
}

// Fills the derived fields of one line and hands out control ids from the shared nextId counter.
// That counter is what keeps ids unique across the whole card.
void FinishLine(MixerLayoutLine& line, std::uint32_t destination, std::uint32_t source,
                std::uint32_t& nextId) {
    line.Record.Destination = destination;
    line.Record.Source = source == DestinationLineTag ? 0 : source;
    line.Record.LineId = LineIdOf(destination, source);
    // The source flag follows from the tag alone, so any flag value given in the description is
    // overridden.
    if (source == DestinationLineTag)
        line.Record.Flags &= ~LineFlagSource;
    else
        line.Record.Flags |= LineFlagSource;
    line.Record.Controls = static_cast<std::uint32_t>(line.Controls.size());
    // Ids run in control order within the line and continue from the previous line.
    for (MixerLayoutControl& control : line.Controls) {
        control.Record.ControlId = nextId++;
        // Only controls with item names become list controls here; others keep whatever Items and
        // Flags the description gave.
        if (!control.ItemNames.empty()) {
            control.Record.Items = static_cast<std::uint32_t>(control.ItemNames.size());
            control.Record.Flags |= ControlFlagMultiple;
        }
    }
}

} // namespace

// Lines are numbered in the order destination line, then its sources, then the next destination.
// For example, a destination with 2 controls whose first source has 1 control gets control ids 1,
// 2 and 3.
void FinishMixerLayout(MixerCardLayout& card) {
    // Ids start at 1 and restart on every call, so they are unique per card, not across cards.
    std::uint32_t nextId = 1;
    card.Caps.Destinations = static_cast<std::uint32_t>(card.Destinations.size());
    for (std::uint32_t d = 0; d < card.Destinations.size(); ++d) {
        MixerLayoutDestination& destination = card.Destinations[d];
        FinishLine(destination.Line, d, DestinationLineTag, nextId);
        // Connections of a destination is the number of its source lines, which the cursor uses to
        // loop over sources.
        destination.Line.Record.Connections = static_cast<std::uint32_t>(destination.Sources.size());
        for (std::uint32_t s = 0; s < destination.Sources.size(); ++s)
            FinishLine(destination.Sources[s], d, s, nextId);
    }
}

std::uint32_t LayoutMixerBackend::MixerCount() {
    return static_cast<std::uint32_t>(Cards.size());
}

std::uint32_t LayoutMixerBackend::GetCaps(std::uint32_t mixer, MixerCaps& caps) {
    // The output is cleared first, so a failed call leaves an empty record rather than stale data;
    // the other getters do the same.
    caps = {};
    if (mixer >= Cards.size())
        return MixerResult::BadDeviceId;
    caps = Cards[mixer].Caps;
    return MixerResult::NoError;
}

std::uint32_t LayoutMixerBackend::GetDestination(std::uint32_t mixer, std::uint32_t destination,
                                                 MixerLine& line) {
    line = {};
    if (mixer >= Cards.size())
        return MixerResult::BadDeviceId;
    // A bad mixer index gives BadDeviceId, while a bad destination or source index gives
    // InvalidParameter.
    if (destination >= Cards[mixer].Destinations.size())
        return MixerResult::InvalidParameter;
    line = Cards[mixer].Destinations[destination].Line.Record;
    return MixerResult::NoError;
}

std::uint32_t LayoutMixerBackend::GetSource(std::uint32_t mixer, std::uint32_t destination,
                                            std::uint32_t source, MixerLine& line) {
    line = {};
    if (mixer >= Cards.size())
        return MixerResult::BadDeviceId;
    if (destination >= Cards[mixer].Destinations.size())
        return MixerResult::InvalidParameter;
    const MixerLayoutDestination& dst = Cards[mixer].Destinations[destination];
    if (source >= dst.Sources.size())
        return MixerResult::InvalidParameter;
    line = dst.Sources[source].Record;
    return MixerResult::NoError;
}

// Linear search over destination lines and their sources. It does not check the mixer index, so
// callers check it first. The returned pointer points into Cards and stays usable only while those
// vectors are not resized.
const MixerLayoutLine* LayoutMixerBackend::FindLine(std::uint32_t mixer, std::uint32_t lineId) const {
    for (const MixerLayoutDestination& destination : Cards[mixer].Destinations) {
        if (destination.Line.Record.LineId == lineId)
            return &destination.Line;
        for (const MixerLayoutLine& source : destination.Sources)
            if (source.Record.LineId == lineId)
                return &source;
    }
    return nullptr;
}

const MixerLayoutControl* LayoutMixerBackend::FindControl(std::uint32_t mixer,
                                                          std::uint32_t controlId) const {
    const auto inLine = [controlId](const MixerLayoutLine& line) -> const MixerLayoutControl* {
        for (const MixerLayoutControl& control : line.Controls)
            if (control.Record.ControlId == controlId)
                return &control;
        return nullptr;
    };
    // Each destination's own controls are searched before its sources'. Since FinishMixerLayout
    // gives unique ids, the first hit is the only one.
    for (const MixerLayoutDestination& destination : Cards[mixer].Destinations) {
        if (const MixerLayoutControl* found = inLine(destination.Line))
            return found;
        for (const MixerLayoutLine& source : destination.Sources)
            if (const MixerLayoutControl* found = inLine(source))
                return found;
    }
    return nullptr;
}

std::uint32_t LayoutMixerBackend::GetLineControls(std::uint32_t mixer, std::uint32_t lineId,
                                                  std::uint32_t count, MixerControl* controls) {
    // All count entries are cleared before any check, so on failure the caller sees empty records.
    for (std::uint32_t i = 0; i < count; ++i)
        controls[i] = {};
    if (mixer >= Cards.size())
        return MixerResult::BadDeviceId;
    const MixerLayoutLine* line = FindLine(mixer, lineId);
    if (!line)
        return MixerResult::InvalidLine;
    // Fewer controls than the line has may be asked for, and only the first count are copied; a
    // count of 0 succeeds and copies nothing.
    if (count > line->Controls.size())
        return MixerResult::InvalidParameter;
    for (std::uint32_t i = 0; i < count; ++i)
        controls[i] = line->Controls[i].Record;
    return MixerResult::NoError;
}

// Finds the control and the number of values a query covers. A list control needs Items from 1 to
// its item count, and any other control needs Items 0. For example, a 3-item list with Items 2
// gives count 2, Items 4 is rejected, and a plain control gives count 1.
std::uint32_t LayoutMixerBackend::CheckQuery(std::uint32_t mixer, const MixerDetailsQuery& query,
                                             const MixerLayoutControl*& control, std::uint32_t& count) const {
    if (mixer >= Cards.size())
        return MixerResult::BadDeviceId;
    control = FindControl(mixer, query.ControlId);
    if (!control)
        return MixerResult::InvalidControl;
    const bool list = (control->Record.Flags & ControlFlagMultiple) != 0;
    if (list ? query.Items == 0 || query.Items > control->Record.Items : query.Items != 0)
        return MixerResult::InvalidParameter;
    count = list ? query.Items : 1;
    return MixerResult::NoError;
}

std::uint32_t LayoutMixerBackend::GetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                                            std::int32_t* values) {
    const MixerLayoutControl* control = nullptr;
    std::uint32_t count = 0;
    // Any nonzero result code from the check is returned unchanged, and the subclass is not
    // called.
    if (const std::uint32_t result = CheckQuery(mixer, query, control, count))
        return result;
    return ReadControl(mixer, *control, count, values);
}

std::uint32_t LayoutMixerBackend::SetValues(std::uint32_t mixer, const MixerDetailsQuery& query,
                                            const std::int32_t* values) {
    const MixerLayoutControl* control = nullptr;
    std::uint32_t count = 0;
    if (const std::uint32_t result = CheckQuery(mixer, query, control, count))
        return result;
    return WriteControl(mixer, *control, count, values);
}

std::uint32_t LayoutMixerBackend::GetListTexts(std::uint32_t mixer, const MixerDetailsQuery& query,
                                               MixerListText* texts) {
    const MixerLayoutControl* control = nullptr;
    std::uint32_t count = 0;
    if (const std::uint32_t result = CheckQuery(mixer, query, control, count))
        return result;
    // The Multiple flag can come from the description without item names, so the names are checked
    // here before they are indexed.
    if (control->ItemNames.empty())
        return MixerResult::InvalidParameter;
    for (std::uint32_t i = 0; i < count; ++i) {
        texts[i] = {};
        // Param1 carries the item's index, counted from 0.
        texts[i].Param1 = i;
        texts[i].Name = control->ItemNames[i];
    }
    return MixerResult::NoError;
}
