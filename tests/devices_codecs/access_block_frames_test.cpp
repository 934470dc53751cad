/*
 * Checks the framing helpers for the access block's packets. FqteInitPacket lays out a code, a
 * six-byte MAC address, a 16-bit number and a data length, and the caller writes the data from
 * FqteDataOffset. FqteStampPacket then sets the sequence byte and the final check byte and returns
 * the number of bytes to send. Sent copies just that many bytes, and SumOf adds them modulo 256,
 * which comes to 0 for every stamped packet in these tests. FqteCheckAnswer judges a six-byte
 * reply against the code and sequence that were sent.
 */
#include "devices/protocol/access_block_frames.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

const FqteMacAddress Address = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// Keeps only the FqtePacketLength bytes that these tests treat as the bytes sent.
std::vector<std::uint8_t> Sent(const FqtePacket& packet) {
    return {packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(FqtePacketLength(packet))};
}

unsigned SumOf(const std::vector<std::uint8_t>& bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u) % 256;
}

} // namespace

TEST(AccessBlockFrames, BuildsAPacketWithDataSequenceAndCheckByte) {
    FqtePacket packet;
    // Filling with 0xEE first shows that init clears every byte past the frame.
    packet.fill(0xEE);
    FqteInitPacket(packet, 'S', Address, 0x1234, 2);
    packet[FqteDataOffset] = 0xAA;
    packet[FqteDataOffset + 1] = 0xBB;
    // The result is 12 fixed bytes plus the 2 data bytes.
    EXPECT_EQ(FqteStampPacket(packet, 7), 14u);
    // The layout is code 'S', the address, sequence 7, number 0x1234 low byte first, length 2, the
    // data, then 0xFA. The other bytes sum to 774, which is 6 modulo 256, and 256 - 6 = 0xFA
    // brings the total to 0.
    const std::vector<std::uint8_t> expected = {0x53, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                                                0x07, 0x34, 0x12, 0x02, 0xAA, 0xBB, 0xFA};
    EXPECT_EQ(Sent(packet), expected);
    // The rest of the buffer was cleared.
    for (std::size_t i = 14; i < FqtePacketSize; ++i)
        ASSERT_EQ(packet[i], 0) << i;
}

TEST(AccessBlockFrames, DataLengthIsCutTo243AndTheCheckByteStaysInTheBuffer) {
    FqtePacket packet;
    // 243 data bytes plus the 12 fixed bytes make 255, the largest frame; asking for 250 stores
    // 243 in the length byte at index 10.
    FqteInitPacket(packet, 'R', Address, 50, 243);
    EXPECT_EQ(FqteStampPacket(packet, 1), 255u);
    FqteInitPacket(packet, 'R', Address, 50, 250);
    EXPECT_EQ(packet[10], 243);
    for (std::size_t i = 0; i < 243; ++i)
        packet[FqteDataOffset + i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(FqteStampPacket(packet, 200), 255u);
    EXPECT_EQ(SumOf(Sent(packet)), 0u);

    // A length byte written by hand past the limit is kept to the buffer.
    packet[10] = 0xFF;
    // FqteSetChecksum on its own also caps the length byte before summing, so the check byte lands
    // at index 254, inside the buffer.
    FqteSetChecksum(packet);
    EXPECT_EQ(packet[10], 243);
    EXPECT_EQ(FqtePacketLength(packet), 255u);
    EXPECT_EQ(SumOf(Sent(packet)), 0u);
}

TEST(AccessBlockFrames, EveryStampedPacketSumsToZero) {
    FqtePacket packet;
    // From empty data up to 242 bytes, each frame is 12 bytes longer than its data, and the
    // sequence byte lands at index 7.
    for (std::size_t length : {0u, 1u, 17u, 242u}) {
        FqteInitPacket(packet, static_cast<std::uint8_t>(length), Address,
                       static_cast<std::uint16_t>(length * 31), length);
        for (std::size_t i = 0; i < length; ++i)
            packet[FqteDataOffset + i] = static_cast<std::uint8_t>(0xF0 + i);
        const std::size_t sent = FqteStampPacket(packet, static_cast<std::uint8_t>(length + 3));
        EXPECT_EQ(sent, length + 12);
        EXPECT_EQ(SumOf(Sent(packet)), 0u) << length;
        EXPECT_EQ(packet[7], length + 3);
    }
}

TEST(AccessBlockFrames, AcknowledgementRules) {
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Answer;
        bool Accepted;
    };
    // A good answer is the code and sequence sent, a free byte, 'O' and 'K' at indices 3 and 4,
    // then a byte making the sum 0. In the first case 0x53 + 0x07 + 0x4F + 0x4B = 244, and 0x0C
    // adds the missing 12. The late answer sums to 0 too, yet it is refused for its sequence.
    const Case cases[] = {
        {"good", {0x53, 0x07, 0x00, 'O', 'K', 0x0C}, true},
        {"free bytes used", {0x53, 0x07, 0x10, 'O', 'K', 0xFC}, true},
        {"OK at the wrong place", {0x53, 0x07, 'O', 'K', 0x00, 0x0C}, false},
        {"sum not 0", {0x53, 0x07, 0x00, 'O', 'K', 0x0D}, false},
        {"other code", {0x54, 0x07, 0x00, 'O', 'K', 0x0B}, false},
        {"late answer to an earlier packet", {0x53, 0x06, 0x00, 'O', 'K', 0x0D}, false},
        {"short", {0x53, 0x07, 0x00, 'O', 'K'}, false},
        {"long", {0x53, 0x07, 0x00, 'O', 'K', 0x0C, 0x00}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FqteCheckAnswer(c.Answer, 0x53, 0x07), c.Accepted) << c.What;
}

TEST(AccessBlockFrames, ClearMacAddressZeroesSixBytes) {
    FqteMacAddress address = Address;
    ClearMacAddress(address);
    EXPECT_EQ(address, (FqteMacAddress{}));
}
