/*
 * Computes MD5 digests. A context is set up by MD5Init, fed any number of byte runs through
 * MD5Update, and closed by MD5Final, which pads the message and writes the 16 digest bytes.
 * MD5Update collects bytes in the context's 64-byte buffer and hands each full block to
 * MD5Transform. Words are packed little-endian by MD5Decode and unpacked by MD5Encode. MD5Of runs
 * the whole sequence for one text.
 */
#include "core/net/digest.h"

#include <cstring>

namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int n) {
    // Callers pass shifts from 4 to 23 only, so neither shift is by 32.
    return (x << n) | (x >> (32 - n));
}

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & y) | (~x & z);
}
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & z) | (y & ~z);
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

// Per-step shift amounts of the four rounds.
constexpr int Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

} // namespace

void MD5Init(MD5Context& context) {
    // The four state words are the algorithm's fixed starting values, and Count starts at zero
    // bits.
    context.State[0] = 0x67452301;
    context.State[1] = 0xefcdab89;
    context.State[2] = 0x98badcfe;
    context.State[3] = 0x10325476;
    context.Count = 0;
    std::memset(context.Buffer, 0, sizeof context.Buffer);
}

void MD5Encode(std::uint8_t* out, const std::uint32_t* in, std::size_t bytes) {
    // Only whole 4-byte groups are converted; with bytes = 10, two words are written and the last
    // 2 bytes are ignored.
    for (std::size_t i = 0, j = 0; j + 4 <= bytes; ++i, j += 4) {
        out[j] = static_cast<std::uint8_t>(in[i]);
        out[j + 1] = static_cast<std::uint8_t>(in[i] >> 8);
        out[j + 2] = static_cast<std::uint8_t>(in[i] >> 16);
        out[j + 3] = static_cast<std::uint8_t>(in[i] >> 24);
    }
}

void MD5Decode(std::uint32_t* out, const std::uint8_t* in, std::size_t bytes) {
    for (std::size_t i = 0, j = 0; j + 4 <= bytes; ++i, j += 4)
        out[i] = static_cast<std::uint32_t>(in[j]) | static_cast<std::uint32_t>(in[j + 1]) << 8 |
                 static_cast<std::uint32_t>(in[j + 2]) << 16 | static_cast<std::uint32_t>(in[j + 3]) << 24;
}

void MD5Transform(std::uint32_t state[4], const std::uint8_t block[64]) {
    std::uint32_t x[16];
    MD5Decode(x, block, 64);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // Each group of 16 steps uses its own mixing function and its own order of message words. Step
    // 17 (i = 17), for example, uses G with k = (85 + 1) % 16 = 6.
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = F(b, c, d);
            k = i;
            break;
        case 1:
            f = G(b, c, d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = H(b, c, d);
            k = (3 * i + 5) % 16;
            break;
        default:
            f = I(b, c, d);
            k = (7 * i) % 16;
            break;
        }
        const std::uint32_t sum = a + f + Sines[i] + x[k];
        // The registers rotate, and only b takes the new value, so after four steps each register
        // has been replaced once.
        a = d;
        d = c;
        c = b;
        b = b + Rotl(sum, Shifts[round][i % 4]);
    }
    // The block's result is added to the state it started from, not stored in place of it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Update(MD5Context& context, const void* bytes, std::size_t count) {
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // The number of bytes already waiting in the buffer, taken from the bit count: (Count / 8) mod
    // 64.
    std::size_t index = static_cast<std::size_t>((context.Count >> 3) & 0x3F);
    context.Count += static_cast<std::uint64_t>(count) << 3;
    const std::size_t room = 64 - index;
    std::size_t i = 0;
    // With 60 bytes buffered and 10 new ones, room is 4: those 4 complete the buffered block, no
    // whole block remains in the input, and the last 6 bytes start a new buffer.
    if (count >= room) {
        std::memcpy(context.Buffer + index, in, room);
        MD5Transform(context.State, context.Buffer);
        for (i = room; i + 64 <= count; i += 64)
            MD5Transform(context.State, in + i);
        index = 0;
    }
    if (count > i)
        std::memcpy(context.Buffer + index, in + i, count - i);
}

void MD5Final(std::uint8_t digest[16], MD5Context& context) {
    std::uint8_t bits[8];
    // The length is taken before padding, because MD5Update raises Count for the padding bytes
    // too.
    for (int i = 0; i < 8; ++i)
        bits[i] = static_cast<std::uint8_t>(context.Count >> (8 * i));
    static const std::uint8_t padding[64] = {0x80};
    const std::size_t index = static_cast<std::size_t>((context.Count >> 3) & 0x3F);
    // The padding fills up to 56 bytes mod 64, leaving room for the 8 length bytes. At index 10 it
    // adds 46 bytes; at index 56 it adds a full 64.
    const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLength);
    MD5Update(context, bits, 8);
    MD5Encode(digest, context.State, 16);
    // The context is cleared, so it must go through MD5Init before it is used again.
    std::memset(&context, 0, sizeof context);
}

MD5Digest MD5Of(std::string_view bytes) {
    MD5Context context;
    MD5Init(context);
    MD5Update(context, bytes.data(), bytes.size());
    MD5Digest digest;
    MD5Final(digest.data(), context);
    return digest;
}
