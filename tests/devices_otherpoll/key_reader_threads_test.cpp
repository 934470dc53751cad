// Keys presented at an emergency block polled by a running polling thread, while the window's thread reads
// and resets the reader controller that the poll writes and takes the key-holder messages.
#include "tests/devices_otherpoll/other_poll_fixture.h"

#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/polls/lifts/touch_key_poll.h"
#include "tests/support/device_simulator_key_readers.h"

#include <set>

TEST(KeyReaderThreads, ThePollWritesTheReaderControllerWhileTheWindowReadsIt) {
    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
    EnableTouchMemory = true;
    ShowFoto = true;
    MainJournal.Open("Lift.jur");
    const KeyCode first = MakeKeyCode(0x01, 0x1111);
    const KeyCode second = MakeKeyCode(0x01, 0x2222);
    for (const auto& [code, name] : {std::pair{first, "Петров"}, std::pair{second, "Сидоров"}}) {
        TMCODE holder;
        holder.Name = name;
        holder.Code = code;
        ASSERT_TRUE(TmCodes.Add(holder));
    }

    SetSerialDevicePath(1, port.Sim.SlavePath());
    CMVINFO line;
    line.Remote = 0;
    line.ComPort = 0;
    line.LuchNumbers = "1";
    ASSERT_TRUE(CmvInfoSave(line, 0));
    auto firmware = std::make_shared<SimEmergencyBlock>();
    port.Sim.Change([&](SimLineController& c) {
        firmware->Key = first;
        c.Device(0, 5).Behaviour = firmware;
    });
    auto block = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "ЮНТ", 0);
    block->SetType(22);
    block->Luch = 0;
    block->Adr = 5;
    block->Attem = 1;
    block->Attrib = LIFTBLOCK::ProtocolXAttrib;
    PointList.Add(block);
    // The reader controller is served by another line, which no thread polls here.
    auto elsewhere = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "Блок", 0);
    elsewhere->Luch = 7;
    PointList.Add(elsewhere);
    auto reader = std::make_shared<TGraphPoint>(window.Handle, 0, 0, "ЮНТ", 0);
    reader->SetType(21);
    reader->Attrib = 0;
    reader->SetDataSource(elsewhere);
    PointList.Add(reader);

    Threads.CreateChannels();
    ComThread* thread = Threads.GetByIndex(0);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(port.Attach(*thread));
    Threads.ResumeAll();

    std::size_t keys = 0;
    std::set<std::string> shown;
    const bool done = window.PumpUntil([&] {
        // What the window reads and resets of the record while the poll writes it.
        shown.insert(reader->GetCaptionText());
        (void)reader->KindArea.GetKeyCode();
        (void)reader->KindArea.KeyAccepted.load();
        (void)LastTmPoint();
        (void)CurrentKey.Get();
        reader->KindArea.KeyPending = 0;
        // The next key once the block had its answer to the last one.
        port.Sim.Change([&](SimLineController&) {
            keys = firmware->KeyAnswers.size();
            if (!firmware->Key)
                firmware->Key = keys % 2 ? second : first;
        });
        return keys >= 6;
    });
    Threads.StopAll();
    Threads.WaitForStopped();
    window.Pump();
    PointList.Clear();
    ClearSerialDevicePaths();

    ASSERT_TRUE(done);
    EXPECT_TRUE(shown.contains("Петров"));
    EXPECT_TRUE(shown.contains("Сидоров"));
    // Each card message holds its own key, whatever came after it.
    std::set<std::string> cards;
    for (const RecordingWindow::Received& m : window.Messages)
        if (m.Msg == WM_MAIN_COMMAND && m.LParam == MC_SHOW_KEY_HOLDER)
            cards.insert(TMCODE::FromBytes(m.Text).Name);
    EXPECT_EQ(cards, (std::set<std::string>{"Петров", "Сидоров"}));
    EXPECT_GE(folder.Read("Lift.jur").size(), 6 * JOURNALREC_SIZE);
}
