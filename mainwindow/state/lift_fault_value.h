#pragma once
// The value and location of a lift fault as journalled and listed in the alarm register.
#include <cstdint>
#include <optional>
#include <string>

class TGraphPoint;

struct LiftFaultValue {
    std::int32_t Value = 0;
    // The record's location; none keeps the object's own.
    std::optional<std::string> Location;
};

// From the lift's live fields; reads each once.
LiftFaultValue LiftFaultValueOf(TGraphPoint& lift);
