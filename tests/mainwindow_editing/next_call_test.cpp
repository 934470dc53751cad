// Which call Enter answers: the call queue first, sounding calls first, then the calling objects of the map.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "mainwindow/editing/next_call.h"

#include <gtest/gtest.h>

namespace {

// Builds a map point of the given kind with HandledState set to the given state bits and Sound set
// to 1 or 0.
std::shared_ptr<TGraphPoint> Object(const char* name, std::uint8_t kind, std::uint32_t state, bool sound) {
    auto p = std::make_shared<TGraphPoint>(HWND{}, 0, 0, name, 0);
    p->SetType(kind);
    p->HandledState = state;
    p->Sound = sound ? 1 : 0;
    return p;
}

using Ptr = std::shared_ptr<TGraphPoint>;

TEST(NextCall, QueueFirstSoundingCallsFirst) {
    auto quiet = Object("Тихий", KindLiftBlock, StateBit::CarCall, false);
    auto loud = Object("Громкий", KindLiftBlock, StateBit::CarCall, true);
    auto mapCall = Object("Карта", KindLiftBlock, StateBit::CarCall, true);
    // The sounding entry of the queue wins even though it is listed second. When the queue holds
    // only a quiet call, that call still beats the sounding call on the map.
    EXPECT_EQ(ChooseNextCall({quiet, loud}, {mapCall}).Target, loud);
    EXPECT_EQ(ChooseNextCall({quiet}, {mapCall}).Target, quiet);
    // A null entry ends the whole search.
    EXPECT_EQ(ChooseNextCall({quiet, nullptr, loud}, {mapCall}).Target, nullptr);
}

TEST(NextCall, MapScanPrefersSoundAndServesStopButtons) {
    auto stopped = Object("Стоп", KindLiftBlock, StateBit::StopButton, true);
    auto quietLift = Object("Лифт тихий", KindLiftBlock, StateBit::MachineRoomCall, false);
    auto voice = Object("Голос", KindVoiceBlock, StateBit::CarCall, true);
    auto voiceMachineRoom = Object("Голос 2", KindVoiceBlock, StateBit::MachineRoomCall, true);
    auto sensor = Object("Датчик", KindTemperatureSensor, StateBit::CarCall, true);

    struct Case {
        const char* Name;
        std::vector<Ptr> Points;
        Ptr Target;
        std::vector<Ptr> Served;
    };
    const Case cases[] = {
        {"sounding voice block before a quiet lift", {stopped, quietLift, voice}, voice, {stopped}},
        {"quiet lift when nothing sounds", {quietLift, sensor, voiceMachineRoom}, quietLift, {}},
        {"a null entry ends the scan", {stopped, nullptr, voice}, nullptr, {stopped}},
        {"no call", {sensor, voiceMachineRoom}, nullptr, {}},
    };
    // Each case runs ChooseNextCall with an empty queue, so only the map scan decides.
    // ServiceSequence lists the stop-button points served on the way, and a null entry still keeps
    // those served before it. In these cases a MachineRoomCall counts as a call for a lift block
    // but not for a voice block, and a CarCall on a sensor is never chosen.
    for (const auto& c : cases) {
        const TNextCall next = ChooseNextCall({}, c.Points);
        EXPECT_EQ(next.Target, c.Target) << c.Name;
        EXPECT_EQ(next.ServiceSequence, c.Served) << c.Name;
    }
}

} // namespace
