#include "remote/sms/gsm_alphabet.h"

#include <gtest/gtest.h>

namespace {

using Septets = std::vector<std::uint8_t>;

TEST(GsmAlphabet, CharactersAndTheirSeptets) {
    struct Case {
        const char* Text;
        Septets Codes;
    } cases[] = {
        {"@£$", {0x00, 0x01, 0x02}},
        {"\n\r", {0x0A, 0x0D}},
        {"_É", {0x11, 0x1F}},
        {"¡¿", {0x40, 0x60}},
        {"§à", {0x5F, 0x7F}},
        {"Az09", {0x41, 0x7A, 0x30, 0x39}},
        {"€|", {0x1B, 0x65, 0x1B, 0x40}},
        {"{}\\~^", {0x1B, 0x28, 0x1B, 0x29, 0x1B, 0x2F, 0x1B, 0x3D, 0x1B, 0x14}},
        {"Ё`", {0x3F, 0x3F}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToGsmSeptets(c.Text, 160), c.Codes) << c.Text;
        if (std::string(c.Text) != "Ё`") {
            EXPECT_EQ(GsmSeptetsToUtf8(c.Codes), c.Text) << c.Text;
        }
    }
}

TEST(GsmAlphabet, EveryBasicSeptetReadsBackAndEscapesAtTheEdges) {
    for (std::uint8_t s = 0; s < 128; ++s) {
        if (s == 0x1B)
            continue;
        EXPECT_EQ(Utf8ToGsmSeptets(GsmSeptetsToUtf8({s}), 2), Septets{s}) << int(s);
    }
    // An escape before a code the extension table lacks reads as the basic character; at the end, a blank.
    EXPECT_EQ(GsmSeptetsToUtf8({0x1B, 0x41, 0x1B}), "A ");
    // The limit never splits an escaped pair.
    EXPECT_EQ(Utf8ToGsmSeptets("a€", 2), Septets{0x61});
}

} // namespace
