/*
 * Checks AnswerSmsQuery: a registered subscriber's query is answered according to its first
 * letter, and the answer goes onto the SmsQueue prefixed with the sender and a colon. The fixture
 * fills PointList with eight objects of different kinds, and S and Q take an index into that list.
 * A fake main window reports three faulty lifts and records each stop request with its completion
 * callback. A stop is answered only once that callback runs, and each query is written to
 * SmsZapros.log.
 */
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "platform/clock.h"
#include "remote/sms/sms_query.h"
#include "tests/remote_sms/sms_fixture.h"

#include <functional>
#include <vector>

namespace {

class FakeMainWindow : public SmsMainWindow {
public:
    // This count is what the L query reports.
    std::optional<int> FaultyLiftTotal() override { return 3; }
    // Keeps the block and its callback and reports the request as taken; the stop stays unfinished
    // until a test calls the callback.
    bool StopLift(const std::shared_ptr<TGraphPoint>& block, StopDone done) override {
        Stopped.push_back(block);
        Done.push_back(std::move(done));
        return true;
    }
    std::vector<std::shared_ptr<TGraphPoint>> Stopped;
    std::vector<StopDone> Done;
};

constexpr const char* Subscriber = "+79001234567";

class SmsQueryTest : public SmsTest {
protected:
    void SetUp() override {
        SmsTest::SetUp();
        SetTestClock(EncodeDateTime(2024, 3, 5, 8, 9, 10));
        // Send is 0, yet this number's queries are answered: being in the table is what counts.
        AddSubscriber(4, Subscriber, 0); // registered, though it takes no notices

        Add(0, "Лифт 1", [](TGraphPoint& p) {
            p.Attrib = AttribBit::Shown | AttribBit::LiftControllerPolled;
            p.SetHint("Лифт в работе\nДверь закрыта");
        });
        Add(1, "Т1", [](TGraphPoint& p) { p.Temperature = 23; });
        Add(4, "Свет", [](TGraphPoint& p) {
            p.SetKindAreaByte(0, 1);
            p.SetKindAreaByte(1, 0);
        });
        Add(0, "Лифт 2", [](TGraphPoint& p) { // lift controller not polled
            p.Attrib = AttribBit::Shown;
            // 16 of the 32 answer bits and 8 of the 32 lift answer bits are set, matching the 50 %
            // and 25 % in the Q3 answer.
            p.PollHistory = 0xFFFFFFFF;
            p.AnswerHistory = 0xFFFF0000;
            p.LiftAnswerHistory = 0xFF000000;
        });
        Add(5, "ЦЛЮ", [](TGraphPoint& p) { p.NewState = 1; });
        Add(10, "Давление", [](TGraphPoint& p) { p.SetCaptionText("12.5"); });
        Add(3, "Параметр", [](TGraphPoint&) {});
        Add(20, "Канал", [](TGraphPoint& p) { p.SetKindAreaByte(1, 1); });
    }
    void TearDown() override {
        PointList.Clear();
        ResetTestClock();
        SmsTest::TearDown();
    }

    // Makes a point of the given kind, lets the callback set its fields and appends it to
    // PointList, so the order of the Add calls gives the object numbers 0 to 7.
    void Add(std::uint8_t kind, const char* name, const std::function<void(TGraphPoint&)>& set) {
        auto p = std::make_shared<TGraphPoint>(0, 0, 0, name, 0);
        p->SetType(kind);
        set(*p);
        PointList.Add(p);
    }

    // Every queued entry, taken off the queue.
    std::vector<std::string> Answers() {
        std::vector<std::string> out;
        while (auto entry = Queue->TakeFirst())
            out.push_back(*entry);
        return out;
    }
    // Runs one query and returns its single answer, or a marker with the count when there are none
    // or several, so a wrong count shows in the failure text.
    std::string Ask(const std::string& text) {
        AnswerSmsQuery(Subscriber, text, Queue, Window);
        const std::vector<std::string> answers = Answers();
        return answers.size() == 1 ? answers[0] : "<" + std::to_string(answers.size()) + " answers>";
    }

    std::shared_ptr<SmsQueue> Queue = std::make_shared<SmsQueue>();
    FakeMainWindow Window;
};

TEST_F(SmsQueryTest, AnswersByTheFirstLetter) {
    const std::string to = std::string(Subscriber) + ":";
    struct Case {
        const char* Query;
        std::string Answer;
    } cases[] = {
        {"L", "Неисправно лифтов-3"},
        {"l", "Неисправно лифтов-3"},
        {"S", "Лифт 1 Лифт в работе\nДверь закрыта"}, // no number: object 0
        {"s1", "Т1 T=23"},
        {"S2", "Свет Управление=Вкл Фаза=ВЫКЛ"},
        {"S7", "Канал Управление=ВЫКЛ Фаза=Вкл"},
        {"S4", "ЦЛЮ Вызов"},
        {"S5", "Давление 12.5"},
        {"S6", "Ошибка в запросе"}, // a kind without a state answer
        {"S8", "Ошибка в запросе"}, // past the list
        {"S-1", "Ошибка в запросе"},
        {"S99999999999999999999", "Ошибка в запросе"},
        {"Q3", "Лифт 2 50 %  (25 %)"},
        {"q1", "Т1 0 % "},
        {"P3", "Ошибка в запросе"}, // lift controller not polled: nothing is stopped
        {"P1", "Ошибка в запросе"}, // not a lift block
        {"", "Ошибка в запросе"},
        {"X1", "Ошибка в запросе"},
        {" S1", "Ошибка в запросе"},
    };
    // Lower-case letters act like capitals, and a missing number means object 0. A leading blank,
    // an unknown letter, a negative or overflowing number, an index past the list and a kind with
    // no state answer all get the error text. P stops only a lift block whose controller is
    // polled, so none of these cases reaches the window.
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.Query), to + c.Answer) << c.Query;
    EXPECT_TRUE(Window.Stopped.empty());
}

TEST_F(SmsQueryTest, StopIsAnsweredWithItsOutcome) {
    AnswerSmsQuery(Subscriber, "P0", Queue, Window);
    ASSERT_EQ(Window.Stopped.size(), 1u);
    EXPECT_EQ(Window.Stopped[0], PointList.At(0));
    EXPECT_TRUE(Answers().empty()); // not before the stop was carried out

    // The stop answer is queued only when the window reports success; a failure gives the error
    // text.
    Window.Done[0](true);
    EXPECT_EQ(Answers(), std::vector<std::string>{std::string(Subscriber) + ":Лифт 1  Лифт остановлен"});

    AnswerSmsQuery(Subscriber, "p0", Queue, Window);
    ASSERT_EQ(Window.Done.size(), 2u);
    Window.Done[1](false);
    EXPECT_EQ(Answers(), std::vector<std::string>{std::string(Subscriber) + ":Ошибка в запросе"});

    // The outcome of a stop that comes after the queue is gone is dropped.
    AnswerSmsQuery(Subscriber, "P0", Queue, Window);
    // The test's reference to the queue is dropped before the callback runs, so the callback has
    // no queue to post to.
    Queue.reset();
    Window.Done[2](true);
}

TEST_F(SmsQueryTest, WithoutTheMainWindowNothingIsClaimed) {
    SmsMainWindowStandIn standIn;
    for (const char* query : {"L", "P0", "P0"}) {
        AnswerSmsQuery(Subscriber, query, Queue, standIn);
        EXPECT_EQ(Answers(), std::vector<std::string>{std::string(Subscriber) + ":Ошибка в запросе"})
            << query;
    }
    const std::string log = LogText();
    const std::string line = "SMS: команды главному окну: not available";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

// Senders missing from the table, an alphanumeric and an empty one among them, get no answer and
// cause no stop, yet they are still logged, as the search below for +79990000000 shows.
TEST_F(SmsQueryTest, OnlySubscribersAreAnsweredAndEveryQueryIsLogged) {
    const std::vector<std::string> strangers = {"+79990000000", "79001234", "MTS", ""};
    for (const std::string& sender : strangers)
        AnswerSmsQuery(sender, "P0", Queue, Window);
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(Window.Stopped.empty());

    // The same digits without "+" or with separators are the same subscriber.
    AnswerSmsQuery("79001234567", "L", Queue, Window);
    EXPECT_EQ(Answers(), std::vector<std::string>{"79001234567:Неисправно лифтов-3"});

    // A multi-line query is logged on one line, with each CR and LF turned into a blank.
    AnswerSmsQuery(Subscriber, "S1\r\nЛишняя строка", Queue, Window);
    const std::string log = FileText("SmsZapros.log");
    // Each entry is a line with the date and time from the test clock, followed by a line with the
    // phone and the query.
    EXPECT_NE(log.find("05.03.2024 08:09:10\r\nТелефон: +79990000000 Запрос: P0\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nТелефон: +79001234567 Запрос: S1  Лишняя строка\r\n"), std::string::npos);
}

TEST_F(SmsQueryTest, SenderWithLineBreaksStaysOnItsLogLine) {
    // An alphanumeric sender may carry CR and LF; it must not start lines of its own in the log.
    AnswerSmsQuery("X\r\n01.01.2000 00:00:00\r\nТелефон: 1", "L", Queue, Window);
    const std::string log = FileText("SmsZapros.log");
    EXPECT_EQ(log, "05.03.2024 08:09:10\r\nТелефон: X  01.01.2000 00:00:00  Телефон: 1 Запрос: L\r\n");
}

// Clearing a subscriber and saving the table stops answers to it at once. The table is then loaded
// from text, where "8 (900) 765-43-21" matches the sender 89007654321 once the separators are
// ignored.
TEST_F(SmsQueryTest, RemovedSubscriberIsNoLongerAnswered) {
    Abonents[4].Clear();
    ASSERT_TRUE(SaveAbonents());
    AnswerSmsQuery(Subscriber, "L", Queue, Window);
    EXPECT_TRUE(Answers().empty());

    Dir.Write("Abonents.ini", "[ABONENT9]\r\nTelNum=8 (900) 765-43-21\r\n");
    LoadAbonents();
    AnswerSmsQuery("89007654321", "L", Queue, Window);
    EXPECT_EQ(Answers().size(), 1u);
}

} // namespace
