// Keys presented at the reader of a lift block: the key read in both block types, the registry look-up,
// the journal, the reader controllers of the block, the key-holder card and the block's answer.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "core/record/point_bits.h"
#include "devices/polls/lifts/touch_key_poll.h"
#include "journal/journal_kinds.h"
#include "tests/support/device_simulator_key_readers.h"

namespace {

constexpr std::uint8_t KeyPresented = 0x40; // Telemetry

} // namespace

class TouchKeyTest : public OtherPollTest {
protected:
    void SetUp() override {
        OtherPollTest::SetUp();
        EnableTouchMemory = true;
        firmware = std::make_shared<SimLiftKeyReader>();
        lift = AddBlock(0, "Лифт 1", firmware);
        lift->Attrib |= AttribBit::LiftControllerPolled;
        lift->KindArea.Telemetry = KeyPresented;
    }
    void Present(const KeyCode& code, std::uint8_t readerNumber = 0) {
        Sim([&] {
            firmware->Key = code;
            firmware->ReaderNumber = readerNumber;
        });
    }
    // The key step of the lift block's poll, after its telemetry byte was read.
    void ReadKey() {
        MakeCurrent(lift);
        ASSERT_TRUE(thread.Block.SelectDevice(*lift));
        ReadBlockKey(thread);
        thread.Current.reset();
        window.Pump();
    }
    std::vector<std::uint8_t> Answers() {
        std::vector<std::uint8_t> answers;
        Sim([&] { answers = firmware->KeyAnswers; });
        return answers;
    }

    std::shared_ptr<SimLiftKeyReader> firmware;
    std::shared_ptr<TGraphPoint> lift;
};

// A block with digital sound names its reader: only the reader controller of that number takes the key.
TEST_F(TouchKeyTest, KeyOfTheGroupIsAcceptedAtTheReaderControllerOfItsReader) {
    ShowFoto = true;
    lift->Attrib |= AttribBit::DigitalSound;
    lift->KindArea.KeyGroup = 1;
    const KeyCode code = MakeKeyCode(0x01, 0x00C0FFEE);
    Register(code, "Петров", 1);
    const auto other = AddRecord(21, "Лифт 1");
    other->KindArea.TMNumber = 1;
    const auto reader = AddRecord(21, "Лифт 1");
    reader->KindArea.TMNumber = 2;
    reader->KindArea.KeyGroup = 1;
    reader->SetSubName("Подъезд 1");
    Present(code, 2);

    ReadKey();
    EXPECT_EQ(Answers(), std::vector<std::uint8_t>{1}) << "let in";
    EXPECT_EQ(reader->GetCaptionText(), "Петров");
    EXPECT_EQ(reader->KindArea.GetKeyCode(), code);
    EXPECT_GT(reader->KindArea.GetKeyTime(), 0.0);
    EXPECT_EQ(reader->KindArea.KeyAccepted, 1);
    EXPECT_EQ(reader->KindArea.KeyPending, 1);
    EXPECT_EQ(other->KindArea.KeyPending, 0) << "another reader of the same block";

    const std::vector<JOURNALREC> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].Kind, JK_CODE_KEY);
    EXPECT_EQ(journal[0].Name, "Лифт 1");
    EXPECT_EQ(journal[0].Location, "Подъезд 1 - Петров");
    EXPECT_EQ(journal[0].Value, 1 + 2 * 256);

    EXPECT_EQ(CurrentKey.Get().Name, "Петров");
    EXPECT_EQ(LastTmPoint(), reader);
    // The holder card gets the key inside its message: a later key does not change what it shows.
    const auto card = std::find_if(window.Messages.begin(), window.Messages.end(), [](const auto& m) {
        return m.Msg == WM_MAIN_COMMAND && m.LParam == MC_SHOW_KEY_HOLDER;
    });
    ASSERT_NE(card, window.Messages.end());
    EXPECT_EQ(card->WParam, 0u);
    const TMCODE shown = TMCODE::FromBytes(card->Text);
    EXPECT_EQ(shown.Name, "Петров");
    EXPECT_EQ(shown.Code, code);
}

// A block without digital sound gives the key through command 90, the high byte of each pair first.
TEST_F(TouchKeyTest, UnknownKeyAtABlockWithoutReaderControllersIsJournalledWithTheBlock) {
    const KeyCode code = MakeKeyCode(0x01, 0x00000042);
    Present(code);
    ReadKey();
    const std::vector<std::string> requests = TakeRequests();
    for (const char* r : {"X 21 5A 6C", "X 21 5A 6E", "X 21 5A 70", "X 21 5A 72", "X 21 0F 00"})
        EXPECT_NE(std::find(requests.begin(), requests.end(), r), requests.end()) << r;
    EXPECT_EQ(Answers(), std::vector<std::uint8_t>{0});
    const std::vector<JOURNALREC> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].Name, "Лифт 1");
    TMCODE key;
    key.Code = code;
    EXPECT_EQ(journal[0].Location, key.CodeText());
    EXPECT_EQ(journal[0].Value, 0);
    EXPECT_EQ(LastTmPoint(), nullptr);
}

// A registered key of another group is named but not accepted.
TEST_F(TouchKeyTest, KeyOfAnotherGroupIsNamedButNotAccepted) {
    const KeyCode code = MakeKeyCode(0x01, 0x00000777);
    Register(code, "Козлов", 5);
    lift->KindArea.KeyGroup = 1;
    const auto reader = AddRecord(21, "Лифт 1");
    reader->KindArea.KeyGroup = 1;
    Present(code);
    ReadKey();
    EXPECT_EQ(Answers(), std::vector<std::uint8_t>{0});
    EXPECT_EQ(reader->KindArea.KeyAccepted, 0);
    EXPECT_EQ(reader->GetCaptionText(), "Козлов");
    const std::vector<JOURNALREC> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].Value, 2);
    EXPECT_EQ(journal[0].Location, "Козлов");
}

// A code that fails its check is journalled marked " ERR" and never accepted, even when registered.
TEST_F(TouchKeyTest, KeyWithABadCheckIsMarkedAndNeverAccepted) {
    KeyCode code = MakeKeyCode(0x01, 0x00000999);
    Register(code, "Иванов", 0);
    code[7] ^= 0x01;
    const auto reader = AddRecord(21, "Лифт 1");
    Present(code);
    ReadKey();
    EXPECT_EQ(Answers(), std::vector<std::uint8_t>{0});
    EXPECT_EQ(reader->KindArea.KeyAccepted, 0);
    const std::vector<JOURNALREC> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].Location.ends_with(" ERR")) << journal[0].Location;
    EXPECT_EQ(journal[0].Value, 0);
}

// No key in the reader: the code reads 0xFF. Nothing is journalled, the block still gets its answer.
TEST_F(TouchKeyTest, AnEmptyReaderLeavesNoJournalEntry) {
    const auto reader = AddRecord(21, "Лифт 1");
    ReadKey();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(reader->KindArea.KeyPending, 0);
    EXPECT_EQ(Answers(), std::vector<std::uint8_t>{0});
}

TEST_F(TouchKeyTest, NoKeyIsReadWhenTheBlockHasNoneOrKeysAreOff) {
    struct Case {
        const char* What;
        bool Enabled;
        std::uint8_t Telemetry;
        std::uint32_t Attrib;
    };
    const Case cases[] = {
        {"keys off", false, KeyPresented, AttribBit::LiftControllerPolled},
        {"no key presented", true, 0, AttribBit::LiftControllerPolled},
        {"hoist without its controller polled", true, KeyPresented, AttribBit::Hoist},
    };
    Present(MakeKeyCode(0x01, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EnableTouchMemory = c.Enabled;
        lift->KindArea.Telemetry = c.Telemetry;
        lift->Attrib = LIFTBLOCK::ProtocolXAttrib | c.Attrib;
        ReadKey();
        Sim([&] {
            EXPECT_EQ(firmware->KeyReads, 0);
            EXPECT_TRUE(firmware->KeyAnswers.empty());
        });
    }
    EXPECT_TRUE(Journal().empty());
}
