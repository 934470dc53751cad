#pragma once
// Blocks of the other line kinds on the device simulator, each polled step by step by a polling thread that
// is not running: each Poll() is one PollDevice as the cycle calls it. The blocks' firmware objects live in
// the simulator's state; Sim() runs code on them under the simulator's lock.
#include "core/keys/touch_keys.h"
#include "core/keys/touch_keys_registry.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/polling/device_poll.h"
#include "devices/transport/serial_port_path.h"
#include "journal/journal.h"
#include "tests/support/device_simulator_polling.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A 1-Wire key code with its CRC.
inline KeyCode MakeKeyCode(std::uint8_t family, std::uint32_t serial) {
    KeyCode code{family};
    for (std::size_t i = 0; i < 4; ++i)
        code[1 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
    code[7] = OneWireCrc8(code.data(), 7);
    return code;
}

class OtherPollTest : public ::testing::Test {
protected:
    static constexpr int ComNumber = 14;
    static constexpr std::uint8_t Address = 0x21;

    OtherPollTest() : thread(true, false, 0, "", 0) {}

    void SetUp() override {
        SetSerialDevicePath(ComNumber, port.Sim.SlavePath());
        ASSERT_TRUE(port.Attach(thread.Block, ComNumber - 1, SimulatedLinePort::PortTimeoutMs));
        MainJournal.Open("Lift.jur");
        CurrentKey.Clear();
    }
    void TearDown() override {
        PointList.Clear();
        ClearSerialDevicePaths();
        CurrentKey.Clear();
    }

    // A switched-on record of the kind on line 0, talking the 'X' form, with its firmware in the simulator.
    std::shared_ptr<TGraphPoint> AddBlock(std::uint8_t kind, const std::string& name,
                                          std::shared_ptr<SimBehaviour> firmware,
                                          std::uint8_t address = Address) {
        auto p = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        p->SetType(kind);
        p->Luch = 0;
        p->Adr = address;
        p->Attem = 1;
        p->Attrib = LIFTBLOCK::ProtocolXAttrib;
        p->SetDataSource(p);
        PointList.Add(p);
        port.Sim.Change([&](SimLineController& c) { c.Device(0, address).Behaviour = std::move(firmware); });
        return p;
    }
    // A record that only stands in the list (a reader controller, a security loop).
    std::shared_ptr<TGraphPoint> AddRecord(std::uint8_t kind, const std::string& name) {
        auto p = std::make_shared<TGraphPoint>(window.Handle, 0, 0, name, 0);
        p->SetType(kind);
        p->Attrib = 0;
        PointList.Add(p);
        return p;
    }

    // One poll of the record as the cycle makes it; then the window's messages are taken in.
    void Poll(const std::shared_ptr<TGraphPoint>& p) {
        MakeCurrent(p);
        PollDevice(thread);
        thread.Current.reset();
        thread.Source.reset();
        window.Pump();
    }
    void MakeCurrent(const std::shared_ptr<TGraphPoint>& p) {
        thread.Current = p;
        thread.CurrentId = p->Id;
        thread.Source = p;
        thread.SourceName = p->GetName();
        thread.WalkIndex = static_cast<std::int32_t>(PointList.IndexOf(p.get()).value_or(0));
    }

    // Runs f under the simulator's lock.
    template <class F> void Sim(F&& f) {
        port.Sim.Change([&](SimLineController&) { f(); });
    }
    void SetFault(SimFault fault) {
        port.Sim.Change([&](SimLineController& c) { c.Fault = fault; });
    }
    // 0: the device does not answer; 1: it does.
    void SetStatus(std::uint8_t status, std::uint8_t address = Address) {
        port.Sim.Change([&](SimLineController& c) { c.Device(0, address).Status = status; });
    }
    std::vector<std::string> TakeRequests() {
        std::vector<std::string> r = port.Sim.Requests();
        port.Sim.ClearRequests();
        return r;
    }

    // The main journal's records, oldest first.
    std::vector<JOURNALREC> Journal() const {
        const std::string bytes = folder.Read("Lift.jur");
        std::vector<JOURNALREC> records;
        for (std::size_t at = 0; at + JOURNALREC_SIZE <= bytes.size(); at += JOURNALREC_SIZE)
            records.push_back(JOURNALREC::FromBytes(std::string_view(bytes).substr(at)));
        return records;
    }
    // A holder in the key registry.
    static void Register(const KeyCode& code, const std::string& name, std::uint8_t group) {
        TMCODE holder;
        holder.Name = name;
        holder.Code = code;
        holder.Group = group;
        ASSERT_TRUE(TmCodes.Add(holder));
    }

    static bool NewBit(const std::shared_ptr<TGraphPoint>& p, std::uint32_t bit) {
        return (p->NewState.load() & bit) != 0;
    }

    TempFolder folder;
    PollSettings settings;
    RecordingWindow window;
    SimulatedLinePort port;
    ComThread thread;
};
