#pragma once
// ICMP echo of one host. An ICMP datagram socket when the system allows it to this user, else a raw
// socket (needs the right to open one).
#include <cstdint>
#include <string>

class TPing {
public:
    TPing();
    ~TPing();
    TPing(const TPing&) = delete;
    TPing& operator=(const TPing&) = delete;

    // False for an empty text or a name that does not resolve; a dotted address is used as it stands.
    bool Ping(const std::string& host, int timeoutMs);
    // The address in network order (in_addr.s_addr). One echo request without data, time to live 255;
    // true when an echo reply of that host came within the time-out.
    bool Ping(std::uint32_t address, int timeoutMs);

    // True when the socket was opened; only then may Ping be called.
    bool Ready = false;

private:
    bool Matches(const std::uint8_t* packet, std::size_t size, std::uint32_t from, std::uint32_t address,
                 int& verdict) const;

    int Socket_ = -1;
    bool Raw_ = false;
    std::uint16_t Id_ = 0;
    std::uint16_t Sequence_ = 0;
};
