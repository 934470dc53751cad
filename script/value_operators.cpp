/*
 * Arithmetic, comparison and logical operators on VARIABLE values, as control-program expressions
 * use them. An empty VARIABLE is the result whenever an operation has no answer: a none or text
 * operand where numbers are needed, a zero divisor, or text grown past MaxTextLength. Integer
 * results are computed in 64 bits and wrapped to 32 by Wrap, and comparisons and logical operators
 * give the integer 1 or 0.
 */
#include "script/value_operators.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using Kind = VARIABLE::Kind;

// Keeps the low 32 bits: 2147483647 + 1 is 2147483648 in 64 bits and wraps to -2147483648.
std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int32_t AsInteger(const VARIABLE& value) {
    // Starts at 0, which is what comes back if GetInt does not set it.
    std::int32_t result = 0;
    value.GetInt(result);
    return result;
}

double AsReal(const VARIABLE& value) {
    double result = 0;
    value.GetDouble(result);
    return result;
}

bool IsText(const VARIABLE& value) {
    return value.Tag() == Kind::String;
}

// The value as a truth: not 0 as an integer; none is false.
bool Truth(const VARIABLE& value) {
    return AsInteger(value) != 0;
}

VARIABLE Flag(bool value) {
    return VARIABLE(static_cast<std::int32_t>(value ? 1 : 0));
}

// +, - and *: an integer left stays integer unless the right is real; a real left stays real.
template <class IntegerOp, class RealOp>
VARIABLE Arithmetic(const VARIABLE& left, const VARIABLE& right, IntegerOp integerOp, RealOp realOp) {
    // A none on either side gives none, and so does a text left, since only Add joins text.
    if (right.IsNone())
        return {};
    switch (left.Tag()) {
    case Kind::Integer:
        if (right.Tag() == Kind::Real)
            return VARIABLE(realOp(static_cast<double>(left.Integer()), right.Real()));
        // 100000 * 100000 is 10^10 in 64 bits and wraps to 1410065408.
        return VARIABLE(Wrap(integerOp(std::int64_t{left.Integer()}, std::int64_t{AsInteger(right)})));
    case Kind::Real:
        return VARIABLE(realOp(left.Real(), AsReal(right)));
    default:
        return {};
    }
}

// & and |: on integers; a real left is truncated and the result given back as a real.
template <class Op> VARIABLE Bitwise(const VARIABLE& left, const VARIABLE& right, Op op) {
    if (right.IsNone())
        return {};
    switch (left.Tag()) {
    case Kind::Integer:
        return VARIABLE(static_cast<std::int32_t>(op(left.Integer(), AsInteger(right))));
    case Kind::Real:
        // 6.0 & 3 works on 6 & 3 and gives 2.0.
        return VARIABLE(static_cast<double>(op(TruncateToInt32(left.Real()), AsInteger(right))));
    default:
        return {};
    }
}

// The order of two values: below, at or above 0; none when the pair has no order.
std::optional<int> Compare(const VARIABLE& left, const VARIABLE& right) {
    // Two integers are compared exactly, without going through double.
    if (left.Tag() == Kind::Integer && right.Tag() == Kind::Integer)
        return (left.Integer() > right.Integer()) - (left.Integer() < right.Integer());
    if (left.IsNone() || right.IsNone())
        return std::nullopt;
    // Any real side makes the comparison numeric in double; a NaN has no order.
    if (left.Tag() == Kind::Real || right.Tag() == Kind::Real) {
        const double a = AsReal(left), b = AsReal(right);
        if (std::isnan(a) || std::isnan(b))
            return std::nullopt;
        return (a > b) - (a < b);
    }
    if (IsText(left) && IsText(right)) {
        // Texts compare byte by byte through std::string::compare.
        const int order = left.String().compare(right.String());
        return (order > 0) - (order < 0);
    }
    return std::nullopt;
}

template <class Test> VARIABLE Comparison(const VARIABLE& left, const VARIABLE& right, Test test) {
    const std::optional<int> order = Compare(left, right);
    // A pair with no order fails every test and gives 0.
    return Flag(order && test(*order));
}

} // namespace

VARIABLE Add(const VARIABLE& left, const VARIABLE& right, std::string_view numberFormat) {
    if (IsText(left)) {
        // Text plus none gives none; a right side that is not text is turned into text with
        // numberFormat.
        if (right.IsNone())
            return {};
        std::string text;
        if (IsText(right))
            text = right.String();
        else
            right.GetString(text, numberFormat);
        // The joined length is checked before joining; past MaxTextLength the result is none.
        if (left.String().size() + text.size() > MaxTextLength)
            return {};
        return VARIABLE(left.String() + text);
    }
    return Arithmetic(
        left, right, [](std::int64_t a, std::int64_t b) { return a + b; },
        [](double a, double b) { return a + b; });
}

VARIABLE operator+(const VARIABLE& left, const VARIABLE& right) {
    return Add(left, right);
}

VARIABLE operator-(const VARIABLE& left, const VARIABLE& right) {
    return Arithmetic(
        left, right, [](std::int64_t a, std::int64_t b) { return a - b; },
        [](double a, double b) { return a - b; });
}

VARIABLE operator*(const VARIABLE& left, const VARIABLE& right) {
    return Arithmetic(
        left, right, [](std::int64_t a, std::int64_t b) { return a * b; },
        [](double a, double b) { return a * b; });
}

VARIABLE operator/(const VARIABLE& left, const VARIABLE& right) {
    if (right.IsNone())
        return {};
    switch (left.Tag()) {
    case Kind::Integer: {
        if (right.Tag() == Kind::Real) {
            if (right.Real() == 0.0)
                return {};
            return VARIABLE(left.Integer() / right.Real());
        }
        const std::int32_t divisor = AsInteger(right);
        if (divisor == 0)
            return {};
        // Integer division truncates toward zero, so 7 / 2 is 3 and -7 / 2 is -3; -2147483648 / -1
        // is done in 64 bits and wraps back to -2147483648.
        return VARIABLE(Wrap(std::int64_t{left.Integer()} / divisor));
    }
    case Kind::Real: {
        const double divisor = AsReal(right);
        if (divisor == 0.0)
            return {};
        return VARIABLE(left.Real() / divisor);
    }
    default:
        return {};
    }
}

VARIABLE operator%(const VARIABLE& left, const VARIABLE& right) {
    if (right.IsNone() || (left.Tag() != Kind::Integer && left.Tag() != Kind::Real))
        return {};
    // Both sides are taken as integers; the result is real only when the left was real.
    const std::int32_t divisor = AsInteger(right);
    if (divisor == 0)
        return {};
    const std::int32_t dividend = AsInteger(left);
    // Done in 64 bits, so -2147483648 % -1 gives 0; the sign follows the dividend, so -7 % 3 is
    // -1.
    const std::int32_t remainder = static_cast<std::int32_t>(std::int64_t{dividend} % divisor);
    if (left.Tag() == Kind::Real)
        return VARIABLE(static_cast<double>(remainder));
    return VARIABLE(remainder);
}

VARIABLE operator&(const VARIABLE& left, const VARIABLE& right) {
    return Bitwise(left, right, [](std::int32_t a, std::int32_t b) { return a & b; });
}

VARIABLE operator|(const VARIABLE& left, const VARIABLE& right) {
    return Bitwise(left, right, [](std::int32_t a, std::int32_t b) { return a | b; });
}

VARIABLE Power(const VARIABLE& left, const VARIABLE& right) {
    if (right.IsNone())
        return {};
    switch (left.Tag()) {
    case Kind::Integer:
        // An integer base gives an integer: 2 ^ 10 is 1024, while 2 ^ 0.5 is about 1.414 before
        // TruncateToInt32.
        return VARIABLE(TruncateToInt32(std::pow(static_cast<double>(left.Integer()), AsReal(right))));
    case Kind::Real:
        return VARIABLE(std::pow(left.Real(), AsReal(right)));
    default:
        return {};
    }
}

VARIABLE IsEqual(const VARIABLE& left, const VARIABLE& right) {
    return Comparison(left, right, [](int order) { return order == 0; });
}

VARIABLE IsNotEqual(const VARIABLE& left, const VARIABLE& right) {
    // The negation of IsEqual, so a pair with no order counts as unequal: "a" <> 1 gives 1 while
    // "a" = 1 gives 0.
    return Flag(IsEqual(left, right).Integer() == 0);
}

VARIABLE IsLess(const VARIABLE& left, const VARIABLE& right) {
    return Comparison(left, right, [](int order) { return order < 0; });
}

VARIABLE IsGreater(const VARIABLE& left, const VARIABLE& right) {
    return Comparison(left, right, [](int order) { return order > 0; });
}

VARIABLE IsLessOrEqual(const VARIABLE& left, const VARIABLE& right) {
    return Comparison(left, right, [](int order) { return order <= 0; });
}

VARIABLE IsGreaterOrEqual(const VARIABLE& left, const VARIABLE& right) {
    return Comparison(left, right, [](int order) { return order >= 0; });
}

VARIABLE LogicalOr(const VARIABLE& left, const VARIABLE& right) {
    // A text on either side makes OR, AND and XOR give 1, whatever the other side is.
    return Flag(IsText(left) || IsText(right) || Truth(left) || Truth(right));
}

VARIABLE LogicalAnd(const VARIABLE& left, const VARIABLE& right) {
    return Flag(IsText(left) || IsText(right) || (Truth(left) && Truth(right)));
}

VARIABLE Xor(const VARIABLE& left, const VARIABLE& right) {
    return Flag(IsText(left) || IsText(right) || Truth(left) != Truth(right));
}

void LogicalNot(VARIABLE& value) {
    // Replaced in place by 1 or 0, so none becomes 1.
    value = Flag(!Truth(value));
}

void Negate(VARIABLE& value) {
    // Integers are negated in 64 bits and wrapped, so -(-2147483648) stays -2147483648; text and
    // none are left unchanged.
    if (value.Tag() == Kind::Integer)
        value = VARIABLE(Wrap(-std::int64_t{value.Integer()}));
    else if (value.Tag() == Kind::Real)
        value = VARIABLE(-value.Real());
}
