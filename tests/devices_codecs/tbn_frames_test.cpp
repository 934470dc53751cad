/*
 * Tests a meter packet codec. A command packet is 16 bytes: a little-endian identifier, a command
 * byte and two check bytes. The length of an answer depends on its command, and the tests check
 * the rules an answer must meet to be accepted. The Answer helper builds a well-formed answer that
 * the rule tests then corrupt one field at a time.
 */
#include "devices/protocol/tbn_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An answer of the command's length with the identifier, the command, some data and the check bytes.
Bytes Answer(std::uint32_t identifier, std::uint8_t command) {
    // The length comes from TbnAnswerSize, so it matches what the checker expects: 32 bytes for
    // commands up to 63, 72 from 64 on.
    Bytes answer(TbnAnswerSize(command), 0);
    // The identifier is stored low byte first in bytes 0 to 3; 0x01020304 gives 04 03 02 01.
    for (std::size_t i = 0; i < 4; ++i)
        answer[i] = static_cast<std::uint8_t>(identifier >> (8 * i));
    answer[4] = command;
    // A nonzero data pattern (i * 37, truncated) makes a flipped data bit change the check bytes.
    for (std::size_t i = 5; i + 2 < answer.size(); ++i)
        answer[i] = static_cast<std::uint8_t>(i * 37);
    std::uint8_t x = 0, sum = 0;
    // The check bytes cover everything before them: the XOR of all those bytes, then their sum
    // modulo 256.
    for (std::size_t i = 0; i + 2 < answer.size(); ++i) {
        x ^= answer[i];
        sum = static_cast<std::uint8_t>(sum + answer[i]);
    }
    answer[answer.size() - 2] = x;
    answer[answer.size() - 1] = sum;
    return answer;
}

} // namespace

// Identifier 0 goes out as 51 52 53 54. The check bytes use the same scheme as Answer: the XOR
// 51^52^53^54^05 is 0x01, and the sum 0x14F keeps 0x4F. For the second packet, 04^03^02^01^5D is
// 0x59 and the sum is 0x67.
TEST(TbnFrames, CommandPacketImages) {
    EXPECT_EQ(TbnCommand(0, 5),
              (TbnPacket{0x51, 0x52, 0x53, 0x54, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x4F}));
    EXPECT_EQ(TbnCommand(0x01020304, 93),
              (TbnPacket{0x04, 0x03, 0x02, 0x01, 0x5D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x59, 0x67}));
}

TEST(TbnFrames, PacketFieldsReadBack) {
    // Identifiers 0 and 0x54535251 pack to the same bytes. Reading identifier 0 back yields
    // TbnAnyIdentifier, and packing what was read rebuilds the same packet.
    for (std::uint32_t id : {0u, 1u, 0x54535251u, 0xFFFFFFFFu}) {
        for (std::uint8_t command : {0, 8, 63, 64, 93, 95, 255}) {
            const TbnPacket packet = TbnCommand(id, command);
            EXPECT_EQ(TbnPacketIdentifier(packet), id == 0 ? TbnAnyIdentifier : id);
            EXPECT_EQ(TbnPacketCommand(packet), command);
            EXPECT_EQ(TbnCommand(TbnPacketIdentifier(packet), TbnPacketCommand(packet)), packet);
        }
    }
}

TEST(TbnFrames, AnswerLengthFollowsTheCommand) {
    EXPECT_EQ(TbnAnswerSize(8), 32u);
    EXPECT_EQ(TbnAnswerSize(63), 32u);
    EXPECT_EQ(TbnAnswerSize(64), 72u);
    EXPECT_EQ(TbnAnswerSize(95), 72u);
}

// Uses command 8 for a 32-byte answer and 93 for a 72-byte one.
TEST(TbnFrames, AnswerRules) {
    const std::uint32_t id = 0x00A1B2C3;
    for (std::uint8_t command : {8, 93}) {
        SCOPED_TRACE(int(command));
        const Bytes good = Answer(id, command);
        EXPECT_TRUE(TbnAnswerOk(good, id, command));
        // A requested identifier of 0 skips the identifier comparison.
        EXPECT_TRUE(TbnAnswerOk(good, 0, command)) << "0 accepts any meter";
        EXPECT_FALSE(TbnAnswerOk(good, id + 1, command));
        // An answer echoing another command is rejected even though its check bytes are valid.
        EXPECT_FALSE(TbnAnswerOk(Answer(id, command + 1), id, command));

        Bytes bad = good;
        bad[bad.size() - 2] ^= 1;
        EXPECT_FALSE(TbnAnswerOk(bad, id, command)) << "XOR";
        bad = good;
        bad.back() ^= 1;
        EXPECT_FALSE(TbnAnswerOk(bad, id, command)) << "sum";
        bad = good;
        bad[10] ^= 0x80;
        EXPECT_FALSE(TbnAnswerOk(bad, id, command)) << "data";
        bad = good;
        bad.pop_back();
        EXPECT_FALSE(TbnAnswerOk(bad, id, command)) << "short";
        bad = good;
        bad.push_back(0);
        EXPECT_FALSE(TbnAnswerOk(bad, id, command)) << "long";
    }
    // A 72-byte answer to a short command and the reverse.
    EXPECT_FALSE(TbnAnswerOk(Answer(id, 93), id, 8));
    // An empty answer is rejected whatever identifier is asked for.
    EXPECT_FALSE(TbnAnswerOk(Bytes{}, 0, 8));
}
