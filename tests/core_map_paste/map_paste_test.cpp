// Pasting copied objects: fresh names shared by copies that shared a name, links by name that follow the
// copies, addresses taken away, the right and bottom limits, and the linked objects of a polled block.
#include "core/map/map_paste.h"
#include "core/record/device_kinds.h"
#include "core/record/image_list.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stub image list whose fixed size gives the pasted objects their extent. The paste limits
// subtract this size from the area.
class Pictures : public TImageList {
public:
    Pictures(std::int32_t width, std::int32_t height) {
        Width_ = width;
        Height_ = height;
    }
    int Count() const override { return 2; }
};

// One shared 32-pixel list. Its size is why the right and bottom limits in the tests below are
// 800-32 and 600-32.
const Pictures Picture32(32, 32);

class MapPasteTest : public ::testing::Test {
protected:
    // PointList is global, so it is cleared on both sides of each test to keep objects from
    // passing between tests.
    void SetUp() override { PointList.Clear(); }
    void TearDown() override { PointList.Clear(); }

    static std::shared_ptr<TGraphPoint> Add(const std::string& name, std::uint8_t kind,
                                            std::int32_t left = 10, std::int32_t top = 10,
                                            std::int32_t page = 0) {
        auto p = std::make_shared<TGraphPoint>(HWND(7), left, page, name, top);
        p->SetType(kind);
        p->Images = &Picture32;
        PointList.Add(p);
        return p;
    }

    static std::vector<std::string> Names(const std::vector<std::shared_ptr<TGraphPoint>>& points) {
        std::vector<std::string> names;
        for (const auto& p : points)
            names.push_back(p->GetName());
        return names;
    }

    int Hints = 0;
    // Counts hint callbacks. Each pasted object calls it once, so three copies give 3.
    TPastedHint Hint = [this](TGraphPoint&) { ++Hints; };
    const TPasteArea Area{800, 600};
};

} // namespace

TEST_F(MapPasteTest, CopiesSharingANameShareOneFreshNameAndLinksFollow) {
    const auto a1 = Add("A", KindProgramPicture);
    const auto a2 = Add("A", KindProgramPicture);
    const auto b = Add("B", KindKeyReader);
    b->SetValueTemplate("A");
    // An offset of 100,0 onto page 1 moves every copy from Left 10 to 110.
    const auto pasted = PasteSelection({a1, a2, b}, 100, 0, Area, 1, Hint);

    ASSERT_EQ(pasted.size(), 3u);
    // The second "A" joins the map before the first, which takes the name last.
    EXPECT_EQ(Names(pasted), (std::vector<std::string>{"Новый", "Новый", "Новый 1"}));
    EXPECT_EQ(pasted[2], PointList.Snapshot().back());
    // The copy of b follows the copied "A" objects: its template names their fresh name, while b
    // itself still points at "A".
    EXPECT_EQ(pasted[2]->GetTemplate(), "Новый");
    EXPECT_EQ(b->GetTemplate(), "A") << "the source keeps its link";
    // Six records: the three sources plus their three copies.
    EXPECT_EQ(PointList.Count(), 6u);
    EXPECT_EQ(Hints, 3);
    for (const auto& p : pasted) {
        EXPECT_EQ(p->MapIndex, 1);
        EXPECT_EQ(p->Left, 110);
    }
}

// A line device's copy has its address set to 255 but keeps Luch. Other kinds keep Adr and
// subname, and every copy gets a new Id.
TEST_F(MapPasteTest, LineDevicesLoseTheirAddressOtherObjectsKeepTheirSettings) {
    const auto lift = Add("Лифт", KindLiftBlock);
    lift->Adr = 7;
    lift->Luch = 3;
    const auto picture = Add("Картинка", KindProgramPicture);
    picture->Adr = 9;
    picture->SetSubName("подпись");
    const auto pasted = PasteSelection({lift, picture}, 0, 0, Area, 0, Hint);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_TRUE(pasted[0]->IsLineDevice());
    EXPECT_EQ(pasted[0]->Adr, 255);
    EXPECT_EQ(pasted[0]->Luch, 3);
    EXPECT_EQ(pasted[1]->Adr, 9);
    EXPECT_EQ(pasted[1]->GetSubName(), "подпись");
    EXPECT_NE(pasted[0]->Id, lift->Id);
}

// "Новый" and "Новый 1" are taken, so the first paste gets "Новый 2". That copy is then on the
// map, so the next paste gets "Новый 3".
TEST_F(MapPasteTest, FreshNamesSkipThoseTaken) {
    Add("Новый", KindProgramPicture);
    Add("Новый 1", KindProgramPicture);
    const auto x = Add("X", KindProgramPicture);
    EXPECT_EQ(Names(PasteSelection({x}, 0, 0, Area, 0, Hint)), std::vector<std::string>{"Новый 2"});
    EXPECT_EQ(Names(PasteObject(x, 5, 5, 0, false, Hint)), std::vector<std::string>{"Новый 3"});
}

// Copies are clamped so they end inside the area: 700+200 becomes 800-32, and 500+200 becomes
// 600-32. Negative positions are left as they are: 10-50 gives -40.
TEST_F(MapPasteTest, CopiesStopAtTheRightAndBottomButNotAtTheLeft) {
    struct Row {
        const char* Case;
        std::int32_t Left, Top, OffsetX, OffsetY;
        std::int32_t ExpectedLeft, ExpectedTop;
    };
    const Row rows[] = {
        {"inside", 100, 100, 50, 20, 150, 120},
        {"past the right edge", 700, 100, 200, 0, 800 - 32, 100},
        {"past the bottom", 100, 500, 0, 200, 100, 600 - 32},
        {"past the left and top", 10, 10, -50, -40, -40, -30},
    };
    for (const Row& row : rows) {
        PointList.Clear();
        const auto source = Add("S", KindProgramPicture, row.Left, row.Top);
        const auto pasted = PasteSelection({source}, row.OffsetX, row.OffsetY, Area, 0, Hint);
        ASSERT_EQ(pasted.size(), 1u) << row.Case;
        EXPECT_EQ(pasted[0]->Left, row.ExpectedLeft) << row.Case;
        EXPECT_EQ(pasted[0]->Top, row.ExpectedTop) << row.Case;
    }
}

// PasteObject puts the block at 300,200 on page 2. When asked, it also copies objects sharing the
// block's name, keeping their offset: the picture at +40,-10 goes to 340,190. Both copies share
// one fresh name, and "Другой" is never copied.
TEST_F(MapPasteTest, OneObjectWithItsLinkedObjectsWhenAsked) {
    for (const bool copyLinked : {false, true}) {
        PointList.Clear();
        const auto block = Add("Лифт 1", KindLiftBlock, 100, 100);
        block->Adr = 4;
        Add("Лифт 1", KindProgramPicture, 140, 90);
        Add("Другой", KindProgramPicture, 0, 0);
        const auto pasted = PasteObject(block, 300, 200, 2, copyLinked, Hint);
        ASSERT_EQ(pasted.size(), copyLinked ? 2u : 1u);
        EXPECT_EQ(pasted[0]->GetName(), "Новый");
        EXPECT_EQ(pasted[0]->Adr, 255);
        EXPECT_EQ(pasted[0]->Left, 300);
        EXPECT_EQ(pasted[0]->MapIndex, 2);
        if (copyLinked) {
            EXPECT_EQ(pasted[1]->GetName(), "Новый");
            EXPECT_EQ(pasted[1]->Type, KindProgramPicture);
            EXPECT_EQ(pasted[1]->Left, 340);
            EXPECT_EQ(pasted[1]->Top, 190);
            EXPECT_EQ(pasted[1]->MapIndex, 2);
        }
    }
}

// An object already removed from PointList is skipped. The count of 2 is the kept object plus its
// one copy.
TEST_F(MapPasteTest, ObjectsDeletedSinceTheCopyAreNotPasted) {
    const auto gone = Add("Был", KindProgramPicture);
    const auto kept = Add("Есть", KindProgramPicture);
    ASSERT_TRUE(PointList.Remove(gone.get()));
    EXPECT_TRUE(PasteObject(gone, 1, 1, 0, true, Hint).empty());
    EXPECT_EQ(PasteSelection({gone, kept}, 0, 0, Area, 0, Hint).size(), 1u);
    EXPECT_EQ(PointList.Count(), 2u);
}
