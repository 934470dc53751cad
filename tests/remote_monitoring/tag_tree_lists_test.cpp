// The copy of the server's tree: put, remove by address prefix, numeric sort, lookup.
#include "remote/monitoring/tag_tree_lists.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Builds an A3-level item with the given parts; A4 below does the same for the lowest level and
// always names it "v".
SConfigA3 A3(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3, const char* name = "") {
    SConfigA3 r;
    r.A1 = a1;
    r.A2 = a2;
    r.A3 = a3;
    r.Name = name;
    return r;
}

SConfigA4 A4(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3, std::uint16_t a4,
             std::uint8_t dtype = 24) {
    SConfigA4 r;
    r.A1 = a1;
    r.A2 = a2;
    r.A3 = a3;
    r.A4 = a4;
    r.DType = dtype;
    r.Name = "v";
    return r;
}

// Collects the dotted address text of each item in a snapshot, in list order.
template <class List> std::vector<std::string> Addresses(const List& list) {
    std::vector<std::string> out;
    for (const auto& r : list.Snapshot())
        out.push_back(r.Address().Text());
    return out;
}

} // namespace

TEST(TagTreeLists, PutReplacesTheSameAddressAndAppendsANewOne) {
    // The constructor argument does not cap the count: the thread test puts 3000 items into a list
    // made with 16.
    TA3List list(4);
    list.Put(A3(1, 2, 3, "old"));
    // Put with an address already held replaces that item in place, so the count stays 1 and the
    // later name wins.
    list.Put(A3(1, 2, 3, "new"));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Snapshot()[0].Name, "new");
    list.Put(A3(1, 2, 4, "other"));
    EXPECT_EQ(list.Count(), 2u);

    TA4List a4(4);
    a4.Put(A4(1, 1, 1, 1, 24));
    SConfigA4 changed = A4(1, 1, 1, 1, 10);
    changed.Subsystem = 1;
    changed.Extra = 2;
    // For A4 items the replacement covers every field: DType, Subsystem and Extra all take the new
    // values.
    a4.Put(changed);
    ASSERT_EQ(a4.Count(), 1u);
    const auto found = a4.FindA4(1, 1, 1, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->DType, 10);
    EXPECT_EQ(found->Subsystem, 1);
    EXPECT_EQ(found->Extra, 2);
    EXPECT_FALSE(a4.FindA4(1, 1, 1, 2));
}

TEST(TagTreeLists, RemoveMatchesTheGivenPartsOfTheLevel) {
    TA3List list(8);
    for (const auto& r : {A3(5, 1, 1), A3(5, 2, 7), A3(6, 1, 1), A3(5, 1, 2)})
        list.Put(r);
    list.Remove(SVarAddr(5, 0, 0, 0)); // every A3 item under A1 = 5
    EXPECT_EQ(Addresses(list), std::vector<std::string>{"6.1.1.0"});

    list.Put(A3(6, 2, 1));
    list.Put(A3(7, 1, 1));
    list.Remove(SVarAddr(0, 1, 0, 0)); // a zero part matches any value
    EXPECT_EQ(Addresses(list), std::vector<std::string>{"6.2.1.0"});

    // The A1 list compares A1 only: parts below it do not matter.
    TA1List a1(4);
    SConfigA1 item;
    item.A1 = 3;
    a1.Put(item);
    a1.Remove(SVarAddr(3, 9, 9, 9));
    EXPECT_EQ(a1.Count(), 0u);

    // The zero address matches every item, so the list is emptied.
    list.Remove(SVarAddr());
    EXPECT_EQ(list.Count(), 0u);
}

// Parts are compared as numbers from A1 down, so 9 comes before 10 and 65535 after 2, unlike a
// text sort of the dotted form.
TEST(TagTreeLists, SortIsNumericPartByPart) {
    TA4List list(8);
    for (const auto& r :
         {A4(1, 1, 2, 3), A4(1, 1, 1, 10), A4(1, 1, 1, 9), A4(0xFFFF, 1, 1, 1), A4(2, 0, 0, 0)})
        list.Put(r);
    list.Sort();
    EXPECT_EQ(Addresses(list),
              (std::vector<std::string>{"1.1.1.9", "1.1.1.10", "1.1.2.3", "2.0.0.0", "65535.1.1.1"}));
}

// NzTagTree holds one list per level, A1 to A4, and SortAll and ClearAll apply to each of them.
TEST(TagTreeLists, SortAllAndClearAllTouchEveryLevel) {
    NzTagTree tree;
    SConfigA1 one;
    one.A1 = 2;
    tree.A1.Put(one);
    one.A1 = 1;
    tree.A1.Put(one);
    tree.A3.Put(A3(1, 1, 2));
    tree.A3.Put(A3(1, 1, 1));
    tree.SortAll();
    EXPECT_EQ(tree.A1.Snapshot()[0].A1, 1);
    EXPECT_EQ(tree.A3.Snapshot()[0].A3, 1);
    tree.ClearAll();
    EXPECT_EQ(tree.A1.Count() + tree.A2.Count() + tree.A3.Count() + tree.A4.Count(), 0u);
}

// The link thread fills a list while a window reads snapshots of it.
TEST(TagTreeLists, SnapshotsWhileAnotherThreadPuts) {
    TA4List list(16);
    std::thread writer([&] {
        for (std::uint16_t i = 1; i <= 3000; ++i)
            list.Put(A4(1, 1, 1, i));
    });
    std::size_t last = 0;
    // Each snapshot must be an unbroken prefix of the puts: never shorter than the one before,
    // with item i holding A4 = i + 1, so no gap or half-added item shows. The loop ends once all
    // 3000 are seen.
    while (last < 3000) {
        const auto snapshot = list.Snapshot();
        ASSERT_GE(snapshot.size(), last);
        for (std::size_t i = 0; i < snapshot.size(); ++i)
            ASSERT_EQ(snapshot[i].A4, i + 1);
        last = snapshot.size();
    }
    writer.join();
}
