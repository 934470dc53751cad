// Every record of the monitoring link against its pinned byte image, built and read back.
#include "remote/monitoring/nz_records.h"
#include "tests/remote_monitoring/hex_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// One record kind under test: the image ToBytes gives, the hand-written image, a round trip
// through FromBytes, and the size and id the type declares.
struct RecordCase {
    std::string Name;
    std::string Built;                                 // the record built by the code
    std::string Pinned;                                // its image, written out by hand
    std::function<std::string(std::string_view)> Back; // read from bytes and built again
    // Size and Id come from the record type's static members, so the test can compare them with
    // the size table and with the image's first byte.
    std::size_t Size;
    std::uint8_t Id;
};

// Builds a case from any record type R that offers ToBytes, a static FromBytes, Size and Id; the
// lambda captures nothing, so Back re-parses whatever bytes it gets as an R and serialises them
// again.
template <class R> RecordCase Case(std::string name, const R& record, std::string_view pinned) {
    return {std::move(name),  record.ToBytes(),
            HexBytes(pinned), [](std::string_view bytes) { return R::FromBytes(bytes).ToBytes(); },
            R::Size,          R::Id};
}

// Fields left unset keep each type's defaults, so the pinned images also fix those defaults, for
// example the bodies of SQueryA2 and SQueryA3, which are built with nothing set.
std::vector<RecordCase> Cases() {
    SRegister reg;
    reg.Byte1 = 2;
    reg.Login = "LIFT";
    reg.Password = "123";
    reg.Byte62 = 7;
    reg.Byte63 = 14;

    SRegisterReply reply;
    reply.ClientId = 7;
    reply.ServerTime = 45000.5;
    SRegisterReply refused;
    refused.ClientId = -1;

    SClientSetup setup;
    setup.Byte1 = 1;
    setup.Word2 = 1;

    SQueryA2 q2;
    SQueryA3 q3;
    SQueryA4 q4;
    q4.Byte7 = 2;

    SConfigA1 a1;
    a1.A1 = 0x0102;
    // The names here are UTF-8 Cyrillic; the images hold them as one byte per letter, the
    // Windows-1251 form named in a later test.
    a1.Name = "Дом";
    SConfigA2 a2;
    a2.A1 = 1;
    a2.A2 = 2;
    a2.Name = "A";
    SConfigA3 a3;
    a3.A1 = 1;
    a3.A2 = 2;
    a3.A3 = 3;
    a3.Name = "B";
    SConfigA4 a4;
    a4.A1 = 1;
    a4.A2 = 2;
    a4.A3 = 3;
    a4.A4 = 0x1234;
    a4.DType = 24;
    a4.Subsystem = 5;
    a4.Extra = 1;
    a4.Name = "Лифт 1";

    SDeleteItem del;
    del.Address = SVarAddr(5, 0, 0, 0);

    SChannelState state;
    state.ClientId = 7;
    // The time goes in through SetTime, and the image carries the same eight bytes that 45000.5
    // gives in SRegisterReply and SServerTime.
    state.SetTime(45000.5);
    state.A1 = 2;
    state.A2 = 1;
    state.A3 = 3;
    state.A4 = 4;
    state.DType = 24;
    state.State = 0;
    state.Value[0] = 5;
    SChannelState counter;
    counter.ClientId = -1;
    counter.A1 = 2;
    counter.A2 = 1;
    counter.A3 = 11;
    counter.A4 = 2;
    counter.DType = 5;
    counter.State = 3;
    // SetValue32 writes a signed 32-bit value into the value area, least significant byte first,
    // so -2 appears as FE FF FF FF.
    counter.SetValue32(-2);

    SControlCommand command;
    command.A1 = 2;
    command.A2 = 1;
    command.A3 = 3;
    command.A4 = 4;
    command.Code = 255;

    SServerTime time;
    time.Time = 45000.5;

    SAcknowledge ack;
    ack.Part = 0x0203;
    ack.AckedId = 34;

    // Each image begins with the record's id byte and has exactly Size bytes; a run written "00xN"
    // stands for N zero bytes, as in SRegister, where 6 + 36 + 3 + 17 + 2 + 8 = 72.
    return {
        Case("SRegister", reg, "01 02 4C 49 46 54 00x36 31 32 33 00x17 07 0E 00x8"),
        Case("SRegisterReply", reply, "02 07 00 00 00 00 00 00 00 00 10 F9 E5 40 00 00"),
        Case("SRegisterReply refused", refused, "02 FF FF FF FF 00x11"),
        Case("SClientSetup", setup, "0C 01 01 00"),
        Case("SQueryA1", SQueryA1{}, "03"),
        Case("SQueryA2", q2, "04 00 00"),
        Case("SQueryA3", q3, "05 00x4"),
        Case("SQueryA4", q4, "21 00x6 02 00x41"),
        Case("SConfigA1", a1, "07 02 01 C4 EE EC 00x47"),
        Case("SConfigA2", a2, "08 01 00 02 00 41 00x49"),
        Case("SConfigA3", a3, "09 01 00 02 00 03 00 42 00x49"),
        Case("SConfigA4", a4,
             "22 01 00 02 00 03 00 34 12 18 05 00 00 00 01 00 00 00 CB E8 F4 F2 20 31 00x82"),
        Case("SDeleteItem", del, "0B 05 00 00x6"),
        Case("SKeepAlive", SKeepAlive{}, "12"),
        Case("SChannelState", state,
             "14 07 00 00 00 00 00 00 00 10 F9 E5 40 02 00 01 00 03 00 04 00 18 00 05 00x15 00 00"),
        Case("SChannelState counter", counter,
             "14 FF FF FF FF 00x8 02 00 01 00 0B 00 02 00 05 03 FE FF FF FF 00x12 00 00"),
        Case("SControlCommand", command, "15 00x4 00x8 02 00 01 00 03 00 04 00 00 FF 00x16"),
        Case("SServerTime", time, "16 00 00 00 00 10 F9 E5 40 00x6"),
        Case("SAcknowledge", ack, "64 00 00 03 02 22 00x7"),
    };
}

} // namespace

// For each case, the built image must equal the pinned one. The pinned length must equal both the
// type's Size and NzStructSize of its id, and the first byte must be the id. Reading the pinned
// image and building it again must reproduce it; comparing hex text makes a failure show the
// differing bytes.
TEST(NzRecords, EveryRecordMatchesItsPinnedImageAndReadsBack) {
    for (const RecordCase& c : Cases()) {
        // Names the case in any failure, since one test walks all of them.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ToHex(c.Built), ToHex(c.Pinned));
        EXPECT_EQ(c.Pinned.size(), c.Size);
        EXPECT_EQ(NzStructSize(c.Id), c.Size);
        EXPECT_EQ(static_cast<std::uint8_t>(c.Pinned[0]), c.Id);
        EXPECT_EQ(ToHex(c.Back(c.Pinned)), ToHex(c.Pinned));
    }
}

// Records from the server are read field by field; the bytes around the fields hold non-zero
// filler to show that FromBytes does not use them.
TEST(NzRecords, ReadFieldsOfRecordsFromTheServer) {
    const SRegisterReply reply =
        SRegisterReply::FromBytes(HexBytes("02 F9 FF FF FF AA 00 00 00 00 10 F9 E5 40 BB CC"));
    // F9 FF FF FF read as a signed little-endian 32-bit value gives -7.
    EXPECT_EQ(reply.ClientId, -7);
    EXPECT_EQ(reply.ServerTime, 45000.5);

    // Bytes the workstation does not read may hold anything.
    const SControlCommand command = SControlCommand::FromBytes(
        HexBytes("15 11 22 33 44 00x8 02 00 01 00 03 00 04 00 99 07 88 77 66 00x13"));
    EXPECT_EQ(command.A1, 2);
    EXPECT_EQ(command.A2, 1);
    EXPECT_EQ(command.A3, 3);
    EXPECT_EQ(command.A4, 4);
    // Code is the second byte after A4; the byte just before it, 99 here, is not read.
    EXPECT_EQ(command.Code, 7);

    const SAcknowledge ack = SAcknowledge::FromBytes(HexBytes("64 FF FF 2A 00 08 01 02 03 04 05 06 07"));
    // Part is the little-endian pair after the two skipped FF bytes, so 2A 00 gives 42, and
    // AckedId is the byte after it, 08.
    EXPECT_EQ(ack.Part, 42);
    EXPECT_EQ(ack.AckedId, 8);

    const SConfigA4 item =
        SConfigA4::FromBytes(HexBytes("22 02 00 01 00 14 00 07 00 05 0C 00 00 00 02 00 00 00 "
                                      "D2 E5 EC EF 00 41 41 00x73 FFx8"));
    // Address() joins the four 16-bit parts, so 14 00 gives 20 and 07 00 gives 7.
    EXPECT_EQ(item.Address(), SVarAddr(2, 1, 20, 7));
    EXPECT_EQ(item.DType, 5);
    EXPECT_EQ(item.Subsystem, 12);
    EXPECT_EQ(item.Extra, 2);
    // Reading stops at the 00 terminator, so neither the 41 41 after it nor the FF bytes at the
    // end reach Name.
    EXPECT_EQ(item.Name, "Темп"); // up to the terminator
}

// A 60-character name is cut to the 49 characters from offset 3, and byte 52 stays zero, so the
// 50-byte field always keeps room for a terminator; reading back gives the 49-character cut.
TEST(NzRecords, TextsAreCutToTheirFieldAndZeroFilled) {
    SConfigA1 item;
    item.A1 = 1;
    item.Name = std::string(60, 'x');
    const std::string bytes = item.ToBytes();
    ASSERT_EQ(bytes.size(), SConfigA1::Size);
    EXPECT_EQ(bytes.substr(3, 49), std::string(49, 'x'));
    EXPECT_EQ(bytes[52], '\0');
    EXPECT_EQ(SConfigA1::FromBytes(bytes).Name, std::string(49, 'x'));

    // A character without a Windows-1251 form goes as "?".
    item.Name = "a€b✓";
    // The result shows that € has a Windows-1251 form and survives, while ✓ turns into "?".
    EXPECT_EQ(SConfigA1::FromBytes(item.ToBytes()).Name, "a€b?");
}

// Ids missing from this table, such as 0, 23 and 25 to 29, must give size 0, so NzStructSize
// frames no id outside it.
TEST(NzRecords, SizeTableFramesEveryKnownIdAndNothingElse) {
    const std::map<int, std::size_t> table = {
        {1, 72},  {2, 16},  {3, 1},  {4, 3},   {5, 5},   {6, 7},  {7, 53},  {8, 55},   {9, 57},  {10, 60},
        {11, 9},  {12, 4},  {13, 1}, {14, 17}, {15, 1},  {16, 1}, {17, 88}, {18, 1},   {19, 10}, {20, 41},
        {21, 39}, {22, 15}, {24, 1}, {30, 24}, {31, 19}, {32, 3}, {33, 49}, {34, 106}, {35, 43}, {100, 13}};
    for (int id = 0; id < 256; ++id) {
        SCOPED_TRACE(id);
        const auto found = table.find(id);
        EXPECT_EQ(NzStructSize(static_cast<std::uint8_t>(id)), found == table.end() ? 0u : found->second);
    }
}

// An address is four little-endian 16-bit parts, and Text prints them in decimal joined by dots;
// 65535 uses a part's full range.
TEST(NzRecords, AddressTextAndBytes) {
    const SVarAddr a(2, 1, 65535, 0);
    EXPECT_EQ(a.Text(), "2.1.65535.0");
    EXPECT_EQ(ToHex(a.ToBytes()), "02 00 01 00 FF FF 00 00");
    EXPECT_EQ(SVarAddr::FromBytes(a.ToBytes()), a);
    EXPECT_EQ(SVarAddr().Text(), "0.0.0.0");
}

// Numbers outside the name table, here 0 and 13, give "?".
TEST(NzRecords, SubsystemNames) {
    EXPECT_STREQ(NzSubsystemName(1), "Теплоснабжение");
    EXPECT_STREQ(NzSubsystemName(5), "Лифтовая диспетчеризация");
    EXPECT_STREQ(NzSubsystemName(12), "Система голосовой связи");
    EXPECT_STREQ(NzSubsystemName(0), "?");
    EXPECT_STREQ(NzSubsystemName(13), "?");
}
