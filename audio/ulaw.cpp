/*
 * Encodes a 16-bit sample as an 8-bit mu-law code and back. The encoder biases the magnitude,
 * finds its segment in SegmentEnds and keeps four bits of step, with the sign in the top bit. The
 * code is stored inverted, and UlawToLinear undoes that inversion.
 */
#include "audio/ulaw.h"

namespace {
constexpr int UlawBias = 132;
constexpr std::int16_t SegmentEnds[8] = {255, 511, 1023, 2047, 4095, 8191, 16383, 32767};
} // namespace

int UlawSegment(int value, const std::int16_t* table, int count) {
    for (int i = 0; i < count; ++i)
        if (value <= table[i])
            return i;
    return count;
}

std::uint8_t LinearToUlaw(std::int16_t sample) {
    int magnitude;
    int mask;
    if (sample < 0) {
        magnitude = UlawBias - sample; // int: -32768 gives 32900 without overflow
        mask = 0x7F;
    } else {
        magnitude = sample + UlawBias;
        mask = 0xFF;
    }
    const int segment = UlawSegment(magnitude, SegmentEnds, 8);
    // Magnitudes past the last segment end clip to the largest code: 32767 gives 0x80, and -32768
    // gives 0x00.
    if (segment >= 8)
        return static_cast<std::uint8_t>(0x7F ^ mask);
    // Example: sample 0 has magnitude 132, segment 0 and step (132 >> 3) & 15 = 0. That makes code
    // 0, or 0xFF after the XOR, and decoding 0xFF gives back 0.
    const int code = (segment << 4) | ((magnitude >> (segment + 3)) & 0x0F);
    return static_cast<std::uint8_t>(code ^ mask);
}

std::int16_t UlawToLinear(std::uint8_t code) {
    // ~ works on int, so the cast keeps only the low eight bits before the fields are taken.
    const int u = static_cast<std::uint8_t>(~code);
    const int segment = (u >> 4) & 7;
    const int step = u & 0x0F;
    const int t = ((step << 3) + UlawBias) << segment;
    return static_cast<std::int16_t>((u & 0x80) ? UlawBias - t : t - UlawBias);
}
