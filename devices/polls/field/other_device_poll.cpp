// The request forms of the line blocks, and the polls of the analog-sensor block, the level meter and the
// manual call point.
#include "devices/polls/field/other_device_poll.h"

#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/lifts/lift_block_poll.h"

namespace {

// Sent only after a poll of the manual call point has seen the call bit or the trip bit set.
constexpr std::uint8_t AcknowledgeCommand = 1;
constexpr std::uint8_t ReadCommand = 2;
constexpr std::uint8_t LevelCommand = 3;
constexpr int AnalogChannels = 4;
constexpr int LevelStateCount = 5;
constexpr std::uint8_t LevelCompareMask = 0x0F;
constexpr std::uint8_t CallBit = 0x10; // bit 4 of either status byte

// Chooses the request form for the record. The test uses the lift block's attribute bit, so the
// same bit steers the line blocks here.
bool ProtocolX(const TGraphPoint& point) {
    return (point.Attrib.load() & LIFTBLOCK::ProtocolXAttrib) != 0;
}

} // namespace

// The data bytes are assigned in both branches whether or not the exchange succeeded, so the
// caller's DeviceData is overwritten even when false comes back.
bool DeviceQuery(ComThread& thread, std::uint8_t command, std::uint8_t parameter, DeviceData& data) {
    LIFTBLOCK& block = thread.Block;
    const TGraphPoint& point = *thread.Current;
    bool ok;
    if (ProtocolX(point)) {
        ok = block.SendCommand(parameter, command, point.Attem);
        data = {block.AnswerHigh, block.AnswerLow};
    } else {
        ok = block.SendCommandZ(parameter, command, 0);
        data = {block.AnswerLow, block.AnswerHigh};
    }
    // The record is checked after the exchange. An answered request still yields false when
    // thread.Current went away in the meantime.
    return ok && !thread.DeviceGone();
}

bool DeviceQueryAlt(ComThread& thread, std::uint8_t command, std::uint8_t parameter, DeviceData& data) {
    LIFTBLOCK& block = thread.Block;
    const TGraphPoint& point = *thread.Current;
    bool ok;
    if (ProtocolX(point)) {
        ok = block.SendCommand(parameter, command, point.Attem);
        data = {block.AnswerLow, block.AnswerHigh};
    } else {
        ok = block.SendCommandZ(parameter, command, 0);
        data = {block.AnswerHigh, block.AnswerLow};
    }
    return ok && !thread.DeviceGone();
}

// Parameter i selects channel 0..3. A failure on one channel ends the poll: earlier channels keep
// their new values and later ones keep the old.
bool PollAnalogBlock(ComThread& thread) {
    TKindArea& k = thread.Current->KindArea;
    for (int i = 0; i < AnalogChannels; ++i) {
        DeviceData d;
        if (!DeviceQuery(thread, ReadCommand, static_cast<std::uint8_t>(i), d))
            return false;
        // D2 is the high byte and D1 the low. For example, D1 = 0x34 and D2 = 0x12 give 0x1234.
        k.Measurement[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(d.D2 << 8 | d.D1);
    }
    return true;
}

bool PollLevelMeter(ComThread& thread) {
    TKindArea& k = thread.Current->KindArea;
    DeviceData d;
    if (!DeviceQuery(thread, LevelCommand, 0, d))
        return false;
    // The raw temperature is stored and evaluated on every answer, outside the check of the state
    // bits below.
    k.LevelTempRaw = d.D2;
    EvaluateMotorTemperature(thread, d.D2);
    const std::uint8_t states = d.D1;
    // The states are taken only when bits 0..3 match the answer kept from before. Otherwise the
    // new answer becomes the reference and LevelStates stay as they were. For example, a reference
    // of 0x03 and an answer of 0x07 give a mismatch, and 0x07 is kept. A second 0x07 then fills
    // LevelStates. Bit 4, the fifth state, is outside the mask and is copied from the current
    // answer.
    if ((states & LevelCompareMask) == (k.PrevLevelStates & LevelCompareMask)) {
        for (int i = 0; i < LevelStateCount; ++i)
            k.LevelStates[static_cast<std::size_t>(i)] = (states >> i) & 1;
    } else {
        k.PrevLevelStates = states;
    }
    return true;
}

// Both status bytes are kept. Bit 4 of D2 drives the car-call bit, and bit 4 of D1 drives both the
// tripped bit and DerivedInput.
bool PollCallPoint(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    DeviceData d;
    if (!DeviceQuery(thread, ReadCommand, 0, d))
        return false;
    point.KindArea.CallStatus1 = d.D1;
    point.KindArea.CallStatus2 = d.D2;
    const bool call = (d.D2 & CallBit) != 0;
    const bool tripped = (d.D1 & CallBit) != 0;
    SetBits(point.NewState, StateBit::CarCall, call);
    SetBits(point.NewState, StateBit::Tripped, tripped);
    point.DerivedInput = tripped ? 1 : 0;
    // With neither bit set, no acknowledgement goes out. Otherwise the poll's result is that of
    // the acknowledgement request.
    if (!call && !tripped)
        return true;
    return DeviceQuery(thread, AcknowledgeCommand, 0, d);
}
