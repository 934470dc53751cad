// The keys of a lift block: which are written for which options, and how they are read back.
#include "core/map/map_file.h"
#include "core/record/point_bits.h"
#include "platform/clock.h"
#include "tests/core_map/map_file_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks which keys the writer puts into a lift block section for each combination of Attrib
// options and description, in what order, and that reading that text back rebuilds the record.
// Sections are made with the fixture's NewRecord and WrittenSection, then parsed back with
// ReadSection. KeysOf and Join turn a written section into its ordered key names and build the
// expected order from fixed key groups. Further tests cover the byte shared by K110 and KmzOhrana,
// a foreign description read without keys, fault and hoist keys that are read only under the same
// options that write them, and the live values that reading resets.
std::vector<std::string> KeysOf(const std::string& section) {
    std::vector<std::string> keys;
    std::size_t pos = 0;
    while (pos < section.size()) {
        const std::size_t end = section.find('\n', pos);
        const std::string line = section.substr(pos, end - pos);
        keys.push_back(line.substr(0, line.find('=')));
        pos = end + 1;
    }
    return keys;
}

// Concatenates the groups in the order given, so each row below states the whole expected key
// sequence.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Every row of the table starts with these keys, in this order.
const std::vector<std::string> General = {
    "TextType",  "Name",         "Type",      "Top",        "Left",        "Attrib",      "Sound",
    "VoiceFile", "Displacement", "Luch",      "Adr",        "PulseWidth",  "Porog",       "Attem",
    "UseX",      "UsePIN",       "MicVolume", "AuxVolume",  "MicVolumeMO", "AuxVolumeMO", "LogUB",
    "LogUKSL",   "BzlType",      "K110",      "EngineIndex"};
// Appear right after the general keys, and only in rows with SerialLift.
const std::vector<std::string> SerialKeys = {"Adr485", "SerialType", "FloorCorr", "KmzOhrana"};
// Present only in the rows with Attrib 0 and with Hoist alone; polling, four temperatures, serial
// and the input table each drop them.
const std::vector<std::string> FaultKeys = {"JrnAlarm1", "JrnAlarm2", "JrnOpen",     "JrnMove",
                                            "TextNorma", "TextAlarm", "AlarmDelay1", "AlarmDelay2"};
const std::vector<std::string> Trailing = {"ProgName", "DisplacementY", "A3", "A4"};

// Interleaves Name1, Delay1 up to Name12, Delay12, then adds the seven masks: 31 keys, all written
// when a description is set.
std::vector<std::string> AbliftKeys() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 12; ++i) {
        keys.push_back("Name" + std::to_string(i));
        keys.push_back("Delay" + std::to_string(i));
    }
    for (const char* mask :
         {"UseMask", "XorMask", "AlarmMask", "DelayMask", "PassengerMask", "MoveMask", "OpenMask"})
        keys.push_back(mask);
    return keys;
}

} // namespace

TEST_F(MapFileTest, LiftBlockKeysFollowTheOptions) {
    struct Row {
        std::uint32_t Attrib;
        bool WithAblift;
        std::vector<std::string> Keys;
    };
    const std::vector<std::string> head = {"KeyGroup"};
    const std::vector<std::string> tail = {"SubName", "CallShleif"};
    const std::vector<std::string> end = {"OpenReleFunction"};
    const std::vector<std::string> hoist = {"PniCtrl", "QemAdr"};
    // Groups stack in a fixed order whatever bits are combined: general, serial, KeyGroup, fault
    // or input keys, SubName and CallShleif, hoist, OpenReleFunction, trailing.
    const Row rows[] = {
        {0, false, Join({General, head, FaultKeys, tail, end, Trailing})},
        {AttribBit::LiftControllerPolled, false, Join({General, head, tail, end, Trailing})},
        {AttribBit::FourTemperatures, false, Join({General, head, tail, end, Trailing})},
        {AttribBit::SerialLift, false, Join({General, SerialKeys, head, tail, end, Trailing})},
        {AttribBit::Hoist, false, Join({General, head, FaultKeys, tail, hoist, end, Trailing})},
        {AttribBit::InputTable | AttribBit::LiftControllerPolled, true,
         Join({General, head, AbliftKeys(), tail, end, Trailing})},
        // The option without its description writes no input keys.
        {AttribBit::InputTable | AttribBit::LiftControllerPolled, false,
         Join({General, head, tail, end, Trailing})},
        {AttribBit::SerialLift | AttribBit::InputTable | AttribBit::Hoist, true,
         Join({General, SerialKeys, head, AbliftKeys(), tail, hoist, end, Trailing})},
    };
    for (const Row& row : rows) {
        auto record = NewRecord(0);
        record->Attrib = row.Attrib | 0x40000000; // shown, as reading makes it for a lift block
        if (row.WithAblift)
            record->SetAblift(ABLIFT());
        const std::string section = WrittenSection(*record);
        // The hex Attrib names the failing row.
        EXPECT_EQ(KeysOf(section), row.Keys) << std::hex << row.Attrib;

        // The reader takes exactly what the writer wrote: a second write gives the same text, except that a
        // foreign lift without a description reads back with one.
        auto read = ReadSection(section);
        // The description exists after reading whenever InputTable is set, even for the row that
        // wrote no input keys.
        EXPECT_EQ(read->HasAblift(), (row.Attrib & AttribBit::InputTable) != 0);
        // Row seven is skipped because reading creates a description, so a second write would add
        // the input keys.
        if (row.WithAblift || !(row.Attrib & AttribBit::InputTable)) {
            EXPECT_EQ(WrittenSection(*read), section) << std::hex << row.Attrib;
        }
    }
}

TEST_F(MapFileTest, SerialLiftWritesOneByteAsK110AndKmzOhrana) {
    auto record = NewRecord(0);
    record->Attrib = AttribBit::SerialLift;
    // One byte stands behind both keys, so setting it to 9 writes K110=9 and KmzOhrana=9.
    record->KindArea.SetKmzOhrana(9);
    const std::string section = WrittenSection(*record);
    EXPECT_NE(section.find("K110=9\n"), std::string::npos);
    EXPECT_NE(section.find("KmzOhrana=9\n"), std::string::npos);

    // After reading, the byte holds the KmzOhrana value.
    auto read = ReadSection("Type=0\nAttrib=134217728\nK110=1\nKmzOhrana=9\nFloorCorr=-128");
    EXPECT_EQ(read->KindArea.K110, 9);
    EXPECT_EQ(read->KindArea.GetFloorCorr(), -128);

    // Without the option the serial keys are not read.
    auto plain = ReadSection("Type=0\nAttrib=0\nK110=1\nKmzOhrana=9\nEngineIndex=5\nAdr485=4");
    EXPECT_EQ(plain->KindArea.K110, 1);
    EXPECT_EQ(plain->KindArea.EngineIndex, 5);
    EXPECT_EQ(plain->KindArea.Adr485, 0);
}

TEST_F(MapFileTest, ForeignLiftDescription) {
    // A section with the option but without the keys gives empty names and zero delays and masks, not the
    // defaults of a new description.
    auto bare = ReadSection("Type=0\nAttrib=536870912");
    const std::optional<ABLIFT> empty = bare->GetAblift();
    ASSERT_TRUE(empty);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(empty->Names[i], "");
        EXPECT_EQ(empty->Delays[i], 0);
    }
    EXPECT_EQ(empty->UseMask | empty->XorMask | empty->AlarmMask | empty->DelayMask | empty->PassengerMask |
                  empty->MoveMask | empty->OpenMask,
              0);

    // Names[0] is left at its default and checked after the round trip.
    ABLIFT ablift;
    ablift.UseMask = 0xFFFF;
    ablift.OpenMask = 0x8001;
    ablift.Delays[11] = -300;
    // A 70-character name is cut to 63 when it is read back.
    ablift.SetName(11, std::string(70, 'n'));
    auto record = NewRecord(0);
    record->Attrib = AttribBit::InputTable;
    record->SetAblift(ablift);
    const std::string section = WrittenSection(*record);
    // Masks are written as signed 16-bit numbers: 0xFFFF is -1 and 0x8001 is 0x8001 - 0x10000 =
    // -32767; reading turns them back into unsigned values.
    EXPECT_NE(section.find("\nUseMask=-1\n"), std::string::npos);
    EXPECT_NE(section.find("\nOpenMask=-32767\n"), std::string::npos);
    const std::optional<ABLIFT> read = ReadSection(section)->GetAblift();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->UseMask, 0xFFFF);
    EXPECT_EQ(read->OpenMask, 0x8001);
    EXPECT_EQ(read->Delays[11], -300);
    EXPECT_EQ(read->Names[11], std::string(63, 'n'));
    EXPECT_EQ(read->Names[0], ablift.Names[0]);
}

TEST_F(MapFileTest, FaultSensorKeysAreReadOnlyWhenWritten) {
    const std::string keys = "\nJrnAlarm1=5\nTextNorma=Норма\nAlarmDelay1=9";
    // The same keys are read or ignored by Attrib alone: with 8 they are skipped and the fields
    // stay empty or 0, with 0 they are taken.
    auto polled = ReadSection("Type=0\nAttrib=8" + keys);
    EXPECT_EQ(polled->KindArea.JrnAlarm1, 0);
    EXPECT_EQ(polled->GetTextNorma(), "");
    EXPECT_EQ(polled->AlarmDelay1, 0);

    auto own = ReadSection("Type=0\nAttrib=0" + keys);
    EXPECT_EQ(own->KindArea.JrnAlarm1, 5);
    EXPECT_EQ(own->GetTextNorma(), "Норма");
    EXPECT_EQ(own->AlarmDelay1, 9);

    // Only this Attrib value lets PniCtrl and QemAdr be read; with 0 both stay 0.
    auto hoist = ReadSection("Type=0\nAttrib=33554432\nPniCtrl=1\nQemAdr=2");
    EXPECT_EQ(hoist->PniCtrl, 1);
    EXPECT_EQ(hoist->QemAdr, 2);
    auto notHoist = ReadSection("Type=0\nAttrib=0\nPniCtrl=1\nQemAdr=2");
    EXPECT_EQ(notHoist->PniCtrl, 0);
    EXPECT_EQ(notHoist->QemAdr, 0);
}

TEST_F(MapFileTest, LiftBlockLiveValuesAreResetOnReading) {
    // A fixed clock makes the LastMoveTime that reading sets predictable; it is reset straight
    // after the read.
    SetTestClock(EncodeDateTime(2024, 1, 2, 3, 4, 5));
    // Bits 23 and 24 are live motor flags; bit 30 is set for a kind always shown.
    auto record = ReadSection("Type=0\nAttrib=25165952");
    ResetTestClock();
    EXPECT_EQ(record->Attrib, 0x40000080u);
    // Both panel levels read as 255 whatever the section holds.
    EXPECT_EQ(record->Panel1Level, 255);
    EXPECT_EQ(record->Panel2Level, 255);
    EXPECT_EQ(record->LastMoveTime,
              static_cast<std::int32_t>(DateTimeToUnix(EncodeDateTime(2024, 1, 2, 3, 4, 5))));
    // Without LiftAlarmJrn there is no linked name, and an empty value gives none either.
    EXPECT_FALSE(record->GetLinkedBlockName());
    EXPECT_EQ(ReadSection("Type=0\nLiftAlarmJrn=Лифт 7")->GetLinkedBlockName(), "Лифт 7");
    EXPECT_FALSE(ReadSection("Type=0\nLiftAlarmJrn=")->GetLinkedBlockName());
}
