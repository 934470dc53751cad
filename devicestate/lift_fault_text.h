#pragma once
// The text of a lift controller's fault code.
#include <cstdint>
#include <string>

// Fault text of a lift controller from its code, mask, type byte and door count. Bits 5-7 of the type
// byte choose the text source: the fault-word texts, the controller error table, a serial controller's
// texts picked by the type number (bits 0-4), or the signal names of the inputs set in code AND mask.
std::string LiftFaultText(std::uint8_t code, std::uint8_t mask, std::uint8_t typeByte,
                          std::uint8_t doorCount);
