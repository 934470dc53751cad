// The polls of the blocks with a touch-key reader that sit on the line themselves: the access-block
// concentrator (kind 19) and the emergency-communication block (kind 22).
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/other_device_poll.h"
#include "devices/polls/lifts/lift_block_poll.h"
#include "devices/polls/lifts/touch_key_poll.h"

namespace {

// Kind 19.
constexpr std::uint8_t FqtStatusCommand = 1;
constexpr std::uint8_t FqtInputsCommand = 2;
constexpr std::uint8_t FqtTemperatureCommand = 9;
constexpr std::uint8_t FqtResetCommand = 11;
constexpr std::uint8_t FqtResetParameter = 50;
constexpr std::uint8_t FqtKeyAnswerCommand = 15;
constexpr std::uint8_t FqtKeyCommand = 16;
// Each input has two status bits, four inputs to a data byte, so two bytes cover eight inputs.
constexpr std::size_t InputsPerByte = 4;

// Kind 22.
constexpr std::uint8_t EmergencyStatusCommand = 16;
constexpr std::uint8_t EmergencyKeyAnswerCommand = 19;
constexpr std::uint8_t EmergencyKeyCommand = 20;
constexpr std::uint8_t EmergencyCallBit = 0x10;
constexpr std::uint8_t EmergencyKeyBit = 0x01;

// The reader index passed to EvaluateKey by both blocks here.
constexpr std::uint8_t MainReader = 0;

// Input i takes bits 2i and 2i+1 of the low byte, and input 4+i takes the same bits of the high
// byte. For example, low = 0xE4 (11 10 01 00) gives inputs 0..3 the values 0, 1, 2, 3.
void StoreInputStatus(TKindArea& k, std::uint8_t low, std::uint8_t high) {
    for (std::size_t i = 0; i < InputsPerByte; ++i) {
        k.InputStatus[i] = (low >> (2 * i)) & 3;
        k.InputStatus[InputsPerByte + i] = (high >> (2 * i)) & 3;
    }
}

} // namespace

// Parameters 0..3 each bring two code bytes, filling Code[0..7] in order. The key is cleared first
// and given the record's KeyGroup. On a failed request the remaining code bytes stay zero and
// false comes back.
bool KeyFromFourQueries(ComThread& thread, std::uint8_t command, TMCODE& key) {
    key = TMCODE();
    key.Group = thread.Current->KindArea.KeyGroup;
    for (std::size_t i = 0; i < 4; ++i) {
        DeviceData d;
        if (!DeviceQueryAlt(thread, command, static_cast<std::uint8_t>(i), d))
            return false;
        key.Code[2 * i] = d.D1;
        key.Code[2 * i + 1] = d.D2;
    }
    return true;
}

// Most of the work is steered by AlarmBits and StatusFlags. The final status request stores them,
// so each poll acts on what the previous poll read.
bool PollFqtConcentrator(ComThread& thread) {
    TKindArea& k = thread.Current->KindArea;
    DeviceData d;
    // A request whose failure does not fail the poll; false only when the record went away.
    const auto optional = [&](std::uint8_t command, std::uint8_t parameter) {
        return DeviceQueryAlt(thread, command, parameter, d);
    };
    // While the block reports its inputs as not valid, a pending reset order is dropped and the
    // input status is not read.
    if (k.StatusFlags & FqtStatus::InputsNotValid) {
        k.ResetOrder = 0;
    } else if (k.AlarmBits != k.LastAlarmBits) {
        if (optional(FqtInputsCommand, 0)) {
            StoreInputStatus(k, d.D1, d.D2);
            k.LastAlarmBits = k.AlarmBits.load();
        } else if (thread.DeviceGone()) {
            return false;
        }
    }
    // The reset order stays set until the block takes the reset request, so it is sent again each
    // poll.
    if (k.ResetOrder != 0) {
        if (optional(FqtResetCommand, FqtResetParameter))
            k.ResetOrder = 0;
        else if (thread.DeviceGone())
            return false;
    }
    // The temperature is read when the block asks for it or when none is stored yet (raw value 0).
    if ((k.StatusFlags & FqtStatus::TemperatureWanted) || k.FqtTempRaw == 0) {
        if (optional(FqtTemperatureCommand, 0))
            k.FqtTempRaw = d.D1;
        else if (thread.DeviceGone())
            return false;
    }
    // This runs every poll with the stored raw value, including when the temperature read just
    // failed.
    EvaluateMotorTemperature(thread, k.FqtTempRaw);
    if (k.StatusFlags & FqtStatus::KeyPresented) {
        // The answer sent to the block is 1 only when EvaluateKey marked the key known. With
        // EnableTouchMemory off, known stays false and 0 is sent.
        bool known = false;
        if (EnableTouchMemory) {
            TMCODE key;
            // The key is evaluated whatever KeyFromFourQueries returned. Only the record going
            // away ends the poll here.
            KeyFromFourQueries(thread, FqtKeyCommand, key);
            if (thread.DeviceGone())
                return false;
            EvaluateKey(thread, key, known, MainReader);
        }
        // The block lets the holder in or not, whether keys are evaluated here or not.
        if (!optional(FqtKeyAnswerCommand, known ? 1 : 0) && thread.DeviceGone())
            return false;
    }
    // This is the only request whose failure fails the poll. The two bytes it brings steer the
    // next poll.
    if (!DeviceQueryAlt(thread, FqtStatusCommand, 0, d))
        return false;
    k.AlarmBits = d.D1;
    k.StatusFlags = d.D2;
    return true;
}

// The poll counts as answered once the status request succeeds, whatever the key handling after it
// does.
bool PollEmergencyBlock(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    DeviceData d;
    if (!DeviceQueryAlt(thread, EmergencyStatusCommand, 0, d))
        return false;
    k.EmergencyStatus1 = d.D1;
    k.EmergencyStatus2 = d.D2;
    // Bit 4 of the first status byte drives the car-call bit. Bit 0 of the second marks a key
    // waiting at the reader.
    SetBits(point.NewState, StateBit::CarCall, (d.D1 & EmergencyCallBit) != 0);
    if ((d.D2 & EmergencyKeyBit) && EnableTouchMemory) {
        TMCODE key;
        // A key read that breaks off is neither evaluated nor answered; the block asks again.
        if (KeyFromFourQueries(thread, EmergencyKeyCommand, key)) {
            bool known = false;
            EvaluateKey(thread, key, known, MainReader);
            // No answer is sent when the record went away during the evaluation.
            if (!thread.DeviceGone())
                DeviceQueryAlt(thread, EmergencyKeyAnswerCommand, known ? 1 : 0, d);
        }
    }
    return true;
}
