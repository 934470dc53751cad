#pragma once
// Fixed texts of device states and the small pure functions around them. Every function returns its
// text by value; an empty entry of a table is an empty text.
#include <cstdint>
#include <string>

// Number of set bits of a 32-bit word.
int BitCount32(std::uint32_t word);

// Mode text of a lift controller, by mode code & 15 ("" for 9..15).
std::string LiftControllerModeText(unsigned mode);
// Mode text of a serial lift, by status & 7 ("" for 6 and 7).
std::string SerialModeText(unsigned status);
// Text of bit 0..15 of the 16-bit fault word; "" outside.
std::string FaultBitText(unsigned bit);
// Texts of the set bits of a 16-bit fault word, bit 0 first, joined by ";".
std::string FaultWordText(std::uint16_t word);
// Name of standard lift parameter 0..8; "" outside.
std::string StandardParamName(unsigned param);
// Name of temperature 0..4 of a block; "" outside.
std::string TemperatureName(unsigned number);
// Location of a voice-block channel, by number & 3.
std::string VoiceChannelName(unsigned number);

// "Авария" and the code in two hexadecimal digits.
std::string HexAlarmText(std::uint8_t code);

// Text of an alarm code of the serial lift controllers: 0 none, 1..32 an opened shaft door on that
// floor, a listed code its text, any other code "Авария".
std::string SerialAlarmText(std::uint8_t code);
