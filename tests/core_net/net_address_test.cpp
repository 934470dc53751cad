/*
 * Tests the IPADR and MACADR address types. The tests show how their constructors and Parse read
 * text, how much of a malformed input they keep, and that an out-of-range part zeroes the whole
 * address. They also cover the text form, the network-order value and comparison. HexCharValue is
 * checked on digits and non-digits. MibII lists the host's own IPv4 addresses and masks into
 * caller arrays; the count is passed in as the room and comes back as the number stored.
 */
#include "core/net/net_address.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <vector>

TEST(IPADR, ParseReadsUpToFourParts) {
    struct Case {
        const char* Text;
        std::vector<int> Bytes;
    };
    // Missing parts stay zero. Parts past the fourth are ignored. A part of 300 or a negative one
    // zeroes the whole address. Spaces and a plus sign before a number are allowed. Junk after the
    // digits, as in "2x", keeps the number, and empty parts read as zero.
    const Case cases[] = {
        {"192.168.1.20", {192, 168, 1, 20}},
        {"192.168.1", {192, 168, 1, 0}},
        {"10.0.0.1.5", {10, 0, 0, 1}},
        {"10.0.0.300", {0, 0, 0, 0}},
        {" 1. -1.2x.+3", {0, 0, 0, 0}},
        {" 1. 7.2x.+3", {1, 7, 2, 3}},
        {"", {0, 0, 0, 0}},
        {"abc", {0, 0, 0, 0}},
        {"..7", {0, 0, 7, 0}},
    };
    for (const Case& c : cases) {
        const IPADR a(c.Text);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.Byte[i], c.Bytes[i]) << c.Text << " byte " << i;
    }
}

TEST(IPADR, TextValueAndComparison) {
    IPADR a("192.168.1.20");
    EXPECT_EQ(a.ToString(), "192.168.1.20");
    EXPECT_EQ(IPADR().ToString(), "0.0.0.0");
    // The bytes lie in network order, as the system keeps an address.
    EXPECT_EQ(a.Value(), ::inet_addr("192.168.1.20"));
    // FromValue is the inverse of Value, taking the same network-order word.
    EXPECT_EQ(IPADR::FromValue(::inet_addr("10.1.2.3")).ToString(), "10.1.2.3");

    IPADR b;
    b.Parse("192.168.1.20");
    // Equality compares all four bytes, so a difference in the last byte alone makes the addresses
    // unequal.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.Parse("192.168.1.21");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    // Parse starts from zero.
    a.Parse("7");
    EXPECT_EQ(a.ToString(), "7.0.0.0");
}

TEST(MACADR, ParseOnlyDashSeparates) {
    struct Case {
        const char* Text;
        std::vector<int> Bytes;
    };
    // Only '-' separates parts. A part with three digits zeroes the whole address, and
    // colon-separated text gives zeros as well. Parts past the sixth are ignored. Reading a part
    // stops at its first non-hex character ("a x" gives 0x0A). Upper-case digits count, and empty
    // parts are zero.
    const Case cases[] = {
        {"00-1a-2b-3c-4d-5e", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"001-2", {0, 0, 0, 0, 0, 0}},
        {"00:1a:2b:3c:4d:5e", {0, 0, 0, 0, 0, 0}},
        {"1-2-3-4-5-6-7-8", {1, 2, 3, 4, 5, 6}},
        {"1-2-3-4-5-6", {1, 2, 3, 4, 5, 6}},
        {"a x-Fz", {0x0A, 0x0F, 0, 0, 0, 0}},
        {"--5", {0, 0, 5, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const MACADR m(c.Text);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(m.Byte[i], c.Bytes[i]) << c.Text << " byte " << i;
    }
}

// Parse returns false and resets the address to zero instead of keeping the earlier value or
// wrapping 300 to 300-256=44.
TEST(Addresses, OutOfRangeIsRefusedNotWrapped) {
    IPADR ip;
    EXPECT_TRUE(ip.Parse("192.168.1.20"));
    EXPECT_FALSE(ip.Parse("10.0.0.300"));
    EXPECT_EQ(ip.ToString(), "0.0.0.0");
    EXPECT_FALSE(ip.Parse("10.-1.0.1"));
    MACADR mac;
    EXPECT_TRUE(mac.Parse("00-1a-2b-3c-4d-5e"));
    EXPECT_FALSE(mac.Parse("00-1a-2b3-3c-4d-5e"));
    EXPECT_EQ(mac.ToString(), "00-00-00-00-00-00");
}

TEST(MACADR, TextAndComparison) {
    const MACADR m("00-1a-2b-3c-4d-5e");
    // ToString writes upper-case hex with dashes whatever case the input had, so the text parses
    // back equal.
    EXPECT_EQ(m.ToString(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(MACADR().ToString(), "00-00-00-00-00-00");
    EXPECT_TRUE(m == MACADR("00-1A-2B-3C-4D-5E"));
    EXPECT_TRUE(m != MACADR("00-1A-2B-3C-4D-5F"));
    EXPECT_FALSE(m != MACADR(m.ToString()));
}

TEST(HexCharValue, DigitsGiveValuesOthersComeBack) {
    EXPECT_EQ(HexCharValue('0'), 0);
    EXPECT_EQ(HexCharValue('9'), 9);
    EXPECT_EQ(HexCharValue('a'), 10);
    EXPECT_EQ(HexCharValue('F'), 15);
    // For a non-hex character the function returns that character's own code, checked here for
    // letters past f, separators, space and the zero character.
    for (const char c : {'g', 'G', '-', ':', ' ', '\0'})
        EXPECT_EQ(HexCharValue(c), c);
}

TEST(MibII, OwnAddressesWithTheirMasks) {
    MibII mib;
    // Init must succeed before the tables are read. The results come from the running host's
    // interfaces, so only loopback is checked by value.
    ASSERT_TRUE(mib.Init());
    IPADR addresses[64];
    IPADR masks[64];
    // The count is in-out: 64 slots of room in, the number of addresses stored out.
    int count = 64;
    ASSERT_TRUE(mib.GetIPAddrTable(addresses, count));
    int maskCount = 64;
    ASSERT_TRUE(mib.GetIPMaskTable(masks, maskCount));
    ASSERT_GT(count, 0);
    EXPECT_EQ(maskCount, count);
    bool loopback = false;
    for (int i = 0; i < count; ++i) {
        if (addresses[i] == IPADR("127.0.0.1")) {
            loopback = true;
            // Masks line up with addresses by index, so the mask at the loopback's index must be
            // the loopback mask.
            EXPECT_EQ(masks[i].ToString(), "255.0.0.0");
        }
    }
    EXPECT_TRUE(loopback);
}

TEST(MibII, StopsAtTheCallersRoom) {
    MibII mib;
    IPADR all[64];
    int total = 64;
    ASSERT_TRUE(mib.GetIPAddrTable(all, total));

    // Room for one fewer than there are (at least one) stores that many, in the same order.
    const int room = total > 1 ? total - 1 : 1;
    std::vector<IPADR> some(static_cast<std::size_t>(room) + 1, IPADR("9.9.9.9"));
    int count = room;
    ASSERT_TRUE(mib.GetIPAddrTable(some.data(), count));
    EXPECT_EQ(count, room);
    for (int i = 0; i < room; ++i)
        EXPECT_EQ(some[static_cast<std::size_t>(i)], all[i]);
    EXPECT_EQ(some[static_cast<std::size_t>(room)].ToString(), "9.9.9.9");

    // Zero room is accepted, stores nothing and still returns true.
    count = 0;
    EXPECT_TRUE(mib.GetIPMaskTable(some.data(), count));
    EXPECT_EQ(count, 0);
}
