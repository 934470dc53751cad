/*
 * Tests the touch-key record helpers: the 1-Wire CRC-8 over the first seven code bytes, hex digit
 * conversion, the printed code text, and the fixed byte images of TMCODE (456 bytes) and TMIMPORT
 * (56 bytes) at their field offsets. Texts are written in Windows-1251 into zero-terminated fields
 * that are cut to fit. When a record is read back, each text stops at its terminator, the end of
 * its field or the end of the input.
 */
#include "core/keys/touch_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Overwrites bytes in place, starting at offset; the image keeps its size as long as the bytes fit
// inside it.
void Put(std::string& image, std::size_t offset, std::string_view bytes) {
    image.replace(offset, bytes.size(), bytes);
}

// The ROM code of the Dallas/Maxim worked example: family 02, serial 1C B8 01 00 00 00, CRC A2.
const KeyCode Example = {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00, 0xA2};

} // namespace

TEST(OneWireCrc, KnownCodesAndFailures) {
    EXPECT_EQ(OneWireCrc8(Example.data(), 7), 0xA2);
    EXPECT_TRUE(OneWireCrcOk(Example));

    KeyCode changed = Example;
    // Flipping a single bit of a serial byte, or changing only the stored CRC byte, must both fail
    // the check.
    changed[3] ^= 0x10;
    EXPECT_FALSE(OneWireCrcOk(changed));
    changed = Example;
    changed[7] = 0xA3;
    EXPECT_FALSE(OneWireCrcOk(changed));

    // Seven zero bytes have CRC 0, yet the all-zero code is no key.
    const KeyCode zero{};
    EXPECT_EQ(OneWireCrc8(zero.data(), 7), 0);
    EXPECT_FALSE(OneWireCrcOk(zero));
}

TEST(HexDigits, ValuesAndCharacters) {
    struct Case {
        char C;
        int Value;
    };
    // Any character that is not a hex digit reads as 0 rather than failing.
    for (const Case c : {Case{'0', 0}, Case{'9', 9}, Case{'a', 10}, Case{'A', 10}, Case{'f', 15},
                         Case{'F', 15}, Case{'G', 0}, Case{':', 0}, Case{'-', 0}, Case{' ', 0}})
        EXPECT_EQ(HexDigitValue(c.C), c.Value) << c.C;
    EXPECT_EQ(HexDigitChar(0), '0');
    EXPECT_EQ(HexDigitChar(10), 'A');
    // Only the low four bits count, and letters come out in upper case, so 0x1F gives 'F'.
    EXPECT_EQ(HexDigitChar(0x1F), 'F');
}

TEST(TMCODE, CodeTextRunsFromTheCrcDownToTheFamily) {
    TMCODE record;
    record.Code = Example;
    // The text runs from byte 7 down to byte 0, two upper-case hex digits each, so it starts with
    // the CRC (A2) and ends with the family (02).
    EXPECT_EQ(record.CodeText(), "A200000001B81C02");
    EXPECT_TRUE(record.CrcOk());

    TMCODE typed;
    typed.SetCodeText(record.CodeText());
    EXPECT_EQ(typed.Code, Example);
    typed.SetCodeText("a200000001b81c02"); // lower case as typed
    EXPECT_EQ(typed.Code, Example);

    // A short text reads as zeros past its end; a bad CRC is marked.
    typed.SetCodeText("A2");
    EXPECT_EQ(typed.Code, (KeyCode{0, 0, 0, 0, 0, 0, 0, 0xA2}));
    // " ERR" is appended whenever the CRC does not match the first seven bytes.
    EXPECT_EQ(typed.CodeText(), "A200000000000000 ERR");
    typed.SetCodeText("");
    EXPECT_EQ(typed.CodeText(), "0000000000000000 ERR");
    // Non-digits read as 0.
    typed.SetCodeText("A2-0000001B81C02");
    // The pair "-0" fills byte 6, with '-' read as the digit 0.
    EXPECT_EQ(typed.Code[6], 0x00);
}

TEST(TMCODE, ByteImage) {
    TMCODE record;
    record.Name = "Иванов И.И.";
    record.Code = Example;
    record.Org = "ООО Лифт";
    record.Group = 5;
    record.Foto = "Foto\\ivanov.jpg";

    // The 456-byte layout: Name at 0 (64 bytes), Code at 64 (8 bytes), Org at 72, Group as a
    // single byte at 199, and Foto from 200 to the end.
    std::string image(456, '\0');
    Put(image, 0, "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.\xC8.");
    Put(image, 64, std::string_view("\x02\x1C\xB8\x01\x00\x00\x00\xA2", 8));
    Put(image, 72, "\xCE\xCE\xCE \xCB\xE8\xF4\xF2");
    image[199] = 5;
    Put(image, 200, "Foto\\ivanov.jpg");

    const std::string bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), TMCODE::RecordSize);
    EXPECT_EQ(bytes, image);

    // Bytes after a text's terminator mean nothing.
    Put(image, 20, "garbage");
    Put(image, 150, "garbage");
    Put(image, 300, "garbage");
    const TMCODE back = TMCODE::FromBytes(image);
    EXPECT_EQ(back.Name, record.Name);
    EXPECT_EQ(back.Code, record.Code);
    EXPECT_EQ(back.Org, record.Org);
    EXPECT_EQ(back.Group, 5);
    EXPECT_EQ(back.Foto, record.Foto);
}

TEST(TMCODE, TextsAreCutToTheirFields) {
    TMCODE record;
    record.Name = std::string(70, 'N');
    record.Org = std::string(130, 'O');
    record.Foto = std::string(300, 'F');
    const std::string bytes = record.ToBytes();
    // Each field keeps its last byte for the terminator, so 63, 126 and 255 characters remain of
    // the three texts.
    EXPECT_EQ(bytes[63], '\0');
    EXPECT_EQ(bytes[198], '\0');
    EXPECT_EQ(bytes[455], '\0');
    const TMCODE back = TMCODE::FromBytes(bytes);
    EXPECT_EQ(back.Name, std::string(63, 'N'));
    EXPECT_EQ(back.Org, std::string(126, 'O'));
    EXPECT_EQ(back.Foto, std::string(255, 'F'));

    // A field without a terminator (a damaged file) ends at its last byte; a short input reads as zeros.
    std::string unterminated(456, 'x');
    EXPECT_EQ(TMCODE::FromBytes(unterminated).Name, std::string(64, 'x'));
    const TMCODE shortRecord = TMCODE::FromBytes("abc");
    EXPECT_EQ(shortRecord.Name, "abc");
    EXPECT_EQ(shortRecord.Code, KeyCode{});
    EXPECT_EQ(TMCODE().ToBytes(), std::string(456, '\0'));
}

TEST(TMIMPORT, ByteImage) {
    TMIMPORT record;
    record.Name = "Петров";
    record.Group = 2;
    record.Code = Example;

    // The 56-byte layout: Name at 0 (47 bytes), Group as one byte at 47, and Code at 48.
    std::string image(56, '\0');
    Put(image, 0, "\xCF\xE5\xF2\xF0\xEE\xE2");
    image[47] = 2;
    Put(image, 48, std::string_view("\x02\x1C\xB8\x01\x00\x00\x00\xA2", 8));
    const std::string bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), TMIMPORT::RecordSize);
    EXPECT_EQ(bytes, image);

    const TMIMPORT back = TMIMPORT::FromBytes(image);
    EXPECT_EQ(back.Name, "Петров");
    EXPECT_EQ(back.Group, 2);
    EXPECT_TRUE(back.CrcOk());

    // A name filling all 47 bytes has no terminator and keeps 47 characters.
    std::string full(56, '\0');
    Put(full, 0, std::string(47, 'W'));
    full[47] = 1;
    EXPECT_EQ(TMIMPORT::FromBytes(full).Name, std::string(47, 'W'));
    EXPECT_EQ(TMIMPORT::FromBytes(full).Group, 1);
}

TEST(CurrentKey, HoldsTheLastHolder) {
    // CurrentKey is global, so it is cleared first. A cleared holder is a default record, whose
    // image is 456 zero bytes.
    CurrentKey.Clear();
    EXPECT_EQ(CurrentKey.Get().ToBytes(), std::string(456, '\0'));
    TMCODE record;
    record.Name = "Сидоров";
    record.Code = Example;
    CurrentKey.Set(record);
    EXPECT_EQ(CurrentKey.Get().Name, "Сидоров");
    CurrentKey.Clear();
    EXPECT_EQ(CurrentKey.Get().Name, "");
}
