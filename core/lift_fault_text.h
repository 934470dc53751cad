#pragma once
// The text of a lift controller's fault code.
#include <cstdint>
#include <string>

// Fault text of a lift controller from its code, mask, type byte and door count. The type byte's high
// bits choose the form: the fault-word texts, a hexadecimal code, or the names of the inputs that are set.
// Forms that need the controller error table, the serial alarm table or the signal names give an empty
// text until those tables are here.
std::string LiftFaultText(std::uint8_t code, std::uint8_t mask, std::uint8_t typeByte,
                          std::uint8_t doorCount);
