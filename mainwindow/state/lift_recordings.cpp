// The lift controller's debug recordings of the object state handler: safety device, УКСЛ and signals.
#include "core/map/state_recorder.h"
#include "core/record/graph_point.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"
#include "mainwindow/state/object_state_handler.h"
#include "mainwindow/state/ub_sample.h"

namespace {

// Only these bits of the UB value are compared with the last one recorded.
constexpr std::uint32_t UbCompareMask = 0xCFF;

} // namespace

void ObjectStateHandler::NotifyUbView(const TGraphPoint& object, std::uint32_t value) {
    const HWND view = object.KindArea.ViewWindow;
    if (view != 0)
        PostMessage(view, WM_OBJECT_STATE, object.Id, static_cast<LPARAM>(value));
}

void ObjectStateHandler::RecordLiftController(const std::shared_ptr<TGraphPoint>& object) {
    TGraphPoint& p = *object;
    TKindArea& k = p.KindArea;
    auto& reads = p.PendingReads[0];

    constexpr std::uint8_t ubReads = ReadBit::Command11 | ReadBit::Register109;
    // The readings are recorded only when neither read bit is set yet; setting them afterwards
    // marks these readings as handled.
    if (p.LogUB && (reads.load() & ubReads) == 0) {
        const std::uint8_t cmd11 = k.Cmd11Value;
        const std::uint8_t low = k.ReadLowByte;
        // With cmd11 250, low byte 3 and Reg109Value times K110 of 512, v is 5 + 768 + 2 * 65536 =
        // 131845.
        const std::uint32_t v = (255u - cmd11) + low * 256u + ((k.Reg109Value * k.K110) / 256u) * 65536u;
        // A record is made when the masked value changed, or on any cmd11 other than 255 even
        // without a change.
        if ((v & UbCompareMask) != (k.LastUbValue & UbCompareMask) || cmd11 != 255) {
            Record_.Value = static_cast<std::int32_t>(v);
            Journal(object, JK_UB_DEBUG, LogDebug);
            k.LastUbValue = v;
            NotifyUbView(p, v);
            AppendUbSample(UbRecordingFileName(PointFileName(p), ".ub"),
                           {Now(), static_cast<std::uint8_t>(255 - cmd11), k.LiftMode, low});
        }
        reads.fetch_or(ubReads);
    }

    if (p.LogUKSL && (reads.load() & ReadBit::Command10) == 0) {
        const std::uint8_t cmd10 = k.Cmd10Value;
        const std::uint8_t low = k.ReadLowByte;
        const std::uint32_t v = cmd10 * 2u + low * 256u;
        // The whole value is compared, and LastUbValue is shared with the UB recording above.
        if (v != k.LastUbValue) {
            Record_.Value = static_cast<std::int32_t>(v);
            Journal(object, JK_UKSL_DEBUG, LogDebug);
            k.LastUbValue = v;
            NotifyUbView(p, v);
            AppendUbSample(UbRecordingFileName(PointFileName(p), ".uksl"),
                           {Now(), static_cast<std::uint8_t>(cmd10 * 2), k.LiftMode, low});
        }
        reads.fetch_or(ReadBit::Command10);
    }

    // Resets the value set by the debug records so it does not stay in Record_ afterwards.
    Record_.Value = 0;

    auto& reads2 = p.PendingReads[1];
    // Signals are logged only when both read bits are clear, and both are set afterwards.
    if ((p.Attrib & AttribBit::SignalLogging) && !(reads.load() & ReadBit::Command11) &&
        !(reads2.load() & ReadBit2::InputBitsHigh)) {
        SigFileList.Record(p);
        reads.fetch_or(ReadBit::Command11);
        reads2.fetch_or(ReadBit2::InputBitsHigh);
    }
}
