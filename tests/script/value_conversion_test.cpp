// Conversions between the kinds of values, and the converting assignment the program variables use.
#include "core/text/float_format.h"
#include "core/program/prog_vars.h"
#include "tests/script/program_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Reals are cut toward zero: 2.99 gives 2 and -2.99 gives -2. Text is read from leading spaces and
// a sign up to the first non-digit, so "  -12abc" gives -12 and "2.99" gives 2, and text without
// digits gives 0. 4294967297 is 2^32 + 1, so it leaves 1.
TEST(VariableConversion, ToInteger) {
    struct Case {
        VARIABLE Value;
        std::int32_t Expected;
    };
    const Case cases[] = {
        {Int(-7), -7},           {Real(2.99), 2},   {Real(-2.99), -2},
        {Real(1e12), INT32_MIN}, // out of range, as the processor converts
        {Text("  -12abc"), -12}, {Text("+5"), 5},   {Text("abc"), 0},
        {Text(""), 0},           {Text("2.99"), 2}, {Text("4294967297"), 1}, // wraps at 32 bits
    };
    for (const Case& c : cases) {
        // The seed 99 shows that a successful conversion overwrites the output, while a none value
        // returns false and leaves the 99 in place.
        std::int32_t value = 99;
        EXPECT_TRUE(c.Value.GetInt(value));
        EXPECT_EQ(value, c.Expected) << ::testing::PrintToString(c.Value);
    }
    std::int32_t untouched = 99;
    EXPECT_FALSE(VARIABLE().GetInt(untouched));
    EXPECT_EQ(untouched, 99);
}

// Text is read as a leading decimal number, so "-2.5e2x" gives -250 and ".5" gives 0.5. A value
// too large for a double, such as "1e400", gives HUGE_VAL.
TEST(VariableConversion, ToReal) {
    struct Case {
        VARIABLE Value;
        double Expected;
    };
    const Case cases[] = {
        {Int(3), 3.0},       {Real(-0.5), -0.5},  {Text(" 1.5"), 1.5}, {Text("-2.5e2x"), -250.0},
        {Text("7e"), 7.0},                       // an exponent without digits is not one
        {Text(".5"), 0.5},   {Text("inf"), 0.0}, // only decimal notation counts
        {Text("0x10"), 0.0}, {Text("text"), 0.0}, {Text(""), 0.0},     {Text("1e400"), HUGE_VAL},
    };
    for (const Case& c : cases) {
        double value = 99;
        EXPECT_TRUE(c.Value.GetDouble(value));
        EXPECT_EQ(value, c.Expected) << ::testing::PrintToString(c.Value);
    }
    double untouched = 99;
    EXPECT_FALSE(VARIABLE().GetDouble(untouched));
}

TEST(VariableConversion, ToText) {
    struct Case {
        VARIABLE Value;
        std::string Expected;
    };
    const Case cases[] = {
        {Int(-42), "-42"},        {Int(INT32_MIN), "-2147483648"},
        {Real(2), "2.0"},         {Real(1.0 / 3), "0.33333333"},
        {Real(-2.5), "-2.5"},     {Real(0.1 + 0.2), "0.3"},
        {Text("текст"), "текст"},
    };
    for (const Case& c : cases) {
        std::string text = "?";
        EXPECT_TRUE(c.Value.GetString(text));
        EXPECT_EQ(text, c.Expected);
    }
    // A text is cut to 255 characters, not bytes.
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "ж";
    std::string text;
    EXPECT_TRUE(VARIABLE(longText).GetString(text));
    // Each "ж" is two bytes in UTF-8, so 300 of them are 600 bytes, and the cut keeps 255 × 2 =
    // 510 bytes.
    EXPECT_EQ(text, longText.substr(0, 255 * 2));

    EXPECT_FALSE(VARIABLE().GetString(text));
    EXPECT_EQ(text, "");
    // Another picture.
    EXPECT_TRUE(Real(2).GetString(text, "0.000"));
    EXPECT_EQ(text, "2.000");
}

// The source is converted into the target's kind: 3.7 into an integer gives 3, and "12 шт" gives
// 12. A none on either side returns false and leaves the target as it was.
TEST(VariableConversion, AssignConvertedKeepsTheTargetsKind) {
    struct Case {
        VARIABLE Target;
        VARIABLE Source;
        bool Ok;
        VARIABLE Expected;
    };
    const Case cases[] = {
        {Int(0), Real(3.7), true, Int(3)},       {Int(0), Text("12 шт"), true, Int(12)},
        {Text(""), Int(5), true, Text("5")},     {Text(""), Real(2.5), true, Text("2.5")},
        {Real(0), Text("1.5"), true, Real(1.5)}, {Real(0), Int(-3), true, Real(-3.0)},
        {Text("a"), Text("b"), true, Text("b")}, {Int(7), VARIABLE(), false, Int(7)},
        {VARIABLE(), Int(1), false, VARIABLE()},
    };
    for (const Case& c : cases) {
        VARIABLE target = c.Target;
        EXPECT_EQ(target.AssignConverted(c.Source), c.Ok) << ::testing::PrintToString(c.Source);
        EXPECT_EQ(target, c.Expected) << ::testing::PrintToString(c.Source);
    }
    VARIABLE text("");
    EXPECT_TRUE(text.AssignConverted(Real(2), "0.00"));
    EXPECT_EQ(text, Text("2.00"));
}

// Assign ignores a none source but otherwise takes the source's kind, while = copies even none.
// SetString("") makes an empty String, which is not none until Clear.
TEST(VariableConversion, AssignCopyAndClear) {
    VARIABLE value(5);
    value.Assign(VARIABLE());
    EXPECT_EQ(value, Int(5)) << "a none source leaves the target";
    value.Assign(Text("x"));
    EXPECT_EQ(value, Text("x")) << "the kind follows the source";
    value = VARIABLE();
    EXPECT_TRUE(value.IsNone()) << "plain assignment copies none too";
    value.SetString("");
    EXPECT_EQ(value.Tag(), VARIABLE::Kind::String);
    value.Clear();
    EXPECT_TRUE(value.IsNone());
}

// Int 2 matches Real 2.0, and Text "2.0" matches Real 2, yet Int 1 does not match Text "1". Texts
// compare with case, and two nones are never the same value.
TEST(VariableConversion, SameValue) {
    EXPECT_TRUE(VARIABLE::SameValue(Int(2), Int(2)));
    EXPECT_TRUE(VARIABLE::SameValue(Int(2), Real(2.0)));
    EXPECT_TRUE(VARIABLE::SameValue(Text("2.0"), Real(2)));
    EXPECT_TRUE(VARIABLE::SameValue(Text("ab"), Text("ab")));
    EXPECT_FALSE(VARIABLE::SameValue(Text("ab"), Text("AB")));
    EXPECT_FALSE(VARIABLE::SameValue(Int(1), Text("1")));
    EXPECT_FALSE(VARIABLE::SameValue(VARIABLE(), VARIABLE()));
}

// The list converts into an existing variable's kind with the caller's number format.
TEST(VariableConversion, ProgramVariablesConvertIntoTheirKind) {
    MYPROGVARS vars;
    ASSERT_TRUE(vars.Set("s", Text("")));
    // "s" was created as text, so the real 0.5 is stored as text with the caller's picture,
    // "0.50". Storing a none into n is refused, and n keeps 1.
    ASSERT_TRUE(vars.Set("s", Real(0.5), "0.00"));
    VARIABLE value;
    ASSERT_TRUE(vars.Get("s", value));
    EXPECT_EQ(value, Text("0.50"));
    ASSERT_TRUE(vars.Set("n", Int(1)));
    EXPECT_FALSE(vars.Set("n", VARIABLE()));
    ASSERT_TRUE(vars.Get("n", value));
    EXPECT_EQ(value, Int(1));
}
