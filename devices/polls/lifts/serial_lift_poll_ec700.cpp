// Type 3 ("EC700"): the lift state from the words that a duplex data block of the same line, at the
// controller's address, read from the controller.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/lifts/serial_lift_poll.h"

int PollSerialType3(ComThread& thread) {
    if (SerialCommonStep(thread) < 0)
        return -1;
    TGraphPoint& point = *thread.Current;
    TKindArea& k = point.KindArea;
    const std::uint8_t address = k.Adr485;
    if (address == 0)
        return 0;
    const std::uint8_t line = point.Luch;
    // That block is polled by this same thread, so its words do not change under this poll.
    const std::shared_ptr<TGraphPoint> data = PointList.FindFirst([&](const TGraphPoint& p) {
        return p.Type == KindDuplexBlock && p.Luch == line && p.Adr == address;
    });
    if (!IsValidPoint(data) || data->KindArea.DataValid == 0)
        return 0;
    const TKindArea& d = data->KindArea;
    const std::uint16_t w0 = d.RrWords[0];
    const std::uint16_t w1 = d.RrWords[1];
    const std::uint16_t w3 = d.RrWords[3];
    k.Floor = static_cast<std::uint8_t>((w0 >> 8) & 0x07);
    SetBits(point.NewState, StateBit::NoMovement | StateBit::Stopped | StateBit::Passenger, false);
    SetBits(point.NewState, StateBit::Moving, (w0 & 0x03) != 0);
    SetBits(point.NewState, StateBit::DoorOpen, (w1 & 0x20) != 0);
    SetBits(point.NewState, StateBit::Fault, w3 != 0);
    k.SerialStatus = static_cast<std::uint8_t>(w3 & 0xFF);
    k.SerialFault[0] = static_cast<std::uint8_t>(w3 >> 8);
    return 1;
}
