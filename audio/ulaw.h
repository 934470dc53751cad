#pragma once
// G.711 mu-law coding of signed 16-bit samples, as the reference encoder does it.
#include <cstdint>

// The 8-bit mu-law code of a sample.
std::uint8_t LinearToUlaw(std::int16_t sample);
// The sample a mu-law code stands for.
std::int16_t UlawToLinear(std::uint8_t code);
// The index of the first of count table entries not below value; count when there is none.
int UlawSegment(int value, const std::int16_t* table, int count);
