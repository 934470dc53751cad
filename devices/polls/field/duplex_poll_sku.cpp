// The Sku02 heat meter behind a duplex data block: a long frame of values and a short frame with the date
// and time. The line brings the request back before the answer.
#include "core/record/graph_point.h"
#include "devices/polling/com_thread.h"
#include "devices/polls/field/duplex_poll.h"
#include "devices/polls/field/duplex_poll_channel.h"
#include "devices/polls/field/duplex_poll_frames.h"
#include "devices/protocol/heat_meter_frames.h"

namespace {

constexpr std::uint8_t ValuesCommand = 32;
constexpr std::uint8_t ClockCommand = 40;

// The request, then the answer of answer.size() - 34 bytes after the request's echo.
bool Sku02Exchange(ComThread& thread, std::uint8_t command, std::span<std::uint8_t> answer) {
    // The identifier is the record's Id, taken anew for each request.
    const auto id = static_cast<std::uint32_t>(thread.Current->KindArea.Id.load());
    // The echo and the frame are read as one run with a per-byte time-out; the echoed bytes are
    // not compared with the request.
    return ExchangeSend(thread, Sku02Query(command, id)) &&
           ExchangeReceive(thread, answer, thread.PollWaits.Sku02ByteMs);
}

} // namespace

bool ReadSku02(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    const auto set = [&](int index, double value) { point.SetDuplexValue(index, static_cast<float>(value)); };
    // One exchange start and mode change serve both requests.
    if (!BeginExchange(thread) || !ExchangeMode(thread, true))
        return false;
    std::array<std::uint8_t, Sku02RequestSize + Sku02LongFrameSize> longAnswer{};
    if (!Sku02Exchange(thread, ValuesCommand, longAnswer))
        return false;
    // The meter's frame starts after the 34 echoed bytes.
    const auto frame = std::span<const std::uint8_t>(longAnswer).subspan(Sku02RequestSize);
    // The frame is checked before any entry is set, so a bad frame leaves the table as it was.
    if (!Sku02LongFrameOk(frame))
        return false;
    // The frame's integers are scaled as they are stored: 12345 at byte 30 gives 123.45, and 7200
    // at byte 46 divided by 3600 gives 2.0.
    const BigEndianReader f(frame);
    set(0, f.I32(30) * 0.01);
    set(1, f.I32(34) * 0.01);
    set(2, f.I32(38) * 0.1);
    set(3, f.I32(42) * 0.1);
    set(4, f.I32(46) / 3600.0);
    set(5, f.I32(50) * 0.01);
    set(6, f.I32(54) * 0.01);
    // The twelve floats at bytes 58..105 become entries 7..18.
    for (int i = 0; i < 12; ++i)
        point.SetDuplexValue(7 + i, f.F32(58 + 4 * static_cast<std::size_t>(i)));
    set(19, f.U8(106));
    point.SetDuplexValue(21, f.F32(6));
    for (int i = 0; i < 4; ++i)
        set(22 + i, f.U8(17 + static_cast<std::size_t>(i)));
    set(26, f.I32(21));

    // A pause here ends the read as answered with the long frame's values and without setting
    // DataValid.
    if (!thread.NotPaused())
        return true;
    std::array<std::uint8_t, Sku02RequestSize + Sku02ShortFrameSize> shortAnswer{};
    // DeviceGone is checked before the second request goes out.
    if (thread.DeviceGone() || !Sku02Exchange(thread, ClockCommand, shortAnswer))
        return false;
    const auto clock = std::span<const std::uint8_t>(shortAnswer).subspan(Sku02RequestSize);
    if (!Sku02ShortFrameOk(clock))
        return false;
    set(20, Sku02DateTime(clock));
    // Clock bytes 32..36 become entries 27..31.
    for (int i = 0; i < 5; ++i)
        set(27 + i, clock[32 + static_cast<std::size_t>(i)]);
    point.KindArea.DataValid = 1;
    return true;
}
