// Line and device selection on a serial line: the select byte under DTR, and the cached line settings.
#include "core/record/graph_point.h"
#include "simulated_line.h"

#include <string>
#include <vector>

using Requests = std::vector<std::string>;

namespace {

std::shared_ptr<TGraphPoint> Device(std::uint8_t luch, std::uint8_t adr, std::uint8_t pulseWidth,
                                    std::uint8_t porog, std::uint8_t attem, std::uint32_t attrib = 0) {
    auto point = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    point->Luch = luch;
    point->Adr = adr;
    point->PulseWidth = pulseWidth;
    point->Porog = porog;
    point->Attem = attem;
    point->Attrib = attrib;
    return point;
}

} // namespace

TEST_F(SimulatedLine, TheSelectByteGoesAloneUnderDtrAndOnlyOnce) {
    lines->ClearEvents();
    ASSERT_TRUE(block.SelectRay(2));
    EXPECT_EQ(block.CurrentLine, 2);
    EXPECT_EQ(lines->Events(), (std::vector<std::string>{"DTR=1", "W=02", "DTR=0"}));
    EXPECT_FALSE(lines->Dtr());
    lines->ClearEvents();
    ASSERT_TRUE(block.SelectRay(2));
    EXPECT_TRUE(lines->Events().empty());
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 02"}));
    EXPECT_EQ(sim.Snapshot().SelectedLine, 2);
}

TEST_F(SimulatedLine, AFailedSelectIsSentAgainNextTime) {
    sim.Change([](SimLineController& c) { c.Fault = SimFault::WrongLetter; }); // echo 0x23 for 0x03
    EXPECT_FALSE(block.SelectRay(3));
    EXPECT_EQ(block.CurrentLine, LIFTBLOCK::NoLine);
    EXPECT_FALSE(lines->Dtr());
    sim.Change([](SimLineController& c) { c.Fault = SimFault::Silent; });
    com->SetTimeout(ShortTimeoutMs);
    EXPECT_FALSE(block.SelectRay(3));
    com->SetTimeout(PortTimeoutMs);
    sim.Change([](SimLineController& c) { c.Fault = SimFault::None; });
    EXPECT_TRUE(block.SelectRay(3));
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 03", "SEL 03", "SEL 03"}));
}

TEST_F(SimulatedLine, TheLineBaseIsTakenFromTheSelectByte) {
    block.LineBase = 4; // lines 5, 6, 7, 8 of the line controller
    ASSERT_TRUE(block.SelectRay(5));
    EXPECT_EQ(block.CurrentLine, 5);
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 01"}));
}

TEST_F(SimulatedLine, Line256IsSelectedLikeAnyOther) {
    // Luch 255 equals the "no line" mark; it is selected all the same.
    block.LineBase = 250;
    ASSERT_TRUE(block.SelectRay(255));
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 05"}));
    ASSERT_TRUE(block.SelectRay(255));
    EXPECT_EQ(sim.Requests().size(), 1u);
}

TEST_F(SimulatedLine, DeviceSelectionSendsOnlyWhatChanged) {
    AddDevice(0, 17);
    AddDevice(0, 18);
    AddDevice(1, 17);
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x20, 3, LIFTBLOCK::ProtocolXAttrib)));
    EXPECT_EQ(block.Address, 17);
    EXPECT_EQ(block.ProtocolX, 1);
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 00", "I 05", "1 20", "E 03"}));
    const SimLineController state = sim.Snapshot();
    EXPECT_EQ(state.PulseWidth, 5);
    EXPECT_EQ(state.Threshold, 0x20);
    EXPECT_EQ(state.Attempts, 3);
    EXPECT_EQ(block.PulseWidth, 5);
    EXPECT_EQ(block.Threshold, 0x20);
    EXPECT_EQ(block.Attempts, 3);

    // Same line and settings: nothing at all.
    sim.ClearRequests();
    ASSERT_TRUE(block.SelectDevice(*Device(0, 18, 5, 0x20, 3)));
    EXPECT_EQ(block.Address, 18);
    EXPECT_EQ(block.ProtocolX, 0);
    EXPECT_TRUE(sim.Requests().empty());

    // Same line, another threshold: only the threshold.
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x30, 3)));
    EXPECT_EQ(sim.Requests(), (Requests{"1 30"}));

    // Another line: the select byte and all three again, in their order.
    sim.ClearRequests();
    ASSERT_TRUE(block.SelectDevice(*Device(1, 17, 5, 0x30, 3)));
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 01", "I 05", "1 30", "E 03"}));
}

TEST_F(SimulatedLine, ASettingTheLineControllerDidNotTakeGoesAgain) {
    AddDevice(0, 17);
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x20, 3)));
    sim.ClearRequests();

    // The threshold's echo comes back wrong: the selection still succeeds, the answer is not examined.
    sim.Change([](SimLineController& c) { c.Fault = SimFault::WrongValue; });
    EXPECT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x40, 3)));
    EXPECT_EQ(sim.Requests(), (Requests{"1 40"}));
    EXPECT_EQ(block.Threshold, 0x40);

    // The same device again: the threshold goes once more, and stops once it was taken.
    sim.Change([](SimLineController& c) { c.Fault = SimFault::None; });
    sim.ClearRequests();
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x40, 3)));
    EXPECT_EQ(sim.Requests(), (Requests{"1 40"}));
    sim.ClearRequests();
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x40, 3)));
    EXPECT_TRUE(sim.Requests().empty());

    // A failed attempts value stays the default count of the requests and goes again as well.
    sim.Change([](SimLineController& c) { c.Fault = SimFault::Truncate; });
    com->SetTimeout(ShortTimeoutMs);
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x40, 6)));
    com->SetTimeout(PortTimeoutMs);
    EXPECT_EQ(block.Attempts, 6);
    sim.Change([](SimLineController& c) { c.Fault = SimFault::None; });
    sim.ClearRequests();
    ASSERT_TRUE(block.SelectDevice(*Device(0, 17, 5, 0x40, 6)));
    EXPECT_EQ(sim.Requests(), (Requests{"E 06"}));
    EXPECT_EQ(sim.Snapshot().Attempts, 6);
}

TEST_F(SimulatedLine, DeviceSelectionFailsOnlyWithItsLine) {
    sim.Change([](SimLineController& c) { c.Fault = SimFault::Silent; });
    com->SetTimeout(ShortTimeoutMs);
    EXPECT_FALSE(block.SelectDevice(*Device(0, 17, 5, 0x20, 3)));
    EXPECT_EQ(sim.Requests(), (Requests{"SEL 00"}));
}
