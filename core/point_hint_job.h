#pragma once
// The hint and picture of one record while UpdateHint works them out; stored once at the end.
#include "core/graph_point.h"
#include "core/point_hint.h"

#include <string>
#include <string_view>

// A hint text with the rules of the record's hint: at most 255 characters, appends all or nothing.
class HintText {
public:
    explicit HintText(std::string text);
    void Set(std::string_view text);
    void Append(std::string_view text);
    void AddLine(std::string_view text);
    const std::string& Text() const { return Text_; }

private:
    std::string Text_;
    std::size_t Length_ = 0; // characters
};

// State bits of NewState and HandledState.
namespace state_bit {
inline constexpr std::uint32_t Call = 1u << 0;
inline constexpr std::uint32_t MachineRoomCall = 1u << 1;
inline constexpr std::uint32_t Tripped = 1u << 2;
inline constexpr std::uint32_t StopPressed = 1u << 6;
inline constexpr std::uint32_t Moving = 1u << 7;
inline constexpr std::uint32_t DoorOpen = 1u << 8;
inline constexpr std::uint32_t Faulty = 1u << 9;
inline constexpr std::uint32_t Stopped = 1u << 10;
inline constexpr std::uint32_t PowerLost = 1u << 11;
inline constexpr std::uint32_t NoAnswer = 1u << 14;
inline constexpr std::uint32_t NoMovement = 1u << 16;
inline constexpr std::uint32_t Passenger = 1u << 17;
inline constexpr std::uint32_t PictureChanged = 1u << 18;
} // namespace state_bit

// Attrib bits read by the hint.
namespace attrib_bit {
inline constexpr std::uint32_t LiftPolled = 1u << 3;
inline constexpr std::uint32_t AlarmParameter = 1u << 5;
inline constexpr std::uint32_t SwitchedOff = 1u << 7;
inline constexpr std::uint32_t PassengerSensor = 1u << 10;
inline constexpr std::uint32_t FourTemperatures = 1u << 11;
inline constexpr std::uint32_t CaptionHidden = 1u << 14;
inline constexpr std::uint32_t PassengerInverted = 1u << 20;
inline constexpr std::uint32_t Hoist = 1u << 25;
inline constexpr std::uint32_t Serial = 1u << 27;
inline constexpr std::uint32_t ForeignLift = 1u << 29;
} // namespace attrib_bit

struct HintJob {
    HintJob(TGraphPoint& p, const THintContext& context);

    TGraphPoint& P;
    const THintContext& Context;
    HintText Hint;
    std::int32_t Picture;

    bool Off() const { return (P.Attrib & attrib_bit::SwitchedOff) != 0; }
    bool NotYetPolled() const { return P.PollHistory < 256 && P.AnswerHistory == 0; }
    bool NothingAnswered() const { return P.AnswerHistory == 0; }
    bool LowAnswersZero() const { return (P.AnswerHistory & 0xFF) == 0; }
    bool LowPollsZero() const { return (P.PollHistory & 0xFF) == 0; }
    bool NoAnswer() const { return (P.NewState & state_bit::NoAnswer) != 0; }
    bool NoAnswerHandled() const { return (P.HandledState & state_bit::NoAnswer) != 0; }
    bool Tripped() const { return (P.HandledState & state_bit::Tripped) != 0; }
    // A call bit that is new, or latched and in its lit blink phase.
    bool ShowsCall(std::uint32_t bit) const;
    // "\n" and the name, when the record has one.
    void AppendNameLine();
    void AppendSoundText();
};

// Kind 0: the hint, picture and lift extras of a lift block.
void UpdateLiftBlockHint(HintJob& job);
void AppendLiftExtras(HintJob& job);
