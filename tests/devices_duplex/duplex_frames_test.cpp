// The pure helpers of the meter protocols.
#include "devices/polls/field/duplex_poll.h"
#include "devices/polls/field/duplex_poll_frames.h"
#include "devices/protocol/heat_meter_frames.h"
#include "tests/support/device_simulator_meters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// DecodeDeviceFloat reads four bytes as a float whose exponent sits in the first byte and whose
// sign sits in bit 7 of the second byte, as the case comments show. A first byte of 0 or 1 gives
// no exponent, so the remaining 24 bits decode as a denormal.
TEST(DuplexFrames, DeviceFloatsDecode) {
    struct Case {
        std::array<std::uint8_t, 4> Bytes;
        float Value;
    };
    const Case cases[] = {
        {{0x81, 0x00, 0x00, 0x00}, 1.0f},                              // exponent 127
        {{0x81, 0x80, 0x00, 0x00}, -1.0f},                             // sign in bit 7 of the second byte
        {{0x82, 0x40, 0x00, 0x00}, 3.0f},                              // exponent 128, fraction 0.5
        {{0x00, 0x12, 0x34, 0x56}, 0x123456 * std::ldexp(1.0f, -149)}, // no exponent: a denormal
        {{0x01, 0x00, 0x00, 0x00}, 0.0f},                              // 0 and 1 both mean no exponent
    };
    // Each table case checks the decoder against an exact expected float.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDeviceFloat(c.Bytes), c.Value);
    // Encoding and then decoding must return the same float for zero, a negative value, a large
    // value and a tiny value.
    for (const float v : {0.0f, 1.0f, -273.15f, 12345.678f, 1e-20f})
        EXPECT_EQ(DecodeDeviceFloat(EncodeDeviceFloat(v)), v) << v;
}

// Each nibble is one decimal digit, with the high nibble as tens: 0x59 gives 5*10+9 = 59.
TEST(DuplexFrames, BcdBytes) {
    EXPECT_EQ(BcdToInt(0x00), 0);
    EXPECT_EQ(BcdToInt(0x59), 59);
    EXPECT_EQ(BcdToInt(0x99), 99);
}

TEST(DuplexFrames, Sku02RequestLayout) {
    // The query is 34 bytes built from command 40 and the identifier 0x01020304.
    const std::array<std::uint8_t, 34> q = Sku02Query(40, 0x01020304);
    // The frame opens with 0x68, a zero byte, the total length 34 and 0x68 again.
    EXPECT_EQ(q[0], 0x68);
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(q[2], 34);
    EXPECT_EQ(q[3], 0x68);
    EXPECT_EQ(q[4], 0);
    EXPECT_EQ(q[5], 2);
    // The identifier goes most significant byte first into bytes 21..24.
    EXPECT_EQ((std::array<std::uint8_t, 4>{q[21], q[22], q[23], q[24]}),
              (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(q[29], 40);
    // The three check bytes are computed over the first 30 bytes and are stored in bytes 30..32,
    // just before the closing 0x16.
    const std::array<std::uint8_t, 3> check = Sku02Check(std::span<const std::uint8_t>(q).first(30));
    EXPECT_EQ((std::array<std::uint8_t, 3>{q[30], q[31], q[32]}), check);
    EXPECT_EQ(q[33], 0x16);
    for (std::size_t i : {6u, 20u, 25u, 28u})
        EXPECT_EQ(q[i], 0) << i;
}

TEST(DuplexFrames, HostLinkReadRequestAndWords) {
    // Unit 7 is written as two digits, and address 226 and count 6 as four digits each, after '@'
    // and the command letters.
    const std::array<std::uint8_t, 17> q = RrQuery("RR", 226, 6, 7);
    const std::string text(q.begin(), q.end());
    EXPECT_EQ(text.substr(0, 13), "@07RR02260006");
    // The FCS is the XOR of all 13 characters before it, written as two uppercase hex digits and
    // followed by "*\r"; 13+2+2 gives the 17 bytes.
    std::uint8_t x = 0;
    for (char c : text.substr(0, 13))
        x ^= static_cast<std::uint8_t>(c);
    char fcs[3];
    std::snprintf(fcs, sizeof fcs, "%02X", x);
    EXPECT_EQ(text.substr(13), std::string(fcs) + "*\r");

    const std::uint8_t digits[][4] = {{'0', '0', '0', '0'}, {'1', 'A', 'f', 'F'}, {'F', 'F', 'F', 'F'}};
    EXPECT_EQ(HexWord(std::span<const std::uint8_t, 4>(digits[0], 4)), 0);
    // Lower-case and upper-case hex digits are both accepted, so "1AfF" reads as 0x1AFF.
    EXPECT_EQ(HexWord(std::span<const std::uint8_t, 4>(digits[1], 4)), 0x1AFF);
    EXPECT_EQ(HexWord(std::span<const std::uint8_t, 4>(digits[2], 4)), 0xFFFF);
}

// The "/SYS SPC 0" block: version and serial number from its first and third texts.
TEST(DuplexFrames, VistVersionAndSerialNumber) {
    const auto bytes = [](std::string_view text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    struct Case {
        std::string_view Data;
        std::optional<float> Version, Serial;
    };
    using namespace std::string_view_literals;
    // The texts are separated by NUL bytes; the version comes from the first text and the serial
    // number from the third.
    const Case cases[] = {
        {"V2.05\0VIS.T\0"
         "123456\0"sv,
         2.05f, 123456.0f},
        {"ver 12.3\0x\0"
         "77"sv,
         12.03f, 77.0f}, // a two-digit version
        {"V3\0x\0"
         "9\0"sv,
         std::nullopt, 9.0f},                           // no '.': no version
        {"V1.10\0unterminated"sv, 1.10f, std::nullopt}, // no third text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Data.substr(0, 8)));
        const std::vector<std::uint8_t> data = bytes(c.Data);
        // Both outputs start at -1, and only the outputs the case expects are compared.
        float version = -1, serial = -1;
        EXPECT_EQ(VistVersion(data, version), c.Version.has_value());
        if (c.Version) {
            EXPECT_FLOAT_EQ(version, *c.Version);
        }
        EXPECT_EQ(VistSerialNumber(data, serial), c.Serial.has_value());
        if (c.Serial) {
            EXPECT_EQ(serial, *c.Serial);
        }
    }
}
