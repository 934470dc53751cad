#pragma once
// The MD5 message digest (RFC 1321).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct MD5Context {
    std::uint32_t State[4];
    std::uint64_t Count; // bits processed
    std::uint8_t Buffer[64];
};

using MD5Digest = std::array<std::uint8_t, 16>;

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* bytes, std::size_t count);
// Pads, appends the bit count, writes the digest and clears the whole context.
void MD5Final(std::uint8_t digest[16], MD5Context& context);

// The block compression and the little-endian word packing.
void MD5Transform(std::uint32_t state[4], const std::uint8_t block[64]);
void MD5Encode(std::uint8_t* out, const std::uint32_t* in, std::size_t bytes);
void MD5Decode(std::uint32_t* out, const std::uint8_t* in, std::size_t bytes);

// The digest of a whole text.
MD5Digest MD5Of(std::string_view bytes);
