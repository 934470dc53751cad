// The table from the new-object dialog's result code to what is made.
#include "core/record/point_bits.h"
#include "mainwindow/objects/new_object_choice.h"

#include <gtest/gtest.h>

namespace {

// Bit n of an attribute word, so that the table rows read as lists of bits.
constexpr std::uint32_t B(int n) {
    return 1u << n;
}
// Bits 7 and 30 appear in every device row except code 28, which has only bit 30.
constexpr std::uint32_t OffShown = B(7) | B(30);

TEST(NewObjectChoice, DeviceCodesGiveKindAndBits) {
    struct Row {
        int Code;
        int Kind;
        std::uint32_t Attrib;
    };
    // Codes 8, 9, 26, 27, 30, 31 and 40 to 49 are absent from the table because they lead to
    // another way or to nothing.
    const Row rows[] = {
        {0, 0, OffShown | B(3) | B(5) | B(6) | B(8) | B(9) | B(28)},
        {1, 0, OffShown | B(3) | B(5) | B(6) | B(8) | B(28)},
        {2, 0, OffShown | B(5) | B(8) | B(9) | B(28)},
        {3, 0, OffShown | B(5) | B(8) | B(28)},
        {4, 0, OffShown | B(5) | B(8) | B(9) | B(27) | B(28)},
        {5, 0, OffShown | B(5) | B(8) | B(27) | B(28)},
        {6, 4, OffShown},
        {7, 5, OffShown},
        {10, 6, OffShown},
        {11, 7, OffShown},
        {12, 8, OffShown | B(16)},
        {13, 8, OffShown | B(11)},
        {14, 12, OffShown},
        {15, 13, OffShown},
        {16, 14, OffShown | B(16) | B(28)},
        {17, 19, OffShown | B(5) | B(6)},
        {18, 22, OffShown | B(5) | B(16) | B(28)},
        {19, 23, OffShown | B(6)},
        {20, 1, OffShown},
        {21, 2, OffShown},
        {22, 3, OffShown},
        {23, 9, OffShown | B(14)},
        {24, 10, OffShown},
        {25, 11, OffShown},
        {28, 15, B(30)}, // a picture is switched on
        {29, 16, OffShown | B(12)},
        {50, 17, OffShown},
        {51, 18, OffShown},
        {100, 20, OffShown},
        {101, 21, OffShown | B(14)},
    };
    for (const Row& row : rows) {
        // The second argument is the plug-in count; 0 here shows that device codes do not depend
        // on it.
        const NewObjectChoice c = ChoiceOfResult(row.Code, 0);
        EXPECT_EQ(c.What, NewObjectChoice::Way::Object) << row.Code;
        EXPECT_EQ(c.Kind, row.Kind) << row.Code;
        EXPECT_EQ(c.Attrib, row.Attrib) << row.Code;
    }
}

TEST(NewObjectChoice, OtherWaysAndCodesThatNameNothing) {
    using Way = NewObjectChoice::Way;
    EXPECT_EQ(ChoiceOfResult(26, 0).What, Way::Graph);
    EXPECT_EQ(ChoiceOfResult(27, 0).What, Way::Text);
    EXPECT_EQ(ChoiceOfResult(30, 0).What, Way::MachineRoomTemplate);
    EXPECT_EQ(ChoiceOfResult(31, 0).What, Way::HoistTemplate);
    // With three plug-ins, code 41 chooses plug-in 1 and code 40 plug-in 0, so plug-in numbers
    // count from 40.
    const NewObjectChoice plugin = ChoiceOfResult(41, 3);
    EXPECT_EQ(plugin.What, Way::Plugin);
    EXPECT_EQ(plugin.Plugin, 1);
    EXPECT_EQ(ChoiceOfResult(40, 1).Plugin, 0);
    // These codes fall in the gaps around the ranges. Code 43 is past the last of three plug-ins,
    // which use 40 to 42.
    for (int code : {-1, 8, 9, 32, 39, 43, 52, 99, 102})
        EXPECT_EQ(ChoiceOfResult(code, 3).What, Way::Nothing) << code;
    EXPECT_EQ(ChoiceOfResult(40, 0).What, Way::Nothing) << "no plug-in loaded";
}

} // namespace
