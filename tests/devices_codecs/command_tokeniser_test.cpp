/*
 * Exercises the script tokeniser and the CMDFILE reader. CmdReadKeyword, CmdReadToken and
 * CmdReadNumber each take a line and a position that they move forward, so successive calls walk
 * along one line. CMDFILE opens a script file, and NextLine loads the next non-comment line with
 * the position at 0. Its Read methods apply the same rules to that line and keep the last token.
 * The tests pin down keyword indices, underscore-to-space tokens, digit-only numbers, the
 * 127-character token and 255-character line limits, and the behaviour at end of file.
 */
#include "devices/protocol/command_tokeniser.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

TEST(CommandTokeniser, Keywords) {
    struct Case {
        std::string Line;
        int Index;
        std::int32_t PositionAfter;
    };
    // Keywords match in any case after leading spaces, with no word boundary: SENDING reads as
    // SEND with position 4, and RUNDL falls back to RUN, while a complete RUNDLL wins over RUN.
    // Without a match the index is CmdNoKeyword, here 10, and the position stays after the leading
    // spaces only.
    const Case cases[] = {
        {"SEND 0x41", 0, 4},     {"  wait 100", 1, 6}, {"FromFile a.bin", 2, 8},
        {"TOFILE b", 3, 6},      {"RUN prog", 4, 3},   {"TIMEOUT 5", 5, 7},
        {"MESSAGE A_B", 6, 7},   {"END", 7, 3},        {"RESET", 8, 5},
        {"RUNDLL a.so f", 9, 6}, {"rundll", 9, 6},     {"RUNDL", 4, 3},
        {"SENDING", 0, 4},       {"", 10, 0},          {"  ;x", 10, 2},
        {"XSEND", 10, 0},        {"Привет", 10, 0},
    };
    for (const Case& c : cases) {
        std::int32_t pos = 0;
        int index = -1;
        // The call returns false exactly when the index comes back as CmdNoKeyword.
        EXPECT_EQ(CmdReadKeyword(c.Line, pos, index), c.Index != CmdNoKeyword) << c.Line;
        EXPECT_EQ(index, c.Index) << c.Line;
        EXPECT_EQ(pos, c.PositionAfter) << c.Line;
    }
}

TEST(CommandTokeniser, Tokens) {
    struct Case {
        std::string Line;
        bool DigitsOnly;
        bool Ok;
        std::string Token;
    };
    // Underscores become spaces and a token ends at a space. With DigitsOnly every non-digit is
    // dropped, so 0x41 gives 041, and a token with no digits fails. A failed read empties the
    // token, except at 128 characters, where the first 127 are kept and false is returned. A tab
    // stays inside a token, while a trailing CR LF is dropped.
    const Case cases[] = {
        {"my_file.bin rest", false, true, "my file.bin"},
        {"   A_B", false, true, "A B"},
        {"12ab3", true, true, "123"},
        {"0x41 9", true, true, "041"},
        {"abc def", true, false, ""},
        {"", false, false, ""},
        {"    ", false, false, ""},
        {"tab\tinside\r\n", false, true, "tab\tinside"},
        {"Ошибка_связи", false, true, "Ошибка связи"},
        {std::string(127, 'x'), false, true, std::string(127, 'x')},
        {std::string(128, '1'), true, false, std::string(127, '1')},
    };
    for (const Case& c : cases) {
        std::int32_t pos = 0;
        std::string token = "old";
        EXPECT_EQ(CmdReadToken(c.Line, pos, c.DigitsOnly, token), c.Ok) << c.Line;
        EXPECT_EQ(token, c.Token) << c.Line;
    }
}

// The limit counts letters, not bytes: 127 Cyrillic letters pass and a 128th makes the read fail.
TEST(CommandTokeniser, TokenLimitCountsCharacters) {
    std::string cyrillic;
    for (int i = 0; i < 127; ++i)
        cyrillic += "ж";
    std::int32_t pos = 0;
    std::string token;
    EXPECT_TRUE(CmdReadToken(cyrillic, pos, false, token));
    EXPECT_EQ(token, cyrillic);
    pos = 0;
    EXPECT_FALSE(CmdReadToken(cyrillic + "ж", pos, false, token));
}

TEST(CommandTokeniser, TokensFollowOneAnother) {
    const std::string line = "SEND 0x41  300 rest_of it";
    std::int32_t pos = 0;
    int keyword;
    std::int32_t number;
    std::string token;
    ASSERT_TRUE(CmdReadKeyword(line, pos, keyword));
    // 0x41 reads as 41 because only its digits 0, 4 and 1 are kept.
    ASSERT_TRUE(CmdReadNumber(line, pos, number));
    EXPECT_EQ(number, 41);
    ASSERT_TRUE(CmdReadNumber(line, pos, number));
    EXPECT_EQ(number, 300);
    ASSERT_TRUE(CmdReadToken(line, pos, false, token));
    // rest_of is one token, with its underscore turned into a space.
    EXPECT_EQ(token, "rest of");
    ASSERT_TRUE(CmdReadToken(line, pos, false, token));
    EXPECT_EQ(token, "it");
    // After the last token a read fails and leaves the position at the end of the line.
    EXPECT_FALSE(CmdReadToken(line, pos, false, token));
    EXPECT_EQ(pos, static_cast<std::int32_t>(line.size()));
}

TEST(CommandTokeniser, Numbers) {
    struct Case {
        std::string Line;
        bool Ok;
        std::int32_t Number;
    };
    // A failed read leaves the number at its old -1. 2147483648 and a run of 100 nines fail
    // because they exceed int32, and the minus sign of -5 is dropped with the other non-digits.
    const Case cases[] = {
        {"300", true, 300},        {"0x41", true, 41},
        {"abc", false, -1},        {"2147483647", true, 2147483647},
        {"2147483648", false, -1}, {std::string(100, '9'), false, -1},
        {"-5", true, 5},
    };
    for (const Case& c : cases) {
        std::int32_t pos = 0, number = -1;
        EXPECT_EQ(CmdReadNumber(c.Line, pos, number), c.Ok) << c.Line;
        EXPECT_EQ(number, c.Number) << c.Line;
    }
}

TEST(CommandTokeniser, PositionOutsideTheLineIsKeptInside) {
    std::string token;
    // A position past the end is pulled back to the line's length, so this read fails with
    // position 3; a negative position starts reading at 0.
    std::int32_t pos = 100;
    EXPECT_FALSE(CmdReadToken("abc", pos, false, token));
    EXPECT_EQ(pos, 3);
    pos = -4;
    EXPECT_TRUE(CmdReadToken("abc", pos, false, token));
    EXPECT_EQ(token, "abc");
}

TEST(CommandFile, ReadsLinesSkippingComments) {
    TempFolder folder;
    // Only lines whose first character is ';' are skipped, so an indented ';' line and an empty
    // line come back as lines. CR LF and a bare LF both end a line, and the last line needs no
    // line end.
    folder.Write("lift.zxr", "; comment\r\n"
                             "SEND 0x41\r\n"
                             "\r\n"
                             "  ;x\n"
                             "MESSAGE \xCE\xF8\xE8\xE1\xEA\xE0_\xF1\xE2\xFF\xE7\xE8\r\n"
                             ";last comment\r\n"
                             "RUNDLL a.so f");
    CMDFILE script;
    ASSERT_TRUE(script.Open(folder.File("lift.zxr")));

    int keyword;
    std::int32_t number;
    ASSERT_TRUE(script.NextLine());
    EXPECT_EQ(script.Line(), "SEND 0x41");
    ASSERT_TRUE(script.ReadKeyword(keyword));
    EXPECT_EQ(keyword, 0);
    ASSERT_TRUE(script.ReadNumber(number));
    EXPECT_EQ(number, 41);
    // ReadNumber leaves its digit-only token in Token().
    EXPECT_EQ(script.Token(), "041");

    ASSERT_TRUE(script.NextLine());
    EXPECT_EQ(script.Line(), "");
    // An empty line yields no keyword.
    EXPECT_FALSE(script.ReadKeyword(keyword));

    ASSERT_TRUE(script.NextLine());
    EXPECT_EQ(script.Line(), "  ;x");
    EXPECT_EQ(script.Position(), 0);

    ASSERT_TRUE(script.NextLine());
    ASSERT_TRUE(script.ReadKeyword(keyword));
    EXPECT_EQ(keyword, 6);
    // The MESSAGE token comes back with its underscore turned into a space.
    ASSERT_TRUE(script.ReadToken(false));
    EXPECT_EQ(script.Token(), "Ошибка связи");

    ASSERT_TRUE(script.NextLine());
    EXPECT_EQ(script.Line(), "RUNDLL a.so f");
    ASSERT_TRUE(script.ReadKeyword(keyword));
    EXPECT_EQ(keyword, CmdRunDll);

    // Once the file is exhausted, NextLine keeps returning false.
    EXPECT_FALSE(script.NextLine());
    EXPECT_FALSE(script.NextLine());
}

TEST(CommandFile, LineLengthLimit) {
    TempFolder folder;
    // 255 characters is the longest line read. A 256-character line makes NextLine fail and ends
    // the file there, even though an END line follows. A comment line over the limit does the
    // same.
    const std::string longest(255, 'x');
    folder.Write("ok.zxr", longest + "\r\n" + longest);
    folder.Write("long.zxr", "END\r\n" + std::string(256, 'x') + "\r\nEND\r\n");
    folder.Write("longcomment.zxr", ";" + std::string(300, 'x') + "\nEND\n");

    CMDFILE ok;
    ASSERT_TRUE(ok.Open(folder.File("ok.zxr")));
    ASSERT_TRUE(ok.NextLine());
    EXPECT_EQ(ok.Line(), longest);
    ASSERT_TRUE(ok.NextLine());
    EXPECT_EQ(ok.Line(), longest);
    EXPECT_FALSE(ok.NextLine());

    CMDFILE tooLong;
    ASSERT_TRUE(tooLong.Open(folder.File("long.zxr")));
    EXPECT_TRUE(tooLong.NextLine());
    EXPECT_FALSE(tooLong.NextLine());

    CMDFILE longComment;
    ASSERT_TRUE(longComment.Open(folder.File("longcomment.zxr")));
    EXPECT_FALSE(longComment.NextLine());
}

TEST(CommandFile, MissingOrClosedFile) {
    TempFolder folder;
    CMDFILE script;
    // NextLine fails before any Open and after a failed Open; the same object can still open an
    // empty file, which then yields no lines.
    EXPECT_FALSE(script.NextLine());
    EXPECT_FALSE(script.Open(folder.File("missing.zxr")));
    EXPECT_FALSE(script.NextLine());
    folder.Write("empty.zxr", "");
    ASSERT_TRUE(script.Open(folder.File("empty.zxr")));
    EXPECT_FALSE(script.NextLine());
}
