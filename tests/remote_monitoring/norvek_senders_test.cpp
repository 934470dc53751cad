// The object senders of the polling threads: what they report, with which quality, and what they record
// as the last reported value.
#include "core/record/point_bits.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Collects every report under a mutex because senders may call it from polling threads. It always
// reports success.
class RecordingSink : public NorvekReportSink {
public:
    bool SendReport(const NorvekReport& report) override {
        std::lock_guard lock(Lock);
        Reports.push_back(report);
        return true;
    }
    std::mutex Lock;
    std::vector<NorvekReport> Reports;
};

class NorvekSenders : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp saves the global workstation address and sets it to 2.1, which every report is
        // expected to carry. A fixed test clock makes Now() repeatable.
        SavedA1 = A1;
        SavedA2 = A2;
        A1 = 2;
        A2 = 1;
        SetTestClock(EncodeDateTime(2024, 5, 6, 7, 8, 9));
        Sink = std::make_shared<RecordingSink>();
        SetNorvekLinkSink(Sink);
    }
    void TearDown() override {
        // TearDown detaches the sink, then restores the real clock and the saved globals.
        SetNorvekLinkSink(nullptr);
        ResetTestClock();
        A1 = SavedA1;
        A2 = SavedA2;
    }

    // A switched-on object of the kind, polled and answering, with monitoring address 3.4.
    std::shared_ptr<TGraphPoint> Object(std::uint8_t kind) {
        auto p = std::make_shared<TGraphPoint>(0, 0, 0, "Объект", 0);
        p->SetType(kind);
        // Clearing SwitchedOff and setting one poll and one answer gives quality 0 in these tests.
        p->Attrib &= ~AttribBit::SwitchedOff;
        p->PollHistory = 1;
        p->AnswerHistory = 1;
        p->A3 = 3;
        p->A4 = 4;
        return p;
    }

    NorvekReport Last() {
        std::lock_guard lock(Sink->Lock);
        // With no reports, size() - 1 wraps to the largest value and at() throws
        // std::out_of_range, which fails the test.
        return Sink->Reports.at(Sink->Reports.size() - 1);
    }
    std::size_t Count() {
        std::lock_guard lock(Sink->Lock);
        return Sink->Reports.size();
    }

    std::shared_ptr<RecordingSink> Sink;
    std::int16_t SavedA1 = 0, SavedA2 = 0;
};

} // namespace

TEST_F(NorvekSenders, ObjectEventCarriesTheStateByteAndRecordsThePicture) {
    auto p = Object(0);
    p->PictureIndex = 6;
    // The object is sent with data type 24 and state byte 12. ReportedValue records the picture
    // index 6, not the byte that was sent.
    NorvekSendObjectEvent(*p, 24, 12);
    ASSERT_EQ(Count(), 1u);
    const NorvekReport r = Last();
    EXPECT_EQ(r.A1, 2);
    EXPECT_EQ(r.A2, 1);
    EXPECT_EQ(r.A3, 3);
    EXPECT_EQ(r.A4, 4);
    EXPECT_EQ(r.DataType, 24);
    EXPECT_EQ(r.Quality, 0);
    EXPECT_EQ(r.Value[0], 12);
    EXPECT_EQ(r.Time, Now());
    EXPECT_EQ(p->ReportedValue.load(), 6u);
}

TEST_F(NorvekSenders, QualityFollowsTheObjectsState) {
    struct Row {
        const char* Name;
        bool Off;
        std::uint32_t Polls, Answers;
        std::uint8_t Quality;
    };
    // Switched off gives quality 1 even while the object answers. No polls gives 4, and polls
    // without any answer give 3.
    const Row rows[] = {{"answering", false, 5, 1, 0},
                        {"switched off", true, 5, 1, 1},
                        {"never polled", false, 0, 0, 4},
                        {"polled, never answered", false, 3, 0, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        auto p = Object(2);
        if (row.Off)
            p->Attrib |= AttribBit::SwitchedOff;
        p->PollHistory = row.Polls;
        p->AnswerHistory = row.Answers;
        NorvekSendObjectEvent(*p, 11, 1);
        EXPECT_EQ(Last().Quality, row.Quality);
    }
}

TEST_F(NorvekSenders, ValueEventsCarryTheirTimeAndLowByte) {
    auto p = Object(3);
    const TDateTime at = EncodeDateTime(2024, 1, 2, 3, 4, 5);
    NorvekSendObjectValue(*p, 4, 0x1234, at);
    EXPECT_EQ(Last().Time, at);
    EXPECT_EQ(Last().Value[0], 0x34);
    EXPECT_EQ(Last().Value[1], 0);
    EXPECT_EQ(p->ReportedValue.load(), 0x1234u);

    // A temperature without a reading goes out as "no valid state".
    auto t = Object(1);
    // -128 means there is no reading: it goes out as its low byte 0x80 with quality 3. A real
    // reading of -12 goes out as 0xF4 with quality 0.
    NorvekSendObjectValue(*t, 10, -128, at);
    EXPECT_EQ(Last().Quality, 3);
    EXPECT_EQ(Last().Value[0], 0x80);
    NorvekSendObjectValue(*t, 10, -12, at);
    EXPECT_EQ(Last().Quality, 0);
    EXPECT_EQ(Last().Value[0], 0xF4);
}

TEST_F(NorvekSenders, LightStateMapsThePictureToTheStateByte) {
    // The state byte is not the picture index: 1 maps to 2, 2 to 3, and 3 to 1.
    const std::pair<std::int32_t, std::uint8_t> map[] = {{0, 0}, {1, 2}, {2, 3}, {3, 1}};
    for (const auto& [picture, state] : map) {
        auto p = Object(20);
        NorvekSendLightState(*p, picture);
        EXPECT_EQ(Last().DataType, 18);
        EXPECT_EQ(Last().Value[0], state) << picture;
        EXPECT_EQ(Last().Quality, 0);
        EXPECT_EQ(p->ReportedValue.load(), static_cast<std::uint32_t>(picture));
    }
    // A lighting unit whose fourth kind byte (Connected) is 0 has no valid state.
    auto lamp = Object(4);
    lamp->KindArea.Connected = 0;
    NorvekSendLightState(*lamp, 1);
    EXPECT_EQ(Last().Quality, 3);
    lamp->KindArea.Connected = 1;
    NorvekSendLightState(*lamp, 1);
    EXPECT_EQ(Last().Quality, 0);
}

TEST_F(NorvekSenders, LimitEventSendsAnInt32AndRecordsTheFloatBits) {
    auto p = Object(10);
    const std::pair<float, std::int32_t> rows[] = {
        {12.75f, 12}, {-3.5f, -3}, {1e20f, 2147483647}, {-1e20f, -2147483647 - 1}, {std::nanf(""), 0}};
    for (const auto& [value, sent] : rows) {
        NorvekSendLimitEvent(*p, value);
        const NorvekReport r = Last();
        EXPECT_EQ(r.DataType, 6);
        // The four value bytes are read little-endian; the top byte is widened to unsigned before
        // shifting by 24.
        const std::int32_t got = static_cast<std::int32_t>(r.Value[0] | r.Value[1] << 8 | r.Value[2] << 16 |
                                                           static_cast<std::uint32_t>(r.Value[3]) << 24);
        EXPECT_EQ(got, sent) << value;
        EXPECT_EQ(p->ReportedValue.load(), std::bit_cast<std::uint32_t>(value));
    }
}

TEST_F(NorvekSenders, KeyEventCarriesSixteenBytesOfText) {
    const TDateTime at = EncodeDateTime(2024, 2, 3);
    // The name is converted to CP1251 and cut to 16 bytes. The kept text "Иванов Иван Иван" is 16
    // characters at one byte each.
    NorvekSendKeyEvent(7, 9, "Иванов Иван Иванович", at);
    NorvekReport r = Last();
    EXPECT_EQ(r.A1, 2);
    EXPECT_EQ(r.A3, 7);
    EXPECT_EQ(r.A4, 9);
    EXPECT_EQ(r.DataType, 7);
    EXPECT_EQ(r.Quality, 0);
    EXPECT_EQ(r.Time, at);
    EXPECT_EQ(Cp1251ToUtf8(std::string(r.Value.begin(), r.Value.end())), "Иванов Иван Иван"); // no terminator
    NorvekSendKeyEvent(7, 9, "Ключ", at);
    r = Last();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Value.data())), Utf8ToCp1251("Ключ"));
    // Shorter text is padded with zeros after its last byte.
    EXPECT_EQ(r.Value[4], 0);

    // An A3 or A4 of zero sends nothing, so the count stays at the two earlier reports.
    NorvekSendKeyEvent(0, 9, "x", at);
    NorvekSendKeyEvent(7, 0, "x", at);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(NorvekSenders, WithoutAddressOrLinkNothingGoesButTheValueIsRecorded) {
    auto p = Object(0);
    p->PictureIndex = 3;
    // With A4 zero nothing is sent, yet ReportedValue is still updated.
    p->A4 = 0;
    NorvekSendObjectEvent(*p, 24, 3);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(p->ReportedValue.load(), 3u);

    // Without a sink, reports are dropped, but the reported value is still recorded.
    SetNorvekLinkSink(nullptr);
    auto q = Object(1);
    NorvekSendObjectValue(*q, 10, 21, Now());
    NorvekSendKeyEvent(3, 4, "x", Now());
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(q->ReportedValue.load(), 21u);
}
