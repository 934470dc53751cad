// Reports of object states to the monitoring link, filled here and queued through the running link.
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "platform/codec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// Guards Sink; readers copy the shared_ptr under the lock, so the link they send through stays
// alive even if SetNorvekLinkSink replaces or clears it meanwhile.
std::mutex SinkLock;
std::shared_ptr<NorvekReportSink> Sink;

constexpr std::uint8_t DTypeControlChannel = 18;
constexpr std::uint8_t DTypeAnalog = 6;
constexpr std::uint8_t DTypeKeyHolder = 7;
constexpr std::uint8_t DTypeTemperature = 10;
constexpr std::uint8_t KindLighting = 4;

// A zero in either part means the object has no monitoring address and nothing is queued.
bool HasAddress(std::uint16_t a3, std::uint16_t a4) {
    return a3 != 0 && a4 != 0;
}

// 1 switched off, 4 never polled, 3 polled but no answer, else 0.
std::uint8_t ObjectQuality(const TGraphPoint& record) {
    // Order matters: a switched-off object reports 1 even if it was never polled.
    if (record.Attrib.load() & AttribBit::SwitchedOff)
        return 1;
    if (record.PollHistory.load() == 0)
        return 4;
    if (record.AnswerHistory.load() == 0)
        return 3;
    return 0;
}

// A1 and A2 come from the Int16 settings narrowed to unsigned: the default 2 stays 2, while -1
// would become 65535.
NorvekReport Report(std::uint16_t a3, std::uint16_t a4, std::uint8_t dataType, TDateTime time) {
    NorvekReport r;
    r.Time = time;
    r.A1 = static_cast<std::uint16_t>(A1.load());
    r.A2 = static_cast<std::uint16_t>(A2.load());
    r.A3 = a3;
    r.A4 = a4;
    r.DataType = dataType;
    return r;
}

// The common part of an object's report (NorvekFillObjectEvent).
NorvekReport ObjectReport(const TGraphPoint& record, std::uint8_t dataType, TDateTime time) {
    NorvekReport r = Report(record.A3, record.A4, dataType, time);
    r.Quality = ObjectQuality(record);
    return r;
}

// Little-endian: 0x01020304 gives Value[0..3] = 04 03 02 01; a negative goes through uint32, so -1
// fills all four with 0xFF.
void PutValue32(NorvekReport& r, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        r.Value[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// A float as an int32, truncated; out of range saturates, not-a-number gives 0.
std::int32_t FloatToInt32(float value) {
    if (std::isnan(value))
        return 0;
    // 2147483647.0f rounds to the float 2147483648, so exactly 2^31 saturates here instead of
    // overflowing the cast.
    if (value >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The link when it runs and the object has an address.
std::shared_ptr<NorvekReportSink> SinkFor(const TGraphPoint& record) {
    if (!HasAddress(record.A3, record.A4))
        return nullptr;
    return NorvekLinkSink();
}

} // namespace

std::shared_ptr<NorvekReportSink> NorvekLinkSink() {
    std::lock_guard lock(SinkLock);
    return Sink;
}

void SetNorvekLinkSink(std::shared_ptr<NorvekReportSink> sink) {
    std::lock_guard lock(SinkLock);
    Sink = std::move(sink);
}

void NorvekSendObjectEvent(TGraphPoint& record, int event, std::int32_t value) {
    record.ReportedValue = static_cast<std::uint32_t>(record.PictureIndex.load());
    const auto sink = SinkFor(record);
    if (!sink)
        return;
    NorvekReport r = ObjectReport(record, static_cast<std::uint8_t>(event), Now());
    // Only the low byte of value is sent; 300 gives 44.
    r.Value[0] = static_cast<std::uint8_t>(value);
    sink->SendReport(r);
}

void NorvekSendObjectValue(TGraphPoint& record, int event, std::int32_t value, TDateTime time) {
    record.ReportedValue = static_cast<std::uint32_t>(value);
    const auto sink = SinkFor(record);
    if (!sink)
        return;
    NorvekReport r = ObjectReport(record, static_cast<std::uint8_t>(event), time);
    // A temperature equal to NoTemperature on an otherwise valid object is reported as no valid
    // state rather than as a reading.
    if (r.Quality == 0 && r.DataType == DTypeTemperature && value == TGraphPoint::NoTemperature)
        r.Quality = 3;
    r.Value[0] = static_cast<std::uint8_t>(value);
    sink->SendReport(r);
}

void NorvekSendLightState(TGraphPoint& record, std::int32_t value) {
    record.ReportedValue = static_cast<std::uint32_t>(value);
    const auto sink = SinkFor(record);
    if (!sink)
        return;
    NorvekReport r = ObjectReport(record, DTypeControlChannel, Now());
    // A lighting unit whose KindArea.Byte(KindLighting, 3) is 0 is reported with quality 3.
    if (r.Quality == 0 && record.Type == KindLighting && record.KindArea.Byte(KindLighting, 3) == 0)
        r.Quality = 3;
    // State byte by picture index; other pictures go as they are.
    static constexpr std::uint8_t StateOfPicture[] = {0, 2, 3, 1};
    // Picture 1 sends 2, 2 sends 3, 3 sends 1, and 0 stays 0; pictures outside 0..3 pass through
    // the cast, so -1 becomes 255.
    r.Value[0] = value >= 0 && value < 4 ? StateOfPicture[value] : static_cast<std::uint8_t>(value);
    sink->SendReport(r);
}

void NorvekSendLimitEvent(TGraphPoint& record, float value) {
    // Keeps the raw float bits in the uint32 field, so 1.0f is stored as 0x3F800000.
    record.ReportedValue = std::bit_cast<std::uint32_t>(value);
    const auto sink = SinkFor(record);
    if (!sink)
        return;
    NorvekReport r = ObjectReport(record, DTypeAnalog, Now());
    // Truncates toward zero: 99.7 is sent as 99, -0.5 as 0.
    PutValue32(r, FloatToInt32(value));
    sink->SendReport(r);
}

void NorvekSendKeyEvent(std::uint16_t a3, std::uint16_t a4, std::string_view keyText, TDateTime keyTime) {
    if (!HasAddress(a3, a4))
        return;
    const auto sink = NorvekLinkSink();
    if (!sink)
        return;
    NorvekReport r = Report(a3, a4, DTypeKeyHolder, keyTime);
    // The 16 bytes count CP1251 bytes: a longer text is cut, and a shorter one leaves the rest of
    // Value zero.
    const std::string text = Utf8ToCp1251(keyText);
    std::copy_n(text.begin(), std::min(text.size(), r.Value.size()), r.Value.begin());
    sink->SendReport(r);
}
