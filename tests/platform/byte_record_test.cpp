/*
 * Checks that ByteWriter lays fields out little-endian at fixed offsets in a zero-filled buffer,
 * and that ByteReader reads them back, gives zero for reads that overrun the data and reports that
 * through Ok().
 */
#include "platform/byte_record.h"

#include <gtest/gtest.h>

TEST(ByteRecord, WritesLittleEndianFieldsAtTheirOffsets) {
    ByteWriter w(24);
    w.U8(0, 0xAB);
    w.U16(1, 0x1234);
    w.I32(3, -2);
    w.F64(8, 1.5);
    w.Text(16, 8, "Лифт-1234");
    // Byte 7 lies between the I32 at 3..6 and the F64 at 8, so it stays zero; -2 is stored low
    // byte first.
    const std::string expected("\xAB\x34\x12\xFE\xFF\xFF\xFF\0"
                               "\0\0\0\0\0\0\xF8\x3F"
                               "\xCB\xE8\xF4\xF2-12\0",
                               24);
    EXPECT_EQ(w.Data(), expected);

    ByteReader r(w.Data());
    EXPECT_EQ(r.U8(0), 0xAB);
    EXPECT_EQ(r.U16(1), 0x1234);
    EXPECT_EQ(r.I32(3), -2);
    EXPECT_DOUBLE_EQ(r.F64(8), 1.5);
    // The 8-byte field holds one byte per letter and ends with a NUL, so only seven characters
    // come back.
    EXPECT_EQ(r.Text(16, 8), "Лифт-12");
    EXPECT_TRUE(r.Ok());
}

TEST(ByteRecord, ReadsPastTheEndGiveZeroAndAreFlagged) {
    const std::string data("\x01\x02\x03", 3);
    ByteReader r(data);
    EXPECT_EQ(r.U16(1), 0x0302);
    EXPECT_TRUE(r.Ok());
    // U32 at offset 1 needs bytes 1 to 4 of a 3-byte record, so it gives 0 and clears Ok.
    EXPECT_EQ(r.U32(1), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Text(2, 5), "");
    // A text field without its NUL ends at the field's end.
    EXPECT_EQ(ByteReader("abc").Text(0, 3), "abc");
}
