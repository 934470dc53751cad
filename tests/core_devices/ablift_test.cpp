/*
 * These tests check the ABLIFT table of sixteen lift inputs. Reset fills in default names and
 * delays, names are cut by characters, and indexes past the table are ignored. Raw input bytes
 * pass through XorMask and UseMask, and Tick turns active alarm inputs into Alarms, either at once
 * or after a delay counted in ticks. AlarmText joins the names of the raised alarms and keeps the
 * result within 255 characters. Save and Load keep the [Setup] keys in a CP1251 ini file and leave
 * the file's other sections alone.
 */
#include "core/record/ablift.h"

#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An alarm input 0 with the given delay, used and active.
ABLIFT ActiveAlarmInput(bool delayed, std::int16_t delay) {
    ABLIFT a;
    a.SetUsed(0, true);
    a.SetAlarmInput(0, true);
    a.SetDelayed(0, delayed);
    // The delay is counted in Tick calls; 456 then switches input 0 on through bit 0 of the low
    // byte.
    a.Delays[0] = delay;
    a.SetInputsLow(0x01);
    return a;
}

} // namespace

// Reset returns delays to 300 and counters, UseMask and Inputs to 0, and restores the default
// names. GetName(12) is expected to give the same text as index 0.
TEST(Ablift, ResetGivesDefaults) {
    ABLIFT a;
    a.UseMask = 0xFFFF;
    a.Counters[3] = 7;
    a.Inputs = 5;
    a.SetName(4, "другое");
    a.Reset();
    for (std::size_t i = 0; i < ABLIFT::InputCount; ++i) {
        EXPECT_EQ(a.Delays[i], 300);
        EXPECT_EQ(a.Counters[i], 0);
    }
    EXPECT_EQ(a.UseMask, 0);
    EXPECT_EQ(a.Inputs, 0);
    EXPECT_EQ(a.GetName(0), "X6.2: Сигнал TO");
    EXPECT_EQ(a.GetName(4), "X8.5: Сигнал S2");
    EXPECT_EQ(a.GetName(11), "X6.6: Сигнал +110");
    EXPECT_EQ(a.GetName(12), "X6.2: Сигнал TO");
}

TEST(Ablift, SetNameKeepsSixtyThreeCharactersAndIgnoresIndexTwelve) {
    ABLIFT a;
    const ABLIFT before = a;
    // The whole object compares equal afterwards, so index 12 changes no field at all.
    a.SetName(12, "лишний");
    EXPECT_EQ(a, before);

    std::string longName;
    for (int i = 0; i < 70; ++i)
        longName += "Ж"; // two bytes each in UTF-8
    a.SetName(2, longName);
    // The limit counts characters, not bytes: 70 two-byte letters are cut to 63, which is 126
    // bytes.
    EXPECT_EQ(a.GetName(2), longName.substr(0, 63 * 2));
}

TEST(Ablift, InputsAreMaskedAndInvertedByteByByte) {
    ABLIFT a;
    a.UseMask = 0x0F0F;
    a.XorMask = 0x0102;
    a.SetInputsLow(0xFF);
    EXPECT_EQ(a.Inputs, 0x000D); // (0xFF ^ 0x02) & 0x0F
    // Bits 12-15 pass even though UseMask has them clear.
    a.SetInputsHigh(0xF3);
    EXPECT_EQ(a.Inputs, 0xF20D); // ((0xF3 ^ 0x01) & (0x0F | 0xF0)) << 8
    a.SetInputsLow(0x00);
    // Setting the low byte replaces only that byte: (0x00 ^ 0x02) & 0x0F = 0x02, and the high byte
    // 0xF2 stays.
    EXPECT_EQ(a.Inputs, 0xF202);
    EXPECT_TRUE(a.IsInputOn(15));
    // Index 16 is past the sixteen inputs and reads as off.
    EXPECT_FALSE(a.IsInputOn(16));
}

TEST(Ablift, BitAccessorsIgnoreIndexesFromSixteen) {
    ABLIFT a;
    a.SetAlarmInput(15, true);
    EXPECT_EQ(a.AlarmMask, 0x8000);
    a.SetAlarmInput(16, true);
    a.SetOpen(200, true);
    EXPECT_EQ(a.AlarmMask, 0x8000);
    EXPECT_EQ(a.OpenMask, 0);
    EXPECT_FALSE(a.IsAlarmInput(16));
    a.SetAlarmInput(15, false);
    EXPECT_EQ(a.AlarmMask, 0);
}

// With a delay of 3 the counter runs 1, 2, 3 without an alarm, and the alarm rises on the fourth
// tick and stays while the input stays on.
TEST(Ablift, DelayedAlarmRisesOnTheTickAfterItsDelay) {
    ABLIFT a = ActiveAlarmInput(true, 3);
    for (int tick = 1; tick <= 3; ++tick) {
        a.Tick();
        EXPECT_FALSE(a.IsAlarmOn(0)) << "tick " << tick;
        EXPECT_EQ(a.Counters[0], tick);
    }
    a.Tick();
    EXPECT_TRUE(a.IsAlarmOn(0));
    a.Tick();
    EXPECT_TRUE(a.IsAlarmOn(0));

    // One quiet tick starts the count again.
    a.SetInputsLow(0x00);
    a.Tick();
    EXPECT_FALSE(a.IsAlarmOn(0));
    EXPECT_EQ(a.Counters[0], 0);
    a.SetInputsLow(0x01);
    a.Tick();
    EXPECT_FALSE(a.IsAlarmOn(0));
    EXPECT_EQ(a.Counters[0], 1);
}

// Without a delay the alarm rises on the first tick and the counter stays 0. Input 1 is used and
// on, but it is no alarm input, so Alarms holds only bit 0.
TEST(Ablift, UndelayedAlarmRisesAtOnceAndOnlyForAlarmInputs) {
    ABLIFT a = ActiveAlarmInput(false, 3);
    a.SetUsed(1, true);
    a.SetInputsLow(0x03); // input 1 is on but is no alarm input
    a.Tick();
    EXPECT_EQ(a.Alarms, 0x0001);
    EXPECT_EQ(a.Counters[0], 0);
    a.SetInputsLow(0x02);
    a.Tick();
    EXPECT_EQ(a.Alarms, 0);
}

TEST(Ablift, AlarmTextJoinsNamesAndEndsWithDotsWhenFull) {
    ABLIFT a;
    a.Alarms = 0;
    EXPECT_EQ(a.AlarmText(), "");
    a.Alarms = 0b101;
    // Names are joined with ";" in input order; bits 0 and 2 give the names of inputs 0 and 2.
    EXPECT_EQ(a.AlarmText(), "X6.2: Сигнал TO;X8.1: Сигнал S0");

    // Five names of 60 characters: four fit (243 characters with separators), the fifth does not.
    ABLIFT full;
    for (unsigned i = 0; i < 5; ++i)
        full.SetName(i, std::string(59, static_cast<char>('a' + i)) + "Ж");
    full.Alarms = 0b11111;
    const std::string text = full.AlarmText();
    // The four names make 240 characters, three separators bring them to 243, and ";..." adds 4,
    // which gives 247.
    EXPECT_EQ(Utf8Length(text), 4 * 60 + 4 + 3);
    EXPECT_EQ(text.substr(text.size() - 4), ";...");
    // The fifth name, made of 'e', does not appear at all, not even cut short.
    EXPECT_EQ(text.find(std::string(59, 'e')), std::string::npos);
}

TEST(Ablift, AlarmTextNeverRunsPastTwoHundredFiftyFiveCharacters) {
    // Four names of 63 characters fill the text to 255; the separator of a fifth must not follow.
    ABLIFT a;
    for (unsigned i = 0; i < 6; ++i)
        a.SetName(i, std::string(63, static_cast<char>('a' + i)));
    a.Alarms = 0b111111;
    const std::string text = a.AlarmText();
    // 4 × 63 + 3 separators = 255, and the text ends on the fourth name's last letter, with no
    // separator or dots after it.
    EXPECT_EQ(Utf8Length(text), 255u);
    EXPECT_EQ(text.back(), 'd');
}

// Keys are numbered from 1 (Name1 for index 0, Delay6 for index 5), lines end in CR LF, and the
// text is CP1251. The [Other] section written before the save stays in the file.
TEST(Ablift, SavesAndLoadsSectionSetupKeepingTheRestOfTheFile) {
    TempFolder folder;
    folder.Write("lift.ini", "[Other]\r\nKey=1\r\n");
    ABLIFT a;
    a.SetName(0, "Движение кабины");
    a.Delays[5] = -2;
    a.UseMask = 0xFFFF;
    a.XorMask = 0x0003;
    a.AlarmMask = 0x0800;
    a.DelayMask = 0x0400;
    a.PassengerMask = 0x0200;
    a.MoveMask = 0x0100;
    a.OpenMask = 0x8000;
    ASSERT_TRUE(a.Save(folder.File("lift.ini")));

    const std::string bytes = folder.Read("lift.ini");
    EXPECT_NE(bytes.find("[Other]\r\nKey=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToCp1251("Name1=Движение кабины\r\n")), std::string::npos);
    EXPECT_NE(bytes.find("Delay6=-2\r\n"), std::string::npos);

    ABLIFT b;
    ASSERT_TRUE(b.Load(folder.File("lift.ini")));
    // Loading the saved file into a fresh object restores every field, so the two objects compare
    // equal.
    EXPECT_EQ(b, a);
}

TEST(Ablift, LoadKeepsCurrentValuesForMissingKeysAndFailsForMissingFile) {
    TempFolder folder;
    ABLIFT a;
    a.SetName(3, "своё");
    a.UseMask = 0x00F0;
    const ABLIFT before = a;
    // Loading a missing file fails, leaves every field as it was and does not create the file.
    EXPECT_FALSE(a.Load(folder.File("missing.ini")));
    EXPECT_EQ(a, before);
    EXPECT_FALSE(folder.Exists("missing.ini"));

    folder.Write("some_keys.ini", Utf8ToCp1251("[Setup]\r\nName2=Второй\r\nDelay2=5\r\nXorMask=-1\r\n"));
    ASSERT_TRUE(a.Load(folder.File("some_keys.ini")));
    EXPECT_EQ(a.GetName(1), "Второй");
    EXPECT_EQ(a.Delays[1], 5);
    // XorMask=-1 is read as 0xFFFF; keys missing from the file, such as Name4 and UseMask, keep
    // their current values.
    EXPECT_EQ(a.XorMask, 0xFFFF);
    EXPECT_EQ(a.GetName(3), "своё");
    EXPECT_EQ(a.UseMask, 0x00F0);
    EXPECT_EQ(a.Delays[0], 300);
}
