// The poll of a contact-sensor concentrator (kind 8): its temperature (or one of its five temperature
// sensors in turn) and its eight inputs, taken once two answers in a row agree.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/other_device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

constexpr std::uint8_t InputsCommand = 1;
constexpr std::uint8_t LastTemperaturePhase = 5;
constexpr std::uint8_t PhaseStep = 32; // parameter of phase n: n x 32
constexpr std::uint8_t SmokeFaultBit = 5;
constexpr std::uint8_t SmokeStateBit = 6;
constexpr std::size_t InputCount = 8;

// One step of the smoke-sensor reset countdown; the count before it.
std::uint8_t CountDownSmokeReset(SharedValue<std::uint8_t>& countdown) {
    std::uint8_t before = countdown.load();
    while (before != 0 && !countdown.compare_exchange_weak(before, static_cast<std::uint8_t>(before - 1))) {
    }
    return before;
}

} // namespace

bool PollConcentrator(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    DeviceData d;
    if (point.Attrib.load() & AttribBit::FourTemperatures) {
        std::uint8_t phase = static_cast<std::uint8_t>(k.ConcTempPhase + 1);
        if (phase > LastTemperaturePhase)
            phase = 0;
        k.ConcTempPhase = phase;
        if (!DeviceQuery(thread, InputsCommand, static_cast<std::uint8_t>(phase * PhaseStep), d))
            return false;
        if (phase == 0) {
            k.ConcTempRaw = d.D2;
            EvaluateMotorTemperature(thread, d.D2);
        } else {
            k.ConcTemps[phase - 1u] = static_cast<std::int8_t>(d.D2);
        }
    } else {
        // The sensor is kept switched off while more than one step of the countdown is left.
        const std::uint8_t reset = CountDownSmokeReset(k.SmokeReset);
        if (!DeviceQuery(thread, InputsCommand, reset > 1 ? 1 : 0, d))
            return false;
        k.ConcTempRaw = d.D2;
        EvaluateMotorTemperature(thread, d.D2);
    }
    const std::uint8_t inputs = d.D1;
    if (inputs != k.PrevInputs) {
        k.PrevInputs = inputs;
        return true;
    }
    for (std::size_t i = 0; i < InputCount; ++i)
        k.Inputs[i] = (inputs >> i) & 1;
    k.SmokeFault = (inputs >> SmokeFaultBit) & 1;
    k.SmokeState = (inputs >> SmokeStateBit) & 1;
    return true;
}
