/*
 * Tests MYPROGVARS, a list of named VARIABLE values. Set appends a new name or replaces the value
 * of one already stored, keeping its index. Find and Get look names up with letter case counting,
 * and GetAt reads by index, failing for any index outside the count. Names are cut to a fixed
 * length both when stored and when looked up, and the list can be written from one thread while
 * another reads it.
 */
#include "core/program/prog_vars.h"

#include <gtest/gtest.h>

#include <thread>

TEST(MYPROGVARS, SetFindGetAt) {
    MYPROGVARS vars;
    EXPECT_TRUE(vars.Set("A", VARIABLE(1)));
    EXPECT_TRUE(vars.Set("B", VARIABLE("текст")));
    // Setting A again replaces its value in place, so A keeps index 0 and B index 1.
    EXPECT_TRUE(vars.Set("A", VARIABLE(2)));

    int index = -1;
    ASSERT_TRUE(vars.Find("A", index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(vars.Find("B", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(vars.Find("a", index)); // letter case counts
    EXPECT_FALSE(vars.Find("", index));

    VARIABLE value(99);
    ASSERT_TRUE(vars.Get("A", value));
    EXPECT_EQ(value, VARIABLE(2));
    ASSERT_TRUE(vars.Get("B", value));
    EXPECT_EQ(value.String(), "текст");
    value = VARIABLE(5);
    EXPECT_FALSE(vars.Get("C", value));

    PROGVAR record;
    ASSERT_TRUE(vars.GetAt(0, record));
    EXPECT_EQ(record.Name, "A");
    EXPECT_EQ(record.Value, VARIABLE(2));
    ASSERT_TRUE(vars.GetAt(1, record));
    EXPECT_EQ(record.Name, "B");
    EXPECT_FALSE(vars.GetAt(2, record)); // the count
    EXPECT_FALSE(vars.GetAt(-1, record));
}

TEST(MYPROGVARS, LongNamesAreCutOnBothSides) {
    MYPROGVARS vars;
    const std::string name = "ОченьДлинноеИмяПеременной"; // 25 characters
    // The name is cut to 15 characters. Because lookups cut the name too, the second Set finds the
    // first record and replaces its value, and both the full name and the cut one reach it.
    EXPECT_TRUE(vars.Set(name, VARIABLE(1)));
    EXPECT_TRUE(vars.Set(name, VARIABLE(2)));
    PROGVAR record;
    ASSERT_TRUE(vars.GetAt(0, record));
    EXPECT_EQ(record.Name, "ОченьДлинноеИмя");
    EXPECT_FALSE(vars.GetAt(1, record));
    VARIABLE value;
    ASSERT_TRUE(vars.Get(name, value));
    EXPECT_EQ(value, VARIABLE(2));
    ASSERT_TRUE(vars.Get("ОченьДлинноеИмя", value));
}

TEST(MYPROGVARS, ClearEmptiesTheList) {
    MYPROGVARS vars;
    vars.Set("A", VARIABLE(1));
    vars.Set("B", VARIABLE(2.5));
    vars.Clear();
    VARIABLE value;
    EXPECT_FALSE(vars.Get("A", value));
    EXPECT_FALSE(vars.Get("B", value));
    PROGVAR record;
    EXPECT_FALSE(vars.GetAt(0, record));
    EXPECT_TRUE(vars.Set("A", VARIABLE(3)));
    int index = -1;
    ASSERT_TRUE(vars.Find("A", index));
    EXPECT_EQ(index, 0);
}

TEST(MYPROGVARS, TheEditorListsWhileTheInterpreterAssigns) {
    MYPROGVARS vars;
    // One thread sets 50 names over and over while this thread walks the list with GetAt, so every
    // record read must hold a whole name; once the writer has joined, exactly 50 names exist, at
    // indexes 0 to 49.
    std::thread interpreter([&] {
        for (int i = 0; i < 2000; ++i)
            vars.Set("V" + std::to_string(i % 50), VARIABLE("значение " + std::to_string(i)));
    });
    for (int pass = 0; pass < 200; ++pass) {
        PROGVAR record;
        for (int i = 0; vars.GetAt(i, record); ++i)
            EXPECT_EQ(record.Name.substr(0, 1), "V");
    }
    interpreter.join();
    PROGVAR record;
    EXPECT_TRUE(vars.GetAt(49, record));
    EXPECT_FALSE(vars.GetAt(50, record));
}
