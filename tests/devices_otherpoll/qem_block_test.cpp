// The indication/control block: identification, outputs active-low on the wire and sent only when they
// differ, the door signal by model, and the configuration bytes read on a refresh request.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "core/record/point_bits.h"
#include "devices/polls/field/other_device_poll.h"
#include "tests/support/device_simulator_line_blocks.h"

namespace {

bool HasCommand3(const std::vector<std::string>& requests) {
    return std::any_of(requests.begin(), requests.end(),
                       [](const std::string& r) { return r.starts_with("X 21 03"); });
}

} // namespace

TEST_F(OtherPollTest, QemBlockSendsItsWantedOutputsOnlyWhenTheyDiffer) {
    auto firmware = std::make_shared<SimQemBlock>();
    Sim([&] {
        firmware->Ident = 0x21;
        firmware->Outputs = 0x05;
        firmware->Inputs = 0x81;
        firmware->Temperature = 25;
    });
    const auto block = AddBlock(7, "ЧЭМ", firmware);
    TKindArea& k = block->KindArea;

    Poll(block); // identification: wanted and reported outputs are what the block has
    EXPECT_EQ(k.QemIdent, 0x21);
    EXPECT_EQ(k.Qem.Outputs, 0x05);
    EXPECT_EQ(k.Qem.Extra, 0x05);
    EXPECT_EQ(block->AnswerHistory, 1u);

    TakeRequests();
    Poll(block);
    EXPECT_FALSE(HasCommand3(TakeRequests())) << "outputs already as wanted";
    EXPECT_EQ(k.Qem.Inputs, 0x81);
    EXPECT_TRUE(k.Qem.IsInput(7));
    EXPECT_EQ(k.QemTempRaw, 25);

    k.Qem.SetOutput(1, true); // as a channel switch or the state window does
    Poll(block);
    const std::vector<std::string> r = TakeRequests();
    EXPECT_NE(std::find(r.begin(), r.end(), "X 21 03 F8"), r.end()) << "the inverse of 0x07";
    Sim([&] {
        EXPECT_EQ(firmware->Outputs, 0x07);
        EXPECT_EQ(firmware->OutputCommands, 1);
    });
    EXPECT_EQ(k.Qem.Extra, 0x05) << "reported as the block had them before the command";
    Poll(block);
    EXPECT_EQ(k.Qem.Extra, 0x07);
    EXPECT_FALSE(HasCommand3(TakeRequests()));
}

// Models up to identification 45 report a door contact (output line 3 active = closed is clear); later
// models have none.
TEST_F(OtherPollTest, QemDoorFlagDependsOnTheModel) {
    for (const std::uint8_t ident : {std::uint8_t{45}, std::uint8_t{46}}) {
        SCOPED_TRACE(int(ident));
        auto firmware = std::make_shared<SimQemBlock>();
        Sim([&] {
            firmware->Ident = ident;
            firmware->Outputs = 0x08;
        });
        const auto block = AddBlock(7, "ЧЭМ", firmware);
        Poll(block);
        Poll(block);
        EXPECT_EQ(block->KindArea.DoorFlag, ident <= QemNoDoorIdent ? 1 : 0);
        PointList.Clear();
    }
}

TEST_F(OtherPollTest, QemRefreshReadsTheConfigurationOnce) {
    auto firmware = std::make_shared<SimQemBlock>();
    Sim([&] { firmware->Config = {1, 2, 3, 4, 5, 6, 7, 8}; });
    const auto block = AddBlock(7, "ЧЭМ", firmware);
    Poll(block);
    block->Attrib |= AttribBit::Refresh;
    Poll(block);
    EXPECT_FALSE(block->Attrib & AttribBit::Refresh);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(block->KindArea.QemConfig[i], i + 1);
    Poll(block);
    Sim([&] { EXPECT_EQ(firmware->ConfigReads, 8); });
}
