// Reports of a polled record to the monitoring link, sent when the reported value changed.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "platform/clock.h"

#include <bit>
#include <cmath>

namespace {

// True when the value differs from the point's ReportedValue; each report below sends only in that
// case.
bool Changed(const TGraphPoint& point, std::uint32_t value) {
    return point.ReportedValue.load() != value;
}

// Reinterprets the signed value's bits as unsigned, so -1 compares as 0xFFFFFFFF against
// ReportedValue.
std::uint32_t Bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

void ReportAnalog(TGraphPoint& point) {
    const TKindArea& k = point.KindArea;
    if (!k.HaveValue || !k.RawIsFloat)
        return;
    const float value = k.RawFloat;
    // Here ReportedValue and Change both hold the bits of a float.
    const float reported = std::bit_cast<float>(point.ReportedValue.load());
    const float difference = std::fabs(value - reported);
    // A difference that no integer holds (infinite, not a number) counts as a change.
    const bool large =
        !(difference < 2147483647.0f) ||
        static_cast<float>(static_cast<std::int32_t>(difference)) > std::bit_cast<float>(k.Change.load());
    if (large)
        NorvekSendLimitEvent(point, value);
}

void ReportKeyReader(TGraphPoint& point) {
    const std::uint32_t handled = point.HandledState;
    // The key state is 0 when bit 2 of HandledState is clear; otherwise it is 1 for an accepted
    // key and 2 for one that was not accepted.
    const std::int32_t value = !(handled & (1u << 2)) ? 0 : point.KindArea.KeyAccepted ? 1 : 2;
    if (!Changed(point, Bits(value)))
        return;
    // A nonzero state is sent with the key's time, and state 0 with the current time.
    if (value != 0)
        NorvekSendObjectValue(point, 5, value, point.KindArea.GetKeyTime());
    else
        NorvekSendObjectValue(point, 5, 0, Now());
}

} // namespace

void ReportToMonitoring(ComThread& thread) {
    // Nothing is sent unless thread.Current is a valid point; the point's Type chooses what is
    // compared and sent, and types not listed send nothing.
    if (!IsValidPoint(thread.Current))
        return;
    TGraphPoint& point = *thread.Current;
    const TKindArea& k = point.KindArea;
    const std::uint32_t handled = point.HandledState;
    const std::int32_t picture = point.PictureIndex;
    switch (point.Type) {
    case 0: {
        // CarCall comes before MachineRoomCall, so both set gives 1, and neither set gives the
        // picture index.
        const std::int32_t value = (handled & StateBit::CarCall)           ? 1
                                   : (handled & StateBit::MachineRoomCall) ? 12
                                                                           : picture;
        if (Changed(point, Bits(value)))
            NorvekSendObjectEvent(point, 24, value);
        break;
    }
    case 1:
        if (Changed(point, Bits(point.Temperature)))
            NorvekSendObjectValue(point, 10, point.Temperature, Now());
        break;
    case 2:
        // The picture index decides whether anything changed, but the event carries whether
        // DerivedInput is nonzero.
        if (Changed(point, Bits(picture)))
            NorvekSendObjectEvent(point, 11, point.DerivedInput != 0);
        break;
    case 3: {
        // A two-byte point reports its 16-bit value, and any other point its 8-bit value.
        const std::int32_t value = k.BytesCnt == 2 ? k.Value16.load() : k.Value8.load();
        if (Changed(point, Bits(value)))
            NorvekSendObjectValue(point, 4, value, Now());
        break;
    }
    case 4:
    case 20:
        if (Changed(point, Bits(picture)))
            NorvekSendLightState(point, picture);
        break;
    case 5: {
        // The compared value is 2 on a car call, while the event itself sends 1 or 0.
        const std::int32_t value = (handled & StateBit::CarCall) ? 2 : picture;
        if (Changed(point, Bits(value)))
            NorvekSendObjectEvent(point, 25, (handled & StateBit::CarCall) ? 1 : 0);
        break;
    }
    case 9:
        if (Changed(point, Bits(picture)))
            NorvekSendObjectEvent(point, 20, k.InputState != 0);
        break;
    case 10:
        ReportAnalog(point);
        break;
    case 16:
        if (Changed(point, Bits(picture)))
            NorvekSendObjectEvent(point, 13, (handled & StateBit::NoAnswer) ? 2 : point.DerivedInput != 0);
        break;
    case 21:
        ReportKeyReader(point);
        break;
    default:
        break;
    }
}

void ReportObjectToMonitoring(ComThread& thread, const std::shared_ptr<TGraphPoint>& record) {
    if (!IsValidPoint(record))
        return;
    // Current is swapped for the record and restored afterwards, so the report runs on the record
    // while the thread's own current point is kept.
    std::shared_ptr<TGraphPoint> previous = std::move(thread.Current);
    thread.Current = record;
    ReportToMonitoring(thread);
    thread.Current = std::move(previous);
}
