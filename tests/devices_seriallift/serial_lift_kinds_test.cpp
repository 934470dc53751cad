// Which poll a serial lift gets, and what the whole poll makes of its result.
#include "tests/devices_seriallift/serial_lift_fixture.h"

#include <algorithm>

TEST_F(SerialLiftTest, ATypeAboveFourIsPolledLikeALiftWithoutSerialChannel) {
    MakeLift(5);
    Fast = false;
    Block([](SimDevice& d) { d.Commands[5] = {0, 0}; });
    TakeRequests();
    EXPECT_EQ(PollOnce(), 1);
    const std::vector<std::string> requests = TakeRequests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "X 11 05 00"), requests.end());
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return r.find("X 12") == 0; }),
              0);
    EXPECT_EQ(SerialType(), 5);
}

// The lift's link history follows the controller: the two "no answer" results shift it differently.
TEST_F(SerialLiftTest, TheWholePollKeepsTheControllerHistory) {
    MakeLift(SerialLiftType::Ukl);
    point->KindArea.BzlType = 5;
    Controller([](SimDevice& d) { d.CommandParams[{14, 5}] = {0, 0x21}; });
    Poll();
    EXPECT_EQ(point->LiftAnswerHistory & 1u, 1u);
    EXPECT_EQ(point->AnswerHistory & 1u, 1u);
    Controller([](SimDevice& d) { d.CommandParams[{14, 5}] = {255, 0}; });
    Poll();
    EXPECT_EQ(point->LiftAnswerHistory & 3u, 2u) << "the block answered, the controller did not";
    EXPECT_EQ(point->AnswerHistory & 3u, 3u);
    EXPECT_GE(window.Count(WM_OBJECT_STATE), 2);
}
