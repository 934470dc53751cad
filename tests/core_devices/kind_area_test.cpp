/*
 * Checks TKindArea, a block of named per-kind values whose bytes can also be reached by (kind,
 * offset) through Byte and SetByte. A named member stands at a fixed offset for each kind that
 * uses it, and wider members are laid out low byte first. Offsets a kind does not name read 0 and
 * drop writes. The area also owns optional tables (duplex values, status record, Lcz entries) and
 * texts, and copies and assignment duplicate these rather than share them. QEMSTATE's bit helpers
 * and the character cut of texts are covered as well.
 */
#include "core/record/kind_area.h"

#include <gtest/gtest.h>

#include <bit>

// Signals 0..7 map to the bits of one byte, so signal 7 sets 0x80. Indexes outside that range
// neither set nor read a bit.
TEST(KindArea, QemStateIgnoresSignalsOutsideZeroToSeven) {
    QEMSTATE q;
    q.SetOutput(7, true);
    q.SetOutput(8, true);
    q.SetOutput(-1, true);
    EXPECT_EQ(q.Outputs, 0x80);
    EXPECT_TRUE(q.IsOutput(7));
    EXPECT_FALSE(q.IsOutput(8));
    EXPECT_FALSE(q.IsOutput(-1));
    // Inputs and Extra are plain bytes, read through IsInput and IsExtra with the same 0..7 range.
    q.Inputs = 0x01;
    q.Extra = 0x02;
    EXPECT_TRUE(q.IsInput(0));
    EXPECT_TRUE(q.IsExtra(1));
    EXPECT_FALSE(q.IsExtra(8));
    q.SetOutput(7, false);
    EXPECT_EQ(q.Outputs, 0);
}

TEST(KindArea, NamedBytesStandAtTheirStoredOffsets) {
    struct Row {
        std::uint8_t Kind;
        std::size_t Offset;
        // A pointer to a SharedValue<uint8_t> member, so one loop can write through the name and
        // read through the offset, and then the other way round.
        SharedValue<std::uint8_t> TKindValues::*Member;
    };
    // One member can stand at different offsets in different kinds. PanelLevel is offset 5 in
    // kinds 5 and 14 but offset 3 in kind 22, and MP is offset 0 in both kinds 4 and 20.
    const Row rows[] = {
        {0, 1, &TKindValues::LiftMode},        {0, 3, &TKindValues::Reg109Value},
        {0, 4, &TKindValues::Cmd11Value},      {0, 11, &TKindValues::Cmd10Value},
        {0, 15, &TKindValues::StatusBits2},    {0, 16, &TKindValues::LiftFlags},
        {0, 19, &TKindValues::ReadLowByte},    {0, 20, &TKindValues::K110},
        {0, 23, &TKindValues::JrnAlarm1},      {0, 24, &TKindValues::JrnAlarm2},
        {0, 49, &TKindValues::KeyGroup},       {1, 0, &TKindValues::TempNum},
        {2, 0, &TKindValues::OhranaNum},       {4, 0, &TKindValues::MP},
        {5, 0, &TKindValues::Podval},          {5, 5, &TKindValues::PanelLevel},
        {12, 11, &TKindValues::DataValid},     {14, 5, &TKindValues::PanelLevel},
        {16, 0, &TKindValues::OhranaNum},      {18, 50, &TKindValues::EventCount},
        {18, 51, &TKindValues::KeyGroup},      {19, 18, &TKindValues::StatusFlags},
        {19, 19, &TKindValues::LastAlarmBits}, {20, 0, &TKindValues::MP},
        {21, 0, &TKindValues::TMNumber},       {22, 3, &TKindValues::PanelLevel},
    };
    for (const Row& row : rows) {
        TKindArea area;
        // 0x5A and then 0xA5 check both directions: the name feeds Byte, and SetByte feeds the
        // name.
        area.*row.Member = 0x5A;
        EXPECT_EQ(area.Byte(row.Kind, row.Offset), 0x5A)
            << "kind " << int(row.Kind) << " byte " << row.Offset;
        area.SetByte(row.Kind, row.Offset, 0xA5);
        EXPECT_EQ(area.*row.Member, 0xA5) << "kind " << int(row.Kind) << " byte " << row.Offset;
    }
}

TEST(KindArea, WiderMembersAreLittleEndianAndChangeOneByteAtATime) {
    TKindArea area;
    // For kind 16, TripCount spans offsets 4..7 low byte first. 0x11223344 reads 0x44 at offset 4
    // and 0x11 at offset 7, and SetByte at offset 5 replaces only the 0x33.
    area.TripCount = 0x11223344;
    EXPECT_EQ(area.Byte(16, 4), 0x44);
    EXPECT_EQ(area.Byte(16, 7), 0x11);
    EXPECT_EQ(area.Byte(2, 8), 0x44); // the same counter of a security loop stands at 8
    area.SetByte(16, 5, 0xEE);
    EXPECT_EQ(area.TripCount, 0x1122EE44);

    area.PictureCount = 12;
    EXPECT_EQ(area.Byte(15, 4), 12);
    // Id is signed, so -2 is stored as 0xFFFFFFFE: 0xFE at offset 4 and 0xFF at offset 7 for kind
    // 12.
    area.Id = -2;
    EXPECT_EQ(area.Byte(12, 4), 0xFE);
    EXPECT_EQ(area.Byte(12, 7), 0xFF);
    // For kind 10, K's float bits span offsets 4..7 and the top byte carries the sign. Swapping in
    // the top byte of -0.5 therefore turns 0.5 into -0.5.
    area.K = 0.5f;
    const auto bits = std::bit_cast<std::uint32_t>(0.5f);
    EXPECT_EQ(area.Byte(10, 7), bits >> 24);
    area.SetByte(10, 7, static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(-0.5f) >> 24));
    EXPECT_EQ(area.K, -0.5f);
    // For kind 6, Measurement[3] holds a 16-bit value at offsets 6 and 7, low byte first.
    area.Measurement[3] = 0xBEEF;
    EXPECT_EQ(area.Byte(6, 6), 0xEF);
    EXPECT_EQ(area.Byte(6, 7), 0xBE);
}

TEST(KindArea, EveryByteOfEveryKindHoldsWhatWasWrittenOrStaysZero) {
    // Every kind from 0 to 24 and every offset from 0 to 63 is accepted. n*7+1 gives each offset a
    // distinct non-zero byte, so a read of either that value or 0 proves no write landed on
    // another offset.
    for (std::uint8_t kind = 0; kind <= 24; ++kind) {
        TKindArea area;
        for (std::size_t n = 0; n < 64; ++n)
            area.SetByte(kind, n, static_cast<std::uint8_t>(n * 7 + 1));
        for (std::size_t n = 0; n < 64; ++n) {
            const std::uint8_t b = area.Byte(kind, n);
            EXPECT_TRUE(b == static_cast<std::uint8_t>(n * 7 + 1) || b == 0)
                << "kind " << int(kind) << " byte " << n;
        }
    }
    // Bytes that a kind does not name read 0 and ignore writes.
    TKindArea area;
    // These offsets name nothing (10 and 47 of kind 0, 0 of kind 24). The member checks below show
    // the writes did not spill into neighbours such as Cmd10Value at offset 11 or KeyGroup at
    // offset 49.
    area.SetByte(0, 10, 0x77);
    area.SetByte(0, 47, 0x77);
    area.SetByte(24, 0, 0x77);
    EXPECT_EQ(area.Byte(0, 10), 0);
    EXPECT_EQ(area.Byte(0, 47), 0);
    EXPECT_EQ(area.Byte(24, 0), 0);
    EXPECT_EQ(area.Cmd10Value, 0);
    EXPECT_EQ(area.CallFilterCount, 0);
    EXPECT_EQ(area.KeyGroup, 0);
}

// In kind 18, EventCount is offset 50 and KeyGroup is offset 51, so a write at 50 must leave
// KeyGroup at 3.
TEST(KindArea, EventCountAndKeyGroupOfAnAccessBlockAreSeparateBytes) {
    TKindArea area;
    area.KeyGroup = 3;
    area.EventCount = 200;
    EXPECT_EQ(area.KeyGroup, 3);
    area.SetByte(18, 50, 7);
    EXPECT_EQ(area.KeyGroup, 3);
    EXPECT_EQ(area.EventCount, 7);
}

TEST(KindArea, BytesSharedByTwoNamesOfOneKind) {
    TKindArea area;
    // SetSerialType writes LiftMode, and SetKmzOhrana writes K110. The floor correction is kept in
    // Cmd10Value as the byte of a signed value: -3 is stored as 253, and GetFloorCorr gives -3
    // back.
    area.SetSerialType(2);
    EXPECT_EQ(area.LiftMode, 2);
    area.K110 = 1;
    area.SetKmzOhrana(0x85);
    EXPECT_EQ(area.K110, 0x85);
    area.SetFloorCorr(-3);
    EXPECT_EQ(area.Cmd10Value, 253);
    EXPECT_EQ(area.GetFloorCorr(), -3);
}

TEST(KindArea, DuplexValuesExistOnlyOnceMadeAndStayInRange) {
    TKindArea area;
    area.SetDuplexValue(0, 1.0f);
    EXPECT_EQ(area.GetDuplexValue(0), 0.0f);
    // CreateDuplexValues makes a zeroed table of 32 entries. Before it, writes are dropped. A
    // second call keeps the table it has and its values.
    area.CreateDuplexValues();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(area.GetDuplexValue(i), 0.0f);
    area.SetDuplexValue(31, 2.5f);
    area.SetDuplexValue(32, 9.0f);
    area.SetDuplexValue(-1, 9.0f);
    EXPECT_EQ(area.GetDuplexValue(31), 2.5f);
    EXPECT_EQ(area.GetDuplexValue(32), 0.0f);
    EXPECT_EQ(area.GetDuplexValue(-1), 0.0f);
    area.CreateDuplexValues(); // keeps the table it has
    EXPECT_EQ(area.GetDuplexValue(31), 2.5f);
}

TEST(KindArea, CopiesOwnTheirTablesAndTexts) {
    TKindArea area;
    area.CreateDuplexValues();
    area.SetDuplexValue(1, 4.0f);
    area.SetStatusRecord(TKindArea::StatusRecordBytes{1, 2, 3});
    area.SetIP("192.168.0.10");
    area.SetKey({1, 2, 3, 4, 5, 6, 7, 8}, 45000.5);
    area.Lcz.CreateEntries();
    LCZENTRY entry;
    entry.SetName("Шлейф");
    entry.Mode = 1;
    ASSERT_TRUE(area.Lcz.SetEntry(6, entry));
    area.Lcz.Lamps = 0x81;
    area.JrnAlarm1 = 0x82;

    // After the copy, every table and text of area is changed or freed. copy must still show the
    // old values, which proves it owns separate storage.
    TKindArea copy(area);
    area.SetDuplexValue(1, 5.0f);
    area.WithStatusRecord([](TKindArea::StatusRecordBytes& r) { r[0] = 99; });
    area.SetIP("10.0.0.1");
    area.SetKey({}, 0.0);
    entry.SetName("Другой");
    area.Lcz.SetEntry(6, entry);
    area.FreeDuplexValues();
    area.Lcz.FreeEntries();

    EXPECT_EQ(copy.GetDuplexValue(1), 4.0f);
    TKindArea::StatusRecordBytes record{};
    ASSERT_TRUE(copy.GetStatusRecord(record));
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(copy.GetIP(), "192.168.0.10");
    EXPECT_EQ(copy.GetKeyCode()[7], 8);
    EXPECT_EQ(copy.GetKeyTime(), 45000.5);
    LCZENTRY got;
    ASSERT_TRUE(copy.Lcz.GetEntry(6, got));
    EXPECT_EQ(got.Name, "Шлейф");
    EXPECT_EQ(got.Mode, 1);
    // Index 7 fails in the copy as it does in the original, so the copied Lcz table keeps the same
    // size.
    EXPECT_FALSE(copy.Lcz.GetEntry(7, got));
    EXPECT_EQ(copy.Lcz.Lamps, 0x81);
    EXPECT_EQ(copy.JrnAlarm1, 0x82);

    TKindArea assigned;
    // Assignment duplicates too: assigned sees the duplex value and has an Lcz table of its own.
    assigned = copy;
    EXPECT_EQ(assigned.GetDuplexValue(1), 4.0f);
    EXPECT_TRUE(assigned.Lcz.HasEntries());
}

TEST(KindArea, TextsAreCutByCharacters) {
    TKindArea area;
    std::string ip;
    for (int i = 0; i < 40; ++i)
        ip += "ы";
    // IP keeps at most 31 characters, so 40 two-byte characters leave 31 characters, which is 62
    // bytes.
    area.SetIP(ip);
    EXPECT_EQ(area.GetIP(), ip.substr(0, 31 * 2));
    LCZENTRY entry;
    // An LCZENTRY name keeps at most 63 characters, so 80 one-byte characters leave 63.
    entry.SetName(std::string(80, 'n'));
    EXPECT_EQ(entry.Name.size(), 63u);
}
