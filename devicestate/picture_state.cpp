/*
 * Works out from a record what the map painter draws: the picture index, an optional coloured
 * panel marker for lift and voice blocks, and the sound-off and local-talk flags. The settings
 * ShowTK, ShowGoodTK and TestDB are read on each call, so a change of setting shows at the next
 * paint without any stored state here.
 */
#include "devicestate/picture_state.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "platform/codec.h"

#include <algorithm>

namespace {

constexpr std::uint8_t TelemetryLocalTalk = 0x80;
constexpr std::int32_t PictureMachineRoomCall = 12;
constexpr std::int32_t PictureCarCall = 1;
constexpr std::uint8_t NotMeasured = 255;
constexpr std::uint32_t White = 0xFFFFFF;

// No marker while the feature is off or the record is switched off. A lift block is red when
// either panel is faulty, which wins over good. A voice block is red when its level was measured
// and is below TestDB. With good markers shown, it is green when measured and yellow when the
// level is 255.
std::optional<std::uint32_t> PanelMarker(const TGraphPoint& p) {
    if (!ShowTK.load() || (p.Attrib & AttribBit::SwitchedOff) != 0)
        return std::nullopt;
    const bool showGood = ShowGoodTK.load();
    if (p.Type == KindLiftBlock) {
        if (p.IsPanel1Faulty() || p.IsPanel2Faulty())
            return MarkerRed;
        if (showGood && (p.IsPanel1Good() || p.IsPanel2Good()))
            return MarkerGreen;
        return std::nullopt;
    }
    if (p.Type == KindVoiceBlock) {
        const std::uint8_t level = p.KindArea.PanelLevel;
        const bool measured = level != NotMeasured;
        if (measured && level < TestDB.load())
            return MarkerRed;
        if (showGood)
            return measured ? MarkerGreen : MarkerYellow;
    }
    return std::nullopt;
}

} // namespace

TPictureState PointPictureState(const TGraphPoint& p) {
    TPictureState s;
    const std::int32_t index = p.PictureIndex;
    // A negative picture index returns the defaults, so nothing is drawn and no marker or icon is
    // set.
    if (index < 0)
        return s;
    s.Picture = index;
    // A block without lift state shows its machine-room call as a call.
    if (p.Type == KindLiftBlock && index == PictureMachineRoomCall && !p.HasLiftState())
        s.Picture = PictureCarCall;
    s.PanelMarker = PanelMarker(p);
    s.SoundOff = p.Sound == 0;
    s.LocalTalk = p.Type == KindLiftBlock && (p.Attrib & AttribBit::DigitalSound) != 0 &&
                  (p.KindArea.Telemetry & TelemetryLocalTalk) != 0;
    return s;
}
