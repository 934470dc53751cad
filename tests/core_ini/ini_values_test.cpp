/*
 * Checks the value helpers behind TFastIniFile: name matching, the decimal and floating-point
 * parsers, typed reads and writes with the text they produce, and TIniParam with its narrowing
 * getters. A read of a key that exists parses its text however malformed, and the default is used
 * only when the section or the key is missing. Writes format integers in decimal and floats with
 * six decimals.
 */
#include "core/ini/fast_ini_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

TEST(IniValues, NameMatchingFoldsLatinOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Only ASCII letters fold. Cyrillic, and the characters next to the Latin letter ranges,
    // compare exactly, and blanks are never trimmed before comparing.
    const Case cases[] = {
        {"OPROSPERIOD", "OprosPeriod", true},
        {"Setup", "setup", true},
        {"Setup", " Setup ", false},
        {"a[b", "A[B", true},
        {"Лифт", "Лифт", true},
        {"Лифт", "ЛИФТ", false},
        {"Лифт", "лифт", false},
        {"Key1", "Key1 ", false},
        {"", "", true},
        {"@", "`", false}, // neighbours of the letter ranges do not fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(IniValues, DecimalReading) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Leading blanks and tabs and one sign are skipped, then digits are read up to the first
    // non-digit, and no digits gives 0. The value wraps in 32 bits, as the cases show: 4294967297
    // is 2^32 + 1 and reads as 1, and 2147483648 reads as INT_MIN. Hex is not understood, so
    // '0x1F' stops at the 'x' with 0.
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -5", -5},
        {"+7", 7},
        {"\t 3", 3},
        {"- 5", 0},
        {"1 2", 1},
        {"--1", 0},
        {"4294967297", 1},
        {"2147483648", INT_MIN},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", static_cast<std::int32_t>(1661992959u)},
        {"0x1F", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniStrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniValues, FloatReadingUsesThePoint) {
    struct Case {
        const char* text;
        double value;
    };
    // The point is the only decimal separator, so '1,5' stops at the comma and reads as 1.
    // Trailing text is ignored, underflow gives 0, and overflow gives infinity with the sign kept,
    // as checked below.
    const Case cases[] = {
        {"1.5", 1.5}, {"1,5", 1.0}, {" -2.25e1", -22.5}, {"abc", 0.0},    {"", 0.0},
        {".5", 0.5},  {"+.5", 0.5}, {"3.", 3.0},         {"1e-999", 0.0}, {"7x", 7.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(IniStrToFloat(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(IniStrToFloat("1e999")) && IniStrToFloat("1e999") > 0);
    EXPECT_TRUE(std::isinf(IniStrToFloat("-123.4e400")) && IniStrToFloat("-123.4e400") < 0);
}

TEST(IniValues, TypedReadsOfPresentMissingAndEmptyKeys) {
    TempFolder dir;
    dir.Write("t.ini",
              "[S]\r\nCount=\r\nNum=12abc\r\nWord=abc\r\nFlag=2\r\nNeg=-1\r\nF=2.5\r\nComma=1,5\r\n");
    TFastIniFile ini(dir.File("t.ini"));
    // An empty value still counts as present, so typed reads parse it as 0, false or 0.0 instead
    // of taking the default.
    EXPECT_EQ(ini.ReadInteger("S", "Count", 7), 0); // present, empty
    EXPECT_FALSE(ini.ReadBool("S", "Count", true));
    EXPECT_EQ(ini.ReadFloat("S", "Count", 3.5), 0.0);
    EXPECT_EQ(ini.ReadString("S", "Count", "d"), "");
    EXPECT_EQ(ini.ReadInteger("S", "Num", 7), 12);
    EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 0);
    // Any nonzero integer reads as true, 2 and -1 included, while 'abc' parses to 0 and so reads
    // as false.
    EXPECT_TRUE(ini.ReadBool("S", "Flag", false));
    EXPECT_TRUE(ini.ReadBool("S", "Neg", false));
    EXPECT_FALSE(ini.ReadBool("S", "Word", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 0), 1.0);
    // Missing key, missing section.
    EXPECT_EQ(ini.ReadInteger("S", "Nope", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Nope", "Flag", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Nope", "F", 3.5), 3.5);
    EXPECT_EQ(ini.ReadString("Nope", "Num", "d"), "d");
    // Reads never mark the image as modified.
    EXPECT_FALSE(ini.Modified());
}

TEST(IniValues, TypedWritesAndTheirText) {
    TempFolder dir;
    TFastIniFile ini(dir.File("t.ini"), true);
    ini.WriteInteger("S", "I", -7);
    ini.WriteInteger("S", "Min", INT_MIN);
    ini.WriteBool("S", "T", true);
    ini.WriteBool("S", "F", false);
    ini.WriteFloat("S", "D", 2.5);
    ini.WriteFloat("S", "Small", 1.0 / 3.0);
    // With six decimals, this value is written as -1234567.000000.
    ini.WriteFloat("S", "Neg", -1234567.0000004);
    ini.WriteString("S", "Empty", "");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("t.ini"), "[S]\r\nI=-7\r\nMin=-2147483648\r\nT=1\r\nF=0\r\nD=2.500000\r\n"
                                 "Small=0.333333\r\nNeg=-1234567.000000\r\nEmpty=\r\n");
    // An empty text is written as 'Empty=' but held as no value, so GetValue gives nullopt.
    EXPECT_EQ(ini.FindSection("S")->FindParam("Empty")->GetValue(), std::nullopt);
}

TEST(IniValues, ParamValueHolders) {
    struct Case {
        TIniParam param;
        const char* text;
    };
    // A param built from a number holds it as text, in the same format the typed writes use, and
    // has no name.
    const Case cases[] = {
        {TIniParam(std::int8_t(-5)), "-5"},
        {TIniParam(std::uint8_t(200)), "200"},
        {TIniParam(std::int16_t(-300)), "-300"},
        {TIniParam(std::uint16_t(65535)), "65535"},
        {TIniParam(std::int32_t(INT_MIN)), "-2147483648"},
        {TIniParam(std::uint32_t(0xFFFFFFFFu)), "-1"}, // "%d" of the 32-bit pattern
        {TIniParam(true), "1"},
        {TIniParam(false), "0"},
        {TIniParam(1.5f), "1.500000"},
        {TIniParam(0.1f), "0.100000"},
        {TIniParam(-2.0f), "-2.000000"},
        {TIniParam(1e10f), "10000000000.000000"},
        {TIniParam("text"), "text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.param.AsString(), c.text);
        EXPECT_EQ(c.param.GetName(), std::nullopt);
    }
    // AsUInt32 gets the full unsigned value back from the "-1" text.
    EXPECT_EQ(TIniParam(std::uint32_t(0xFFFFFFFFu)).AsUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(TIniParam(std::uint16_t(65535)).AsUInt16(), 65535);
}

TEST(IniValues, ParamTextsAndNarrowing) {
    // Empty texts are held as absent, so both getters give nullopt and NameIs("") is false; every
    // typed getter then gives zero or an empty string.
    TIniParam empty("", "");
    EXPECT_EQ(empty.GetName(), std::nullopt);
    EXPECT_EQ(empty.GetValue(), std::nullopt);
    EXPECT_FALSE(empty.NameIs(""));
    EXPECT_EQ(empty.AsInt(), 0);
    EXPECT_EQ(empty.AsDouble(), 0.0);
    EXPECT_FALSE(empty.AsBool());
    EXPECT_EQ(empty.AsString(), "");

    TIniParam p("Key", "300");
    EXPECT_TRUE(p.NameIs("KEY"));
    // The narrowing getters keep the low bits: 300 in 8 bits is 44, 200 as int8 is -56, 70000 in
    // 16 bits is 4464 and -1 as uint16 is 65535.
    EXPECT_EQ(p.AsUInt8(), 44);
    EXPECT_EQ(TIniParam("k", "200").AsInt8(), -56);
    EXPECT_EQ(TIniParam("k", "70000").AsInt16(), 4464);
    EXPECT_EQ(TIniParam("k", "-1").AsUInt16(), 65535);

    // The copy keeps its own text, so changing p leaves copy at "300".
    TIniParam copy(p);
    p.SetValue("1");
    EXPECT_EQ(copy.AsString(), "300");
    copy.SetName("");
    EXPECT_EQ(copy.GetName(), std::nullopt);
}

TEST(IniValues, ReadParamAndWriteParam) {
    TempFolder dir;
    dir.Write("t.ini", "[Map]\r\nColor=255\r\nName=Dom\r\n");
    TFastIniFile ini(dir.File("t.ini"));
    // ReadParam matches names without letter case and returns a reference to a single scratch
    // param inside the file object. Every call overwrites it, so a reference kept from an earlier
    // call changes with the next read, and a miss leaves it with no value.
    TIniParam& first = ini.ReadParam("map", "color");
    EXPECT_EQ(first.AsInt(), 255);
    EXPECT_EQ(&ini.ReadParam("Map", "missing"), &first); // the same scratch param, overwritten
    EXPECT_EQ(first.GetValue(), std::nullopt);
    EXPECT_EQ(ini.ReadParam("NoSection", "Color").GetValue(), std::nullopt);

    // One-argument ReadParam and two-argument WriteParam use CurrentSection, and a write to a
    // section that does not exist creates it.
    ini.CurrentSection = "Map";
    EXPECT_EQ(ini.ReadParam("Name").AsString(), "Dom");
    EXPECT_FALSE(ini.Modified());
    ini.WriteParam("Visible", TIniParam(true));
    ini.WriteParam("Color", TIniParam(std::int32_t(-1)));
    ini.CurrentSection = "Other";
    ini.WriteParam("Scale", TIniParam(0.5f));
    // Writing an empty param leaves 'Name=' in the file, so the key stays and is not removed.
    ini.WriteParam("Map", "Name", TIniParam(""));
    EXPECT_TRUE(ini.Modified());
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("t.ini"), "[Map]\r\nColor=-1\r\nName=\r\nVisible=1\r\n[Other]\r\nScale=0.500000\r\n");
}

TEST(IniValues, NoNamedSection) {
    TempFolder dir;
    TFastIniFile ini(dir.File("t.ini"), true);
    // An empty section name becomes "NONAMED" both when a section is added and when one is looked
    // up, so "" and "NONAMED" name the same section.
    EXPECT_EQ(ini.AddSection("")->Name(), "NONAMED");
    EXPECT_EQ(ini.FindSection(""), ini.GetSection(0));
    ini.WriteString("", "a", "b");
    EXPECT_EQ(ini.SectionCount(), 1u);
    EXPECT_EQ(ini.ReadString("NONAMED", "a", ""), "b");
    EXPECT_EQ(TIniSection("").Name(), "NONAMED");
}
