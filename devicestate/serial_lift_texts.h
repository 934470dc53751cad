#pragma once
// Mode and fault texts of the serial lift controller family.
#include <cstdint>
#include <string>

// State byte s, fault code c. Low 4 bits of s not 2: the mode name (index above 8 reads as 0). Normal work
// (low 4 bits 2) with the fault bit 7 and 1 <= c <= 303: "CCCC description" (the four hex digits alone for a
// code without description). Otherwise "".
std::string LiftModeText(std::uint8_t state, std::uint16_t faultCode);
