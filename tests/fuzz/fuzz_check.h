#pragma once
// What every fuzz target shares: a check that stops the run with its place, and bounded byte access.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

using Bytes = std::span<const std::uint8_t>;

// Byte i of the input, 0 past its end.
inline std::uint8_t At(Bytes in, std::size_t i) {
    return i < in.size() ? in[i] : 0;
}
