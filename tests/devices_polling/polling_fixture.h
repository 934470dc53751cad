#pragma once
// Polling threads built from a "Cmv.ini" in a temporary program folder, lines on the device simulator,
// and a recording main window.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PollingTest : public ::testing::Test {
protected:
    void TearDown() override {
        Threads.StopAll();
        Threads.WaitForStopped();
        PointList.Clear();
        ClearSerialDevicePaths();
    }

    // A serial line on COM (comPort + 1) serving the listed line numbers.
    static void AddSerialLine(int n, int comPort, const std::string& lineNumbers) {
        CMVINFO line;
        line.Remote = 0;
        line.ComPort = comPort;
        line.LuchNumbers = lineNumbers;
        ASSERT_TRUE(CmvInfoSave(line, n));
    }

    // A switched-on lift block on the zero-based line, owned by the recording window.
    std::shared_ptr<TGraphPoint> AddLiftBlock(const std::string& name, std::uint8_t luch, std::uint8_t adr) {
        auto point = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        point->Type = 0;
        point->Luch = luch;
        point->Adr = adr;
        point->Attem = 1;
        point->Attrib = (point->Attrib.load() & ~AttribBit::SwitchedOff) | AttribBit::LiftControllerPolled |
                        LIFTBLOCK::ProtocolXAttrib;
        PointList.Add(point);
        return point;
    }

    // Builds the threads and puts the simulator's port under the thread of channel index.
    static void Build() { Threads.CreateChannels(); }
    // The waits of every built thread: for an older request, for the acknowledgement, before a closed line
    // is opened again.
    static void ShortWaits(int olderRequestMs = 100,
                           int acknowledgeMs = PauseHandshake::DefaultAcknowledgeWaitMs, int reopenMs = 10) {
        for (int i = 0; ComThread* thread = Threads.GetByIndex(i); ++i) {
            thread->OlderRequestWaitMs = olderRequestMs;
            thread->AcknowledgeWaitMs = acknowledgeMs;
            thread->ReopenWaitMs = reopenMs;
        }
    }
    static bool AttachLine(int channel, SimulatedLinePort& port) {
        ComThread* thread = Threads.GetByIndex(channel);
        return thread && port.Attach(*thread);
    }

    int ObjectStates(const std::shared_ptr<TGraphPoint>& point) const {
        return window.Count(WM_OBJECT_STATE,
                            [&](const RecordingWindow::Received& r) { return r.WParam == point->Id; });
    }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
};
