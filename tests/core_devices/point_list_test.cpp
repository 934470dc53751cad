/*
 * Tests GraphPointList, which holds shared records in order and identifies each live record by the
 * pair of its index and its Id. Removal shifts later records down, marks the removed record
 * invalid for good and hands it back to the caller. Moving and inserting keep every listed record
 * valid. The process-wide PointList backs the two-argument IsValidPoint.
 */
#include "core/record/point_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Only the name and the map index matter to these list tests.
std::shared_ptr<TGraphPoint> Point(std::string_view name, std::int32_t mapIndex = 0) {
    return std::make_shared<TGraphPoint>(0, 0, mapIndex, name, 0);
}

// Names in list order, read from a Snapshot rather than from the live list.
std::vector<std::string> Names(const GraphPointList& list) {
    std::vector<std::string> names;
    for (const auto& p : list.Snapshot())
        names.push_back(p->GetName());
    return names;
}

} // namespace

TEST(PointList, IndexAndIdTogetherNameOneLiveRecord) {
    GraphPointList list;
    auto a = Point("a");
    auto b = Point("b");
    // Add answers the new index, or no value for a null record.
    EXPECT_EQ(list.Add(a), 0u);
    EXPECT_EQ(list.Add(b), 1u);
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.IsValid(0, a->Id));
    EXPECT_TRUE(list.IsValid(1, b->Id));
    // A pair is valid only when the record at that index carries that Id. The right Id at the
    // wrong index fails.
    EXPECT_FALSE(list.IsValid(0, b->Id));
    EXPECT_FALSE(list.IsValid(2, b->Id));
    EXPECT_EQ(list.IndexOf(b.get()), 1u);

    // Removing a shifts b to index 0: a message that still names (1, b) is refused, and a is
    // invalid for good although this test still holds it.
    const TPointId aId = a->Id;
    EXPECT_EQ(list.RemoveAt(0), a);
    EXPECT_FALSE(IsValidPoint(a));
    EXPECT_FALSE(list.IsValid(0, aId));
    EXPECT_FALSE(list.IsValid(1, b->Id));
    EXPECT_TRUE(list.IsValid(0, b->Id));
    EXPECT_EQ(list.Get(0, b->Id), b);
    // Removing a record that is already gone, or an index past the end, answers null.
    EXPECT_EQ(list.Remove(a.get()), nullptr);
    EXPECT_EQ(list.RemoveAt(5), nullptr);

    // A new record never takes an old Id.
    auto c = Point("c");
    EXPECT_NE(c->Id, aId);
    EXPECT_NE(c->Id, b->Id);
}

TEST(PointList, ReorderKeepsRecordsValid) {
    GraphPointList list;
    for (const char* name : {"a", "b", "c", "d"})
        list.Add(Point(name));
    // Move takes the record out and puts it back in at the target index, so a moving from 0 to 2
    // gives b c a d. Target 4 is past the last index and is refused.
    EXPECT_TRUE(list.Move(0, 2));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_TRUE(list.Move(3, 0));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "b", "c", "a"}));
    EXPECT_FALSE(list.Move(0, 4));
    // Insert accepts an index equal to the count, which appends, but refuses 7.
    EXPECT_TRUE(list.Insert(4, Point("e")));
    EXPECT_TRUE(list.Insert(0, Point("f")));
    EXPECT_FALSE(list.Insert(7, Point("g")));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"f", "d", "b", "c", "a", "e"}));
    for (const auto& p : list.Snapshot())
        EXPECT_TRUE(IsValidPoint(p));
}

TEST(PointList, ClosingAPageRemovesItsRecordsOnly) {
    GraphPointList list;
    list.Add(Point("a", 0));
    list.Add(Point("b", 1));
    list.Add(Point("c", 0));
    list.Add(Point("d", 1));
    // RemoveIf returns the removed records in list order and makes each one invalid.
    auto removed = list.RemoveIf([](const TGraphPoint& p) { return p.MapIndex == 1; });
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0]->GetName(), "b");
    EXPECT_FALSE(IsValidPoint(removed[1]));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
    // FindFirst answers the first match, or null when no record matches.
    EXPECT_EQ(list.FindFirst([](const TGraphPoint& p) { return p.GetName() == "c"; })->GetName(), "c");
    EXPECT_EQ(list.FindFirst([](const TGraphPoint& p) { return p.GetName() == "b"; }), nullptr);

    // Clear empties the list and hands back every record, each now invalid.
    auto all = list.Clear();
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(IsValidPoint(all[0]));
}

TEST(PointList, GlobalListAnswersIsValidPoint) {
    auto p = Point("global");
    // PointList is shared by the whole process, so the record is removed again before the test
    // ends.
    const auto index = PointList.Add(p);
    ASSERT_TRUE(index);
    EXPECT_TRUE(IsValidPoint(*index, p->Id));
    PointList.Remove(p.get());
    EXPECT_FALSE(IsValidPoint(*index, p->Id));
}
