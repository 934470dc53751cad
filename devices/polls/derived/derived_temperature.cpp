// Kind 1: a temperature sensor of a block. A new reading needs two equal readings in a row; a lift's motor
// that stays at or above its limit asks the main window to stop the lift.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/derived/derived_poll.h"

#include <cmath>

namespace {

constexpr int NoReading = TGraphPoint::NoTemperature;
constexpr int SensorErrorReading = 85;    // the sensor's power-on value
constexpr int LowestSensorReading = -125; // below: no sensor
constexpr std::uint8_t BadReadingLimit = 60;
constexpr std::uint8_t OverheatCountLimit = 11;
constexpr std::uint8_t OverheatStopCount = 10;
constexpr std::uint8_t MovingOverheatCount = 5;

// The limit of motor type n; type 0 is TempPorog.
int MotorThreshold(std::uint8_t engineIndex) {
    if (engineIndex == 0)
        return TempPorog.load();
    return MotorTemperatureLimits[engineIndex].load();
}

int Truncated(float value) {
    if (!std::isfinite(value) || std::fabs(value) > 1.0e6f)
        return NoReading;
    return static_cast<int>(std::trunc(value));
}

// The reading the object watches; threshold is set to the limit it is compared with.
int Reading(const TGraphPoint& block, std::uint8_t num, int& threshold) {
    const TKindArea& b = block.KindArea;
    switch (block.Type) {
    case 0: {
        if (num == 0) {
            threshold = MotorThreshold(b.EngineIndex);
            return block.Temperature;
        }
        const SharedValue<std::uint8_t>* const extra[] = {&b.JrnAlarm1, &b.JrnAlarm2, &b.JrnOpen, &b.JrnMove};
        return num <= 4 ? static_cast<std::int8_t>(extra[num - 1]->load()) : NoReading;
    }
    case 8:
        if (num == 0)
            return block.Temperature;
        return num <= 5 ? b.ConcTemps[num - 1].load() : NoReading;
    case 12:
        return num >= 1 && num <= 4 ? Truncated(block.GetDuplexValue(num + 1)) : NoReading;
    case 7:
    case 13:
    case 19:
        return block.Temperature;
    default:
        return NoReading;
    }
}

// Takes the reading into the object; false when it is held back.
bool TakeReading(TGraphPoint& point, const TGraphPoint& block, int r, int threshold) {
    TKindArea& k = point.KindArea;
    if (k.TempNum != 0) {
        SetBits(point.NewState, StateBit::AboveThreshold | StateBit::TemperatureJump, false);
        if (r < LowestSensorReading) {
            if (k.BadReadingCount < BadReadingLimit) {
                ++k.BadReadingCount;
                return false;
            }
        } else {
            k.BadReadingCount = 0;
        }
    } else {
        SetBits(point.NewState, StateBit::TemperatureJump,
                (block.NewState.load() & StateBit::TemperatureJump) != 0);
        SetBits(point.NewState, StateBit::AboveThreshold, r > threshold);
    }
    point.Temperature = r;
    return true;
}

void CountOverheat(TGraphPoint& point, TGraphPoint& block, int threshold) {
    TKindArea& k = point.KindArea;
    if (point.Temperature < threshold) {
        k.OverheatCount = 0;
        return;
    }
    if (k.OverheatCount < OverheatCountLimit)
        ++k.OverheatCount;
    if (!TempStopLift)
        return;
    if (NoStopLiftMove && (block.HandledState.load() & StateBit::Moving) &&
        k.OverheatCount > MovingOverheatCount)
        k.OverheatCount = MovingOverheatCount;
    const HWND owner = block.Owner;
    if ((block.Attrib.load() & AttribBit::LiftControllerPolled) && k.OverheatCount == OverheatStopCount &&
        owner != 0) {
        block.Attrib.fetch_or(AttribBit::StopRequested);
        PostMessage(owner, WM_MAIN_COMMAND, ObjectParam(block), MC_MOTOR_OVERHEAT);
    }
}

} // namespace

void DeriveTemperature(ComThread& thread) {
    TGraphPoint* block = BeginDerived(thread);
    if (!block)
        return;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    int threshold = TempPorog;
    const int r = Reading(*block, k.TempNum, threshold);
    const bool ignored = r == SensorErrorReading || (r == 0 && NoZero);
    // Unless the block saw a jump, a reading counts once two polls in a row gave it.
    const bool confirmed =
        (block->NewState.load() & StateBit::TemperatureJump) != 0 || r == k.LastReading.load();
    if (!ignored && !confirmed)
        k.LastReading = r;
    if (!ignored && confirmed && TakeReading(point, *block, r, threshold) && block->Type == KindLiftBlock)
        CountOverheat(point, *block, threshold);
    PostPollMessages(thread);
}
