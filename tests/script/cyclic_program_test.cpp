// The map's control program as the polling thread of channel 0 runs it after every cycle, against a lift
// block on the device simulator.
#include "core/program/map_file_program.h"
#include "core/record/point_list.h"
#include "devices/polling/line_config.h"
#include "devices/transport/serial_port_path.h"
#include "devices/polling/threads_registry.h"
#include "script/program_interpreter.h"
#include "tests/script/program_fixture.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class CyclicProgramTest : public ::testing::Test {
protected:
    CyclicProgramTest() : SavedMaxProgTime_(MaxProgTime.load()) {
        MyProgVars.Clear();
        CreateProgramInterpreter();
    }
    ~CyclicProgramTest() override {
        Threads.StopAll();
        Threads.WaitForStopped();
        ProgEnable = false;
        DestroyProgramInterpreter();
        PointList.Clear();
        ClearSerialDevicePaths();
        MyProgVars.Clear();
        MaxProgTime = SavedMaxProgTime_;
    }

    // One serial line with a lift block at address 5, its thread polling and running the program.
    void Start() {
        SetSerialDevicePath(1, Port.Sim.SlavePath());
        CMVINFO line;
        line.Remote = 0;
        line.ComPort = 0;
        line.LuchNumbers = "1";
        ASSERT_TRUE(CmvInfoSave(line, 0));
        auto block = std::make_shared<TGraphPoint>(Main.Handle, 0, 0, "Лифт", 0);
        block->Type = 0;
        block->Luch = 0;
        block->Adr = 5;
        block->Attem = 1;
        block->Attrib = (block->Attrib.load() & ~(1u << 7)) | (1u << 3) | LIFTBLOCK::ProtocolXAttrib;
        PointList.Add(block);
        Port.Sim.Change([](SimLineController& c) { c.Device(0, 5); });
        Threads.CreateChannels();
        Thread = Threads.GetByIndex(0);
        ASSERT_NE(Thread, nullptr);
        ASSERT_TRUE(Port.Attach(*Thread));
        ProgEnable = true;
        Threads.ResumeAll();
    }

    // Pumps both windows until the condition holds.
    bool PumpUntil(const std::function<bool()>& condition) {
        return Main.PumpUntil([&] {
            Console.Pumped();
            return condition();
        });
    }

    static std::int32_t Counter() {
        VARIABLE value;
        MyProgVars.Get("n", value);
        return value.Integer();
    }

    TempFolder Folder;
    PollSettings Settings;
    RecordingWindow Main;
    ConsoleWindow Console;
    SimulatedLinePort Port;
    ComThread* Thread = nullptr;

private:
    std::int32_t SavedMaxProgTime_;
};

} // namespace

TEST_F(CyclicProgramTest, RunsAfterEveryCycleAndKeepsItsVariables) {
    ProgramInterpreter->SetProgramText("dim n as integer\r\nn = n + 1\r\n");
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Counter() >= 3 && Console.RunsCounted >= 3; }));
    EXPECT_EQ(Main.MainCommands(MC_LAMP_ERROR, 0), 0);
    EXPECT_TRUE(Console.Showed("Программа успешно завершена"));
}

// An endless program is cut at the time limit: the lamp of channel 0 turns red at each cycle and the line
// goes on being polled. A good program loaded meanwhile runs at the next cycle.
TEST_F(CyclicProgramTest, TimeLimitKeepsTheLinePolled) {
    MaxProgTime = 20;
    ProgramInterpreter->SetProgramText("loop:;\r\ngoto loop\r\n");
    Start();
    ASSERT_TRUE(PumpUntil([&] { return Main.MainCommands(MC_LAMP_ERROR, 0) >= 1; }));
    const std::int32_t polls = Thread->PollCount.load();
    ASSERT_TRUE(PumpUntil(
        [&] { return Main.MainCommands(MC_LAMP_ERROR, 0) >= 3 && Thread->PollCount.load() >= polls + 2; }));
    EXPECT_EQ(Console.RunsCounted, 0);
    EXPECT_TRUE(Console.Showed("Зацикливание программы"));

    ProgramInterpreter->SetProgramText("n = 7\r\n");
    ASSERT_TRUE(PumpUntil([&] { return Console.RunsCounted >= 1; }));
    EXPECT_EQ(Counter(), 7);
}

TEST_F(CyclicProgramTest, NothingRunsWhileProgEnableIsOff) {
    ProgramInterpreter->SetProgramText("dim n as integer\r\nn = n + 1\r\n");
    Start();
    ProgEnable = false;
    const int ends = Main.CycleEnds(0);
    const std::int32_t before = Counter();
    ASSERT_TRUE(PumpUntil([&] { return Main.CycleEnds(0) >= ends + 3; }));
    // A run already under way when the flag went off may still count once.
    EXPECT_LE(Counter(), before + 1);
}
