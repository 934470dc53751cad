#pragma once
// The hint and picture of one record while UpdateHint works them out; stored once at the end.
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/record/point_hint.h"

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

struct HintJob {
    HintJob(TGraphPoint& p, const THintContext& context);

    TGraphPoint& P;
    const THintContext& Context;
    HintText Hint;
    std::int32_t Picture;

    bool Off() const { return (P.Attrib & AttribBit::SwitchedOff) != 0; }
    bool NotYetPolled() const { return P.PollHistory < 256 && P.AnswerHistory == 0; }
    bool NothingAnswered() const { return P.AnswerHistory == 0; }
    bool LowAnswersZero() const { return (P.AnswerHistory & 0xFF) == 0; }
    bool LowPollsZero() const { return (P.PollHistory & 0xFF) == 0; }
    bool NoAnswer() const { return (P.NewState & StateBit::NoAnswer) != 0; }
    bool NoAnswerHandled() const { return (P.HandledState & StateBit::NoAnswer) != 0; }
    bool Tripped() const { return (P.HandledState & StateBit::Tripped) != 0; }
    // A call bit that is new, or latched and in its lit blink phase.
    bool ShowsCall(std::uint32_t bit) const;
    // "\n" and the name, when the record has one.
    void AppendNameLine();
    void AppendSoundText();
};

// Kind 0: the hint, picture and lift extras of a lift block.
void UpdateLiftBlockHint(HintJob& job);
void AppendLiftExtras(HintJob& job);
