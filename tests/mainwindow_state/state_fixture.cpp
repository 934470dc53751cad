/*
 * Sets up and tears down the state handler fixture, and reads back what the handler journaled.
 * SetUp pins the clock, opens both journals, fills the wave folder and starts an SMS thread before
 * pointing the global sender at it and adding one subscriber. TearDown clears those globals again.
 * MakeObject keeps every object it builds in Objects, and Change sets both state words before a
 * run.
 */
#include "tests/mainwindow_state/state_fixture.h"

#include "core/record/point_list.h"
#include "platform/clock.h"

namespace {

// Splits a journal file into whole records of JOURNALREC_SIZE bytes. A trailing piece shorter than
// one record is never read, so two records plus a few stray bytes give two records.
std::vector<JOURNALREC> ReadRecords(const std::string& bytes) {
    std::vector<JOURNALREC> records;
    for (std::size_t at = 0; at + JOURNALREC_SIZE <= bytes.size(); at += JOURNALREC_SIZE)
        records.push_back(JOURNALREC::FromBytes(std::string_view(bytes).substr(at)));
    return records;
}

} // namespace

void StateHandlerTest::SetUp() {
    // The clock is pinned here, so Now() in a test returns the same time that the handler writes
    // into its records and samples.
    SetTestClock(EncodeDateTime(2024, 5, 17, 10, 30, 15));
    StartupMuteCounter = 0;
    Journal.Open("Lift.jur");
    Temperatures.Open("Temp.jur");
    for (int code = 0; code <= 30; ++code) {
        const std::string file = AnnouncementFileName(code);
        if (!file.empty())
            AddWave(file.substr(5));
    }
    SoundPrefix = false;
    SoundAttention = false;
    Sms = std::make_unique<SmsThread>(true);
    SmsSenderThread = Sms.get();
    SetSubscriber(AbonentSendAll);
}

void StateHandlerTest::TearDown() {
    // The fixture's Sms member is destroyed after TearDown, so the global is cleared first and
    // never points at a freed thread.
    SmsSenderThread = nullptr;
    for (ABONENT& a : Abonents)
        a = ABONENT{};
    StartupMuteCounter = 0;
    ResetTestClock();
}

std::shared_ptr<TGraphPoint> StateHandlerTest::MakeObject(std::uint8_t kind, std::uint32_t attrib,
                                                          const std::string& name) {
    auto object = std::make_shared<TGraphPoint>(0, 0, 0, name, 0);
    object->SetType(kind);
    object->Attrib = AttribBit::Shown | attrib;
    object->Sound = 1;
    // Objects holds a reference, so each object lives until the fixture ends even after the test
    // drops its own pointer.
    Objects.push_back(object);
    return object;
}

void StateHandlerTest::Change(const std::shared_ptr<TGraphPoint>& object, std::uint32_t before,
                              std::uint32_t now) {
    object->HandledState = before;
    object->NewState = now;
    Run(object);
}

std::vector<JOURNALREC> StateHandlerTest::JournalRecords() const {
    return ReadRecords(Dir.Read("Lift.jur"));
}

std::vector<JOURNALREC> StateHandlerTest::TemperatureRecords() const {
    return ReadRecords(Dir.Read("Temp.jur"));
}

void StateHandlerTest::SetSubscriber(std::int32_t flags) {
    Abonents[0].SetPhone("+79001112233");
    Abonents[0].Send = AbonentSendEnabled | flags;
}
