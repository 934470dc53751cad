// Touch keys presented at the reader of a lift block, read during the block's poll: in every form of its
// status read, and by a running polling thread on every walk.
#include "tests/devices_liftpoll/lift_poll_fixture.h"

#include "core/record/ablift.h"
#include "core/record/point_bits.h"
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/polls/lifts/serial_lift_poll.h"
#include "journal/journal_kinds.h"
#include "tests/devices_otherpoll/other_poll_fixture.h"
#include "tests/support/device_simulator_key_readers.h"

namespace {

constexpr std::uint8_t KeyPresented = 0x40;   // Telemetry
constexpr std::uint8_t Status2 = 0x80 | 0x02; // inputs valid, the lift controller answers

std::vector<JOURNALREC> KeyJournal(const TempFolder& folder) {
    const std::string bytes = folder.Read("Lift.jur");
    std::vector<JOURNALREC> records;
    for (std::size_t at = 0; at + JOURNALREC_SIZE <= bytes.size(); at += JOURNALREC_SIZE) {
        JOURNALREC r = JOURNALREC::FromBytes(std::string_view(bytes).substr(at));
        if (r.Kind == JK_CODE_KEY)
            records.push_back(r);
    }
    return records;
}

void RegisterHolder(const KeyCode& code, const std::string& name) {
    TMCODE holder;
    holder.Name = name;
    holder.Code = code;
    ASSERT_TRUE(TmCodes.Add(holder));
}

class LiftBlockKeyTest : public LiftPollTest {
protected:
    void SetUp() override {
        LiftPollTest::SetUp();
        MainJournal.Open("Lift.jur");
        CurrentKey.Clear();
        EnableTouchMemory = true;
        firmware = std::make_shared<SimLiftKeyReader>();
        Device([&](SimDevice& d) { d.Behaviour = firmware; });
        reader = std::make_shared<TGraphPoint>(window.Handle, 0, 0, point->GetName(), 0);
        reader->SetType(21);
        reader->Attrib = 0;
        PointList.Add(reader);
    }
    void TearDown() override {
        CurrentKey.Clear();
        LiftPollTest::TearDown();
    }

    // The block reports a key at its reader in every form of its status read.
    void ReportKey(const KeyCode& code) {
        SetBlock(Status2, 0, 0, 0, 0, KeyPresented);
        Device([&](SimDevice& d) {
            d.Commands[1] = {Status2, 0};
            d.Commands[2] = {0, KeyPresented};
            d.Commands[5] = {0, 0};
            d.Commands[14] = {0, 0}; // a serial lift's controller: nothing to say
        });
        port.Sim.Change([&](SimLineController&) { firmware->Key = code; });
    }
    std::vector<std::uint8_t> TakeAnswers() {
        std::vector<std::uint8_t> answers;
        port.Sim.Change([&](SimLineController&) {
            answers = firmware->KeyAnswers;
            firmware->KeyAnswers.clear();
        });
        return answers;
    }

    std::shared_ptr<SimLiftKeyReader> firmware;
    std::shared_ptr<TGraphPoint> reader;
};

} // namespace

// The key is read after the telemetry byte, evaluated at the block's reader controller, journalled and
// answered, whichever way the block's status is read.
TEST_F(LiftBlockKeyTest, AKeyAtTheBlocksReaderIsReadDuringThePoll) {
    struct Form {
        const char* What;
        bool Fast;
        std::uint32_t Attrib;
    };
    const Form forms[] = {
        {"fast read", true, 0},
        {"slow read", false, 0},
        {"serial lift", true, AttribBit::SerialLift},
        {"input table", true, AttribBit::InputTable},
    };
    const std::uint32_t plain = point->Attrib.load();
    point->KindArea.SetSerialType(SerialLiftType::Ukl);
    point->SetAblift(ABLIFT{});
    std::uint32_t serial = 0x100;
    std::size_t journalled = 0;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.What);
        Fast = form.Fast;
        point->Attrib = plain | form.Attrib;
        reader->KindArea.KeyPending = 0;
        const KeyCode code = MakeKeyCode(0x01, ++serial);
        const std::string holder = "Жилец " + std::to_string(serial);
        RegisterHolder(code, holder);
        ReportKey(code);

        Poll();
        EXPECT_EQ(TakeAnswers(), std::vector<std::uint8_t>{1}) << "let in";
        EXPECT_EQ(reader->KindArea.KeyPending, 1);
        EXPECT_EQ(reader->KindArea.KeyAccepted, 1);
        EXPECT_EQ(reader->KindArea.GetKeyCode(), code);
        EXPECT_EQ(reader->GetCaptionText(), holder);
        EXPECT_EQ(CurrentKey.Get().Name, holder);
        const std::vector<JOURNALREC> journal = KeyJournal(folder);
        ASSERT_EQ(journal.size(), ++journalled);
        EXPECT_EQ(journal.back().Location, holder);
        EXPECT_EQ(journal.back().Value, 1);
        EXPECT_GT(point->AnswerHistory & 1u, 0u) << "the poll goes on after the key";
    }
}

// A running polling thread finds the reader controllers of the block being polled by its name on every
// walk, not only on the walk that first resolved the records' sources.
TEST(LiftBlockKeyThread, EachBlocksKeyReachesItsOwnReaderOnLaterWalks) {
    constexpr std::uint8_t First = 0x11, Second = 0x12;
    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
    EnableTouchMemory = true;
    Fast = true;
    MainJournal.Open("Lift.jur");
    const KeyCode code = MakeKeyCode(0x01, 0x5151);
    RegisterHolder(code, "Петров");

    SetSerialDevicePath(1, port.Sim.SlavePath());
    CMVINFO line;
    line.ComPort = 0;
    line.LuchNumbers = "1";
    ASSERT_TRUE(CmvInfoSave(line, 0));
    auto firmware = std::make_shared<SimLiftKeyReader>();
    port.Sim.Change([&](SimLineController& c) {
        for (const std::uint8_t address : {First, Second}) {
            SimDevice& d = c.Device(0, address);
            d.Commands[255] = {0x21, 0};
            d.Block = {Status2, 0, 0, 0, 0, 0, 0xE0};
        }
        c.Device(0, First).Behaviour = firmware;
    });
    std::vector<std::shared_ptr<TGraphPoint>> blocks;
    for (const auto& [name, address] : {std::pair{"Лифт 1", First}, std::pair{"Лифт 2", Second}}) {
        auto block = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        block->Type = 0;
        block->Luch = 0;
        block->Adr = address;
        block->Attem = 1;
        block->Attrib = AttribBit::LiftControllerPolled | LIFTBLOCK::ProtocolXAttrib;
        PointList.Add(block);
        blocks.push_back(block);
    }
    std::vector<std::shared_ptr<TGraphPoint>> readers;
    for (const char* name : {"Лифт 1", "Лифт 2"}) {
        auto reader = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        reader->SetType(21);
        reader->Attrib = 0;
        PointList.Add(reader);
        readers.push_back(reader);
    }

    Threads.CreateChannels();
    ComThread* thread = Threads.GetByIndex(0);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(port.Attach(*thread));
    Threads.ResumeAll();
    // One whole walk: every record has its source; then the key comes.
    const bool walked = window.PumpUntil([&] { return window.CycleEnds(0) >= 1; });
    port.Sim.Change([&](SimLineController& c) {
        firmware->Key = code;
        c.Device(0, First).Block[3] = KeyPresented;
    });
    std::vector<std::uint8_t> answers;
    const bool answered = walked && window.PumpUntil([&] {
        port.Sim.Change([&](SimLineController&) { answers = firmware->KeyAnswers; });
        return !answers.empty();
    });
    Threads.StopAll();
    Threads.WaitForStopped();
    window.Pump();
    PointList.Clear();
    ClearSerialDevicePaths();

    ASSERT_TRUE(walked);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answers.front(), 1);
    // The reader controllers are polled too and take their key state in at once: what stays is the key.
    EXPECT_EQ(readers[0]->GetCaptionText(), "Петров");
    EXPECT_EQ(readers[0]->KindArea.GetKeyCode(), code);
    EXPECT_EQ(readers[0]->KindArea.KeyAccepted, 1);
    EXPECT_NE(readers[1]->GetCaptionText(), "Петров") << "the other block's reader";
    const std::vector<JOURNALREC> journal = KeyJournal(folder);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().Location, "Петров") << "journalled at the reader controller";
}
