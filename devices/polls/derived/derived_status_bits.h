#pragma once
// Signals of a block that security loops, smoke sensors and indicators select by number.
#include <cstdint>
#include <optional>

class TGraphPoint;

// Status bit n of an access block on Ethernet (kind 18) from its status record; none without a record.
std::optional<bool> AccessBlockStatusBit(const TGraphPoint& block, int n);
// Bit n of a sensor concentrator (kind 19).
bool ConcentratorBit(const TGraphPoint& block, int n);
// Signal n of a lift block (kind 0) for an indicator. Some signals come from optional reads: reading them
// asks the block's poll for a fresh value (PendingReads).
bool LiftBlockSignal(TGraphPoint& block, int n);
// Input bit n (0..63) of a serial lift of type 2 from the controller's last answer: bit n mod 8 of byte
// n / 8; selector 38 is byte 9 of the answer (false without an answer); 35, 36, 37 and 39 are the record's
// own state bytes 11, 9, 13 and 10 of its kind data, on while not 0.
bool SerialLiftInputBit(const TGraphPoint& block, int n);
