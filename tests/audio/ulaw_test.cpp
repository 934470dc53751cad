// mu-law coding against values of the G.711 tables.
#include "audio/ulaw.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Ulaw, EncodesKnownSamples) {
    struct Case {
        std::int16_t Sample;
        std::uint8_t Code;
    };
    const Case cases[] = {
        {0, 0xFF},     {1000, 0xCE},  {32767, 0x80},  {-32768, 0x00}, {-1, 0x7F},  {1, 0xFF},
        {-1000, 0x4E}, {32124, 0x80}, {-32124, 0x00}, {8031, 0xA0},   {100, 0xF2}, {-100, 0x72},
        {2000, 0xBF},  {-8159, 0x1F}, {30, 0xFB},     {4063, 0xAF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinearToUlaw(c.Sample), c.Code) << c.Sample;
}

TEST(Ulaw, DecodesKnownCodes) {
    struct Case {
        std::uint8_t Code;
        std::int16_t Sample;
    };
    const Case cases[] = {
        {0xFF, 0},   {0x7F, 0},    {0xCE, 988},   {0x80, 32124}, {0x00, -32124}, {0xF0, 120}, {0x70, -120},
        {0xEF, 132}, {0x9F, 8316}, {0x8F, 16764}, {0x4E, -988},  {0x01, -31100}, {0xFE, 8},   {0x7E, -8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UlawToLinear(c.Code), c.Sample) << int(c.Code);
}

// Decoding and encoding again must give back each of the 256 codes, apart from the one noted
// below.
TEST(Ulaw, EveryCodeSurvivesDecodeAndEncode) {
    for (int code = 0; code < 256; ++code) {
        const std::uint8_t c = static_cast<std::uint8_t>(code);
        const std::uint8_t again = LinearToUlaw(UlawToLinear(c));
        // 0x7F (negative zero) codes as 0xFF; every other code comes back as it was.
        EXPECT_EQ(again, c == 0x7F ? 0xFF : c) << code;
    }
}

// The error bound grows with the sample: at x = 16000 it is 16000 / 16 + 1 = 1001; near zero it is
// 32. The decoded level must never fall as x rises, and the first sample is compared against the
// lowest 16-bit value.
TEST(Ulaw, EncodingIsMonotonicAndCloseToTheSample) {
    int previousLevel = -1;
    for (int x = -32768; x <= 32767; ++x) {
        const std::int16_t decoded = UlawToLinear(LinearToUlaw(static_cast<std::int16_t>(x)));
        ASSERT_LE(std::abs(decoded - x), std::max(32, std::abs(x) / 16 + 1)) << x;
        ASSERT_GE(int(decoded), previousLevel == -1 ? -32768 : previousLevel) << x;
        previousLevel = decoded;
    }
}

// Returns the index of the first entry not below the value, or the table size when there is none,
// so an empty table gives 0.
TEST(Ulaw, SegmentIsTheFirstEntryNotBelowTheValue) {
    const std::int16_t table[] = {10, 20, 30};
    EXPECT_EQ(UlawSegment(5, table, 3), 0);
    EXPECT_EQ(UlawSegment(10, table, 3), 0);
    EXPECT_EQ(UlawSegment(11, table, 3), 1);
    EXPECT_EQ(UlawSegment(30, table, 3), 2);
    EXPECT_EQ(UlawSegment(31, table, 3), 3);
    EXPECT_EQ(UlawSegment(0, table, 0), 0);
}
