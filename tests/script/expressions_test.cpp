// Expressions evaluated from program text: precedence, operands, names, and the errors they raise.
#include "tests/script/program_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Value clears all variables first because a variable keeps its kind: an r left as an integer from
// one case would turn 3.5 into 3 in the next.
class ExpressionTest : public ProgramTest {
protected:
    // The value "r = <expression>" assigns, or none when the run failed.
    VARIABLE Value(const std::string& expression) {
        MyProgVars.Clear();
        // A failed run returns none, which matches no expected value, so the case fails and prints
        // ErrorText.
        if (!Run("r = " + expression + "\r\n"))
            return VARIABLE();
        return Var("r");
    }
};

} // namespace

TEST_F(ExpressionTest, ValuesOfExpressions) {
    struct Case {
        const char* Expression;
        VARIABLE Expected;
    };
    // Traced: 2 ^ 3 ^ 2 is 2 ^ 9 = 512, so ^ groups to the right; -2 ^ 2 = 4, so the sign binds
    // tighter than ^; 1 < 2 = 1 compares left to right; 4294967295 and MaxInt + 1 wrap within 32
    // bits; 2.5abc reads 2.5 without error; a text on the left makes + join texts, while a number
    // on the left reads "2" as 2; text comparison tells дом from Дом.
    const Case cases[] = {
        {"1 + 2 * 3", Int(7)},
        {"(1 + 2) * 3", Int(9)},
        {"2 ^ 3 ^ 2", Int(512)},
        {"10 - 2 - 3", Int(5)},
        {"100 / 10 / 5", Int(2)},
        {"1 < 2 = 1", Int(1)},
        {"1 + 1 = 2 and 3", Int(1)},
        {"2 > 1 or 0", Int(1)},
        {"1 xor 1", Int(0)},
        {"-2 ^ 2", Int(4)},
        {"-2 * 3", Int(-6)},
        {"+5", Int(5)},
        {"not 0", Int(1)},
        {"not 1 = 0", Int(1)},
        {"not 2.5", Int(0)},
        {"7 % 4 * 2", Int(6)},
        {"6 & 3 + 1", Int(3)}, // one level, left to right: (6 & 3) + 1
        {"1 <= 1", Int(1)},
        {"2 >= 3", Int(0)},
        {"1 <> 2", Int(1)},
        {"7.0 / 2", Real(3.5)},
        {"1.5e3", Real(1500)},
        {"2.5abc", Real(2.5)},
        {"0x1F", Int(31)},
        {"1FH", Int(31)},
        {"101B", Int(5)},
        {"17O", Int(15)},
        {"12D", Int(12)},
        {"0ffh", Int(255)},
        {"4294967295", Int(-1)},
        {"\"ab\" + 1", Text("ab1")},
        {"\"x=\" + 2.5", Text("x=2.5")},
        {"\"x=\" + 2.0", Text("x=2.0")},
        {"1 + \"2\"", Int(3)},
        {"\"-5\"", Text("-5")},
        {"\"\"", Text("")},
        {"\"b\" > \"a\"", Int(1)},
        {"\"ab\" <= \"ab\"", Int(1)},
        {"\"Дом\" = \"Дом\"", Int(1)},
        {"\"дом\" = \"Дом\"", Int(0)},
        {"TRUE", Int(1)},
        {"False", Int(0)},
        {"MaxInt", Int(2147483647)},
        {"maxint + 1", Int(INT32_MIN)},
        {"tpTumblerQem", Int(20)},
        {"PI", Real(3.141592653589793)},
        {"((((1))))", Int(1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.Expression), c.Expected) << c.Expression << ": " << Interpreter.ErrorText();
}

TEST_F(ExpressionTest, NamesAreFoldedToLowerCaseOnlyInLatin) {
    // Count and COUNT are one variable, but Cyrillic names are not folded, so имя is not Имя and
    // the read fails with 37, the not-found error.
    ASSERT_TRUE(Run("Count = 1\r\nCOUNT = COUNT + 1\r\nИмя = 5\r\n"));
    EXPECT_EQ(Var("count"), Int(2));
    EXPECT_EQ(Var("Имя"), Int(5));
    EXPECT_FALSE(Run("r = имя\r\n"));
    EXPECT_EQ(Interpreter.Error(), 37);
}

TEST_F(ExpressionTest, AVariableKeepsItsKindAndConstantsHideVariables) {
    // n stays an integer, so 2.9 truncates to 2. s stays text, so 1.5 becomes "1.5", and x stays
    // real, taking 2.5 from the leading number of "2.5 м". The assignment to true runs without
    // error yet leaves the constant at 1.
    ASSERT_TRUE(Run(
        "n = 1\r\nn = 2.9\r\ns = \"\"\r\ns = 1.5\r\nx = 1.5\r\nx = \"2.5 м\"\r\ntrue = 5\r\nt = true\r\n"));
    EXPECT_EQ(Var("n"), Int(2));
    EXPECT_EQ(Var("s"), Text("1.5"));
    EXPECT_EQ(Var("x"), Real(2.5));
    EXPECT_EQ(Var("t"), Int(1));
}

// Each interpreter has its number format, so a click program cannot change the cyclic program's.
TEST_F(ExpressionTest, NumberFormatBelongsToTheInterpreter) {
    // click is a separate interpreter: its default format prints 2.5 plainly, and "0.000" set on
    // Interpreter gives "2.500" only there.
    Interpreter.NumberFormat = "0.000";
    ASSERT_TRUE(Run("s = \"\" + 2.5\r\n"));
    EXPECT_EQ(Var("s"), Text("2.500"));
    BASICTRANSLATOR click;
    click.SetProgramText("c = \"\" + 2.5\r\n");
    ASSERT_TRUE(click.Run());
    EXPECT_EQ(Var("c"), Text("2.5"));
    EXPECT_EQ(Interpreter.NumberFormat, "0.000");
}

TEST_F(ExpressionTest, ErrorsWithTheirTextsAndLines) {
    // Each entry is a program, its error number and the line it fails on. "r = " without a line
    // end fails with 3, but with one it fails with 1, and both 1 / 0 and "a" - 1 give 38.
    const ErrorCase cases[] = {
        {"r = - -2\r\n", 1, 1},
        {"r = 1 < = 2\r\n", 1, 1},
        {"r = )\r\n", 1, 1},
        {"r = \r\n", 1, 1},
        {"a = 1\r\nr = (1 + 2\r\n", 2, 2},
        {"r = (1 + 2\r\n(", 2, 1},
        {"r = ", 3, 1},
        {"r = .5\r\n", 3, 1},
        {"r = 1E5\r\n", 28, 1},
        {"r = 12G\r\n", 28, 1},
        {"r = 2H1\r\n", 28, 1},
        {"r = \"abc\r\nq = 1\r\n", 29, 1},
        {"s = \"a\"\r\nr = -s\r\n", 36, 2},
        {"s = \"a\"\r\nr = not s\r\n", 36, 2},
        {"r = y\r\n", 37, 1},
        {"r = 1 / 0\r\n", 38, 1},
        {"r = \"a\" - 1\r\n", 38, 1},
        {"r = f(1)\r\n", 35, 1},
        {"r = @clock\r\n", 25, 1},
        {"@clock = 1\r\n", 25, 1},
        {"r = lift.state\r\n", 24, 1},
        {"lift.state = 1\r\n", 24, 1},
    };
    ExpectErrors(cases);
    // The texts, with their trailing blanks.
    Run("r = y\r\n");
    EXPECT_EQ(Interpreter.ErrorText(), "Не найдена переменная");
    Run("r = a.b\r\n");
    EXPECT_EQ(Interpreter.ErrorText(), "Не найдена переменная объекта ");
    Run("r = @x\r\n");
    EXPECT_EQ(Interpreter.ErrorText(), "Не найдена системная переменная ");
    Run("r = 1 / 0\r\n");
    EXPECT_EQ(Interpreter.ErrorText(), "Именение типа переменной");
}

TEST_F(ExpressionTest, NestingIsBounded) {
    // A nesting just under MaxExpressionDepth still evaluates, and 100000 parentheses fail with 1.
    // A chain of ^ nests too, since ^ groups to the right, so 100000 powers fail with the same
    // error.
    const std::string deep(BASICTRANSLATOR::MaxExpressionDepth - 2, '(');
    const std::string close(BASICTRANSLATOR::MaxExpressionDepth - 2, ')');
    EXPECT_EQ(Value(deep + "7" + close), Int(7));
    const std::string tooDeep(100000, '(');
    EXPECT_FALSE(Run("r = " + tooDeep + "1\r\n"));
    EXPECT_EQ(Interpreter.Error(), 1);
    std::string powers = "1";
    for (int i = 0; i < 100000; ++i)
        powers += "^1";
    EXPECT_FALSE(Run("r = " + powers + "\r\n"));
    EXPECT_EQ(Interpreter.Error(), 1);
}

// The argument readers of the built-in functions: a comma, then an expression of the wanted kind.
TEST_F(ExpressionTest, FunctionArguments) {
    struct Case {
        const char* Text;
        bool Integer; // IntArgument, else StringArgument
        int Error;
        VARIABLE Expected;
    };
    // Each text starts where an argument reader begins. A leading comma is required (" 5" gives
    // 30, and a lone comma gives 3), "7 шт" reads as 7, 2.9 as 2, and a failure inside an argument
    // or a number where text is wanted both give 39.
    const Case cases[] = {
        {", 40 + 2", true, 0, Int(42)},
        {", \"7 шт\"", true, 0, Int(7)},
        {", 2.9", true, 0, Int(2)},
        {", 1 / 0", true, 39, VARIABLE()},
        {" 5", true, 30, VARIABLE()},
        {",", true, 3, VARIABLE()},
        {", \"abc\" + 1", false, 0, Text("abc1")},
        {", 5", false, 39, VARIABLE()},
    };
    for (const Case& c : cases) {
        // StartAtTop places the reader at the start of the text without running it, so the
        // argument readers parse it directly.
        Interpreter.SetProgramText(c.Text);
        Interpreter.StartAtTop();
        VARIABLE got;
        bool ok = false;
        if (c.Integer) {
            std::int32_t value = 0;
            ok = Interpreter.IntArgument(value);
            got = VARIABLE(value);
        } else {
            std::string value;
            ok = Interpreter.StringArgument(value);
            got = VARIABLE(value);
        }
        EXPECT_EQ(ok, c.Error == 0) << c.Text;
        EXPECT_EQ(Interpreter.Error(), c.Error) << c.Text;
        // After a failed read only the error number is checked, not the value.
        if (ok)
            EXPECT_EQ(got, c.Expected) << c.Text;
    }
}
