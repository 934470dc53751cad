// Items of the server's tree created, renamed and deleted from the window thread.
#include "tests/remote_monitoring/nz_link_fixture.h"

#include <array>

namespace {

// Builds an A4 entry 2.1.a3.a4 with fixed DType, Subsystem and Extra; Extra 2 is checked in the
// server's copy.
SConfigA4 Variable(std::uint16_t a3, std::uint16_t a4, const char* name) {
    SConfigA4 r;
    r.A1 = 2;
    r.A2 = 1;
    r.A3 = a3;
    r.A4 = a4;
    r.DType = 10;
    r.Subsystem = 5;
    r.Extra = 2;
    r.Name = name;
    return r;
}

// One entry of every level under 2.1.3 and one under another A1.
void FillTree(NzTagTree& tree) {
    SConfigA1 a1;
    a1.A1 = 2;
    tree.A1.Put(a1);
    a1.A1 = 8;
    tree.A1.Put(a1);
    SConfigA2 a2;
    a2.A1 = 2;
    a2.A2 = 1;
    tree.A2.Put(a2);
    a2.A1 = 8;
    tree.A2.Put(a2);
    SConfigA3 a3;
    a3.A1 = 2;
    a3.A2 = 1;
    a3.A3 = 3;
    tree.A3.Put(a3);
    a3.A1 = 8;
    tree.A3.Put(a3);
    tree.A4.Put(Variable(3, 4, "t"));
    SConfigA4 other = Variable(3, 4, "o");
    other.A1 = 8;
    tree.A4.Put(other);
}

// Entry counts for the levels A1 to A4, the shape that the deletion rows compare against.
std::array<std::size_t, 4> Counts(NzTagTree& tree) {
    return {tree.A1.Count(), tree.A2.Count(), tree.A3.Count(), tree.A4.Count()};
}

} // namespace

// The server hands out parts counting from 100: the A4 item takes 100, the group 101 and the
// branch 102. The A1 node keeps its own A1 5 and uses none of them, or the group would have got
// 102.
TEST_F(NzLinkTest, NewItemsTakeThePartTheServerAssigns) {
    Server.SetNextAssignedPart(100);
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());

    SConfigA4 variable = Variable(3, 0, "Температура");
    ASSERT_TRUE(Link->AddA4Item(variable));
    EXPECT_EQ(variable.A4, 100);
    // The link files the item under its assigned address, so FindA4 finds it at 2.1.3.100.
    const auto found = Link->TagTree().A4.FindA4(2, 1, 3, 100);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name, "Температура");
    // The server saw the item with its last part 0.
    ASSERT_EQ(Server.Items().size(), 1u);
    EXPECT_EQ(SConfigA4::FromBytes(Server.Items()[0]).A4, 0);
    EXPECT_EQ(SConfigA4::FromBytes(Server.Items()[0]).Extra, 2);

    SConfigA1 node;
    node.A1 = 5;
    node.Name = "Узел";
    ASSERT_TRUE(Link->AddA1Item(node));
    EXPECT_EQ(node.A1, 5);

    // Sent again with the same address and a new name: renamed.
    SConfigA2 group;
    group.A1 = 5;
    group.A2 = 0;
    group.Name = "Группа";
    ASSERT_TRUE(Link->AddA2Item(group));
    EXPECT_EQ(group.A2, 101);
    group.Name = "Группа 2";
    // This second send already carries A2 101, so it updates the entry's name rather than adding
    // another.
    ASSERT_TRUE(Link->AddA2Item(group));
    ASSERT_EQ(Link->TagTree().A2.Count(), 1u);
    EXPECT_EQ(Link->TagTree().A2.Snapshot()[0].Name, "Группа 2");

    SConfigA3 branch;
    branch.A1 = 5;
    branch.A2 = 101;
    ASSERT_TRUE(Link->AddA3Item(branch));
    EXPECT_EQ(branch.A3, 102);
}

TEST_F(NzLinkTest, ItemsWithoutAnAcknowledgeFail) {
    // A 50 ms TimeOut makes the missing acknowledges fail fast. With either misbehaviour the call
    // fails, the part stays 0 and nothing enters the local tree.
    Setup.TimeOut = 50;
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    for (auto m : {MonitoringServer::Misbehaviour::ZeroPartAcknowledge,
                   MonitoringServer::Misbehaviour::NoItemAcknowledge}) {
        Server.SetMisbehaviour(m);
        SConfigA4 variable = Variable(3, 0, "x");
        EXPECT_FALSE(Link->AddA4Item(variable));
        EXPECT_EQ(variable.A4, 0);
        EXPECT_EQ(Link->TagTree().A4.Count(), 0u);
    }
    FillTree(Link->TagTree());
    SDeleteItem del;
    del.Address = SVarAddr(2, 0, 0, 0);
    // A deletion without an acknowledge removes nothing locally: all four levels keep their 2
    // entries.
    EXPECT_FALSE(Link->DeleteItem(del));
    EXPECT_EQ(Counts(Link->TagTree()), (std::array<std::size_t, 4>{2, 2, 2, 2}));
}

TEST_F(NzLinkTest, ItemOperationsFailAtOnceWhileNotRegistered) {
    Server.StopListening();
    // A 600000 ms TimeOut rules out failing by timeout within the test, so the false results come
    // from not being registered, since no server listens.
    Setup.TimeOut = 600000;
    StartLink(false);
    SConfigA1 node;
    EXPECT_FALSE(Link->AddA1Item(node));
    SDeleteItem del;
    del.Address = SVarAddr(1, 0, 0, 0);
    EXPECT_FALSE(Link->DeleteItem(del));
}

TEST_F(NzLinkTest, DeletionRemovesTheBranchFromTheLevelsAtAndBelowIt) {
    StartLink(false);
    ASSERT_TRUE(WaitRegistered());
    struct Row {
        SVarAddr Address;
        std::array<std::size_t, 4> Left;
    };
    const Row rows[] = {
        {SVarAddr(2, 0, 0, 0), {1, 1, 1, 1}}, // the whole node
        {SVarAddr(2, 1, 0, 0), {2, 1, 1, 1}},
        {SVarAddr(2, 1, 3, 0), {2, 2, 1, 1}},
        {SVarAddr(2, 1, 3, 4), {2, 2, 2, 1}},
        {SVarAddr(2, 0, 3, 0), {2, 2, 2, 2}}, // no such form: nothing local
        {SVarAddr(0, 0, 0, 0), {2, 2, 2, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Address.Text());
        // The tree is rebuilt for each row so every row starts from 2 entries per level.
        Link->TagTree().ClearAll();
        FillTree(Link->TagTree());
        SDeleteItem del;
        del.Address = row.Address;
        ASSERT_TRUE(Link->DeleteItem(del));
        EXPECT_EQ(Counts(Link->TagTree()), row.Left);
        EXPECT_EQ(Server.Deletions().back().Address, row.Address);
    }
}
