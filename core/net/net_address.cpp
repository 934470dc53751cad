/*
 * Converts IPv4 and Ethernet addresses between their byte and text forms, and lists the computer's
 * own IPv4 addresses. MibII takes one snapshot of the interfaces on the first table call, or when
 * Init is called directly. Both table calls copy from that one snapshot, so entries at the same
 * index belong together.
 */
#include "core/net/net_address.h"

#include "core/ini/fast_ini_file.h"

#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>

IPADR IPADR::FromValue(std::uint32_t networkOrder) {
    IPADR a;
    // The copy keeps memory order, so a network-order s_addr puts its first dotted number in
    // Byte[0].
    std::memcpy(a.Byte, &networkOrder, sizeof a.Byte);
    return a;
}

bool IPADR::Parse(std::string_view text) {
    std::memset(Byte, 0, sizeof Byte);
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.');
        const std::int32_t part = IniStrToInt(text.substr(0, dot));
        if (part < 0 || part > 255) {
            std::memset(Byte, 0, sizeof Byte);
            return false;
        }
        Byte[i] = static_cast<std::uint8_t>(part);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return true;
}

std::string IPADR::ToString() const {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i)
            text += '.';
        text += std::to_string(Byte[i]);
    }
    return text;
}

std::uint32_t IPADR::Value() const {
    std::uint32_t value;
    std::memcpy(&value, Byte, sizeof value);
    return value;
}

char HexCharValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<char>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<char>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<char>(c - 'A' + 10);
    return c;
}

bool MACADR::Parse(std::string_view text) {
    std::memset(Byte, 0, sizeof Byte);
    int index = 0;
    int digits = 0;
    std::uint8_t current = 0;
    for (const char c : text) {
        const char v = HexCharValue(c);
        // A changed value marks a hex digit. With ":" as separator, "00:1A" skips the colon and
        // fails on its third digit.
        if (v != c) {
            if (++digits > 2) {
                std::memset(Byte, 0, sizeof Byte);
                return false;
            }
            current = static_cast<std::uint8_t>(current << 4 | v);
        } else if (c == '-') {
            Byte[index++] = current;
            current = 0;
            digits = 0;
            // After the sixth "-" the rest of the text is ignored.
            if (index == 6)
                return true;
        }
    }
    // Because of the return at index 6, index is at most 5 here. "00-1A-2B" stores 0x2B as Byte[2]
    // and leaves bytes 3..5 zero.
    Byte[index] = current;
    return true;
}

std::string MACADR::ToString() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 6; ++i) {
        if (i)
            text += '-';
        text += digits[Byte[i] >> 4];
        text += digits[Byte[i] & 0x0F];
    }
    return text;
}

bool MACADR::operator==(const MACADR& other) const {
    return std::memcmp(Byte, other.Byte, sizeof Byte) == 0;
}

bool MibII::Init() {
    Entries_.clear();
    // Listed_ is set before the system call, so a failed listing leaves an empty snapshot that
    // Fill does not try again.
    Listed_ = true;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        Entry e;
        e.Address = IPADR::FromValue(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        // An entry without an IPv4 mask keeps the mask 0.0.0.0.
        if (i->ifa_netmask && i->ifa_netmask->sa_family == AF_INET)
            e.Mask = IPADR::FromValue(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
        Entries_.push_back(e);
    }
    ::freeifaddrs(list);
    return true;
}

bool MibII::Fill(IPADR* out, int& count, bool masks) {
    if (!Listed_)
        Init();
    int stored = 0;
    // With a null buffer nothing is copied and count becomes 0.
    if (out) {
        for (const Entry& e : Entries_) {
            if (stored >= count)
                break;
            out[stored++] = masks ? e.Mask : e.Address;
        }
    }
    count = stored;
    return true;
}

bool MibII::GetIPAddrTable(IPADR* addresses, int& count) {
    return Fill(addresses, count, false);
}

bool MibII::GetIPMaskTable(IPADR* masks, int& count) {
    return Fill(masks, count, true);
}
