// Request bytes and answer checks of the serial line controller, against known byte images.
#include "devices/protocol/lift_block_errors.h"
#include "devices/protocol/lift_block_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

} // namespace

TEST(LineFrames, RequestFrameIsLetterAddressCommandParameter) {
    // 'X' is 0x58 and address 17 is 0x11. Each field is one byte, so 0xFF, 248 and 64 pass
    // unchanged.
    EXPECT_EQ(MakeRequestFrame('X', 17, 1, 0), (RequestFrame{0x58, 0x11, 0x01, 0x00}));
    EXPECT_EQ(MakeRequestFrame('Z', 0xFF, 248, 64), (RequestFrame{0x5A, 0xFF, 0xF8, 0x40}));
}

TEST(LineFrames, LineAnswers) {
    struct Case {
        std::uint8_t Letter;
        Bytes Answer;
        std::uint8_t Error;
        std::uint8_t First, Second;
    };
    // An answer is letter, status and two data bytes. The data keep their positions for 'X' and
    // 'Z' alike, and every failure zeroes them.
    const Case cases[] = {
        {'X', {0x58, 0x01, 0x12, 0x34}, LineError::None, 0x12, 0x34},
        {'Z', {0x5A, 0x01, 0x34, 0x12}, LineError::None, 0x34, 0x12},
        {'z', {0x7A, 0x01, 0x00, 0xFF}, LineError::None, 0x00, 0xFF},
        // Short answers: nothing, the letter alone, one data byte missing.
        {'X', {}, LineError::NoRsAnswer, 0, 0},
        {'X', {0x58}, LineError::NoRsAnswer, 0, 0},
        {'X', {0x58, 0x01, 0x12}, LineError::NoRsAnswer, 0, 0},
        // Wrong letter, before the length is looked at.
        {'X', {0x5A, 0x01, 0x12, 0x34}, LineError::BadRsByte, 0, 0},
        {'X', {0x5A}, LineError::BadRsByte, 0, 0},
        {'z', {0x5A, 0x01, 0x00, 0x00}, LineError::BadRsByte, 0, 0},
        // A byte too many.
        {'X', {0x58, 0x01, 0x12, 0x34, 0x00}, LineError::BadRsByte, 0, 0},
    };
    for (const Case& c : cases) {
        const LineAnswer a = CheckLineAnswer(c.Letter, c.Answer);
        EXPECT_EQ(a.Error, c.Error) << c.Letter << " size " << c.Answer.size();
        EXPECT_EQ(a.First, c.First);
        EXPECT_EQ(a.Second, c.Second);
    }
}

// Statuses 3 and 4 have their own errors only under 'X'; under 'Z' and 'z' they fall to BadRsByte,
// as do unknown statuses such as 5 and 0xFF.
TEST(LineFrames, StatusCodesOfTheTwoProtocols) {
    // status: 'X' error, 'Z' error ('z' as 'Z')
    const std::uint8_t table[][3] = {
        {0, LineError::NoDeviceAnswer, LineError::NoDeviceAnswer},
        {1, LineError::None, LineError::None},
        {2, LineError::LineStuck, LineError::LineStuck},
        {3, LineError::CrcError, LineError::BadRsByte},
        {4, LineError::ExtraPulse, LineError::BadRsByte},
        {5, LineError::BadRsByte, LineError::BadRsByte},
        {0xFF, LineError::BadRsByte, LineError::BadRsByte},
    };
    for (const auto& row : table) {
        EXPECT_EQ(CheckLineAnswer('X', Bytes{'X', row[0], 0, 0}).Error, row[1]) << int(row[0]);
        EXPECT_EQ(CheckLineAnswer('Z', Bytes{'Z', row[0], 0, 0}).Error, row[2]) << int(row[0]);
        EXPECT_EQ(CheckLineAnswer('z', Bytes{'z', row[0], 0, 0}).Error, row[2]) << int(row[0]);
    }
    // A failed status still carries the answer's bytes.
    const LineAnswer silent = CheckLineAnswer('X', Bytes{'X', 0, 7, 8});
    EXPECT_EQ(silent.Status, 0);
    EXPECT_EQ(silent.First, 7);
}

TEST(LineFrames, LetterAnswersAndEchoes) {
    struct Case {
        Bytes Answer;
        std::uint8_t LetterError, EchoError, Value;
    };
    // Letter '1' with the value 0x20 sent.
    const Case cases[] = {
        {{'1', 0x20}, LineError::None, LineError::None, 0x20},
        {{'1', 0x21}, LineError::None, LineError::BadRsByte, 0x21},
        {{'2', 0x20}, LineError::BadRsByte, LineError::BadRsByte, 0},
        {{}, LineError::NoRsAnswer, LineError::NoRsAnswer, 0},
        {{'1'}, LineError::NoRsAnswer, LineError::NoRsAnswer, 0},
        {{'1', 0x20, 0x20}, LineError::BadRsByte, LineError::BadRsByte, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckLetterAnswer('1', c.Answer).Error, c.LetterError) << c.Answer.size();
        EXPECT_EQ(CheckLetterAnswer('1', c.Answer).Value, c.Value);
        EXPECT_EQ(CheckEchoAnswer('1', 0x20, c.Answer).Error, c.EchoError) << c.Answer.size();
    }
}

TEST(LineFrames, BlockAnswer) {
    // A block answer is 'F' followed by seven bytes. A last byte of 0xE0 counts as ready and 0xDF
    // as not ready, and not ready is not an error.
    const BlockAnswer ready = CheckBlockAnswer(Bytes{'F', 1, 2, 3, 4, 5, 6, 0xE0});
    EXPECT_EQ(ready.Error, LineError::None);
    EXPECT_TRUE(ready.Ready);
    EXPECT_EQ(ready.Bytes, (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 0xE0}));
    const BlockAnswer notReady = CheckBlockAnswer(Bytes{'F', 1, 2, 3, 4, 5, 6, 0xDF});
    EXPECT_EQ(notReady.Error, LineError::None);
    EXPECT_FALSE(notReady.Ready);

    // Six data bytes are too few (NoRsAnswer). A wrong letter or an eighth byte gives BadRsByte.
    EXPECT_EQ(CheckBlockAnswer(Bytes{'F', 1, 2, 3, 4, 5, 6}).Error, LineError::NoRsAnswer);
    EXPECT_EQ(CheckBlockAnswer(Bytes{'X', 1, 2, 3, 4, 5, 6, 0xE0}).Error, LineError::BadRsByte);
    EXPECT_EQ(CheckBlockAnswer(Bytes{'F', 1, 2, 3, 4, 5, 6, 0xE0, 0}).Error, LineError::BadRsByte);
    EXPECT_FALSE(CheckBlockAnswer(Bytes{}).Ready);
}

TEST(LineFrames, ErrorTexts) {
    const char* texts[] = {"Нет ошибок",        "Нет RS ответа", "Нет ZYL ответа",  "COM не открыт",
                           "Ошибка RS байта",   "CRC Ошибка",    "CRC ошибка в RS", "Нет ответа ЗХР",
                           "Залипание в линии", "Лишний импульс"};
    // Codes 0 to 9 index the text table in order; 10 and above get the unknown-error text.
    for (std::uint8_t code = 0; code < 10; ++code)
        EXPECT_EQ(SerialLineErrorText(code), texts[code]) << int(code);
    EXPECT_EQ(SerialLineErrorText(10), "Неизвестная ошибка");
    EXPECT_EQ(SerialLineErrorText(255), "Неизвестная ошибка");
}
