/*
 * Tests parsers for a device's text answers and binary value block: the bracketed pair of an HL0
 * answer, "{NAME=VALUE}" fields with named-integer, date and time readers, and scaled numbers
 * taken from a block by index. Text parsers fill a ViststrField. The HL0 parser leaves A and B
 * untouched when the prefix does not match, which the cases check by seeding them with 1 and 2
 * first.
 */
#include "devices/protocol/viststr_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

TEST(ViststrFields, Hl0Answers) {
    struct Case {
        std::string Text;
        int A, B; // expected after starting from a = 1, b = 2
    };
    // Parsing starts only on the exact, case-sensitive "HL0[". A is read right after the bracket,
    // and is 0 when no digits follow. B is read after the first ':' found beyond that point, even
    // across other text.
    const Case cases[] = {
        {"HL0[12:34]", 12, 34},
        {"HL0[7]", 7, 2},
        {"HL0[255:0]\r\n", 255, 0},
        {"HL0[3]junk:9", 3, 9},
        {"HL0[:9]", 0, 2}, // the ':' must come after the fifth character
        {"HL0[", 0, 2},
        {"HL0", 1, 2},
        {"hl0[5:6]", 1, 2},
        {"HL1[5:6]", 1, 2},
        {"", 1, 2},
        {std::string("HL0[4\0:5]", 9), 4, 2}, // the text ends at its zero byte
    };
    for (const Case& c : cases) {
        ViststrField field;
        field.A = 1;
        field.B = 2;
        ParseHl0Field(field, c.Text);
        EXPECT_EQ(field.A, c.A) << c.Text;
        EXPECT_EQ(field.B, c.B) << c.Text;
    }
}

TEST(ViststrFields, NameAndValue) {
    struct Case {
        std::string Text, Name, Value;
    };
    // Per these rows, the name runs to '=' inside the braces and the value runs to '}' or to the
    // end of the text. A field without '=' clears both, and each is cut to 31 characters.
    const Case cases[] = {
        {"{VER=123}", "VER", "123"},
        {"junk {DATE=15.03.24}\r\n", "DATE", "15.03.24"},
        {"{NAME}", "", ""},
        {"VER=12", "", ""},
        {"{VER=12", "VER", ""},
        {"{=5}", "", "5"},
        {"{" + std::string(40, 'N') + "=" + std::string(40, 'v') + "}", std::string(31, 'N'),
         std::string(31, 'v')},
    };
    for (const Case& c : cases) {
        ViststrField field;
        field.Name = "old";
        // The preset "old" shows that a failed parse still overwrites Name.
        ViststrParseField(field, c.Text);
        EXPECT_EQ(field.Name, c.Name) << c.Text;
        EXPECT_EQ(field.Value, c.Value) << c.Text;
    }
}

TEST(ViststrFields, NamedNumberDateAndTime) {
    ViststrField field;
    int number = -1;
    // The name match ignores case. When the name differs, the number is left as it was.
    EXPECT_TRUE(ViststrNamedInt(field, "VER", "{ver=42}", number));
    EXPECT_EQ(number, 42);
    number = -1;
    EXPECT_FALSE(ViststrNamedInt(field, "VER", "{VDN=1}", number));
    EXPECT_EQ(number, -1);

    // The value is split into day, month and two-digit year exactly as written.
    EXPECT_TRUE(ViststrDate(field, "{Date=15.03.24}"));
    EXPECT_EQ(field.Day, 15);
    EXPECT_EQ(field.Month, 3);
    EXPECT_EQ(field.Year, 24);
    EXPECT_TRUE(ViststrTime(field, "{TIME=10:20:30}"));
    EXPECT_EQ(field.Hour, 10);
    EXPECT_EQ(field.Minute, 20);
    EXPECT_EQ(field.Second, 30);

    ViststrField other;
    // A wrong name, or an empty value, returns false and leaves the fields at zero.
    EXPECT_FALSE(ViststrDate(other, "{TIME=10:20:30}"));
    EXPECT_FALSE(ViststrTime(other, "{TIME=}"));
    EXPECT_EQ(other.Hour, 0);
    // A short value reads no further than its end.
    EXPECT_TRUE(ViststrDate(other, "{DATE=7}"));
    EXPECT_EQ(other.Day, 7);
    EXPECT_EQ(other.Month, 0);
    EXPECT_EQ(other.Year, 0);
}

// Byte 0 is 0x00 in this block and 0x80 in the little-endian one, and bytes 3 and 4 hold the
// presence mask. Present values follow in index order, each taking sizes[i] bytes: a signed
// integer, then one scale byte of decimal places.
TEST(ViststrFields, ValuesOfABlock) {
    // Big-endian block: values 0, 2 and 3 present (mask 0x000D).
    const Bytes big = {0x00, 0xAA, 0xBB, 0x00, 0x0D, 0x30, 0x39, 0x02,       // value 0: 12345, scale 2
                       0xFF, 0xFF, 0xFF, 0xFE, 0x01,                         // value 2: -2, scale 1
                       0x00, 0x00, 0x01, 0x1F, 0x71, 0xFB, 0x04, 0xCB, 0x03, // value 3: 1234567890123
                       0x05, 0x00};
    const std::array<std::uint8_t, 16> sizes = {3, 5, 5, 9, 2};
    // Bytes 30 39 are 12345; a scale of 2 gives 123.45.
    EXPECT_DOUBLE_EQ(ViststrValue(big, 0, sizes), 123.45);
    // An absent value reads as -1000.0.
    EXPECT_EQ(ViststrValue(big, 1, sizes), -1000.0);
    // FFFFFFFE is -2; a scale of 1 gives -0.2.
    EXPECT_DOUBLE_EQ(ViststrValue(big, 2, sizes), -0.2);
    EXPECT_DOUBLE_EQ(ViststrValue(big, 3, sizes), 1234567890.123);
    // Index 16 is past the size table and gives 0.0 rather than -1000.0.
    EXPECT_EQ(ViststrValue(big, 16, sizes), 0.0);

    // Little-endian block: values 0 and 1 present.
    const Bytes little = {0x80, 0, 0, 0x00, 0x03, 0x39, 0x30, 0x00, 0x05, 0xFF};
    const std::array<std::uint8_t, 16> littleSizes = {3, 2};
    EXPECT_DOUBLE_EQ(ViststrValue(little, 0, littleSizes), 12345.0);
    // The value 39 30 reads 12345 low byte first, with scale 0.
    EXPECT_DOUBLE_EQ(ViststrValue(little, 1, littleSizes), 5e-20) << "scale limited to 20";

    const std::array<std::uint8_t, 16> oddSizes = {4, 2};
    // With a size of 4, value 0 gives 0.0 even though its bytes are present.
    EXPECT_EQ(ViststrValue(little, 0, oddSizes), 0.0);
}

// Mask FF FF marks all sixteen values. Value 0 is 12 34 with scale 0. Value 1 would need bytes 8
// to 10 but the block ends at 8, so it reads as absent. Size 255 yields 0.0.
TEST(ViststrFields, ValuesBeyondTheBlockAreAbsent) {
    const Bytes block = {0x00, 0, 0, 0xFF, 0xFF, 0x12, 0x34, 0x00, 0x01};
    const std::array<std::uint8_t, 16> sizes = {3, 3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 255};
    EXPECT_DOUBLE_EQ(ViststrValue(block, 0, sizes), 4660.0);
    EXPECT_EQ(ViststrValue(block, 1, sizes), -1000.0);
    EXPECT_EQ(ViststrValue(block, 15, sizes), 0.0);
    // Any prefix of fewer than 8 bytes lacks the header or the whole of value 0.
    for (std::size_t n = 0; n < 8; ++n)
        EXPECT_EQ(ViststrValue(std::span<const std::uint8_t>(block).first(n), 0, sizes), -1000.0) << n;
}
