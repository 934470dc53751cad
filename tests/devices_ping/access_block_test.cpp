// Ethernet access blocks (kind 18): the status poll, bad answers, key events and output orders, against
// a block played on 127.0.0.1.
#include "core/keys/touch_keys.h"
#include "core/keys/touch_keys_registry.h"
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "journal/journal_kinds.h"
#include "tests/devices_ping/access_block_peer.h"
#include "tests/devices_ping/ping_fixture.h"

#include <chrono>
#include <thread>

namespace {

// Status answer wait in ms; tests that expect failures or retries pass 100 instead, so silent
// turns end quickly.
constexpr std::int32_t AnswerTimeOut = 2000;
// Key group of the block; keys registered with this group open the door.
constexpr std::uint8_t ReaderGroup = 3;

using Record = TKindArea::StatusRecordBytes;

// The last byte is the 1-Wire CRC-8 of the first seven, so the check passes unless a test flips
// bits of byte 7.
KeyCode ValidCode(std::uint8_t serial) {
    KeyCode code = {0x01, serial, 0x22, 0x33, 0x44, 0x55, 0x66, 0};
    code[7] = OneWireCrc8(code.data(), 7);
    return code;
}

// A status record that shows a key presented (event counter 1) and the given outputs on.
Record RecordWithKey(const KeyCode& code, std::uint8_t outputs = 0) {
    // The filler 0xA0 + i makes every byte distinct, so a stored copy that is shifted or only
    // partly written would not compare equal.
    Record record{};
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(0xA0 + i);
    std::copy(code.begin(), code.end(), record.begin() + AccessBlockPeer::KeyCodeByte);
    record[AccessBlockPeer::EventCountByte] = 1;
    record[AccessBlockPeer::OutputsByte] = outputs;
    return record;
}

// Adds a holder to the TmCodes registry; a failed Add is a fatal failure that only returns from
// this helper.
void Register(const KeyCode& code, std::uint8_t group, const std::string& name) {
    TMCODE holder;
    holder.Name = name;
    holder.Code = code;
    holder.Group = group;
    ASSERT_TRUE(TmCodes.Add(holder));
}

std::vector<AccessBlockPeer::Packet> PacketsOf(const AccessBlockPeer& peer, char code) {
    std::vector<AccessBlockPeer::Packet> found;
    for (const AccessBlockPeer::Packet& p : peer.Packets())
        if (p.Code == static_cast<std::uint8_t>(code))
            found.push_back(p);
    return found;
}

class AccessBlockTest : public PingThreadTest {
protected:
    // A device at the loopback, put in ReaderGroup so keys registered there count as its own.
    std::shared_ptr<TGraphPoint> AddBlock(std::int32_t timeOut = AnswerTimeOut) {
        auto block = AddDevice(KindAccessBlock, "Проходная", "127.0.0.1", timeOut);
        block->KindArea.KeyGroup = ReaderGroup;
        return block;
    }
    // Sends the blocks' packets to the peer's port.
    void StartBlocks() {
        PingThreadSettings settings;
        settings.AccessBlockPort = Peer.Port();
        Start(settings);
    }

    AccessBlockPeer Peer;
};

} // namespace

TEST_F(AccessBlockTest, StatusAnswersKeepTheLinkAndTheStatusRecord) {
    const Record record = RecordWithKey(ValidCode(7), 0x05);
    Peer.SetRecord(record);
    auto block = AddBlock();
    // Starts without link, so the test shows good answers clearing NoAnswer.
    block->NewState = StateBit::NoAnswer;
    StartBlocks();
    ASSERT_TRUE(WaitStatuses(block, 3));
    // Stops the thread first, so the fields read below no longer change.
    Thread.reset();
    EXPECT_EQ(block->NewState.load() & StateBit::NoAnswer, 0u);
    // Equal histories mean every poll so far was answered.
    EXPECT_EQ(block->AnswerHistory.load(), block->PollHistory.load());
    Record stored{};
    ASSERT_TRUE(block->KindArea.GetStatusRecord(stored));
    EXPECT_EQ(stored, record);
    // The counter is taken from the record's event byte, 1.
    EXPECT_EQ(block->KindArea.EventCount.load(), 1);
    EXPECT_GE(ObjectStates(block), 3);
    // Every packet is well formed, carries no data and counts up the socket's sequence.
    const auto statuses = PacketsOf(Peer, 'S');
    ASSERT_GE(statuses.size(), 3u);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_TRUE(statuses[i].WellFormed) << i;
        EXPECT_TRUE(statuses[i].Data.empty()) << i;
        if (i > 0)
            EXPECT_EQ(statuses[i].Sequence, static_cast<std::uint8_t>(statuses[i - 1].Sequence + 1)) << i;
    }
    EXPECT_EQ(Peer.Packets().size(), statuses.size());
}

class BadStatusAnswerTest : public AccessBlockTest,
                            public ::testing::WithParamInterface<AccessBlockPeer::Answer> {};

TEST_P(BadStatusAnswerTest, CountsAsNoAnswerAndNeitherStoresTheRecordNorOpensTheDoor) {
    // The answer would show a key of the reader's own group: used, it would open the door.
    const KeyCode code = ValidCode(9);
    Register(code, ReaderGroup, "Петров");
    Peer.SetRecord(RecordWithKey(code));
    Peer.SetAnswer(GetParam());
    // A 100 ms wait lets the Silent turns end quickly.
    auto block = AddBlock(100);
    // 5 differs from the record's 1; had a bad answer been used, the counter would now read 1.
    block->KindArea.EventCount = 5;
    StartBlocks();
    ASSERT_TRUE(WaitStatuses(block, 2));
    EXPECT_NE(block->NewState.load() & StateBit::NoAnswer, 0u);
    EXPECT_EQ(block->AnswerHistory.load() & 3u, 0u);
    EXPECT_FALSE(block->KindArea.HasStatusRecord());
    EXPECT_EQ(block->KindArea.EventCount.load(), 5);
    // No output packet, so the key in the rejected record did not open the door.
    EXPECT_EQ(Peer.Count('N'), 0);
    EXPECT_TRUE(Journal().empty());

    // Once the block answers properly again, whatever it sent before is gone and the link is back.
    Peer.SetAnswer(AccessBlockPeer::Answer::Good);
    // Restores the normal wait before expecting the link back.
    block->KindArea.TimeOut = AnswerTimeOut;
    ASSERT_TRUE(WaitUntil([&] { return (block->NewState.load() & StateBit::NoAnswer) == 0; }));
    Thread.reset();
    EXPECT_TRUE(block->KindArea.HasStatusRecord());
}

INSTANTIATE_TEST_SUITE_P(Answers, BadStatusAnswerTest,
                         ::testing::Values(AccessBlockPeer::Answer::Short, AccessBlockPeer::Answer::Long,
                                           AccessBlockPeer::Answer::WrongSequence,
                                           AccessBlockPeer::Answer::WrongCode,
                                           AccessBlockPeer::Answer::Silent));

struct KeyCase {
    const char* Title;
    bool GoodCrc;
    int RegisteredGroup; // -1 = not registered
    std::int32_t JournalValue;
    bool DoorOpened;
};

class KeyEventTest : public AccessBlockTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEventTest, JournalsTheKeyAndOpensTheDoorOnlyForItsOwnGroup) {
    const KeyCase& c = GetParam();
    KeyCode code = ValidCode(0x42);
    // Flipping all bits of the CRC byte makes the code fail its check.
    if (!c.GoodCrc)
        code[7] ^= 0xFF;
    if (c.RegisteredGroup >= 0)
        Register(code, static_cast<std::uint8_t>(c.RegisteredGroup), "Сидоров Иван");
    Peer.SetRecord(RecordWithKey(code));
    auto block = AddBlock();
    // Starts unlike the record's 1, so the first good answer shows a new event. After it the
    // counter matches, and later polls journal nothing more, hence one entry after three statuses.
    block->KindArea.EventCount = 5;
    StartBlocks();
    ASSERT_TRUE(WaitStatuses(block, 3));
    Thread.reset();

    EXPECT_EQ(block->KindArea.EventCount.load(), 1);
    EXPECT_EQ(block->NewState.load() & StateBit::NoAnswer, 0u);
    const std::vector<JOURNALREC> journal = Journal();
    // A key failing its check is not journalled here, yet the counter still follows the record.
    if (!c.GoodCrc) {
        EXPECT_TRUE(journal.empty());
    } else {
        ASSERT_EQ(journal.size(), 1u);
        TMCODE key;
        key.Code = code;
        const std::string expected =
            c.RegisteredGroup >= 0 ? key.CodeText() + " Сидоров Иван" : key.CodeText();
        EXPECT_EQ(journal[0].Kind, JK_CODE_KEY);
        EXPECT_EQ(journal[0].Name, "Проходная");
        EXPECT_EQ(journal[0].Location, expected);
        EXPECT_EQ(journal[0].Value, c.JournalValue);
    }
    const auto outputs = PacketsOf(Peer, 'N');
    if (c.DoorOpened) {
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_TRUE(outputs[0].WellFormed);
        // Opening the door is output 0 with value 30, the value that sets a bit in the peer.
        EXPECT_EQ(outputs[0].Data, (std::vector<std::uint8_t>{0, 30}));
    } else {
        EXPECT_TRUE(outputs.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEventTest,
                         ::testing::Values(KeyCase{"OwnGroup", true, ReaderGroup, 1, true},
                                           KeyCase{"OtherGroup", true, 6, 2, false},
                                           KeyCase{"NotRegistered", true, -1, 0, false},
                                           KeyCase{"BadCrc", false, ReaderGroup, 0, false}),
                         [](const auto& info) { return std::string(info.param.Title); });

TEST_F(AccessBlockTest, UnacknowledgedDoorOutputTakesTheSameKeyEventAgain) {
    const KeyCode code = ValidCode(0x11);
    Register(code, ReaderGroup, "Орлов");
    Peer.SetRecord(RecordWithKey(code));
    // Door packets go unanswered, so the key event is not consumed and the block counts as not
    // answering.
    Peer.SetAcknowledgeOrders(false);
    auto block = AddBlock(100);
    block->KindArea.EventCount = 5;
    StartBlocks();
    ASSERT_TRUE(WaitUntil([&] { return Peer.Count('N') >= 2; }));
    // The counter is unchanged, so the next poll takes the same event again.
    EXPECT_EQ(block->KindArea.EventCount.load(), 5);
    EXPECT_NE(block->NewState.load() & StateBit::NoAnswer, 0u);

    Peer.SetAcknowledgeOrders(true);
    ASSERT_TRUE(WaitUntil([&] { return block->KindArea.EventCount.load() == 1; }));
    Thread.reset();
    EXPECT_GE(Journal().size(), 3u); // once per try, the last one acknowledged
}

struct OutputCase {
    const char* Title;
    std::uint8_t ShownOn; // output bits of the status record
    std::uint8_t OnOrder;
    std::uint8_t OffOrder;
    std::vector<std::uint8_t> Sent; // data of the output packet, empty = none
    std::uint8_t ShownAfter;
};

class OutputOrderTest : public AccessBlockTest, public ::testing::WithParamInterface<OutputCase> {};

// ShownOn is the record's outputs byte. A packet goes out only for a bit whose state differs from
// its order, and both order masks are cleared either way.
TEST_P(OutputOrderTest, SwitchesOnlyWhatTheRecordDoesNotShowAndDropsTheOrders) {
    const OutputCase& c = GetParam();
    Record record{};
    record[AccessBlockPeer::OutputsByte] = c.ShownOn;
    Peer.SetRecord(record);
    auto block = AddBlock();
    block->KindArea.OutputsOnOrder = c.OnOrder;
    block->KindArea.OutputsOffOrder = c.OffOrder;
    StartBlocks();
    ASSERT_TRUE(WaitStatuses(block, 2));
    Thread.reset();
    EXPECT_EQ(block->KindArea.OutputsOnOrder.load(), 0);
    EXPECT_EQ(block->KindArea.OutputsOffOrder.load(), 0);
    const auto outputs = PacketsOf(Peer, 'N');
    if (c.Sent.empty()) {
        EXPECT_TRUE(outputs.empty());
    } else {
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].Data, c.Sent);
    }
    Record stored{};
    ASSERT_TRUE(block->KindArea.GetStatusRecord(stored));
    // A later status poll stored the byte the peer changed when it acknowledged; in OffWhenOn this
    // is 0x04 rather than the 0x0C shown before.
    EXPECT_EQ(stored[AccessBlockPeer::OutputsByte], c.ShownAfter);
}

INSTANTIATE_TEST_SUITE_P(Orders, OutputOrderTest,
                         ::testing::Values(OutputCase{"OnWhenAlreadyOn", 0x04, 0x04, 0, {}, 0x04},
                                           OutputCase{"OnAndOffTogether", 0x00, 0x04, 0x04, {2, 30}, 0x04},
                                           OutputCase{"OffWhenOn", 0x0C, 0, 0x08, {3, 0}, 0x04},
                                           OutputCase{"OffWhenAlreadyOff", 0x00, 0, 0x02, {}, 0x00}),
                         [](const auto& info) { return std::string(info.param.Title); });

TEST_F(AccessBlockTest, UnacknowledgedOutputOrderStaysForTheNextPoll) {
    Peer.SetAcknowledgeOrders(false);
    auto block = AddBlock(100);
    block->KindArea.OutputsOnOrder = 0x02;
    StartBlocks();
    ASSERT_TRUE(WaitUntil([&] { return Peer.Count('N') >= 2; }));
    // Unacknowledged, the order mask stays and is sent again on the next poll.
    EXPECT_EQ(block->KindArea.OutputsOnOrder.load(), 0x02);
    Peer.SetAcknowledgeOrders(true);
    ASSERT_TRUE(WaitUntil([&] { return block->KindArea.OutputsOnOrder.load() == 0; }));
    Thread.reset();
    // 0x02 is output 1, switched on in the peer's record once the order is acknowledged.
    EXPECT_EQ(Peer.Record()[AccessBlockPeer::OutputsByte], 0x02);
}

TEST_F(AccessBlockTest, RestartAndCloseOrdersAreCarriedOutOnce) {
    auto block = AddBlock();
    StartBlocks();
    ASSERT_TRUE(WaitStatuses(block, 1));
    // The restart packet carries one data byte, 50, and goes out once before the order is cleared.
    block->KindArea.RestartOrder = 1;
    ASSERT_TRUE(WaitUntil([&] { return Peer.Count('O') >= 1 && block->KindArea.RestartOrder.load() == 0; }));
    // A changed address: the socket is closed once, opened again, and the block polled as before.
    const std::shared_ptr<TUDP> socket = block->GetSocket();
    block->KindArea.CloseSocket = 1;
    ASSERT_TRUE(WaitUntil([&] { return block->KindArea.CloseSocket.load() == 0; }));
    const int statuses = block->KindArea.StatusCount.load();
    ASSERT_TRUE(WaitStatuses(block, statuses + 2));
    Thread.reset();
    // The block keeps the same socket object across the close.
    EXPECT_EQ(block->GetSocket(), socket);
    EXPECT_EQ(block->NewState.load() & StateBit::NoAnswer, 0u);
    const auto restarts = PacketsOf(Peer, 'O');
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_TRUE(restarts[0].WellFormed);
    EXPECT_EQ(restarts[0].Data, (std::vector<std::uint8_t>{50}));
}

TEST_F(AccessBlockTest, TheTurnThatOpensTheSocketAsksNothing) {
    auto block = AddBlock();
    // A one-minute period with the last poll 61 s ago makes the block due on the first pass.
    block->KindArea.Period = 60000;
    const std::uint32_t due = GetTickCount() - 61000;
    block->KindArea.LastPollTick = due;
    auto marker = AddBlock(); // polled on every pass: counts the passes
    StartBlocks();
    // LastPollTick moves on the turn that only opens the socket.
    ASSERT_TRUE(WaitUntil([&] { return block->KindArea.LastPollTick.load() != due; }));
    EXPECT_TRUE(block->GetSocket());
    // The next due turn is a minute away: a whole pass later nothing has gone to the block.
    ASSERT_TRUE(WaitStatuses(marker, marker->KindArea.StatusCount.load() + 2));
    // Pausing keeps the counts still while they are compared.
    ASSERT_TRUE(Thread->RequestPause());
    EXPECT_EQ(PacketsOf(Peer, 'S').size(), static_cast<std::size_t>(marker->KindArea.StatusCount.load()))
        << "only the other block's statuses";
    Thread->ReleasePause();
    EXPECT_EQ(block->KindArea.StatusCount.load(), 0);
    EXPECT_EQ(block->PollHistory.load(), 0u);

    // Due again; now the status goes out on the already open socket.
    block->KindArea.LastPollTick = GetTickCount() - 61000;
    ASSERT_TRUE(WaitStatuses(block, 1));
    Thread.reset();
    EXPECT_EQ(block->NewState.load() & StateBit::NoAnswer, 0u);
}
