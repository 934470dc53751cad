#pragma once
// SMS transfer units in the hex text of PDU mode: the SMS-SUBMIT we send and the SMS-DELIVER we receive.
// Pure functions: text in, values out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Bit p of a packed buffer is bit p mod 8 (least significant first) of octet p / 8.
void SetPduBit(std::uint8_t* buffer, std::size_t bit, bool value);
bool GetPduBit(const std::uint8_t* buffer, std::size_t bit);

// Types of address.
inline constexpr std::uint8_t SmsAddressInternational = 0x91; // international number, ISDN plan
inline constexpr std::uint8_t SmsAddressNational = 0xA1;      // national number, ISDN plan

// Longest text of one message in the default alphabet, and the longest address.
inline constexpr std::size_t SmsMaxSeptets = 160;
inline constexpr std::size_t SmsMaxAddressDigits = 20;

struct SmsSubmitPdu {
    std::string Hex;         // upper-case hex, the service-centre octet "00" first
    int TpduLength = 0;      // octets after the service-centre address: the length of AT+CMGS
    std::size_t Septets = 0; // user data length
};

// SMS-SUBMIT to a number (digits, "+" first for an international number; a number without it is
// national) with a text in the default alphabet, class 0, valid 30 days. The text is cut to 160 septets.
// Empty when the number has no digits, more than 20, or any other character.
std::optional<SmsSubmitPdu> EncodeSmsSubmit(std::string_view number, std::string_view text);

enum class SmsAlphabet { Gsm7, Data8, Ucs2 };

struct SmsDeliver {
    std::string Sender; // digits, "+" first for an international number; a text for an alphanumeric one
    std::string Text;   // UTF-8
    SmsAlphabet Alphabet = SmsAlphabet::Gsm7;
};

// SMS-DELIVER from its hex text (blanks around it allowed). Empty when the text is no hex, the unit is
// no SMS-DELIVER, its data coding scheme is compressed, or any field runs past its end.
std::optional<SmsDeliver> DecodeSmsDeliver(std::string_view hex);
