#pragma once
// The operators of the control language on values. No operator fails: a combination that has no meaning
// (a text minus a number, a division by zero, any none operand of arithmetic) gives none. Integer
// arithmetic wraps at 32 bits.
#include "core/record/variable.h"

#include <cstddef>
#include <string_view>

// Longest text a value holds, in bytes: a longer sum cannot be had and gives none.
inline constexpr std::size_t MaxTextLength = std::size_t{1} << 24;

// Left integer: a real right gives a real sum, any other right is taken as an integer. Left real: real
// sum. Left text: the right's text appended (a real written by the number format).
VARIABLE Add(const VARIABLE& left, const VARIABLE& right,
             std::string_view numberFormat = InitialNumberFormat);
VARIABLE operator+(const VARIABLE& left, const VARIABLE& right);
VARIABLE operator-(const VARIABLE& left, const VARIABLE& right);
VARIABLE operator*(const VARIABLE& left, const VARIABLE& right);
// Integer quotient truncated toward zero; none when dividing by zero.
VARIABLE operator/(const VARIABLE& left, const VARIABLE& right);
// Remainder with the sign of the left; a real left gives the integer remainder as a real.
VARIABLE operator%(const VARIABLE& left, const VARIABLE& right);
// Bitwise on the integers; a real left gives the result as a real.
VARIABLE operator&(const VARIABLE& left, const VARIABLE& right);
VARIABLE operator|(const VARIABLE& left, const VARIABLE& right);
// "^": an integer left gives the real power truncated to an integer.
VARIABLE Power(const VARIABLE& left, const VARIABLE& right);

// Comparisons give the integer 0 or 1: integers as integers, reals when either is real, texts by their
// characters ("=" exactly, the others in character-code order); any other pair gives 0.
VARIABLE IsEqual(const VARIABLE& left, const VARIABLE& right);
// "<>": not "=", so 1 for an integer against a text.
VARIABLE IsNotEqual(const VARIABLE& left, const VARIABLE& right);
VARIABLE IsLess(const VARIABLE& left, const VARIABLE& right);
VARIABLE IsGreater(const VARIABLE& left, const VARIABLE& right);
VARIABLE IsLessOrEqual(const VARIABLE& left, const VARIABLE& right);
VARIABLE IsGreaterOrEqual(const VARIABLE& left, const VARIABLE& right);

// or, and, xor give 0 or 1; a text operand makes them 1; none counts as 0.
VARIABLE LogicalOr(const VARIABLE& left, const VARIABLE& right);
VARIABLE LogicalAnd(const VARIABLE& left, const VARIABLE& right);
VARIABLE Xor(const VARIABLE& left, const VARIABLE& right);
// not, in place: 1 when the value as an integer is 0 (none counts as 0), else 0.
void LogicalNot(VARIABLE& value);
// Unary minus, in place, on integers and reals; other values stay as they are.
void Negate(VARIABLE& value);
