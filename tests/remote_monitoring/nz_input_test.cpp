// Framing of the server's stream into records.
#include "remote/monitoring/nz_input.h"
#include "tests/remote_monitoring/hex_bytes.h"

#include <gtest/gtest.h>

namespace {

// The size is passed as int, so one feed can hold only what an int can count.
void Feed(TCircleBuffer& input, const std::string& bytes) {
    input.Add(bytes.data(), static_cast<int>(bytes.size()));
}

std::string ControlCommandBytes(std::uint8_t code) {
    SControlCommand c;
    c.A1 = 2;
    c.A2 = 1;
    c.A3 = 3;
    c.A4 = 4;
    c.Code = code;
    return c.ToBytes();
}

} // namespace

// Trace: after 1 byte, and then after 38 of the 39, NzTakeRecord still answers Incomplete and
// removes nothing. The last byte plus 4 bytes of an acknowledge yield the command. Those 4 bytes
// stay buffered and answer Incomplete in turn.
TEST(NzInput, ARecordWaitsUntilAllItsBytesArrived) {
    TCircleBuffer input(16, 16, 0);
    NzServerRecord record;
    EXPECT_EQ(NzTakeRecord(input, record), NzTake::Empty);
    const std::string bytes = ControlCommandBytes(9);
    Feed(input, bytes.substr(0, 1));
    EXPECT_EQ(NzTakeRecord(input, record), NzTake::Incomplete);
    Feed(input, bytes.substr(1, 37));
    EXPECT_EQ(NzTakeRecord(input, record), NzTake::Incomplete);
    EXPECT_EQ(input.Count(), 38);
    Feed(input, bytes.substr(38) + SAcknowledge{}.ToBytes().substr(0, 4));
    ASSERT_EQ(NzTakeRecord(input, record), NzTake::Record);
    ASSERT_TRUE(std::holds_alternative<SControlCommand>(record));
    EXPECT_EQ(std::get<SControlCommand>(record).Code, 9);
    EXPECT_EQ(NzTakeRecord(input, record), NzTake::Incomplete);
    EXPECT_EQ(input.Count(), 4);
}

TEST(NzInput, EachServerRecordComesBackAsItsType) {
    TCircleBuffer input(16, 16, 0);
    SConfigA2 item;
    item.A1 = 4;
    item.A2 = 5;
    item.Name = "Корпус";
    SServerTime time;
    time.Time = 45000.25;
    SAcknowledge ack;
    ack.Part = 12;
    ack.AckedId = 34;
    Feed(input, item.ToBytes() + time.ToBytes() + ack.ToBytes());
    NzServerRecord record;
    ASSERT_EQ(NzTakeRecord(input, record), NzTake::Record);
    EXPECT_EQ(std::get<SConfigA2>(record).Name, "Корпус");
    ASSERT_EQ(NzTakeRecord(input, record), NzTake::Record);
    EXPECT_EQ(std::get<SServerTime>(record).Time, 45000.25);
    ASSERT_EQ(NzTakeRecord(input, record), NzTake::Record);
    EXPECT_EQ(std::get<SAcknowledge>(record).Part, 12);
    EXPECT_EQ(NzTakeRecord(input, record), NzTake::Empty);
}

// No leading byte here starts a known record. NzTakeRecord answers Garbage without removing
// anything, so all 40 bytes (1 + 39 of the command) remain, and throwing them away is up to the
// caller.
TEST(NzInput, GarbageIsReportedAndLeftForTheCaller) {
    TCircleBuffer input(16, 16, 0);
    NzServerRecord record;
    for (const char* first : {"00", "17", "FF", "65"}) {
        SCOPED_TRACE(first);
        input.Clear();
        Feed(input, HexBytes(first) + ControlCommandBytes(1));
        EXPECT_EQ(NzTakeRecord(input, record), NzTake::Garbage);
        EXPECT_EQ(input.Count(), 40);
    }
}

// A record of known size that is not handled is taken whole, so the one after it is framed again.
TEST(NzInput, UnhandledRecordsAreSkippedOnTheirBoundary) {
    TCircleBuffer input(16, 16, 0);
    Feed(input, HexBytes("06 01 02 03 04 05 06") + HexBytes("11 00x87") + SRegister{}.ToBytes() +
                    ControlCommandBytes(3));
    NzServerRecord record;
    // Each pair is the struct id and the whole record length that NzTakeRecord reports. It takes
    // exactly those bytes for each unhandled record, so the control command behind them is framed
    // correctly.
    const std::pair<int, std::size_t> expected[] = {{6, 7}, {17, 88}, {1, 72}};
    for (const auto& [id, size] : expected) {
        ASSERT_EQ(NzTakeRecord(input, record), NzTake::Record);
        ASSERT_TRUE(std::holds_alternative<NzUnhandledRecord>(record));
        EXPECT_EQ(std::get<NzUnhandledRecord>(record).StructId, id);
        EXPECT_EQ(std::get<NzUnhandledRecord>(record).Size, size);
    }
    ASSERT_EQ(NzTakeRecord(input, record), NzTake::Record);
    EXPECT_EQ(std::get<SControlCommand>(record).Code, 3);
}
