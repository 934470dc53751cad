// FOR/NEXT and WHILE/WEND.
#include "script/basic_translator.h"
#include "script/error_texts.h"

namespace {

// An integer expression value, or error 36.
bool IsInteger(const VARIABLE& value) {
    return value.Tag() == VARIABLE::Kind::Integer;
}

} // namespace

// for NAME = START to END [step STEP]; the step may be negative, then END lies below START.
bool BASICTRANSLATOR::For() {
    // The FOR line goes on the stack so that Run can report a loop left without NEXT.
    const std::size_t forLine = TokenLineStart_;
    Scan();
    if (!NotAtEnd())
        return false;
    if (Kind != TokenKind::Name) {
        SetError(ERR_NO_VARIABLE);
        return false;
    }
    NameBuffer = Token;
    Scan();
    if (!IsDelimiter('=')) {
        SetError(ERR_NO_EQUALS);
        return false;
    }
    VARIABLE start, end, step(static_cast<std::int32_t>(1));
    if (!Evaluate(start))
        return false;
    if (!IsInteger(start)) {
        SetError(ERR_WRONG_TYPE);
        return false;
    }
    // The start value is stored in the variable before END and STEP are read.
    if (!AssignValue(start))
        return false;
    Scan();
    if (!IsKeyword(KW_TO)) {
        SetError(ERR_NO_TO);
        return false;
    }
    if (!Evaluate(end))
        return false;
    if (!IsInteger(end)) {
        SetError(ERR_WRONG_TYPE);
        return false;
    }
    Scan();
    if (IsKeyword(KW_STEP)) {
        if (!Evaluate(step))
            return false;
        if (!IsInteger(step)) {
            SetError(ERR_WRONG_TYPE);
            return false;
        }
        if (step.Integer() == 0) {
            SetError(ERR_ZERO_STEP);
            return false;
        }
    } else {
        // The token after END was not STEP; it is put back for EndStatement.
        Rewind();
    }
    const bool up = step.Integer() > 0;
    // The end must lie strictly past the start in the step's direction: with step 1, both 'for i =
    // 1 to 1' and 'for i = 5 to 1' are ERR_BAD_TO.
    if (up ? end.Integer() <= start.Integer() : end.Integer() >= start.Integer()) {
        SetError(ERR_BAD_TO);
        return false;
    }
    // At the end of the text, more is false with no error set; the loop is still pushed, and Run
    // then reports it as open.
    const bool more = EndStatement();
    if (ErrorCode_ != ERR_NONE)
        return false;
    if (ForCount_ >= StackEntries - 1) {
        SetError(ERR_FOR_TOO_DEEP);
        return false;
    }
    // Here() is after the FOR statement's delimiter, so each pass starts with the body.
    ForStack_[static_cast<std::size_t>(ForCount_++)] =
        ForLoop{Here(), forLine, NameBuffer, end.Integer(), step.Integer()};
    return more;
}

// next: steps the innermost loop and goes back to its body until the value passes the end.
bool BASICTRANSLATOR::Next() {
    // NEXT takes no variable: it steps the innermost loop, and a name after it is
    // ERR_NO_STATEMENT_DELIMITER.
    const bool more = EndStatement();
    if (ErrorCode_ != ERR_NONE)
        return false;
    if (ForCount_ == 0) {
        SetError(ERR_NEXT_WITHOUT_FOR);
        return false;
    }
    const ForLoop& loop = ForStack_[static_cast<std::size_t>(ForCount_ - 1)];
    VARIABLE value;
    if (!ValueOfName(loop.Name, value))
        return false;
    if (!IsInteger(value)) {
        SetError(ERR_WRONG_TYPE);
        return false;
    }
    // The sum is taken in 64 bits so the end test cannot overflow; with i = 3, step 1 and end 3, 4
    // > 3 ends the loop and leaves i at 4.
    const std::int64_t next = std::int64_t{value.Integer()} + loop.Step;
    const bool done = loop.Step > 0 ? next > loop.End : next < loop.End;
    NameBuffer = loop.Name;
    // The stored value wraps to 32 bits.
    if (!AssignValue(VARIABLE(static_cast<std::int32_t>(static_cast<std::uint32_t>(next)))))
        return false;
    if (done) {
        --ForCount_;
        return more;
    }
    GoTo(loop.Body);
    return true;
}

// while CONDITION ... wend
bool BASICTRANSLATOR::While() {
    // Here() is just after WHILE, so the condition is read again at every WEND.
    return WhileFrom(Here());
}

bool BASICTRANSLATOR::WhileFrom(const Place& condition) {
    VARIABLE value;
    if (!Evaluate(value))
        return false;
    std::int32_t truth = 0;
    if (!value.GetInt(truth)) {
        SetError(ERR_BAD_ARGUMENTS);
        return false;
    }
    if (truth != 0) {
        if (WhileCount_ >= StackEntries - 1) {
            SetError(ERR_WHILE_TOO_DEEP);
            return false;
        }
        // The place is pushed only while the condition holds; WEND pops it and evaluates again, so
        // the stack depth stays the same from pass to pass.
        WhileStack_[static_cast<std::size_t>(WhileCount_++)] = condition;
        return true;
    }
    // Skip the body and go on after its WEND.
    return SkipBlock(KW_WHILE, KW_WEND, false, ERR_NO_WEND);
}

bool BASICTRANSLATOR::Wend() {
    if (WhileCount_ == 0) {
        SetError(ERR_WEND_WITHOUT_WHILE);
        return false;
    }
    const Place condition = WhileStack_[static_cast<std::size_t>(--WhileCount_)];
    GoTo(condition);
    return WhileFrom(condition);
}
