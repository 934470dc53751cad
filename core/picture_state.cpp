/*
 * Turns a map point's state into what its picture shows, and keeps its redraw flags.
 * PointPictureState takes the picture index, the panel marker, the sound-off mark and the
 * local-talk mark from the point's fields. The marker also depends on the shared settings ShowTK,
 * ShowGoodTK and TestDB, which are loaded atomically on each call. TemperatureColorValue maps a
 * temperature onto a colour gradient. Each setter raises a bit in RedrawRequest_ only when its
 * value really changes, so setting the same value again causes no redraw.
 */
#include "core/picture_state.h"

#include "core/graph_point.h"
#include "core/settings.h"
#include "platform/codec.h"

#include <algorithm>

namespace {

constexpr std::uint32_t AttribSwitchedOff = 1u << 7;
constexpr std::uint32_t AttribDigitalSound = 1u << 28;
constexpr std::uint8_t TelemetryLocalTalk = 0x80;
constexpr std::uint8_t KindLiftBlock = 0;
constexpr std::uint8_t KindVoiceBlock = 5;
constexpr std::int32_t PictureMachineRoomCall = 12;
constexpr std::int32_t PictureCarCall = 1;
constexpr std::uint8_t NotMeasured = 255;
constexpr std::uint32_t White = 0xFFFFFF;

// No marker is shown when ShowTK is off or the point is switched off. For a lift block a faulty
// panel wins over a good one. For a voice block, a measured level below TestDB is red. With
// ShowGoodTK set, a measured level is green and the unmeasured value 255 is yellow.
std::optional<std::uint32_t> PanelMarker(const TGraphPoint& p) {
    if (!ShowTK.load() || (p.Attrib & AttribSwitchedOff) != 0)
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
    // A negative index returns the state just as it was default-constructed.
    if (index < 0)
        return s;
    s.Picture = index;
    // A block without lift state shows its machine-room call as a call.
    if (p.Type == KindLiftBlock && index == PictureMachineRoomCall && !p.HasLiftState())
        s.Picture = PictureCarCall;
    s.PanelMarker = PanelMarker(p);
    s.SoundOff = p.Sound == 0;
    s.LocalTalk = p.Type == KindLiftBlock && (p.Attrib & AttribDigitalSound) != 0 &&
                  (p.KindArea.Telemetry & TelemetryLocalTalk) != 0;
    return s;
}

std::uint32_t TemperatureColorValue(int t) {
    // The clamped range splits at 0, 14 and 29, and the integer divisions truncate. For example,
    // -55 gives 0xFF0000, 0 gives 0xFFFA00, 14 gives 0x13FF00, 29 gives 0x00FFEE and 125 gives
    // 0x0000FF.
    t = std::clamp(t, -55, 125);
    int colour;
    if (t <= 0)
        colour = ((255 * t + 14025) / 56) * 256 + 0xFF0000;
    else if (t <= 14)
        colour = 0xFFFF00 - ((255 * t - 255) / 14) * 65536;
    else if (t <= 29)
        colour = (255 * t - 3825) / 15 + 0x00FF00;
    else
        colour = 0x00FFFF - ((255 * t - 7650) / 95) * 256;
    return static_cast<std::uint32_t>(colour);
}

std::uint32_t TGraphPoint::TemperatureColor(int t) const {
    // A point with no owner window is drawn white whatever its temperature.
    return Owner == HWND{} ? White : TemperatureColorValue(t);
}

void TGraphPoint::SetPicture(std::int32_t n) {
    if (PictureIndex.exchange(n) != n)
        RedrawRequest_ |= RedrawPicture;
}

void TGraphPoint::SetCaption(std::string_view text) {
    // The stored caption is cut to CaptionTextSize - 1 bytes, so the new text is compared in its
    // cut form. An overlong text that matches once cut causes no redraw.
    if (GetCaptionText() == Utf8Truncate(text, CaptionTextSize - 1))
        return;
    SetCaptionText(text);
    RedrawRequest_ |= RedrawCaption;
}

void TGraphPoint::SetCaptionColor(std::uint32_t colour) {
    if (CaptionColor.exchange(colour) != colour)
        RedrawRequest_ |= RedrawCaption;
}
