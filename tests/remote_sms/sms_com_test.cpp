/*
 * Drives SMSCOM over a simulated GSM modem on COM1 and checks what reaches the modem. Sending goes
 * through at+cmgs with a length and a PDU; reading uses at+cmgl to list and at+cmgd to delete. The
 * tests also cover refusals, silence, a late prompt and a hung-up line. SetUp opens the port
 * before each test, and the fixture's modem records every command and sent message.
 */
#include "remote/sms/sms_com.h"
#include "tests/remote_sms/sms_fixture.h"

#include <utility>
#include <vector>

namespace {

class SmsComTest : public SmsTest {
protected:
    void SetUp() override {
        SmsTest::SetUp();
        // Port 0 is COM1, which the fixture maps to the simulator's device through
        // SetSerialDevicePath(1, ...).
        Port.Port = 0; // COM1
        Port.StopBits = SerialStopBits::One;
        ASSERT_TRUE(Port.Open());
    }
    // Short waits where the modem is meant not to answer.
    void ShortWaits() {
        // Every reply wait is cut to 200 ms, so tests where the modem stays silent do not wait out
        // the normal timeouts.
        Port.PromptWaitMs = Port.SentWaitMs = Port.DeleteWaitMs = Port.ListWaitMs = Port.CancelWaitMs = 200;
    }
    bool Read() {
        return Port.ReadSms([this](const std::string& sender, const std::string& text) {
            Received.emplace_back(sender, text);
        });
    }
    // Counts the deletion commands the modem got; rfind at position 0 is a prefix test.
    int Deletions() const {
        int n = 0;
        for (const std::string& c : Modem.Commands())
            n += c.rfind("at+cmgd=", 0) == 0;
        return n;
    }

    SMSCOM Port;
    std::vector<std::pair<std::string, std::string>> Received;
};

// The at+cmgs length is the TPDU length: 48 hex digits make 24 octets, less the leading
// service-centre octet gives 23.
TEST_F(SmsComTest, SendsTheUnitWithItsRealLength) {
    ASSERT_TRUE(Port.SendSms("+46708251358", "hellohello"));
    ASSERT_EQ(Modem.Sent().size(), 1u);
    const GsmModemSimulator::SentMessage m = Modem.Sent()[0];
    EXPECT_EQ(m.Hex, "0011000B916407281553F800F0C40AE8329BFD4697D9EC37");
    EXPECT_EQ(m.LengthParam, 23);
    EXPECT_EQ(Modem.Commands(), std::vector<std::string>{"at+cmgs=23"});

    // A national number; a full-length text whose echo alone passes the wait buffer.
    const std::string text(170, 'x');
    ASSERT_TRUE(Port.SendSms("89001234567", text));
    ASSERT_EQ(Modem.Sent().size(), 2u);
    EXPECT_EQ(Modem.Sent()[1].Number, "89001234567");
    EXPECT_EQ(Modem.Sent()[1].AddressType, 0xA1);
    // The 170-character text goes out cut to 160 characters, and the national number gets address
    // type A1.
    EXPECT_EQ(Modem.Sent()[1].Text, std::string(160, 'x'));
}

// An empty number, an empty text or a non-digit in the number fails before any command reaches the
// modem.
TEST_F(SmsComTest, RefusedOrUnansweredMessagesFail) {
    EXPECT_FALSE(Port.SendSms("", "text"));
    EXPECT_FALSE(Port.SendSms("+123", ""));
    EXPECT_FALSE(Port.SendSms("+12a", "text"));
    EXPECT_EQ(Modem.CommandCount(), 0);

    Modem.SetRefuseSend(true);
    EXPECT_FALSE(Port.SendSms("+123", "text"));
    Modem.SetRefuseSend(false);

    ShortWaits();
    Modem.SetSilent(true);
    EXPECT_FALSE(Port.SendSms("+123", "text"));
    EXPECT_FALSE(Port.WaitForMs("OK", 100));
    EXPECT_TRUE(Modem.Sent().empty());
    EXPECT_FALSE(Port.Broken()); // silence is no port failure

    Modem.SetSilent(false);
    EXPECT_TRUE(Port.SendSms("+123", "back"));
    ASSERT_EQ(Modem.Sent().size(), 1u);
    EXPECT_EQ(Modem.Sent()[0].Text, "back");

    // After Close every call fails at once, sending no command to the modem.
    Port.Close();
    const int commands = Modem.CommandCount();
    EXPECT_FALSE(Port.SendSms("+123", "text"));
    EXPECT_FALSE(Port.ReadSms(nullptr));
    EXPECT_FALSE(Port.WaitFor("OK", 1));
    EXPECT_EQ(Modem.CommandCount(), commands);
}

TEST_F(SmsComTest, PromptTooLateIsCancelledSoTheModemTakesCommandsAgain) {
    ShortWaits();
    Modem.Store(GsmModemSimulator::DeliverPdu("+79001234567", "L"));
    // The modem awaits the unit but its "> " misses the wait: the message is given up.
    Modem.SetLatePrompt(true);
    EXPECT_FALSE(Port.SendSms("+123", "lost"));
    Modem.SetLatePrompt(false);

    // The commands that follow are commands again, not text of that message.
    EXPECT_TRUE(Read());
    EXPECT_EQ(Received, (std::vector<std::pair<std::string, std::string>>{{"+79001234567", "L"}}));
    EXPECT_TRUE(Port.SendSms("+123", "next"));
    ASSERT_EQ(Modem.Sent().size(), 1u);
    EXPECT_EQ(Modem.Sent()[0].Text, "next");
}

TEST_F(SmsComTest, StoredMessagesAreDeletedAndHandedOnInOrder) {
    EXPECT_FALSE(Read()); // "OK" alone: nothing read, nothing deleted
    EXPECT_EQ(Deletions(), 0);

    Modem.Store(GsmModemSimulator::DeliverPdu("+79001234567", "S5"));
    Modem.Store(GsmModemSimulator::DeliverPdu("89007654321", "l"));
    ASSERT_TRUE(Read());
    EXPECT_EQ(Received, (std::vector<std::pair<std::string, std::string>>{{"+79001234567", "S5"},
                                                                          {"89007654321", "l"}}));
    EXPECT_EQ(Modem.StoredCount(), 0u);
    // The list command appears twice, once for the empty poll and once for this one; deletions
    // follow the listed indexes 1 and 2, and both messages are handed on in that order.
    EXPECT_EQ(Modem.Commands(),
              (std::vector<std::string>{"at+cmgl=4", "at+cmgl=4", "at+cmgd=1", "at+cmgd=2"}));
}

// Without a confirmed deletion Read returns false and the message is not handed on, so it stays
// stored and comes through on the next poll.
TEST_F(SmsComTest, UnconfirmedDeletionLeavesTheMessageForTheNextPoll) {
    ShortWaits();
    Modem.Store(GsmModemSimulator::DeliverPdu("+79001234567", "Q3"));
    Modem.SetIgnoreDelete(true);
    EXPECT_FALSE(Read());
    EXPECT_TRUE(Received.empty());
    EXPECT_EQ(Modem.StoredCount(), 1u);

    Modem.SetIgnoreDelete(false);
    EXPECT_TRUE(Read());
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].second, "Q3");
}

// Units that are not SMS-DELIVER, or are cut short, are still deleted and counted in
// MessagesUndecoded; only the valid third unit reaches the callback, and the log names the index
// of an undecoded message.
TEST_F(SmsComTest, UndecodableMessageIsDeletedNotHandedOn) {
    Modem.Store("0011000B916407281553F800F0C40AE8329BFD4697D9EC37");             // a stored SMS-SUBMIT
    Modem.Store("07917283010010F5040BC87238880900F10000993092516195800AE8329B"); // cut short
    Modem.Store(GsmModemSimulator::DeliverPdu("+7900", "L"));
    EXPECT_TRUE(Read());
    EXPECT_EQ(Port.MessagesUndecoded, 2);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0], std::make_pair(std::string("+7900"), std::string("L")));
    EXPECT_EQ(Modem.StoredCount(), 0u);
    EXPECT_NE(LogText().find("SMS: входящее сообщение 1 не разобрано и удалено"), std::string::npos);
}

// A hung-up modem makes the send fail and sets Broken, unlike silence; Close clears Broken again.
TEST_F(SmsComTest, UnpluggedModemMarksThePortBroken) {
    Modem.HangUp();
    EXPECT_FALSE(Port.SendSms("+123", "text"));
    EXPECT_TRUE(Port.Broken());
    Port.Close();
    EXPECT_FALSE(Port.Broken());
}

} // namespace
