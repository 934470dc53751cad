// Derived objects on a running polling thread: they find their block by name, follow its state, and lose
// it for good when it is deleted, until a block of that name comes again.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/polls/derived/derived_poll.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint8_t Address = 5;
constexpr std::uint8_t LoopInput = 0x08;          // loop 0: input bit 3
constexpr std::uint8_t StatusValid = 0x80 | 0x02; // inputs valid, controller answers
constexpr std::uint8_t MotorTemperature = 30;

// Runs the real polling threads over the simulator, unlike the step-by-step fixture.
class DerivedSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        OprosPeriod = 0;
        Filter = false;
        SetSerialDevicePath(1, port.Sim.SlavePath());
        CMVINFO line;
        line.Remote = 0;
        line.ComPort = 0;
        line.LuchNumbers = "1";
        ASSERT_TRUE(CmvInfoSave(line, 0));
        // The simulator starts with the loop's input set, so the loop trips on the first cycles.
        Inputs(LoopInput);
    }
    // Stops the threads and waits for them before clearing PointList, so no poll runs on points
    // being removed.
    void TearDown() override {
        Threads.StopAll();
        Threads.WaitForStopped();
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    // The lift block's fast read: its inputs and its motor temperature.
    void Inputs(std::uint8_t inputs) {
        port.Sim.Change([&](SimLineController& c) {
            // The fast read's bytes: status, inputs, motor temperature, then the rest.
            c.Device(0, Address).Block = {StatusValid, inputs, MotorTemperature, 0, 0, 0, 0xE0};
        });
    }
    std::shared_ptr<TGraphPoint> Add(std::uint8_t kind, const std::string& name) {
        auto point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        point->SetType(kind);
        point->Luch = 0;
        point->Adr = Address;
        point->Attem = 1;
        // Only the kind 0 point is the lift block. The derived objects share its name, line and
        // address and find it by name.
        point->Attrib = kind == 0 ? AttribBit::LiftControllerPolled | LIFTBLOCK::ProtocolXAttrib : 0;
        PointList.Add(point);
        return point;
    }
    int States(const std::shared_ptr<TGraphPoint>& point) const {
        return window.Count(WM_OBJECT_STATE,
                            [&](const RecordingWindow::Received& r) { return r.WParam == point->Id; });
    }
    static bool Tripped(const TGraphPoint& p) { return (p.NewState.load() & StateBit::Tripped) != 0; }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
};

} // namespace

TEST_F(DerivedSourceTest, ADeletedBlockLeavesItsObjectsWithoutSource) {
    std::shared_ptr<TGraphPoint> block = Add(0, "Лифт 1");
    const std::shared_ptr<TGraphPoint> loop = Add(2, "Лифт 1");
    const std::shared_ptr<TGraphPoint> sensor = Add(1, "Лифт 1");
    Threads.CreateChannels();
    ComThread* thread = Threads.GetByIndex(0);
    ASSERT_TRUE(thread && port.Attach(*thread));
    Threads.ResumeAll();

    // Waits until the loop shows the input and the sensor shows the block's motor temperature,
    // both read through the block.
    ASSERT_TRUE(window.PumpUntil([&] { return Tripped(*loop) && sensor->Temperature == MotorTemperature; }));
    EXPECT_EQ(loop->GetDataSource(), block);
    EXPECT_EQ(sensor->GetDataSource(), block);
    Inputs(0);
    ASSERT_TRUE(window.PumpUntil([&] { return !Tripped(*loop); }));
    Inputs(LoopInput);
    ASSERT_TRUE(window.PumpUntil([&] { return Tripped(*loop); }));

    // The block is deleted while the lines are paused.
    const std::weak_ptr<TGraphPoint> deleted = block;
    // Pausing the lines keeps any poll from using the block while it is removed.
    ASSERT_TRUE(Threads.PauseAll());
    ASSERT_TRUE(PointList.Remove(block.get()));
    // Drops the test's own reference, so the weak pointer shows whether anything else still holds
    // the block.
    block.reset();
    Threads.ReleaseAll();
    window.Pump();
    const int loopStates = States(loop);
    const int sensorStates = States(sensor);
    const int cycles = window.CycleEnds(0);
    // Clearing the input would untrip the loop if it were still polled. Waiting three more cycle
    // ends gives it the chance.
    Inputs(0);
    ASSERT_TRUE(window.PumpUntil([&] { return window.CycleEnds(0) >= cycles + 3; }));
    EXPECT_TRUE(deleted.expired()) << "nothing holds on to the deleted block";
    EXPECT_EQ(loop->GetDataSource(), nullptr);
    EXPECT_EQ(sensor->GetDataSource(), nullptr);
    EXPECT_TRUE(Tripped(*loop)) << "an object without block keeps its last state";
    EXPECT_EQ(sensor->Temperature, MotorTemperature);
    EXPECT_EQ(States(loop), loopStates) << "and is not polled";
    EXPECT_EQ(States(sensor), sensorStates);

    // A new block of that name is found on the next walk.
    const std::shared_ptr<TGraphPoint> again = Add(0, "Лифт 1");
    // The new block reports inputs 0, so the loop clears and posts a fresh message once it has
    // found its block.
    ASSERT_TRUE(window.PumpUntil([&] { return !Tripped(*loop) && States(loop) > loopStates; }));
    EXPECT_EQ(loop->GetDataSource(), again);
}
