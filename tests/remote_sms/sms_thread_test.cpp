/*
 * Tests the SMS sender thread against the fixture's GSM modem simulator. The cases cover notices
 * routed to subscribers by their flags, answers to query messages, failures from a silent, missing
 * or unplugged modem, an out-of-range port number, clearing the queue, pause entries,
 * transliteration and the 160-character cut, and starting and stopping by SmsEnable. Most tests
 * build a suspended thread through Make, queue messages before or after Start, then wait on the
 * simulator's record of sent messages or on the thread's counters. SetUp zeroes the shared port,
 * query and startup-mute settings, and TearDown stops the global sender and puts them back.
 */
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "remote/sms/sms_notices.h"
#include "remote/sms/sms_thread.h"
#include "tests/remote_sms/sms_fixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Checks done every 2 ms until it holds, or returns false once timeoutMs has passed, so a failing
// wait turns into a failed ASSERT instead of a hung test.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The search resumes one character past each hit, so overlapping hits count: "aaa" with part "aa"
// gives 2.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class SmsThreadTest : public SmsTest {
protected:
    void SetUp() override {
        SmsTest::SetUp();
        // Each test starts from port 0, queries off and no startup mute, and TearDown restores
        // whatever the suite had before.
        SavedPort = SmsPort.load();
        SavedZapros = SmsZapros.load();
        SavedMute = StartupMuteCounter.load();
        SmsPort = 0;
        SmsZapros = false;
        StartupMuteCounter = 0;
    }
    void TearDown() override {
        // PointList is cleared because the query test adds a block to it, which would otherwise
        // leak into later tests.
        StopSmsThread();
        Thread.reset();
        PointList.Clear();
        SmsPort = SavedPort;
        SmsZapros = SavedZapros;
        StartupMuteCounter = SavedMute;
        SmsTest::TearDown();
    }

    // A suspended thread with short times; its modem's waits short enough for a silent modem.
    SmsThread& Make() {
        Thread = std::make_unique<SmsThread>(true);
        // The 5 ms cycle keeps MoreCycles quick, and a zero start pause lets the modem be opened
        // at once; the stop test raises this pause to an hour.
        Thread->CyclePause = 5ms;
        Thread->ModemStartPause = 0ms;
        Thread->ModemAnswerWaitMs = 300;
        SMSCOM& m = Thread->Modem();
        m.PromptWaitMs = m.SentWaitMs = m.DeleteWaitMs = m.ListWaitMs = m.CancelWaitMs = 300;
        return *Thread;
    }
    // Waits until the thread has finished this many more cycles.
    bool MoreCycles(int n) {
        // The mark counts from the cycles already finished, so Cycles = 12 with n = 5 waits for
        // 17.
        const int mark = Thread->Cycles.load() + n;
        return WaitUntil([&] { return Thread->Cycles.load() >= mark; });
    }

    std::int32_t SavedPort = 0;
    bool SavedZapros = false;
    std::int32_t SavedMute = 0;
    std::unique_ptr<SmsThread> Thread;
};

TEST_F(SmsThreadTest, NoticesGoToTheirSubscribersInOrder) {
    // Subscriber 0 takes intrusion and lift fault; subscriber 1 takes intrusion only; subscriber 2
    // lacks AbonentSendEnabled; subscriber 3 has all flags but no number. So an intrusion queues 2
    // messages and each lift notice queues 1, which gives the counts of 2 and 4 below.
    AddSubscriber(0, "+79001112233",
                  AbonentSendEnabled | AbonentSendLiftFault | AbonentSendSafetyDevice | AbonentSendIntrusion);
    AddSubscriber(1, "8 900 444-55-66", AbonentSendEnabled | AbonentSendIntrusion);
    AddSubscriber(2, "+7111", AbonentSendLiftFault | AbonentSendIntrusion); // takes no notices at all
    Abonents[3].Send = AbonentSendAll;                                      // no number

    TGraphPoint lift(0, 0, 0, "Dom 5", 0);
    // With no sender thread the notice is dropped rather than held, as the count of 2 after the
    // next call shows.
    SmsNotifyIntrusion(lift); // no SMS thread: nothing
    SmsSenderThread = &Make();
    SmsNotifyIntrusion(lift);
    EXPECT_EQ(Thread->QueueCount(), 2u);
    SmsNotifyLiftFault(lift);
    SmsNotifyLiftStopped(lift);
    EXPECT_EQ(Thread->QueueCount(), 4u);
    // While StartupMuteCounter is nonzero no notice is queued, so the count stays at 4.
    StartupMuteCounter = 30;
    SmsNotifyIntrusion(lift);
    SmsNotifyLiftFault(lift);
    EXPECT_EQ(Thread->QueueCount(), 4u);

    Thread->Start();
    ASSERT_TRUE(Modem.WaitForSent(4, 10000));
    const auto sent = Modem.Sent();
    // The number goes out without '+', spaces or dashes: "+7..." gets type 0x91 and "8 900
    // 444-55-66" becomes "89004445566" with 0xA1.
    EXPECT_EQ(sent[0].Number, "79001112233");
    EXPECT_EQ(sent[0].AddressType, 0x91);
    // The modem receives Latin transliteration, while Sms.log keeps the Cyrillic text, as checked
    // further down.
    EXPECT_EQ(sent[0].Text, "Dom 5- Proniknovenie v mashinnoe pomeshhenie");
    EXPECT_EQ(sent[1].Number, "89004445566");
    EXPECT_EQ(sent[1].AddressType, 0xA1);
    EXPECT_EQ(sent[1].Text, sent[0].Text);
    EXPECT_EQ(sent[2].Text.rfind("Dom 5- Lift neispraven -", 0), 0u);
    EXPECT_EQ(sent[3].Text.rfind("Dom 5-Lift ostanovlen-", 0), 0u);
    // Waited for rather than read at once, since the simulator may record a message before the
    // thread has counted it.
    EXPECT_TRUE(WaitUntil([&] { return Thread->SentCount.load() == 4; }));
    EXPECT_TRUE(Thread->SmsModemReady.load());

    const std::string log = FileText("Sms.log");
    // Every logged message is followed by its result line, so four sent messages give four ПОСЛАНО
    // lines.
    EXPECT_EQ(Count(log, "\r\nПОСЛАНО\r\n"), 4u);
    EXPECT_NE(log.find("\r\n+79001112233:Dom 5- Проникновение в машинное помещение\r\nПОСЛАНО\r\n"),
              std::string::npos);
    EXPECT_LT(log.find("Dom 5- Лифт неисправен -" + lift.LiftFaultText()),
              log.find("Dom 5-Лифт остановлен-"));
    // Cleared so that the global pointer does not outlive the fixture's thread.
    SmsSenderThread = nullptr;
}

TEST_F(SmsThreadTest, QueriesOfSubscribersAreAnsweredOthersIgnored) {
    // Subscriber 0 has no Send flags yet is still answered: answering a query does not depend on
    // those flags.
    AddSubscriber(0, "+79001112233", 0);
    auto block = std::make_shared<TGraphPoint>(0, 0, 0, "Lift", 0);
    block->SetType(1);
    block->Temperature = -5;
    PointList.Add(block);
    SmsZapros = true;
    // The query from a number that is not a subscriber is logged but gets no reply, while the
    // subscriber's lowercase "s0" is answered with the block's name and temperature.
    Modem.Store(GsmModemSimulator::DeliverPdu("+79990000000", "S0"));
    Modem.Store(GsmModemSimulator::DeliverPdu("+79001112233", "s0"));

    Make().Start();
    ASSERT_TRUE(Modem.WaitForSent(1, 10000));
    // Waiting for further polls after the reply gives any reply to the stranger time to appear
    // before the size is checked; both stored messages must have been removed by then.
    ASSERT_TRUE(WaitUntil([&] { return Thread->PollCount.load() >= 3; }));
    const auto sent = Modem.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Number, "79001112233");
    EXPECT_EQ(sent[0].Text, "Lift T=-5");
    EXPECT_EQ(Modem.StoredCount(), 0u);
    const std::string queries = FileText("SmsZapros.log");
    EXPECT_NE(queries.find("Телефон: +79990000000 Запрос: S0"), std::string::npos);
    EXPECT_NE(queries.find("Телефон: +79001112233 Запрос: s0"), std::string::npos);
}

TEST_F(SmsThreadTest, SilentModemFailsTheMessageAndLaterOnesGoOutWhenItIsBack) {
    // A silent modem leaves the thread not ready, and the message fails after the short waits.
    // Once the modem answers again, the next message goes out, and the failed one is not resent
    // ahead of it.
    Modem.SetSilent(true);
    Make().Start();
    ASSERT_TRUE(Modem.WaitForCommands(1, 10000)); // the first "at", unanswered
    Thread->AddSms("+7001", "first");
    ASSERT_TRUE(WaitUntil([&] { return Thread->FailedCount.load() == 1; }));
    EXPECT_FALSE(Thread->SmsModemReady.load());

    Modem.SetSilent(false);
    Thread->AddSms("+7002", "second");
    ASSERT_TRUE(Modem.WaitForSent(1, 10000));
    EXPECT_EQ(Modem.Sent()[0].Text, "second");
    ASSERT_TRUE(WaitUntil([&] { return Thread->SentCount.load() == 1; }));
    const std::string log = FileText("Sms.log");
    EXPECT_NE(log.find("+7001:first\r\nНе удалось послать\r\n"), std::string::npos);
    EXPECT_NE(log.find("+7002:second\r\nПОСЛАНО\r\n"), std::string::npos);
}

TEST_F(SmsThreadTest, MessagesWaitWhileThePortDoesNotOpen) {
    // A port that cannot be opened keeps the messages queued and writes nothing to Sms.log. The
    // open failure is logged once over many cycles, and both messages go out in order once the
    // path points at the simulator.
    SetSerialDevicePath(1, Dir.File("no-such-port"));
    Make().Start();
    Thread->AddSms("+7001", "one");
    Thread->AddSms("+7002", "two");
    ASSERT_TRUE(MoreCycles(5));
    EXPECT_EQ(Thread->QueueCount(), 2u);
    EXPECT_EQ(FileText("Sms.log"), "");

    SetSerialDevicePath(1, Modem.SlavePath());
    ASSERT_TRUE(Modem.WaitForSent(2, 10000));
    EXPECT_EQ(Modem.Sent()[0].Text, "one");
    EXPECT_EQ(Modem.Sent()[1].Text, "two");
    EXPECT_EQ(Count(LogText(), "SMS: не удается открыть порт модема COM1"), 1u);
}

TEST_F(SmsThreadTest, PortNumberOutsideTheRangeIsReportedNotWrittenBack) {
    // 7 lies outside 0..3, so the thread searches the ports and finds the modem on COM2, the only
    // path left. The setting keeps 7, and the warning is logged once.
    SmsPort = 7;
    ClearSerialDevicePaths();
    SetSerialDevicePath(2, Modem.SlavePath()); // COM2
    Make().Start();
    Thread->AddSms("+7001", "on COM2");
    ASSERT_TRUE(Modem.WaitForSent(1, 10000));
    EXPECT_EQ(SmsPort.load(), 7);
    EXPECT_EQ(Count(LogText(), "SMS: номер порта модема SmsPort=7 вне пределов 0..3, модем ищется на COM2"),
              1u);
}

TEST_F(SmsThreadTest, ClearRequestEmptiesTheQueueWithoutSending) {
    // The clear request drops all three messages while the port is closed. After the modem becomes
    // reachable the thread talks to it but has nothing left to send.
    SetSerialDevicePath(1, Dir.File("no-such-port"));
    Make().Start();
    for (int i = 0; i < 3; ++i)
        Thread->AddSms("+7001", "text");
    Thread->RequestClear();
    ASSERT_TRUE(WaitUntil([&] { return Thread->QueueCount() == 0; }));

    SetSerialDevicePath(1, Modem.SlavePath());
    ASSERT_TRUE(Modem.WaitForCommands(1, 10000));
    ASSERT_TRUE(MoreCycles(5));
    EXPECT_TRUE(Modem.Sent().empty());
}

TEST_F(SmsThreadTest, PauseEntryDelaysTheNextMessage) {
    Make().Start();
    // The clock starts only after the modem has answered, so opening time is not counted.
    ASSERT_TRUE(Modem.WaitForCommands(1, 10000));
    const auto start = std::chrono::steady_clock::now();
    // An entry with an empty number is a pause whose text gives milliseconds: 250 delays the next
    // message by at least 250 ms.
    Thread->AddSms("", "250");
    Thread->AddSms("+7001", "after the pause");
    ASSERT_TRUE(Modem.WaitForSent(1, 10000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_EQ(FileText("Sms.log").find(":250"), std::string::npos); // a pause is not logged
}

TEST_F(SmsThreadTest, LongTransliteratedTextIsCutButLoggedWhole) {
    Make().Start();
    const std::string text = "Ж" + std::string(120, 'a'); // "ZH" and 120 letters
    // 1 + 120 + 1 letters transliterate to 124 characters, under the cut, so the whole text is
    // sent.
    Thread->AddSms("+7001", text + "Ж");
    ASSERT_TRUE(Modem.WaitForSent(1, 10000));
    EXPECT_EQ(Modem.Sent()[0].Text, "ZH" + std::string(120, 'a') + "ZH");
    // 100 + 50 letters, then ten Щ of three Latin letters each, make 180 characters. The cut at
    // 160 keeps characters 150..159, "SHHSHHSHHS", while the log keeps the whole Cyrillic text.
    Thread->AddSms("+7002", std::string(100, 'b') + std::string(50, 'u') + "Щ" + "ЩЩЩЩЩЩЩЩЩ");
    ASSERT_TRUE(Modem.WaitForSent(2, 10000));
    EXPECT_EQ(Modem.Sent()[1].Text.size(), 160u);
    EXPECT_EQ(Modem.Sent()[1].Text.substr(150), "SHHSHHSHHS");
    ASSERT_TRUE(WaitUntil([&] { return Thread->SentCount.load() == 2; }));
    EXPECT_NE(
        FileText("Sms.log").find("+7002:" + std::string(100, 'b') + std::string(50, 'u') + "ЩЩЩЩЩЩЩЩЩЩ\r\n"),
        std::string::npos);
}

TEST_F(SmsThreadTest, UnpluggedModemIsOpenedAgain) {
    Make().Start();
    ASSERT_TRUE(Modem.WaitForCommands(1, 10000));
    // After HangUp the first message goes into a dead port. The thread logs the port error,
    // reopens the COM1 path, now pointing at the new simulator, and sends the second message
    // there.
    Modem.HangUp();
    GsmModemSimulator replugged;
    SetSerialDevicePath(1, replugged.SlavePath());
    Thread->AddSms("+7001", "lost"); // written into the dead port
    Thread->AddSms("+7002", "after replug");
    ASSERT_TRUE(replugged.WaitForSent(1, 10000));
    EXPECT_EQ(replugged.Sent().back().Text, "after replug");
    EXPECT_NE(LogText().find("SMS: ошибка порта модема, порт будет открыт заново"), std::string::npos);
}

TEST_F(SmsThreadTest, StopEndsEveryWaitAndJoins) {
    Make();
    // An hour-long start pause makes the thread wait before opening the modem. Terminate must end
    // that wait so WaitFor can join, leaving the queue empty and nothing sent.
    Thread->ModemStartPause = 1h;
    Thread->AddSms("+7001", "never sent");
    Thread->Start();
    // Waiting for Started makes Terminate reach a running thread, not a suspended one.
    ASSERT_TRUE(WaitUntil([&] { return Thread->Started(); }));
    Thread->Terminate();
    Thread->WaitFor();
    EXPECT_TRUE(Thread->Finished());
    EXPECT_EQ(Thread->QueueCount(), 0u);
    EXPECT_TRUE(Modem.Sent().empty());
}

TEST_F(SmsThreadTest, StartAndStopFollowSmsEnable) {
    const bool saved = SmsEnable.load();
    // With SmsEnable off, StartSmsThread creates nothing. A second start while one runs keeps the
    // same thread, and StopSmsThread clears the global pointer.
    SmsEnable = false;
    StartSmsThread(nullptr);
    EXPECT_EQ(SmsSenderThread, nullptr);
    SmsEnable = true;
    StartSmsThread(nullptr);
    ASSERT_NE(SmsSenderThread, nullptr);
    SmsThread* first = SmsSenderThread;
    StartSmsThread(nullptr);
    EXPECT_EQ(SmsSenderThread, first);
    StopSmsThread();
    EXPECT_EQ(SmsSenderThread, nullptr);
    SmsEnable = saved;
}

} // namespace
