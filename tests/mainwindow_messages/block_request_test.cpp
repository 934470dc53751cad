// Line requests of other programs: take, address, exchange and give back, only by the requester that
// holds the line; a requester that goes gives its lines back.
#include "mainwindow/messages/block_request.h"
#include "tests/mainwindow_messages/fake_request_lines.h"

#include <gtest/gtest.h>

namespace {

BlockRequest Req(std::uint8_t command, std::uint8_t line, std::uint8_t b1 = 0, std::uint8_t b0 = 0) {
    return BlockRequest{command, line, b1, b0};
}

class BlockRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Line = std::make_shared<FakeLine>();
        Lines.Lines[3] = Line;
    }
    FakeLines Lines;
    std::shared_ptr<FakeLine> Line;
    TBlockRequestHandler Handler{Lines};
};

TEST(BlockRequestParams, PackAndAnswer) {
    const BlockRequest r = BlockRequest::FromParam(0x03020110);
    EXPECT_EQ(r.Command, 3);
    EXPECT_EQ(r.Line, 2);
    EXPECT_EQ(r.B1, 1);
    EXPECT_EQ(r.B0, 0x10);
    EXPECT_EQ(r.ToParam(), 0x03020110u);
    const BlockAnswer a{0x03000001, 0x1234};
    EXPECT_EQ(BlockAnswer::FromResult(a.ToResult()).WParam, a.WParam);
    EXPECT_EQ(BlockAnswer::FromResult(a.ToResult()).LParam, a.LParam);
}

TEST_F(BlockRequestTest, TakeExchangeAndGiveBack) {
    BlockAnswer a = Handler.Handle(1, Req(0, 3, 140, 5));
    EXPECT_EQ(a.WParam, 1u);
    EXPECT_TRUE(Line->Paused);
    EXPECT_EQ(Line->Log, (std::vector<std::string>{"select 3", "threshold 140", "attempts 5"}));
    EXPECT_EQ(Handler.Handle(1, Req(2, 3, 0, 17)).WParam, 0x02000001u);
    a = Handler.Handle(1, Req(3, 3, 9, 1));
    EXPECT_EQ(a.WParam, 0x03000001u);
    EXPECT_EQ(a.LParam, 0x12u * 256 + 0x34u);
    EXPECT_EQ(Handler.Handle(1, Req(4, 3, 9, 2)).WParam, 0x04000001u);
    EXPECT_EQ(Line->Log.back(), "Z 17 9 2");
    Line->ExchangeFails = true;
    EXPECT_EQ(Handler.Handle(1, Req(3, 3, 9, 1)).WParam, 0x03000000u);
    EXPECT_EQ(Handler.Handle(1, Req(1, 3)).WParam, 0x01000001u);
    EXPECT_FALSE(Line->Paused);
    EXPECT_EQ(Handler.HeldLines(), 0u);
}

TEST_F(BlockRequestTest, SelectedLineOnlyChangedValuesAreSent) {
    Line->Selected = 3;
    Line->Threshold = 140;
    Line->Attempts = 4;
    EXPECT_TRUE(Handler.Handle(1, Req(0, 3, 140, 5)).Ok());
    EXPECT_EQ(Line->Log, std::vector<std::string>{"attempts 5"});
}

TEST_F(BlockRequestTest, Refusals) {
    // No thread serves the line: the command byte echoed, ok clear.
    EXPECT_EQ(Handler.Handle(1, Req(0, 9)).WParam, 0u);
    EXPECT_EQ(Handler.Handle(1, Req(3, 9)).WParam, 0x03000000u);
    // A line already paused cannot be taken.
    Line->Paused = true;
    EXPECT_FALSE(Handler.Handle(1, Req(0, 3)).Ok());
    Line->Paused = false;
    // A failed selection gives the line back.
    Line->SelectFails = true;
    EXPECT_FALSE(Handler.Handle(1, Req(0, 3)).Ok());
    EXPECT_FALSE(Line->Paused);
    Line->SelectFails = false;
    // Commands 1..4 only from the holder: another requester neither uses nor frees the line.
    ASSERT_TRUE(Handler.Handle(1, Req(0, 3)).Ok());
    for (std::uint8_t command = 1; command <= 4; ++command)
        EXPECT_FALSE(Handler.Handle(2, Req(command, 3)).Ok()) << int(command);
    EXPECT_FALSE(Handler.Handle(2, Req(0, 3)).Ok());
    EXPECT_TRUE(Line->Paused);
    // Giving back a line never taken does nothing.
    EXPECT_FALSE(Handler.Handle(2, Req(1, 4)).Ok());
    // Command 5 asks for the voice window; others above answer ok.
    EXPECT_EQ(Handler.Handle(2, Req(5, 0)).WParam, 0x05000000u);
    Lines.Voice = true;
    EXPECT_EQ(Handler.Handle(2, Req(5, 0)).WParam, 0x05000001u);
    EXPECT_EQ(Handler.Handle(2, Req(9, 0)).WParam, 0x09000001u);
}

TEST_F(BlockRequestTest, RequesterThatGoesGivesItsLinesBack) {
    auto other = std::make_shared<FakeLine>();
    Lines.Lines[4] = other;
    ASSERT_TRUE(Handler.Handle(1, Req(0, 3)).Ok());
    ASSERT_TRUE(Handler.Handle(2, Req(0, 4)).Ok());
    Handler.RequesterGone(1);
    EXPECT_FALSE(Line->Paused);
    EXPECT_TRUE(other->Paused);
    Handler.ReleaseAll();
    EXPECT_FALSE(other->Paused);
}

} // namespace
