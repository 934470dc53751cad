#pragma once
// IPv4 and Ethernet address values with their text forms, and the list of the computer's own IPv4
// addresses with their net masks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Four bytes in network order: Byte[0] is the first number of the dotted text.
struct IPADR {
    std::uint8_t Byte[4] = {0, 0, 0, 0};

    IPADR() = default;
    explicit IPADR(std::string_view text) { Parse(text); }
    // From the 32-bit value as it lies in memory (in_addr.s_addr).
    static IPADR FromValue(std::uint32_t networkOrder);

    // Up to four "."-separated decimal parts, each the part's leading number (blanks, sign, digits); a
    // missing part is 0, anything after the fourth part is ignored. A part outside 0..255 makes the whole
    // address 0.0.0.0 and the answer false, so a mistyped address never reaches another device.
    bool Parse(std::string_view text);
    std::string ToString() const;
    // The four bytes as one 32-bit value in memory order (in_addr.s_addr).
    std::uint32_t Value() const;

    bool operator==(const IPADR& other) const { return Value() == other.Value(); }
    bool operator!=(const IPADR& other) const { return Value() != other.Value(); }
};

// Six bytes in text order.
struct MACADR {
    std::uint8_t Byte[6] = {0, 0, 0, 0, 0, 0};

    MACADR() = default;
    explicit MACADR(std::string_view text) { Parse(text); }

    // Hex digits shift into the current byte, "-" stores it and moves to the next one, anything else is
    // skipped; the byte in hand is stored at the end of the text. A byte of more than two digits makes the
    // whole address zero and the answer false.
    bool Parse(std::string_view text);
    // "00-1A-2B-3C-4D-5E".
    std::string ToString() const;

    bool operator==(const MACADR& other) const;
    bool operator!=(const MACADR& other) const { return !(*this == other); }
};

// 0..15 for a hexadecimal digit of either case; any other character comes back unchanged.
char HexCharValue(char c);

// The computer's own IPv4 addresses and masks, in the system's order. Both tables come from one snapshot,
// taken by Init (or by the first table call), so entry i of the masks belongs to entry i of the addresses.
class MibII {
public:
    // Takes the snapshot of the interfaces; false when the system would not list them.
    bool Init();
    // Fills at most count slots; count becomes the number stored. Always true.
    bool GetIPAddrTable(IPADR* addresses, int& count);
    bool GetIPMaskTable(IPADR* masks, int& count);

private:
    struct Entry {
        IPADR Address;
        IPADR Mask;
    };
    bool Listed_ = false;
    std::vector<Entry> Entries_;

    bool Fill(IPADR* out, int& count, bool masks);
};
