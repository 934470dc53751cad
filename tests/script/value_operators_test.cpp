// Every operator of the control language on every kind of operand.
#include "script/value_operators.h"
#include "tests/script/program_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Binary = std::function<VARIABLE(const VARIABLE&, const VARIABLE&)>;

// One row of the table: a name printed on failure, the operator, both operands and the expected
// result.
struct Case {
    const char* Name;
    Binary Op;
    VARIABLE Left, Right, Expected;
};

// Lambdas give each built-in operator the same Binary form as the function Power, so all of them
// can share one table.
const Binary Plus = [](const VARIABLE& a, const VARIABLE& b) { return a + b; };
const Binary Minus = [](const VARIABLE& a, const VARIABLE& b) { return a - b; };
const Binary Times = [](const VARIABLE& a, const VARIABLE& b) { return a * b; };
const Binary Over = [](const VARIABLE& a, const VARIABLE& b) { return a / b; };
const Binary Modulo = [](const VARIABLE& a, const VARIABLE& b) { return a % b; };
const Binary BitAnd = [](const VARIABLE& a, const VARIABLE& b) { return a & b; };
const Binary BitOr = [](const VARIABLE& a, const VARIABLE& b) { return a | b; };

const VARIABLE None;

} // namespace

// For +, the left operand decides the result. An integer reads a text as a number, so 1 + "2" is
// 3, and a text appends the other value as text, so "ab" + 1 is "ab1". Otherwise a real on either
// side gives a real. Text on the left of any other operator, a none operand, or a zero divisor of
// either kind gives none.
TEST(ValueOperators, Arithmetic) {
    // Integer division cuts toward zero, so -7 / 2 is -3. A remainder takes the dividend's sign,
    // so -7 % 2 is -1. For %, & and | the left kind is kept and reals are cut first: 7.9 % 2 is 7
    // % 2 = Real 1.0, and 12.5 | 3 is 12 | 3 = Real 15.0. Integer results wrap at 32 bits: 65536 ×
    // 65536 = 2^32 gives 0, INT32_MIN / -1 gives INT32_MIN, and INT32_MIN % -1 gives 0.
    const Case cases[] = {
        {"int+int", Plus, Int(2), Int(3), Int(5)},
        {"int+real", Plus, Int(1), Real(0.5), Real(1.5)},
        {"int+text", Plus, Int(1), Text("2"), Int(3)},
        {"real+text", Plus, Real(1.5), Text("2"), Real(3.5)},
        {"text+int", Plus, Text("ab"), Int(1), Text("ab1")},
        {"text+real", Plus, Text("x="), Real(2.5), Text("x=2.5")},
        {"text+text", Plus, Text("ab"), Text("вг"), Text("abвг")},
        {"text+none", Plus, Text("ab"), None, None},
        {"none+int", Plus, None, Int(1), None},
        {"int+none", Plus, Int(1), None, None},
        {"overflow wraps", Plus, Int(INT32_MAX), Int(1), Int(INT32_MIN)},
        {"int-int", Minus, Int(2), Int(5), Int(-3)},
        {"int-real", Minus, Int(2), Real(0.5), Real(1.5)},
        {"real-int", Minus, Real(2), Int(5), Real(-3.0)},
        {"text-int", Minus, Text("ab"), Int(1), None},
        {"underflow wraps", Minus, Int(INT32_MIN), Int(1), Int(INT32_MAX)},
        {"int*int", Times, Int(6), Int(7), Int(42)},
        {"int*real", Times, Int(3), Real(0.5), Real(1.5)},
        {"int*text", Times, Int(3), Text("4"), Int(12)},
        {"text*int", Times, Text("3"), Int(4), None},
        {"product wraps", Times, Int(65536), Int(65536), Int(0)},
        {"7/2", Over, Int(7), Int(2), Int(3)},
        {"-7/2", Over, Int(-7), Int(2), Int(-3)},
        {"7.0/2", Over, Real(7), Int(2), Real(3.5)},
        {"7/2.0", Over, Int(7), Real(2), Real(3.5)},
        {"1/0", Over, Int(1), Int(0), None},
        {"1.0/0", Over, Real(1), Int(0), None},
        {"1/0.0", Over, Int(1), Real(0), None},
        {"min/-1 wraps", Over, Int(INT32_MIN), Int(-1), Int(INT32_MIN)},
        {"7%-2", Modulo, Int(7), Int(-2), Int(1)},
        {"-7%2", Modulo, Int(-7), Int(2), Int(-1)},
        {"7.9%2", Modulo, Real(7.9), Int(2), Real(1.0)},
        {"7%2.9", Modulo, Int(7), Real(2.9), Int(1)},
        {"7%0", Modulo, Int(7), Int(0), None},
        {"min%-1", Modulo, Int(INT32_MIN), Int(-1), Int(0)},
        {"text%int", Modulo, Text("7"), Int(2), None},
        {"5.9&3", BitAnd, Real(5.9), Int(3), Real(1.0)},
        {"5&3.9", BitAnd, Int(5), Real(3.9), Int(1)},
        {"12|3", BitOr, Int(12), Int(3), Int(15)},
        {"12.5|3", BitOr, Real(12.5), Int(3), Real(15.0)},
        {"text|1", BitOr, Text("1"), Int(1), None},
        {"2^10", Power, Int(2), Int(10), Int(1024)},
        {"2^0.5", Power, Int(2), Real(0.5), Int(1)},
        {"2.0^0.5", Power, Real(2), Real(0.5), Real(std::sqrt(2.0))},
        {"2^-1", Power, Int(2), Int(-1), Int(0)},
        {"10^20 out of range", Power, Int(10), Int(20), Int(INT32_MIN)},
        {"text^2", Power, Text("2"), Int(2), None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Op(c.Left, c.Right), c.Expected) << c.Name;
}

// Each row lists 1 or 0 for =, <>, <, >, <= and >= in that order. Texts compare with case and by
// content rather than length, so "ab" > "AB", "b" > "abc", and a prefix is less. Real 2.5 equals
// Text "2.5", but for Int 1 against Text "1", and for any none or NaN operand, only <> gives 1.
TEST(ValueOperators, Comparisons) {
    struct Row {
        const char* Name;
        VARIABLE Left, Right;
        // =, <>, <, >, <=, >=
        int Eq, Ne, Lt, Gt, Le, Ge;
    };
    const Row rows[] = {
        {"1 2", Int(1), Int(2), 0, 1, 1, 0, 1, 0},
        {"2 2", Int(2), Int(2), 1, 0, 0, 0, 1, 1},
        {"int real", Int(2), Real(2.0), 1, 0, 0, 0, 1, 1},
        {"real text", Real(2.5), Text("2.5"), 1, 0, 0, 0, 1, 1},
        {"text real", Text("3"), Real(2.5), 0, 1, 0, 1, 0, 1},
        {"equal texts", Text("ab"), Text("ab"), 1, 0, 0, 0, 1, 1},
        {"letter case", Text("ab"), Text("AB"), 0, 1, 0, 1, 0, 1},
        {"b > a", Text("b"), Text("a"), 0, 1, 0, 1, 0, 1},
        {"by text, not length", Text("b"), Text("abc"), 0, 1, 0, 1, 0, 1},
        {"prefix", Text("abc"), Text("abcd"), 0, 1, 1, 0, 1, 0},
        {"cyrillic", Text("вода"), Text("гора"), 0, 1, 1, 0, 1, 0},
        {"int text", Int(1), Text("1"), 0, 1, 0, 0, 0, 0},
        {"none", VARIABLE(), VARIABLE(), 0, 1, 0, 0, 0, 0},
        {"real none", Real(1), VARIABLE(), 0, 1, 0, 0, 0, 0},
        {"nan", Real(std::nan("")), Real(1), 0, 1, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsEqual(r.Left, r.Right), Int(r.Eq)) << r.Name;
        EXPECT_EQ(IsNotEqual(r.Left, r.Right), Int(r.Ne)) << r.Name;
        EXPECT_EQ(IsLess(r.Left, r.Right), Int(r.Lt)) << r.Name;
        EXPECT_EQ(IsGreater(r.Left, r.Right), Int(r.Gt)) << r.Name;
        EXPECT_EQ(IsLessOrEqual(r.Left, r.Right), Int(r.Le)) << r.Name;
        EXPECT_EQ(IsGreaterOrEqual(r.Left, r.Right), Int(r.Ge)) << r.Name;
    }
    // Comparing leaves the operands as they were.
    const VARIABLE left = Text(" 7"), right = Real(7);
    EXPECT_EQ(IsEqual(left, right), Int(1));
    EXPECT_EQ(left, Text(" 7"));
    EXPECT_EQ(right, Real(7));
}

// Every result is Int 0 or 1. Real 0.5 and none count as false, yet in these rows any text operand
// makes Or, And and Xor all give 1.
TEST(ValueOperators, Logic) {
    struct Row {
        const char* Name;
        VARIABLE Left, Right;
        int Or, And, Xor;
    };
    const Row rows[] = {
        {"0 0", Int(0), Int(0), 0, 0, 0},
        {"0 1", Int(0), Int(1), 1, 0, 1},
        {"2 3", Int(2), Int(3), 1, 1, 0},
        {"real 0.5 counts as 0", Real(0.5), Int(0), 0, 0, 0},
        {"text with 0", Text("abc"), Int(0), 1, 1, 1},
        {"two texts", Text("a"), Text("b"), 1, 1, 1},
        {"none", VARIABLE(), Int(1), 1, 0, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(LogicalOr(r.Left, r.Right), Int(r.Or)) << r.Name;
        EXPECT_EQ(LogicalAnd(r.Left, r.Right), Int(r.And)) << r.Name;
        EXPECT_EQ(Xor(r.Left, r.Right), Int(r.Xor)) << r.Name;
    }
}

// Negating INT32_MIN wraps back to INT32_MIN, and a text or none is left unchanged. LogicalNot
// gives 1 for Int 0, Real 0.2, Text "0" and none, and 0 for the other rows.
TEST(ValueOperators, UnaryInPlace) {
    struct Row {
        VARIABLE Value, Negated, Not;
    };
    const Row rows[] = {
        {Int(5), Int(-5), Int(0)},
        {Int(0), Int(0), Int(1)},
        {Int(INT32_MIN), Int(INT32_MIN), Int(0)},
        {Real(2.5), Real(-2.5), Int(0)},
        {Real(0.2), Real(-0.2), Int(1)},
        {Text("0"), Text("0"), Int(1)},
        {VARIABLE(), VARIABLE(), Int(1)},
    };
    for (const Row& r : rows) {
        VARIABLE negated = r.Value, inverted = r.Value;
        Negate(negated);
        LogicalNot(inverted);
        EXPECT_EQ(negated, r.Negated) << ::testing::PrintToString(r.Value);
        EXPECT_EQ(inverted, r.Not) << ::testing::PrintToString(r.Value);
    }
}

// Two halves reach exactly MaxTextLength. One more character, whether from a text or from a number
// turned into text, makes the sum none instead of a cut text.
TEST(ValueOperators, TextSumUpToTheLongestText) {
    const VARIABLE half(std::string(MaxTextLength / 2, 'a'));
    EXPECT_EQ((half + half).String().size(), MaxTextLength);
    EXPECT_TRUE((half + half + Text("b")).IsNone());
    EXPECT_TRUE((half + half + Int(7)).IsNone());
    EXPECT_EQ((half + Int(7)).String().size(), MaxTextLength / 2 + 1);
}
