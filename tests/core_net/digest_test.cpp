/*
 * Checks the MD5 routines against known digests and shows that streaming the input through
 * MD5Init, MD5Update and MD5Final gives the same digest as the one-shot MD5Of. Feeding is checked
 * for any split of the input. It also checks that MD5Final wipes the context, and that MD5Encode
 * and MD5Decode pack 32-bit words as little-endian bytes. Hex turns a 16-byte digest into
 * lowercase text so results compare as strings.
 */
#include "core/net/digest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads exactly 16 bytes, high nibble first: byte 0x9f gives digits[9] then digits[15], "9f".
std::string Hex(const std::uint8_t* digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

struct Case {
    std::string Text, Digest;
};

// The test suite of RFC 1321.
const Case RfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

} // namespace

TEST(MD5, RfcTestSuite) {
    for (const Case& c : RfcSuite) {
        // The input text is streamed on failure, so the failing row is named, including the empty
        // one.
        EXPECT_EQ(Hex(MD5Of(c.Text).data()), c.Digest) << c.Text;
    }
}

TEST(MD5, PiecesOfAnySizeGiveTheSameDigest) {
    // Lengths around the 56- and 64-byte edges of padding, fed in pieces of every size.
    for (const std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        // Builds varied text: the character is 'a' plus i*7%26, so i=0 gives 'a', i=1 'h' and i=4
        // gives 28%26=2, 'c'.
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('a' + i * 7 % 26);
        // The reference is computed in a single call, so any fault in carrying bytes between
        // MD5Update calls shows as a mismatch.
        const MD5Digest whole = MD5Of(text);
        // Piece sizes 1, 3 and 17 make pieces straddle 64-byte block boundaries, 64 matches a
        // block and 100 spans more than one.
        for (const std::size_t piece : {1u, 3u, 17u, 64u, 100u}) {
            MD5Context context;
            MD5Init(context);
            for (std::size_t at = 0; at < text.size(); at += piece)
                MD5Update(context, text.data() + at, std::min(piece, text.size() - at));
            std::uint8_t digest[16];
            MD5Final(digest, context);
            EXPECT_EQ(Hex(digest), Hex(whole.data())) << length << " in pieces of " << piece;
        }
    }
}

TEST(MD5, FinalClearsTheContext) {
    MD5Context context;
    MD5Init(context);
    MD5Update(context, "abc", 3);
    std::uint8_t digest[16];
    MD5Final(digest, context);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    MD5Context zero;
    std::memset(&zero, 0, sizeof zero);
    // Every byte of the context must be zero after MD5Final, so leftover state anywhere in it
    // fails the test.
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof zero), 0);
}

TEST(MD5, WordPackingIsLittleEndian) {
    const std::uint32_t words[2] = {0x04030201, 0xA0B0C0D0};
    std::uint8_t bytes[8];
    // The third argument is a byte count, 8 for two words; 0x04030201 must come out lowest byte
    // first as 1, 2, 3, 4.
    MD5Encode(bytes, words, 8);
    const std::uint8_t expected[8] = {1, 2, 3, 4, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    std::uint32_t back[2];
    MD5Decode(back, bytes, 8);
    EXPECT_EQ(back[0], words[0]);
    EXPECT_EQ(back[1], words[1]);
}
