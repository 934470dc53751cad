// Type 3 ("EC700"): the lift state from the words of the duplex data block at the controller's address on
// the same line.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "tests/devices_seriallift/serial_lift_fixture.h"

namespace {

// Lifts of serial type Ec700, whose state is read from a duplex data block record in PointList
// rather than from the line.
class Ec700Test : public SerialLiftTest {
protected:
    void SetUp() override {
        SerialLiftTest::SetUp();
        MakeLift(SerialLiftType::Ec700);
    }
    // The poll finds this record through PointList by its line and address.
    std::shared_ptr<TGraphPoint> AddDataBlock(std::uint8_t luch, std::uint8_t adr) {
        auto block = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "ЕС700", 0);
        block->SetType(KindDuplexBlock);
        block->Luch = luch;
        block->Adr = adr;
        PointList.Add(block);
        return block;
    }
    // Fills words 0, 1 and 3 and marks the data valid; word 2 keeps whatever it had.
    static void Words(TGraphPoint& block, std::uint16_t w0, std::uint16_t w1, std::uint16_t w3) {
        block.KindArea.RrWords[0] = w0;
        block.KindArea.RrWords[1] = w1;
        block.KindArea.RrWords[3] = w3;
        block.KindArea.DataValid = 1;
    }
};

} // namespace

TEST_F(Ec700Test, TheWordsOfTheDataBlockMakeTheState) {
    AddDataBlock(1, ControllerAt)->KindArea.DataValid = 1; // another line
    EXPECT_EQ(PollTimes(2), (std::vector<int>{0, 0})) << "no data block at the address on this line";

    const std::shared_ptr<TGraphPoint> data = AddDataBlock(0, ControllerAt);
    EXPECT_EQ(PollOnce(), 0) << "its data are not valid yet";
    // Word 0's high byte 5 becomes the floor; word 3 splits into SerialStatus 0x34 (low byte) and
    // SerialFault[0] 0x12 (high byte).
    Words(*data, 0x0501, 0x0020, 0x1234);
    EXPECT_EQ(PollOnce(), 1);
    const TKindArea& k = point->KindArea;
    EXPECT_EQ(k.Floor, 5);
    EXPECT_TRUE(NewBit(StateBit::Moving));
    EXPECT_TRUE(NewBit(StateBit::DoorOpen));
    EXPECT_TRUE(NewBit(StateBit::Fault));
    EXPECT_EQ(k.SerialStatus, 0x34);
    EXPECT_EQ(k.SerialFault[0], 0x12);

    // All-clear words clear the movement, door and fault bits and the serial status and fault.
    Words(*data, 0x0300, 0x0000, 0);
    EXPECT_EQ(PollOnce(), 1);
    EXPECT_EQ(k.Floor, 3);
    EXPECT_FALSE(NewBit(StateBit::Moving));
    EXPECT_FALSE(NewBit(StateBit::DoorOpen));
    EXPECT_FALSE(NewBit(StateBit::Fault));
    EXPECT_EQ(k.SerialStatus, 0);
    EXPECT_EQ(k.SerialFault[0], 0);

    // Adr485 0 leaves no data block to look for, so the poll gives 0.
    point->KindArea.Adr485 = 0;
    EXPECT_EQ(PollOnce(), 0) << "no controller address";
}
