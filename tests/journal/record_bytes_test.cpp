// Stored forms of the journal record (160 bytes) and the alarm record (151 bytes).
#include "journal/alarm.h"
#include "journal/journal_record.h"

#include <gtest/gtest.h>

namespace {

// Each pair of hex digits becomes one byte. A trailing odd digit is ignored, and std::stoi throws
// on a pair that is not hex.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// A zero image of the size with byte patches put in at their offsets.
std::string Image(std::size_t size, std::initializer_list<std::pair<std::size_t, std::string_view>> patches) {
    // Bytes not covered by a patch stay zero, so an expected image also checks that every unused
    // byte is written as zero.
    std::string image(size, '\0');
    for (const auto& [offset, hex] : patches) {
        const std::string bytes = FromHex(hex);
        // replace overwrites exactly bytes.size() bytes at the offset, so a patch never shifts the
        // bytes after it.
        image.replace(offset, bytes.size(), bytes);
    }
    return image;
}

// Every field gets a non-zero value, so a field written at a wrong offset shows up in the image.
JOURNALREC KnownRecord() {
    JOURNALREC rec;
    rec.Date = 45000.5;
    rec.SetName("Лифт 1");
    rec.SetLocation("Подъезд 2");
    rec.SetText("ok");
    rec.Value = -2;
    rec.Kind = 8;
    rec.SubKind = 0x83;
    return rec;
}

} // namespace

TEST(JournalRecordBytes, KnownRecordGivesExactImage) {
    // The patches sit at the field offsets: Date at 0, Name at 8, Location at 72 and Text at 120,
    // with Value, Kind and SubKind from 152. The last two of the 160 bytes stay zero.
    const std::string expected = Image(160, {{0, "0000000010f9e540"},
                                             {8, "cbe8f4f2203100"},
                                             {72, "cfeee4fae5e7e42032"},
                                             {120, "6f6b"},
                                             {152, "feffffff0883"}});
    const std::string bytes = KnownRecord().ToBytes();
    ASSERT_EQ(bytes.size(), JOURNALREC_SIZE);
    EXPECT_EQ(JOURNALREC_SIZE, 160u);
    EXPECT_EQ(bytes, expected);
    // Reading the expected image back must give a record equal to the one that was written.
    EXPECT_EQ(JOURNALREC::FromBytes(expected), KnownRecord());
}

TEST(JournalRecordBytes, TextsAreCutToTheirFieldsAndStayTerminated) {
    JOURNALREC rec;
    // The fields are 64, 48 and 32 bytes long, and each keeps its last byte for the terminator, so
    // the texts are cut to 63, 47 and 31.
    rec.SetName(std::string(70, 'N'));
    rec.SetLocation(std::string(50, 'L'));
    rec.SetText("Ж" + std::string(40, 'T'));
    EXPECT_EQ(rec.Name.size(), 63u);
    EXPECT_EQ(rec.Location.size(), 47u);
    // Text is cut by characters, yet the terminator sits at 120 + 31. The stored form therefore
    // spends one byte per character, even on a letter that takes two bytes in UTF-8.
    EXPECT_EQ(rec.Text, "Ж" + std::string(30, 'T')); // 31 characters, not bytes
    const std::string bytes = rec.ToBytes();
    EXPECT_EQ(bytes[8 + 63], '\0');
    EXPECT_EQ(bytes[72 + 47], '\0');
    EXPECT_EQ(bytes[120 + 31], '\0');
    EXPECT_EQ(JOURNALREC::FromBytes(bytes), rec);
}

TEST(JournalRecordBytes, InitZeroesAndStampsNow) {
    JOURNALREC rec = KnownRecord();
    rec.Init();
    EXPECT_TRUE(rec.Name.empty() && rec.Location.empty() && rec.Text.empty());
    EXPECT_EQ(rec.Value, 0);
    EXPECT_EQ(rec.Kind, 0);
    EXPECT_EQ(rec.SubKind, 0);
    // Only checks that a day number above 40000 was stamped, not the exact time.
    EXPECT_GT(rec.Date, 40000.0);
}

TEST(AlarmRecordBytes, KnownRecordGivesExactImage) {
    ALARM_SAVE rec;
    rec.Name = "Лифт 1";
    rec.Start = 45000.25;
    rec.End = 45001.75;
    rec.Value = 0x0203;
    rec.DeviceKind = 0;
    rec.Class = 8;
    rec.Text = "Нет связи";
    // The alarm image holds Name from 0, then Start at 64 and End at 72 as 8-byte numbers, then
    // Value, DeviceKind, Class and Text from 80. The last of the 151 bytes stays zero.
    const std::string expected = Image(151, {{0, "cbe8f4f22031"},
                                             {64, "0000000008f9e5400000000038f9e540"},
                                             {80, "030200000008cde5f220f1e2ffe7e8"}});
    const std::string bytes = rec.ToBytes();
    ASSERT_EQ(bytes.size(), ALARM_SAVE_SIZE);
    EXPECT_EQ(ALARM_SAVE_SIZE, 151u);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(ALARM_SAVE::FromBytes(expected), rec);
}

TEST(AlarmRecordBytes, TextFieldHoldsSixtyFourCharacters) {
    ALARM alarm;
    alarm.SetText(std::string(80, 'x'));
    // SetText cuts the 80 characters to 64.
    ASSERT_EQ(alarm.Text.size(), 64u);
    ALARM_SAVE rec;
    alarm.ToSave(rec);
    EXPECT_EQ(rec.DeviceKind, NoDeviceKind); // no point
    EXPECT_TRUE(rec.Name.empty());
    const std::string bytes = rec.ToBytes();
    // Text fills bytes 86 to 149 with all 64 characters, leaving no room for a terminator inside
    // the field, and byte 150 is the final zero.
    EXPECT_EQ(bytes.substr(86, 64), std::string(64, 'x'));
    EXPECT_EQ(bytes[150], '\0');
    EXPECT_EQ(ALARM_SAVE::FromBytes(bytes).Text, alarm.Text);
}
