#pragma once
// Intel HEX text made by the tests: single records, and whole images as 16-byte data records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One record with its checksum, CR LF at the end.
inline std::string HexRecord(std::uint8_t type, std::uint16_t address,
                             const std::vector<std::uint8_t>& data) {
    std::string text = ":";
    char hex[16];
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(hex, sizeof hex, "%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
    text += hex;
    for (std::uint8_t b : data) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
        sum += b;
    }
    std::snprintf(hex, sizeof hex, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return text + hex + "\r\n";
}

inline std::string HexData(std::uint16_t address, const std::vector<std::uint8_t>& data) {
    return HexRecord(0, address, data);
}

inline std::string HexEnd() {
    return ":00000001FF\r\n";
}

// Bytes from..to-1 of the image as data records, then the end record.
inline std::string HexImage(const std::vector<std::uint8_t>& image, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t a = from; a < to; a += 16) {
        const std::size_t n = std::min<std::size_t>(16, to - a);
        text += HexData(static_cast<std::uint16_t>(a),
                        std::vector<std::uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(a),
                                                  image.begin() + static_cast<std::ptrdiff_t>(a + n)));
    }
    return text + HexEnd();
}
