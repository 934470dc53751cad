/*
 * Checks the helpers for the heat meter's frames. Sku02Check computes three check bytes over a
 * frame body, and Sku02LongFrameOk and Sku02ShortFrameOk accept answers of 114 and 42 bytes.
 * Sku02DateTime reads a record's time stamp, and BigEndianWriter and BigEndianReader put and get
 * big-endian fields at byte offsets. A frame starts with 0x68, a 16-bit size and 0x68, and ends
 * with 0x16, with the check bytes just before the end byte. The local SetCheck and Answer build
 * such frames, so each test can damage one byte and see the frame refused.
 */
#include "devices/protocol/heat_meter_frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the check of everything before the last four bytes into the three bytes before the end
// byte, so the frame must already have its final size.
void SetCheck(Bytes& frame) {
    const std::size_t at = frame.size() - 4;
    const auto check = Sku02Check(std::span<const std::uint8_t>(frame).first(at));
    std::copy(check.begin(), check.end(), frame.begin() + static_cast<std::ptrdiff_t>(at));
}

// An answer frame of the given size as the meter sends it, with a few field values and its check.
Bytes Answer(std::size_t size, std::uint32_t lengthField) {
    Bytes frame(size, 0);
    BigEndianWriter w(frame);
    w.U8(0, 0x68);
    w.U16(1, static_cast<std::uint16_t>(size));
    w.U8(3, 0x68);
    // The length field is a 32-bit value at offset 13. The year is at 30, then month, day, hour,
    // minute and second at 32 to 36.
    w.U32(13, lengthField);
    w.I32(21, 123456);
    w.U16(30, 2024);
    w.U8(32, 3);
    w.U8(33, 15);
    w.U8(34, 10);
    w.U8(35, 20);
    w.U8(36, 30);
    w.U8(size - 1, 0x16);
    EXPECT_TRUE(w.Ok());
    SetCheck(frame);
    return frame;
}

} // namespace

TEST(HeatMeterFrames, CheckBytes) {
    // In all three cases the second byte is the complement of the third, and the first equals the
    // XOR of the input (1^2^3 = 0, 0x68^0x22 = 0x4A). Empty input gives 0x00, 0xFF, 0x00.
    EXPECT_EQ(Sku02Check(Bytes{0x01, 0x02, 0x03}), (std::array<std::uint8_t, 3>{0x00, 0xF9, 0x06}));
    EXPECT_EQ(Sku02Check(Bytes{0x68, 0x22}), (std::array<std::uint8_t, 3>{0x4A, 0xE1, 0x1E}));
    EXPECT_EQ(Sku02Check({}), (std::array<std::uint8_t, 3>{0x00, 0xFF, 0x00}));
}

TEST(HeatMeterFrames, RequestImageWithItsCheck) {
    // The request for command 32 to meter 0x01020304.
    Bytes request(Sku02RequestSize, 0);
    // The size 34 goes at offset 1 as 0x00 0x22, the meter number at 21 to 24 and command 32
    // (0x20) at 29. SetCheck then fills 30 to 32, before the end byte at 33.
    BigEndianWriter w(request);
    w.U8(0, 0x68);
    w.U16(1, 34);
    w.U8(3, 0x68);
    w.U16(4, 2);
    w.U32(21, 0x01020304);
    w.U8(29, 32);
    w.U8(33, 0x16);
    SetCheck(request);
    const Bytes expected = {0x68, 0x00, 0x22, 0x68, 0x00, 0x02, 0,    0,    0,    0,    0,    0,
                            0,    0,    0,    0,    0,    0,    0,    0,    0,    0x01, 0x02, 0x03,
                            0x04, 0,    0,    0,    0,    0x20, 0x04, 0xD9, 0x26, 0x16};
    EXPECT_EQ(request, expected);
}

TEST(HeatMeterFrames, GoodAnswersAreAccepted) {
    // The long answer carries length field 80 and the short one 8; the damage test shows that this
    // field is checked.
    EXPECT_TRUE(Sku02LongFrameOk(Answer(114, 80)));
    EXPECT_TRUE(Sku02ShortFrameOk(Answer(42, 8)));
    // Each size only for its own check.
    EXPECT_FALSE(Sku02ShortFrameOk(Answer(114, 80)));
    EXPECT_FALSE(Sku02LongFrameOk(Answer(42, 8)));
}

TEST(HeatMeterFrames, DamagedAnswersAreRefused) {
    struct Damage {
        const char* What;
        std::function<void(Bytes&)> Apply;
    };
    // Each damage is applied to a fresh long and a fresh short frame. A changed length field,
    // check byte or data byte at 25 is refused although the start and end bytes stay right, so the
    // check covers the body.
    const Damage damages[] = {
        {"first start byte", [](Bytes& f) { f[0] = 0x10; }},
        {"second start byte", [](Bytes& f) { f[3] = 0x10; }},
        {"end byte", [](Bytes& f) { f.back() = 0x17; }},
        {"length field", [](Bytes& f) { f[16] += 1; }},
        {"length field high byte", [](Bytes& f) { f[13] = 1; }},
        {"first check byte", [](Bytes& f) { f[f.size() - 4] ^= 1; }},
        {"second check byte", [](Bytes& f) { f[f.size() - 3] ^= 1; }},
        {"third check byte", [](Bytes& f) { f[f.size() - 2] ^= 1; }},
        {"data byte", [](Bytes& f) { f[25] ^= 0x40; }},
        {"one byte short", [](Bytes& f) { f.pop_back(); }},
        {"one byte long", [](Bytes& f) { f.push_back(0x16); }},
        {"empty", [](Bytes& f) { f.clear(); }},
    };
    for (const Damage& d : damages) {
        Bytes longFrame = Answer(114, 80), shortFrame = Answer(42, 8);
        d.Apply(longFrame);
        d.Apply(shortFrame);
        EXPECT_FALSE(Sku02LongFrameOk(longFrame)) << d.What;
        EXPECT_FALSE(Sku02ShortFrameOk(shortFrame)) << d.What;
    }
}

TEST(HeatMeterFrames, DateTimeOfARecord) {
    const Bytes frame = Answer(42, 8);
    // 10:20:30 is 37230 seconds, so 37230/86400 of a day is added to the whole-day number 45366 of
    // the frame's date.
    EXPECT_DOUBLE_EQ(Sku02DateTime(frame), 45366.0 + (10 * 3600 + 20 * 60 + 30) / 86400.0);
    EXPECT_DOUBLE_EQ(Sku02DateTime(frame), EncodeDateTime(2024, 3, 15, 10, 20, 30));

    struct Case {
        const char* What;
        std::size_t Offset;
        std::uint8_t Value;
    };
    const Case invalid[] = {{"month 0", 32, 0},   {"month 13", 32, 13}, {"day 0", 33, 0},
                            {"day 32", 33, 32},   {"hour 24", 34, 24},  {"minute 60", 35, 60},
                            {"second 60", 36, 60}};
    // An out-of-range month, day, hour, minute or second gives 0.0 instead of a time.
    for (const Case& c : invalid) {
        Bytes f = frame;
        f[c.Offset] = c.Value;
        EXPECT_EQ(Sku02DateTime(f), 0.0) << c.What;
    }
    Bytes february = frame;
    // Day 29 of month 2 is accepted in the frame's year but refused once the year moves to the
    // next one, so each day is checked against its month's length in that year.
    february[32] = 2;
    february[33] = 29;
    EXPECT_DOUBLE_EQ(Sku02DateTime(february), EncodeDateTime(2024, 2, 29, 10, 20, 30));
    february[31] = 0xE9; // 2025
    EXPECT_EQ(Sku02DateTime(february), 0.0);
    // A frame cut to 36 bytes lacks the seconds byte at offset 36 and also gives 0.
    EXPECT_EQ(Sku02DateTime(std::span<const std::uint8_t>(frame).first(36)), 0.0);
}

TEST(HeatMeterFrames, BigEndianFields) {
    Bytes data(12, 0);
    // Every field is written most significant byte first: -2 becomes FF FF FF FE and 1.5f its
    // IEEE-754 bytes 3F C0 00 00, while byte 11, never written, stays 0.
    BigEndianWriter w(data);
    w.U16(0, 0x1234);
    w.I32(2, -2);
    w.F32(6, 1.5f);
    w.U8(10, 0xAB);
    EXPECT_TRUE(w.Ok());
    EXPECT_EQ(data, (Bytes{0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0xC0, 0x00, 0x00, 0xAB, 0x00}));

    // Reading the same offsets returns the values, and U32 at offset 2 shows the two's-complement
    // bits of -2.
    const BigEndianReader r(data);
    EXPECT_EQ(r.U16(0), 0x1234);
    EXPECT_EQ(r.I32(2), -2);
    EXPECT_EQ(r.U32(2), 0xFFFFFFFEu);
    EXPECT_EQ(r.F32(6), 1.5f);
    EXPECT_EQ(r.U8(10), 0xAB);
    EXPECT_TRUE(r.Ok());
}

TEST(HeatMeterFrames, FieldsPastTheEndAreRefused) {
    Bytes data = {1, 2, 3};
    const BigEndianReader r(data);
    EXPECT_EQ(r.U16(1), 0x0203);
    EXPECT_TRUE(r.Ok());
    // A read that would run past the end returns 0 and clears Ok; an offset of SIZE_MAX also
    // returns 0 rather than wrapping around.
    EXPECT_EQ(r.U32(0), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(BigEndianReader(data).U8(3), 0);
    EXPECT_EQ(BigEndianReader(data).U16(SIZE_MAX), 0);

    // A writer refuses a field that does not fit and writes none of its bytes, as the unchanged
    // data shows.
    BigEndianWriter w(data);
    w.U32(0, 0xFFFFFFFF);
    EXPECT_FALSE(w.Ok());
    w.U16(SIZE_MAX, 0xFFFF);
    EXPECT_EQ(data, (Bytes{1, 2, 3}));
}
