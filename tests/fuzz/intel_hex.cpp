// Fuzz target of the Intel HEX reader. The input is read as a word file (Load) and as a linear file
// (LoadLinear), each into a small and a full image. Besides not crashing: an accepted file left no error,
// nothing at or above its length, and written out again as plain records it reads back to the same image,
// configuration and length.
#include "devices/firmware/firmware_hex_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Record(std::uint8_t type, std::uint16_t address, const std::uint8_t* data, std::size_t count) {
    char text[16];
    unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(text, sizeof text, ":%02X%04X%02X", static_cast<unsigned>(count), address, type);
    std::string line = text;
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%02X", data[i]);
        line += text;
        sum += data[i];
    }
    std::snprintf(text, sizeof text, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + text;
}

// The loaded image as a file: bytes 0..Length-1 in data records (upper address 0 for a linear file), then
// the configuration area.
std::string Rewrite(const HEXFILE& hex, bool linear) {
    std::string text;
    const std::uint32_t length = hex.Length;
    for (std::uint32_t a = 0; a < length; a += 16) {
        if (!linear && a >= HEXFILE::ConfigStart && a < HEXFILE::ConfigStart + HEXFILE::ConfigSize)
            continue; // these addresses mean the configuration area
        const std::uint32_t n = length - a < 16 ? length - a : 16;
        text += Record(0, static_cast<std::uint16_t>(a), hex.Image.data() + a, n);
    }
    if (hex.ConfigSeen) {
        if (linear) {
            const std::uint8_t upper[] = {0x00, 0x30};
            text += Record(4, 0, upper, 2);
            text += Record(0, 0, hex.Config.data(), HEXFILE::LinearConfigSize);
        } else {
            std::uint8_t config[HEXFILE::ConfigSize];
            for (std::size_t i = 0; i < HEXFILE::ConfigSize; ++i)
                config[i] = hex.Config[i ^ 1]; // swapped back as the file holds it
            text += Record(0, static_cast<std::uint16_t>(HEXFILE::ConfigStart), config, HEXFILE::ConfigSize);
        }
    }
    return text + ":00000001FF\r\n";
}

void Check(std::string_view input, std::int32_t size, bool linear) {
    HEXFILE hex(size);
    const bool ok = linear ? hex.LoadLinearText(input) : hex.LoadText(input);
    if (!ok) {
        FUZZ_CHECK(hex.Errors > 0);
        return;
    }
    FUZZ_CHECK(hex.Errors == 0);
    FUZZ_CHECK(hex.Length >= 1 && hex.Length <= static_cast<std::uint32_t>(hex.ImageSize));
    FUZZ_CHECK(hex.Image.size() >= HEXFILE::ImageWords * 2);
    const std::uint32_t filled =
        linear ? static_cast<std::uint32_t>(hex.Image.size()) : HEXFILE::ImageWords * 2;
    for (std::uint32_t a = hex.Length; a < filled; ++a)
        FUZZ_CHECK(hex.Image[a] == (linear ? 0xFF : (a % 2 == 0 ? 0xFF : 0x3F)));

    HEXFILE again(size);
    const std::string text = Rewrite(hex, linear);
    FUZZ_CHECK(linear ? again.LoadLinearText(text) : again.LoadText(text));
    FUZZ_CHECK(again.Length == hex.Length);
    FUZZ_CHECK(again.Image == hex.Image);
    FUZZ_CHECK(again.Config == hex.Config);
    FUZZ_CHECK(again.ConfigSeen == hex.ConfigSeen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (bool linear : {false, true}) {
        Check(input, 0, linear);
        Check(input, HEXFILE::LoaderImageSize, linear);
    }
    return 0;
}
