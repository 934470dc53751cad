#pragma once
// A request that timed out may still be answered: before the next request on that line, whatever comes
// within a short quiet time is discarded, so that a late answer is never taken for the next request's.
#include "devices/transport/serial_port.h"

inline constexpr int DefaultLateAnswerQuietMs = 100;

// Purges the port, and purges it again whenever input arrived, until none has arrived for quietMs
// (at most LateAnswerQuietTurns x quietMs in all, so a chattering line does not hold the caller) or
// polling is being stopped. Nothing on a closed port.
void DiscardLateAnswer(COM& port, int quietMs);

inline constexpr int LateAnswerQuietTurns = 10;
