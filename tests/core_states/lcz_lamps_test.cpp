/*
 * Checks how LCZSTATE turns lamp operations, entry activations, the common alarm timer and bound
 * graph points into two bit masks: lamp n is bit 1 << n in both the lit mask and the blink mask.
 * The fixture fixes the test clock at tick 1000, so every activation stamps that tick. Each step
 * sets LampsSent to 1 first, so a real change shows as it being cleared to 0. Lamp 7 acts as the
 * common lamp, lit or blinking by an entry's Sound and cleared by Tick once the SoundLen seconds
 * have passed.
 */
#include "core/record/lcz_state.h"
#include "platform/clock.h"

#include "state_fixture.h"

namespace {

// Builds an entry from its name, mode, number and its sound kind and duration; the entry's point
// stays unbound until BindPoints.
LCZENTRY Entry(std::string_view name, std::uint8_t mode, std::uint8_t num, std::uint8_t sound,
               std::uint8_t soundLen) {
    LCZENTRY e;
    e.SetName(name);
    e.Mode = mode;
    e.Num = num;
    e.Sound = sound;
    e.SoundLen = soundLen;
    return e;
}

} // namespace

class LczLamps : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // Tick 1000 is the value each later Activate is expected to store in ActivationTick.
        SetTestClock(EncodeDateTime(2024, 3, 1, 12), 1000);
        Lcz.CreateEntries();
    }
    void TearDown() override {
        ResetTestClock();
        StateTest::TearDown();
    }

    // Lit mask, blink mask.
    std::pair<int, int> Masks() const { return {Lcz.Lamps.load(), Lcz.BlinkLamps.load()}; }

    LCZSTATE Lcz;
};

TEST_F(LczLamps, LampChangesAndTheirTexts) {
    struct Step {
        const char* Op;
        int Lamp;
        int Lit, Blink;
        bool Changed;
        std::string Text;
    };
    // Lamp 2 is bit 0x04 and lamp 7 is bit 0x80. Blink sets the lit bit as well as the blink bit,
    // On clears only the blink bit, and Off clears both. Lamps 8 and -1 are out of range: the
    // masks keep lamp 7's state, nothing is flagged as changed, and the text reads as off.
    const Step steps[] = {
        {"on", 2, 0x04, 0x00, true, "Горит"},     {"on", 2, 0x04, 0x00, false, "Горит"},
        {"blink", 2, 0x04, 0x04, true, "Мигает"}, {"blink", 2, 0x04, 0x04, false, "Мигает"},
        {"on", 2, 0x04, 0x00, true, "Горит"},     {"off", 2, 0x00, 0x00, true, "Погашен"},
        {"off", 2, 0x00, 0x00, false, "Погашен"}, {"blink", 7, 0x80, 0x80, true, "Мигает"},
        {"on", 8, 0x80, 0x80, false, "Погашен"},  {"off", -1, 0x80, 0x80, false, "Погашен"},
    };
    for (const Step& s : steps) {
        Lcz.LampsSent = 1;
        const std::string op = s.Op;
        if (op == "on")
            Lcz.LampOn(s.Lamp);
        else if (op == "blink")
            Lcz.LampBlink(s.Lamp);
        else
            Lcz.LampOff(s.Lamp);
        EXPECT_EQ(Masks(), std::make_pair(s.Lit, s.Blink)) << op << " " << s.Lamp;
        EXPECT_EQ(Lcz.LampsSent == 0, s.Changed) << op << " " << s.Lamp;
        EXPECT_EQ(Lcz.LampText(s.Lamp), s.Text) << op << " " << s.Lamp;
    }
    // Lamp 7 is still blinking from the eighth step, and IsCommonOn reports it as on.
    EXPECT_TRUE(Lcz.IsCommonOn());
    Lcz.CommonOff();
    EXPECT_FALSE(Lcz.IsCommonOn());
}

TEST_F(LczLamps, ActivateBySoundOfTheEntry) {
    // Sound 1 lights lamp 7 steadily and blinks the entry's lamp. Sound 2 blinks both. Sounds 0
    // and 5 only light the entry lamp and leave the timer at 0.
    const struct {
        std::uint8_t Sound, SoundLen;
        int Lit, Blink, Timer;
    } cases[] = {
        {1, 10, 0x82, 0x02, 10},
        {2, 10, 0x82, 0x82, 10},
        {0, 10, 0x02, 0x00, 0},
        {5, 10, 0x02, 0x00, 0},
    };
    for (const auto& c : cases) {
        // A fresh state per case, so no lamp or timer carries over between sounds.
        LCZSTATE lcz;
        lcz.CreateEntries();
        lcz.SetEntry(1, Entry("Шлейф", 1, 0, c.Sound, c.SoundLen));
        lcz.Activate(1);
        EXPECT_EQ(lcz.Lamps, c.Lit) << int(c.Sound);
        EXPECT_EQ(lcz.BlinkLamps, c.Blink) << int(c.Sound);
        EXPECT_EQ(lcz.SoundLen, c.Timer) << int(c.Sound);
        EXPECT_EQ(lcz.ActivationTick, 1000u);
    }
}

TEST_F(LczLamps, CommonAlarmEndsAfterItsTimeAndLeavesTheLampLit) {
    Lcz.SetEntry(0, Entry("Шлейф", 1, 0, 1, 10));
    Lcz.Activate(0);
    ASSERT_EQ(Masks(), std::make_pair(0x81, 0x01));

    // The clock goes to 5000 here and to 11000 below, exactly 10 s after the start at 1000; only
    // 11001 is past SoundLen.
    AdvanceTestClock(4000);
    Lcz.Activate(0); // already blinking: no change, the timer keeps its start
    EXPECT_EQ(Lcz.ActivationTick, 1000u);
    Lcz.Release(0); // the common alarm still runs: the lamp stays
    EXPECT_EQ(Masks(), std::make_pair(0x81, 0x01));

    AdvanceTestClock(6000); // exactly 10 s: not over yet
    Lcz.Tick();
    EXPECT_TRUE(Lcz.IsCommonOn());
    AdvanceTestClock(1);
    Lcz.LampsSent = 1;
    // Expiry must clear LampsSent, so it is set first to show that the change is reported.
    Lcz.Tick();
    // On expiry, the common lamp and lamp 0's blink are cleared, but lamp 0 stays lit because the
    // entry was never released after the alarm.
    EXPECT_EQ(Masks(), std::make_pair(0x01, 0x00));
    EXPECT_EQ(Lcz.SoundLen, 0);
    EXPECT_EQ(Lcz.LampsSent, 0);

    // With the common alarm over, Release now turns the lamp off.
    Lcz.Release(0);
    EXPECT_EQ(Masks(), std::make_pair(0x00, 0x00));
}

TEST_F(LczLamps, KeyPressExpiresAtOnce) {
    Lcz.SetEntry(0, Entry("А", 1, 0, 2, 60));
    Lcz.SetEntry(3, Entry("Б", 1, 1, 0, 0));
    Lcz.Activate(0);
    Lcz.Activate(3);
    // Expire ends the 60 s alarm at once: lamps 0 and 3 stay lit (0x09), and the common lamp and
    // all blinking go out.
    Lcz.Expire();
    EXPECT_EQ(Masks(), std::make_pair(0x09, 0x00));
}

TEST_F(LczLamps, EntriesBindByNameAndDriveTheirLamps) {
    // Two points share the name Дом. Entry 0 has number 2, so it must bind to the one whose
    // OhranaNum is 2, not to the first one listed.
    auto loopOther = Listed(Point(2, "Дом"));
    loopOther->KindArea.OhranaNum = 0;
    auto loop = Listed(Point(2, "Дом"));
    loop->KindArea.OhranaNum = 2;
    auto plainBlock = Listed(Point(0, "Лифт"));
    auto lift = Listed(Point(0, "Лифт"));
    // Of the two Лифт points, only the one with Attrib bit 3 set is expected to bind to the mode 2
    // entry.
    lift->Attrib = lift->Attrib | (1u << 3);
    auto indicator = Listed(Point(9, "Насос"));
    indicator->KindArea.ParNum = 4;

    Lcz.SetEntry(0, Entry("Дом", 1, 2, 0, 0));
    Lcz.SetEntry(1, Entry("Лифт", 2, 0, 0, 0));
    Lcz.SetEntry(2, Entry("Насос", 3, 4, 0, 0));
    Lcz.SetEntry(3, Entry("Насос", 3, 5, 0, 0)); // no indicator with that number
    // An entry with an empty name binds to nothing, and its lamp 4 stays off below.
    Lcz.SetEntry(4, Entry("", 1, 0, 0, 0));
    Lcz.BindPoints();

    LCZENTRY e;
    ASSERT_TRUE(Lcz.GetEntry(0, e));
    EXPECT_EQ(e.Point.lock(), loop);
    ASSERT_TRUE(Lcz.GetEntry(1, e));
    EXPECT_EQ(e.Point.lock(), lift);
    ASSERT_TRUE(Lcz.GetEntry(2, e));
    EXPECT_EQ(e.Point.lock(), indicator);
    ASSERT_TRUE(Lcz.GetEntry(3, e));
    EXPECT_EQ(e.Point.lock(), nullptr);

    // Bit 2 of the loop, bit 9 of the lift and the indicator's InputState 1 light lamps 0, 1 and
    // 2, giving 0x07.
    loop->HandledState = 1u << 2;
    lift->HandledState = 1u << 9;
    indicator->KindArea.InputState = 1;
    Lcz.LampOn(5); // an entry without a mode has its lamp turned off
    Lcz.UpdateEntryLamps();
    EXPECT_EQ(Masks(), std::make_pair(0x07, 0x00));

    // With the lift's bit 9 cleared, lamp 1 goes out: 0x07 becomes 0x05.
    lift->HandledState = 0;
    Lcz.UpdateEntryLamps();
    EXPECT_EQ(Masks(), std::make_pair(0x05, 0x00));

    // A removed object is no longer bound.
    PointList.Remove(loop.get());
    // After the point leaves PointList, clearing its state no longer affects lamp 0, which keeps
    // its last value.
    loop->HandledState = 0;
    Lcz.UpdateEntryLamps();
    EXPECT_EQ(Masks(), std::make_pair(0x05, 0x00));
    // Binding again drops entry 0's link, because its point is no longer listed.
    Lcz.BindPoints();
    ASSERT_TRUE(Lcz.GetEntry(0, e));
    EXPECT_EQ(e.Point.lock(), nullptr);
}
