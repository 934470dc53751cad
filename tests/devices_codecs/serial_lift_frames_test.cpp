/*
 * Tests the lift-frame codec: the 8-bit CRC over frame bytes, the predicates that classify an
 * answer frame by its letter (byte 3), state (byte 8), flags (byte 9) and input bits (byte 14),
 * and the text built from a state byte and a fault code. The anonymous-namespace helper builds
 * 24-byte frames whose last byte is the CRC of bytes 1 to 22. Every built frame therefore carries
 * a matching CRC, and only the fields under test vary. Table rows carry a trace or streamed
 * message so that a failing row names itself.
 */
#include "devices/protocol/serial_lift_frames.h"
#include "devicestate/serial_lift_texts.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// Copies the characters as raw bytes with no terminating zero, so "\x01" gives the single byte
// 0x01.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A 24-byte answer frame with the given status letter, state byte (8), flags (9) and input bits (14).
std::vector<std::uint8_t> Frame(std::uint8_t letter, std::uint8_t state, std::uint8_t flags,
                                std::uint8_t inputs) {
    std::vector<std::uint8_t> frame(24, 0);
    frame[3] = letter;
    frame[8] = state;
    frame[9] = flags;
    frame[14] = inputs;
    // subspan(1, 22) covers indices 1 through 22, leaving byte 0 and the CRC byte itself outside
    // the checked range.
    frame[23] = Crc8(std::span<const std::uint8_t>(frame).subspan(1, 22));
    return frame;
}

} // namespace

TEST(SerialLiftFrames, Crc8KnownValues) {
    EXPECT_EQ(Crc8(Bytes("123456789")), 0x29);
    EXPECT_EQ(Crc8(Bytes("abc")), 0x78);
    // The empty span is a valid input and must yield 0x00.
    EXPECT_EQ(Crc8({}), 0x00);
    EXPECT_EQ(Crc8(Bytes("\x01")), 0x43);
}

// The CRC over the data followed by its own CRC must come out zero, and flipping a single data bit
// (byte 5 here) must break that.
TEST(SerialLiftFrames, Crc8OfAFrameFollowedByItsCrcIsZero) {
    std::vector<std::uint8_t> request = {0xFF, 0x03, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Bytes 1 to 10 are covered and byte 11 receives the CRC; byte 0 (0xFF) stays outside, as in
    // Frame.
    request[11] = Crc8(std::span<const std::uint8_t>(request).subspan(1, 10));
    EXPECT_EQ(Crc8(std::span<const std::uint8_t>(request).subspan(1, 11)), 0);
    request[5] ^= 0x10;
    EXPECT_NE(Crc8(std::span<const std::uint8_t>(request).subspan(1, 11)), 0);
}

// Each row gives the expected result of all six predicates for one frame. For example, 'A' with
// state 0x05 and flags 0x10 is a mode, door-flag, status and upper-case status frame. 0x11, '!',
// 'q' and 's' are control letters, and 'B' matches nothing.
TEST(SerialLiftFrames, FrameKindTests) {
    struct Case {
        std::uint8_t Letter, State, Flags, Inputs;
        bool Mode, Door, Status, Upper, Lower, Control;
    };
    const Case cases[] = {
        {'1', 0x02, 0x00, 0x00, false, false, true, true, false, false},
        {'A', 0x05, 0x10, 0x00, true, true, true, true, false, false},
        {'Q', 0x82, 0x20, 0x00, false, true, true, false, true, false},
        {'a', 0x12, 0x0F, 0x80, true, false, true, false, true, false},
        {0x11, 0x02, 0x40, 0x7F, false, false, false, false, false, true},
        {'!', 0x02, 0x30, 0x00, false, true, false, false, false, true},
        {'q', 0x00, 0x00, 0x00, true, false, false, false, false, true},
        {'s', 0x02, 0x00, 0x00, false, false, false, false, false, true},
        {'B', 0x02, 0x00, 0x00, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto frame = Frame(c.Letter, c.State, c.Flags, c.Inputs);
        // Letter and state are printed as integers so that a non-printable letter such as 0x11
        // shows readably.
        SCOPED_TRACE(testing::Message() << "letter " << int(c.Letter) << " state " << int(c.State));
        EXPECT_EQ(IsModeFrame(frame), c.Mode);
        EXPECT_EQ(IsDoorFlagFrame(frame), c.Door);
        EXPECT_EQ(IsStatusLetter(frame), c.Status);
        EXPECT_EQ(IsStatusLetterUpper(frame), c.Upper);
        EXPECT_EQ(IsStatusLetterLower(frame), c.Lower);
        EXPECT_EQ(IsControlLetter(frame), c.Control);
    }
}

// Each predicate must return false, not read past the end, when the span stops before the byte it
// examines: mode needs 15 bytes, door flag 10, status letter 4.
TEST(SerialLiftFrames, TestsOnAShortFrameAreFalse) {
    const auto frame = Frame('A', 0x05, 0x30, 0x80);
    // Gives a prefix view of the same frame, so only the length changes between checks.
    const auto upTo = [&](std::size_t n) { return std::span<const std::uint8_t>(frame).first(n); };
    EXPECT_FALSE(IsModeFrame(upTo(14)));
    EXPECT_TRUE(IsModeFrame(upTo(15)));
    EXPECT_FALSE(IsDoorFlagFrame(upTo(9)));
    EXPECT_TRUE(IsDoorFlagFrame(upTo(10)));
    EXPECT_FALSE(IsStatusLetter(upTo(3)));
    EXPECT_FALSE(IsStatusLetterUpper(upTo(3)));
    EXPECT_FALSE(IsControlLetter({}));
    EXPECT_TRUE(IsStatusLetter(upTo(4)));
}

// Per these rows, states 0x82 and 0x92 give the fault text, prefixed with the code's four
// upper-case hex digits. Code 0 and codes from 0x0130 up give an empty text, and codes with no
// description give the digits alone. Other states give a mode name whatever the code, with 0x02
// giving an empty text.
TEST(SerialLiftTexts, ModeAndFaultTexts) {
    struct Case {
        std::uint8_t State;
        std::uint16_t Code;
        std::string_view Text;
    };
    const Case cases[] = {
        {0x82, 0x0123, "0123 Нет связи с этажным  контроллером 20-й остановки"},
        {0x02, 0x0123, ""},
        {0x05, 0x0000, "Режим «МП2»"},
        {0x0B, 0x0000, "Неопред. режим работы лифта"},
        {0x00, 0x0000, "Неопред. режим работы лифта"},
        {0x01, 0x0001, "Режим «Погрузка»"},
        {0x88, 0x0001, "Режим «Сон»"},
        {0x82, 0x0000, ""},
        {0x82, 0x0001, "0001 Отсутствие потребления ГД на МС"},
        {0x92, 0x0001, "0001 Отсутствие потребления ГД на МС"},
        {0x82, 0x0008, "0008"},
        {0x82, 0x0101, "0101"},
        {0x82, 0x010F, "010F"},
        {0x82, 0x001A, "001A «Залипла» кнопка «Двери открыть»"},
        {0x82, 0x0020, "0020 Проникновение в шахту на 1 этаже"},
        {0x82, 0x003F, "003F Проникновение в шахту на 32 этаже"},
        {0x82, 0x007C, "007C Не формируется “Безопасный мост” в режиме выравнивания"},
        {0x82, 0x009F, "009F Размыкание контактов реле РКБ (не вкл.)"},
        {0x82, 0x00A0, "00A0 «Залипла» кнопка приказа 1-й остановки"},
        {0x82, 0x00C5, "00C5 «Залипла» кнопка вызова «Вверх» 6-й остановки"},
        {0x82, 0x00FF, "00FF «Залипла» кнопка вызова «Вниз» 32-й остановки"},
        {0x82, 0x010E, "010E Режим \"Монтажная ревизия\""},
        {0x82, 0x0110, "0110 Нет связи с этажным  контроллером 1-й остановки"},
        {0x82, 0x012F, "012F Нет связи с этажным  контроллером 32-й остановки"},
        {0x82, 0x0130, ""},
        {0x82, 0xFFFF, ""},
    };
    // std::hex stays in effect for the code that follows, so both values print in hex.
    for (const Case& c : cases)
        EXPECT_EQ(LiftModeText(c.State, c.Code), c.Text) << std::hex << int(c.State) << " " << c.Code;
}

// Walks every code from 1 to 303 (0x012F), the last code before 0x0130 turns empty, under fault
// state 0x82.
TEST(SerialLiftTexts, EveryFaultCodeOfTheRangeHasItsHexDigits) {
    const char* hex = "0123456789ABCDEF";
    for (std::uint16_t code = 1; code <= 303; ++code) {
        const std::string text = LiftModeText(0x82, code);
        // Nibbles are taken high to low, so code 303 gives "012F".
        const std::string digits = {hex[code >> 12 & 15], hex[code >> 8 & 15], hex[code >> 4 & 15],
                                    hex[code & 15]};
        ASSERT_EQ(text.substr(0, 4), digits) << code;
        // Either the text is the bare digits, or a space follows them and at least one more
        // character comes after it.
        ASSERT_TRUE(text.size() == 4 || (text.size() > 5 && text[4] == ' ')) << code;
    }
}
