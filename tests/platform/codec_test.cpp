/*
 * Checks conversion between UTF-8 and the cp1251 and cp866 code pages, the replacement of
 * characters they lack, and UTF-8 helpers that count, cut and change case by character.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

TEST(Codec, EveryCp1251ByteRoundTrips) {
    // A round trip for all 256 values shows that each byte maps to a UTF-8 form of its own.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1251ToUtf8(byte);
        EXPECT_EQ(Utf8ToCp1251(utf8), byte) << "byte " << b;
    }
}

TEST(Codec, EveryCp866ByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(byte)), byte) << "byte " << b;
    }
}

TEST(Codec, RussianTextInBothCodePages) {
    const std::string text = "Лифт №5 остановлен, ёлка";
    EXPECT_EQ(Utf8ToCp1251(text), "\xCB\xE8\xF4\xF2 \xB9"
                                  "5 \xEE\xF1\xF2\xE0\xED\xEE\xE2\xEB\xE5\xED, \xB8\xEB\xEA\xE0");
    EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text);
    EXPECT_EQ(Utf8ToCp866("Лифт"), "\x8B\xA8\xE4\xE2");
    EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866(text)), text);
}

// One question mark stands for each whole character, whether it takes three bytes or four, and for
// each byte that starts no valid sequence.
TEST(Codec, CharactersWithoutFormBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD"
                           "b"),
              "a?b");                                     // CJK letter
    EXPECT_EQ(Utf8ToCp1251("x\xF0\x9F\x98\x80y"), "x?y"); // emoji
    EXPECT_EQ(Utf8ToCp1251("\xFF\xC3"), "??");            // broken UTF-8
    EXPECT_EQ(Utf8ToCp866("€"), "?");
}

TEST(Codec, CountsAndCutsCharactersNotBytes) {
    // Five characters take nine bytes here; Utf8Truncate keeps the first three, and a limit beyond
    // the length returns the text as is.
    EXPECT_EQ(Utf8Length("Лифт1"), 5u);
    EXPECT_EQ(Utf8Truncate("Лифт1", 3), "Лиф");
    EXPECT_EQ(Utf8Truncate("ab", 5), "ab");
    EXPECT_EQ(Utf8ToUpper("лифт ёЖ abc"), "ЛИФТ ЁЖ ABC");
    EXPECT_EQ(Utf8ToLower("ЛИФТ Ё abc"), "лифт ё abc");
}
