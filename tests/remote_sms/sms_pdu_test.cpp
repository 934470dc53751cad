#include "remote/sms/sms_pdu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// SMS-DELIVER of "hellohello" from 27838890001 (type C8), default alphabet.
constexpr const char* HelloDeliver =
    "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
// SMS-DELIVER in UCS-2 of "Привет" from +31641600986.
constexpr const char* Ucs2Deliver =
    "07911326040000F0040B911346610089F60008501071110221400C041F04400438043204350442";

TEST(SmsSubmit, KnownUnits) {
    struct Case {
        const char* Number;
        const char* Text;
        const char* Hex;
        int Length;
    } cases[] = {
        // International number, 11 digits: filler F in the last octet, length 0B.
        {"+46708251358", "hellohello", "0011000B916407281553F800F0C40AE8329BFD4697D9EC37", 23},
        // National number: type A1.
        {"89001234567", "Test", "0011000BA19800214365F700F0C404D4F29C0E", 18},
        {"+1234567", "Test", "0011000791214365F700F0C404D4F29C0E", 16},
        // Eight characters fill seven octets.
        {"+1234567", "abcdefgh", "0011000791214365F700F0C40861F1985C369FD1", 19},
        // Characters of the extension table take an escape each; @ $ _ have their own codes.
        {"+1234567", "[x]", "0011000791214365F700F0C4051B1E7EE303", 17},
        {"+1234567", "@$_", "0011000791214365F700F0C403004104", 15},
    };
    for (const Case& c : cases) {
        const auto pdu = EncodeSmsSubmit(c.Number, c.Text);
        ASSERT_TRUE(pdu) << c.Text;
        EXPECT_EQ(pdu->Hex, c.Hex) << c.Text;
        EXPECT_EQ(pdu->TpduLength, c.Length) << c.Text;
        EXPECT_EQ(pdu->TpduLength * 2 + 2, static_cast<int>(pdu->Hex.size())) << c.Text;
    }
}

TEST(SmsSubmit, TextCutAt160SeptetsAndBadNumbersRefused) {
    const auto longText = EncodeSmsSubmit("+1234567", std::string(200, 'a'));
    ASSERT_TRUE(longText);
    EXPECT_EQ(longText->Septets, 160u);
    EXPECT_EQ(longText->TpduLength, 12 + 140);
    // An escaped character that would pass 160 septets is left out whole.
    const auto edge = EncodeSmsSubmit("+1234567", std::string(159, 'a') + "[");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->Septets, 159u);
    // Cyrillic letters have no form in the default alphabet.
    const auto cyrillic = EncodeSmsSubmit("+1234567", "Жa");
    ASSERT_TRUE(cyrillic);
    EXPECT_EQ(cyrillic->Hex.substr(cyrillic->Hex.size() - 4), "BF30"); // "?a"

    const std::string refused[] = {"", "+", "12a45", "+7 900", std::string(21, '1')};
    for (const std::string& number : refused)
        EXPECT_FALSE(EncodeSmsSubmit(number, "x")) << number;
    EXPECT_TRUE(EncodeSmsSubmit(std::string(20, '1'), "x"));
}

TEST(SmsDeliver, KnownUnits) {
    const auto hello = DecodeSmsDeliver(HelloDeliver);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Sender, "27838890001"); // 11 digits, the filler not taken
    EXPECT_EQ(hello->Text, "hellohello");
    EXPECT_EQ(hello->Alphabet, SmsAlphabet::Gsm7);

    const auto ucs2 = DecodeSmsDeliver(Ucs2Deliver);
    ASSERT_TRUE(ucs2);
    EXPECT_EQ(ucs2->Sender, "+31641600986");
    EXPECT_EQ(ucs2->Text, "Привет");
    EXPECT_EQ(ucs2->Alphabet, SmsAlphabet::Ucs2);

    // National sender, blanks and a line end around the text, lower-case hex.
    const auto national = DecodeSmsDeliver("  00040ba19800214365f7000050201121436521"
                                           "04d3986c06\r\n");
    ASSERT_TRUE(national);
    EXPECT_EQ(national->Sender, "89001234567");
    EXPECT_EQ(national->Text, "S123");

    // 8-bit data read as Windows-1251.
    const auto data = DecodeSmsDeliver("00040491214300045020112143652103D0F0E8");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Sender, "+1234");
    EXPECT_EQ(data->Text, "Рри");
    EXPECT_EQ(data->Alphabet, SmsAlphabet::Data8);

    // Alphanumeric sender "MTS".
    const auto named = DecodeSmsDeliver("000406D04DEA14000050201121436521014C");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Sender, "MTS");
    EXPECT_EQ(named->Text, "L");

    // A user data header (part 1 of 2 of a long message) before the septets, with its fill bit.
    const auto part = DecodeSmsDeliver("004404912143000050201121436521"
                                       "09050003CC02019069");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Text, "Hi");
}

TEST(SmsDeliver, RefusedUnits) {
    const std::string hello = HelloDeliver;
    // Every unit cut short ends in a refusal, never in a read past its end.
    for (std::size_t n = 0; n < hello.size(); n += 2)
        EXPECT_FALSE(DecodeSmsDeliver(hello.substr(0, n))) << n;
    const std::string ucs2 = Ucs2Deliver;
    for (std::size_t n = 0; n < ucs2.size(); n += 2)
        EXPECT_FALSE(DecodeSmsDeliver(ucs2.substr(0, n))) << n;

    const char* refused[] = {
        "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC3",  // odd length
        "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC3G", // no hex
        "0011000B916407281553F800F0C40AE8329BFD4697D9EC37",                         // an SMS-SUBMIT
        "00040491214300205020112143652104D3986C06",                                 // compressed text
        "000404912143000050201121436521A1"
        "E8329BFD4697D9EC37", // 161 septets
        "000415912143000050201121436521"
        "04D3986C06",                         // 21 address digits
        "0044049121430000502011214365210107", // header past the data
    };
    for (const char* hex : refused)
        EXPECT_FALSE(DecodeSmsDeliver(hex)) << hex;

    // The coding scheme decides the alphabet: UCS-2 units are not read as septets.
    const auto empty = DecodeSmsDeliver("00040491214300085020112143652100");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Text, "");
}

TEST(SmsPduBits, BitPositions) {
    std::uint8_t buffer[3] = {};
    SetPduBit(buffer, 0, true);
    SetPduBit(buffer, 9, true);
    SetPduBit(buffer, 23, true);
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[1], 0x02);
    EXPECT_EQ(buffer[2], 0x80);
    EXPECT_TRUE(GetPduBit(buffer, 9));
    EXPECT_FALSE(GetPduBit(buffer, 10));
    SetPduBit(buffer, 9, false);
    EXPECT_EQ(buffer[1], 0x00);
}

} // namespace
