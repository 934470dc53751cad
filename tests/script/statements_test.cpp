// The statements that steer a run: labels and jumps, IF/ELSE/ENDIF, loops, DIM and REM, with their limits.
#include "tests/script/program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using StatementTest = ProgramTest;

// Concatenates times copies of text; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

// The loop variable ends one step past the limit: "step 2" from 1 to 6 runs with 1, 3 and 5 and
// leaves 7, and "step -5" from 10 to -10 runs five times and leaves -15.
TEST_F(StatementTest, ForLoops) {
    struct Case {
        const char* Loop;
        int Bodies;
        int After;
    };
    const Case cases[] = {
        {"for i = 1 to 3", 3, 4},
        {"for i = 1 to 6 step 2", 3, 7},
        {"for i = 3 to 1 step -1", 3, 0},
        {"for i = 10 to -10 step -5", 5, -15},
        {"for i = 2147483646 to 2147483647", 2, INT32_MIN}, // ends although the value wraps
        {"FOR I = 1 TO 2 STEP 1", 2, 3},
    };
    for (const Case& c : cases) {
        // Variables outlive a run, as the DIM test shows, so each row clears them first.
        MyProgVars.Clear();
        ASSERT_TRUE(Run(std::string("n = 0\r\n") + c.Loop + "\r\nn = n + 1\r\nnext\r\n")) << c.Loop;
        EXPECT_EQ(Var("n"), Int(c.Bodies)) << c.Loop;
        EXPECT_EQ(Var("i"), Int(c.After)) << c.Loop;
    }
    // NEXT on the last line without a line end still loops.
    MyProgVars.Clear();
    ASSERT_TRUE(Run("n = 0\r\nfor i = 1 to 3\r\nn = n + 1\r\nnext"));
    EXPECT_EQ(Var("n"), Int(3));
    // Nested loops.
    MyProgVars.Clear();
    // A bare NEXT closes the innermost open loop, so the body runs 3 × 4 = 12 times.
    ASSERT_TRUE(Run("n = 0\r\nfor i = 1 to 3\r\nfor j = 1 to 4\r\nn = n + 1\r\nnext\r\nnext\r\n"));
    EXPECT_EQ(Var("n"), Int(12));
}

// A start equal to the limit, a step pointing away from it, a zero step, or a real or text value
// fails on the FOR line. A FOR with no NEXT is also reported on the FOR line, and a stray NEXT on
// its own line.
TEST_F(StatementTest, ForErrors) {
    const ErrorCase cases[] = {
        {"for i = 5 to 5\r\nnext\r\n", 20, 1},
        {"for i = 1 to 5 step -1\r\nnext\r\n", 20, 1},
        {"for i = 1 to 3 step 0\r\nnext\r\n", 47, 1},
        {"for i = 1.5 to 3\r\nnext\r\n", 36, 1},
        {"for i = 1 to \"3\"\r\nnext\r\n", 36, 1},
        {"for i = 1 to 3 step 0.5\r\nnext\r\n", 36, 1},
        {"for 1 = 1 to 3\r\n", 18, 1},
        {"for\r\n", 9, 1},
        {"for", 8, 1},
        {"for i 1 to 3\r\n", 5, 1},
        {"for i = 1 3\r\n", 19, 1},
        {"a = 1\r\nfor i = 1 to 3\r\na = 2\r\n", 22, 2},
        {"a = 1\r\nnext\r\n", 23, 2},
        {"for i = 1 to 2\r\nnext i\r\n", 6, 2},
    };
    ExpectErrors(cases);
    // END before the text ends leaves open loops alone.
    EXPECT_TRUE(Run("for i = 1 to 3\r\nend\r\n"));
    // At most 15 loops open.
    const std::string fifteen = Repeat("for i = 1 to 2\r\n", 15) + Repeat("next\r\n", 15);
    EXPECT_TRUE(Run(fifteen));
    // The depth is checked as each loop opens: the sixteenth FOR fails on its own line, with a
    // code unlike the one for a missing NEXT.
    EXPECT_FALSE(Run(Repeat("for i = 1 to 2\r\n", 16)));
    EXPECT_EQ(Interpreter.Error(), 21);
    EXPECT_EQ(Interpreter.ErrorLine(), 16);
}

// A single-line IF needs ";" before ENDIF, and a text condition such as "7 шт" takes the THEN
// branch. In the nested row the inner IF ... ENDIF is matched whole, so its ELSE does not end the
// skipped branch and a = 3 is never set.
TEST_F(StatementTest, IfElseEndif) {
    struct Case {
        const char* Program;
        VARIABLE A;
    };
    const Case cases[] = {
        {"x = 1\r\nif x then a = 1 else a = 2; endif\r\n", Int(1)},
        {"x = 0\r\nif x then a = 1 else a = 2; endif\r\n", Int(2)},
        {"x = \"7 шт\"\r\nif x then a = 1 else a = 2; endif\r\n", Int(1)},
        {"if 0 then\r\na = 1\r\nelse\r\na = 2\r\nendif\r\n", Int(2)},
        {"if 1 then\r\na = 1\r\nelse\r\na = 2\r\nendif\r\n", Int(1)},
        // A false IF skips nested IF ... ENDIF pairs, and a FOR like any statement.
        {"a = 0\r\nif 0 then\r\nif 1 then\r\na = 1\r\nelse\r\na = 3\r\nendif\r\nfor i = 1 to 2\r\nelse\r\na "
         "= 2\r\nendif\r\n",
         Int(2)},
        // Comment lines never hold the end of a branch.
        {"if 0 then\r\nrem else endif\r\na = 1\r\nelse\r\na = 2\r\nendif\r\n", Int(2)},
        {"if 1 then\r\na = 1\r\nelse\r\nrem endif if\r\na = 2\r\nendif\r\n", Int(1)},
        // END inside the skipped branch is just a statement of it.
        {"if 1 then\r\na = 1\r\nelse\r\nend\r\nendif\r\na = a + 10\r\n", Int(11)},
        {"a = 5\r\nif 0 then\r\nend\r\nendif\r\n", Int(5)},
    };
    for (const Case& c : cases) {
        MyProgVars.Clear();
        EXPECT_TRUE(Run(c.Program)) << c.Program << ": " << Interpreter.ErrorText();
        EXPECT_EQ(Var("a"), c.A) << c.Program;
    }
}

// A missing ENDIF is reported on the line whose branch is being skipped: the IF line after a false
// test, and the ELSE line after a true one.
TEST_F(StatementTest, IfErrors) {
    const ErrorCase cases[] = {
        {"x = 0\r\nif x then a = 1 else a = 2 endif\r\n", 6, 2},
        {"if 0 then\r\na = 1\r\n", 8, 1},
        {"if 1 then\r\na = 1\r\nelse\r\na = 2\r\n", 42, 3},
        {"if 1\r\n", 9, 1},
        {"if 1", 8, 1},
        {"if 1 a = 2\r\n", 12, 1},
        {"if 1 / 0 then\r\nendif\r\n", 39, 1},
        {"a = 1\r\nelse\r\n", 27, 2},
        {"endif\r\n", 41, 1},
        {"then\r\n", 17, 1},
        {"to\r\n", 17, 1},
        {"step\r\n", 17, 1},
        {"3 = 1\r\n", 7, 1},
        {".\r\n", 7, 1},
    };
    ExpectErrors(cases);
    // 32 open IF blocks are allowed in one run, the 33rd is not.
    EXPECT_TRUE(Run(Repeat("if 1 then\r\n", 32)));
    EXPECT_FALSE(Run(Repeat("if 1 then\r\n", 33)));
    EXPECT_EQ(Interpreter.Error(), 40);
    EXPECT_EQ(Interpreter.ErrorLine(), 33);
}

TEST_F(StatementTest, GotoGosubAndLabels) {
    ASSERT_TRUE(Run("n = 0\r\nagain:;\r\nn = n + 1\r\nif n < 5 then goto AGAIN\r\nendif\r\n"));
    EXPECT_EQ(Var("n"), Int(5));

    MyProgVars.Clear();
    // n goes from 1 to 2 after the first call and to 4 after the second. RETURN then resumes after
    // the ";" on the same line, which makes n 5, and END keeps the run from falling into the
    // routine.
    ASSERT_TRUE(Run(
        "n = 1\r\ngosub double\r\ngosub double; n = n + 1\r\nend\r\ndouble:;\r\nn = n * 2\r\nreturn\r\n"));
    EXPECT_EQ(Var("n"), Int(5));

    MyProgVars.Clear();
    ASSERT_TRUE(Run("goto метка\r\nn = 1\r\nМЕТКА:;\r\nn = 2\r\n")) << "labels match without regard to case";
    EXPECT_EQ(Var("n"), Int(2));

    // Label text inside a string literal is not found, a label line needs its ";", and a RETURN
    // without a GOSUB fails on its own line.
    const ErrorCase cases[] = {
        {"goto nowhere\r\n", 14, 1},
        {"goto 10\r\n", 13, 1},
        {"goto\r\n", 9, 1},
        {"gosub\r\n", 9, 1},
        {"goto here\r\nhere:\r\na = 1\r\n", 4, 2},
        {"a = 1\r\nreturn\r\n", 16, 2},
        {"s = \"here:;\"\r\ngoto here\r\n", 14, 2},
    };
    ExpectErrors(cases);
    // 15 GOSUB levels deep are allowed, the 16th is not.
    auto nested = [](int depth) {
        std::string program = "gosub l1\r\nend\r\n";
        for (int k = 1; k < depth; ++k)
            program += "l" + std::to_string(k) + ":;\r\ngosub l" + std::to_string(k + 1) + "\r\nreturn\r\n";
        return program + "l" + std::to_string(depth) + ":;\r\nreturn\r\n";
    };
    EXPECT_TRUE(Run(nested(15))) << Interpreter.ErrorText();
    EXPECT_FALSE(Run(nested(16)));
    EXPECT_EQ(Interpreter.Error(), 15);
}

TEST_F(StatementTest, WhileLoops) {
    ASSERT_TRUE(Run("n = 0\r\nwhile n < 4\r\nn = n + 1\r\nwend\r\n"));
    EXPECT_EQ(Var("n"), Int(4));

    MyProgVars.Clear();
    ASSERT_TRUE(Run("n = 0\r\ni = 0\r\nwhile i < 3\r\ni = i + 1\r\nj = 0\r\nwhile j < 2\r\nj = j + 1\r\nn = "
                    "n + 1\r\nwend\r\n"
                    "wend\r\n"));
    EXPECT_EQ(Var("n"), Int(6));

    // A false condition skips the body over nested loops, comment lines and END.
    MyProgVars.Clear();
    // The skip matches the inner WHILE with its WEND, so n = 5 never runs and n ends at 1.
    ASSERT_TRUE(
        Run("n = 0\r\nwhile 0\r\nwhile 1\r\nwend\r\nrem wend\r\nend\r\nn = 5\r\nwend\r\nn = n + 1\r\n"));
    EXPECT_EQ(Var("n"), Int(1));

    // A WHILE without a WEND fails on the WHILE line, and a stray WEND fails on its own line.
    const ErrorCase cases[] = {
        {"while 0\r\na = 1\r\n", 45, 1},
        {"a = 1\r\nwend\r\n", 46, 2},
        {"while 1 / 0\r\nwend\r\n", 39, 1},
    };
    ExpectErrors(cases);
    EXPECT_TRUE(Run(Repeat("while 1\r\n", 15) + "end\r\n"));
    EXPECT_FALSE(Run(Repeat("while 1\r\n", 16)));
    EXPECT_EQ(Interpreter.Error(), 44);
    EXPECT_EQ(Interpreter.ErrorLine(), 16);
}

// FirstRun is cleared after the first run, so the second run skips every DIM line and n goes from
// 6 to 7 instead of being set to 5 again.
TEST_F(StatementTest, DimRunsInTheFirstRunOnly) {
    const std::string program =
        "dim n = 5, s as integer\r\ndim t as string\r\ndim x = 1.5 as double\r\nn = n + 1\r\n";
    ASSERT_TRUE(Run(program)) << Interpreter.ErrorText();
    EXPECT_EQ(Var("n"), Int(6));
    EXPECT_EQ(Var("s"), Int(0));
    EXPECT_EQ(Var("t"), Text(""));
    EXPECT_EQ(Var("x"), Real(1.5));
    EXPECT_FALSE(Interpreter.FirstRun);
    ASSERT_TRUE(Run(program));
    EXPECT_EQ(Var("n"), Int(7)) << "the second run skips the DIM line";

    // Loading another program keeps the first run over; a restart clears the variables and runs DIM again.
    ASSERT_TRUE(Run("dim m = 3 as int\r\n"));
    EXPECT_TRUE(Var("m").IsNone());
    Interpreter.Restart();
    EXPECT_TRUE(Var("n").IsNone());
    ASSERT_TRUE(Run("dim m = 3 as int\r\n"));
    EXPECT_EQ(Var("m"), Int(3));

    // The 17th name in one DIM fails, while the 16 names a to p pass below.
    const ErrorCase cases[] = {
        {"dim a = 1.5 as integer\r\n", 36, 1},
        {"dim a as long\r\n", 17, 1},
        {"dim a b as integer\r\n", 17, 1},
        {"dim 1 as integer\r\n", 18, 1},
        {"a = \"x\"\r\ndim a as integer\r\n", 38, 2},
        {"dim a = y as integer\r\n", 37, 1},
        {"dim a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q as integer\r\n", 43, 1},
    };
    ExpectErrors(cases, true);
    // Restart so that the DIM below is executed, not skipped.
    Interpreter.Restart();
    EXPECT_TRUE(Run("dim a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p as float\r\n"));
    EXPECT_EQ(Var("p"), Real(0.0));
}

TEST_F(StatementTest, CommentsEndAndLineEnds) {
    ASSERT_TRUE(Run("rem a = 1\r\nb = 2 ; rem still a comment\r\nREM \"unclosed\r\nc = 3\r\n"));
    EXPECT_TRUE(Var("a").IsNone());
    EXPECT_EQ(Var("b"), Int(2));
    EXPECT_EQ(Var("c"), Int(3)) << "an unclosed quote in a comment keeps the next line";

    // Unlike NEXT, a REM as the last text with no line end fails, with the same code that a bare
    // "for" at the end gets.
    EXPECT_FALSE(Run("a = 1\r\nrem no line end"));
    EXPECT_EQ(Interpreter.Error(), 8);

    // Files written on Linux: every LF ends a line.
    MyProgVars.Clear();
    // Each LF ends a line, so c = 1 + 2 = 3.
    ASSERT_TRUE(Run("a = 1\nif a then\n  b = 2\nendif\nc = a + b\n"));
    EXPECT_EQ(Var("c"), Int(3));

    // Statements separated by ";" and a label line.
    MyProgVars.Clear();
    // END in the middle of a line stops the run, so c stays none.
    ASSERT_TRUE(Run("start:;\r\na = 1; b = a + 1; end\r\nc = 1\r\n"));
    EXPECT_EQ(Var("b"), Int(2));
    EXPECT_TRUE(Var("c").IsNone());

    // Name errors of an assignment.
    EXPECT_FALSE(Run("a 1\r\n"));
    EXPECT_EQ(Interpreter.Error(), 4);
    EXPECT_FALSE(Run("a + 1\r\n"));
    EXPECT_EQ(Interpreter.Error(), 5);
    EXPECT_FALSE(Run("a = 1 2\r\n"));
    EXPECT_EQ(Interpreter.Error(), 6);
}

// Characters the scanner does not know (an apostrophe, a backslash, a point first, an underscore) are passed
// over wherever text is only skipped, so such text never stops a search.
TEST_F(StatementTest, SkippedTextMayHoldAnyCharacter) {
    struct Case {
        const char* Program;
        const char* Name;
    };
    const Case cases[] = {
        {"rem it's C:\\path .5 _x\r\na = 1\r\n", "a"},
        {"if 0 then\r\n_x = 'q'\r\nendif\r\nb = 1\r\n", "b"},
        {"if 1 then\r\nb = 1\r\nelse\r\n\\ .\r\nendif\r\n", "b"},
        {"goto x\r\n_ = 1\r\nx:;\r\nc = 2\r\n", "c"},
        {"while 0\r\n'\r\nwend\r\nd = 1\r\n", "d"},
    };
    for (const Case& c : cases) {
        MyProgVars.Clear();
        EXPECT_TRUE(Run(c.Program)) << c.Program << ": " << Interpreter.ErrorText();
        EXPECT_FALSE(Var(c.Name).IsNone()) << c.Program;
    }
    // A DIM line of a later run is skipped the same way.
    ASSERT_TRUE(Run("dim f = 'x as integer\r\nf = 2\r\n"));
    EXPECT_EQ(Var("f"), Int(2));
    // The label search passes over an apostrophe and a backslash and still ends with the same code
    // as "goto nowhere".
    EXPECT_FALSE(Run("goto nowhere\r\n' \\\r\n"));
    EXPECT_EQ(Interpreter.Error(), 14);
}

TEST_F(StatementTest, PlayfileTakesOnlyAStringLiteral) {
    // A literal holding a backslash is taken, and the run goes on to set a.
    EXPECT_TRUE(Run("@playfile = \"Wave\\alarm.wav\"\r\na = 1\r\n"));
    EXPECT_EQ(Var("a"), Int(1));
    EXPECT_TRUE(Run("@playfile = name\r\nb = 1\r\n")) << "anything else ends the run quietly";
    EXPECT_TRUE(Var("b").IsNone());
}

TEST_F(StatementTest, StreamStatementsAreRefusedUntilStreamsExist) {
    // PRINT is refused with the same code that a lone THEN gets.
    EXPECT_FALSE(Run("print \"x\"\r\n"));
    EXPECT_EQ(Interpreter.Error(), 17);
}
