/*
 * Sends ICMP echo requests and waits for the matching reply. The constructor opens a non-blocking
 * ICMP socket, either a datagram socket or a raw one, and picks random starting values for the
 * identifier and sequence. Each Ping call builds an 8-byte request with the next sequence number
 * and sends it. It then drains the socket until Matches accepts a message or the deadline passes.
 * On a raw socket Matches also strips the IP header and recognises error reports that quote this
 * request.
 */
#include "devices/ping/ping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// ICMP message types used below.
constexpr std::uint8_t EchoReply = 0;
constexpr std::uint8_t Unreachable = 3;
constexpr std::uint8_t EchoRequest = 8;
constexpr std::uint8_t TimeExceeded = 11;
constexpr std::uint8_t ParameterProblem = 12;
constexpr std::size_t IcmpHeaderSize = 8;

// Internet checksum over big-endian 16-bit words; an odd last byte is padded with zero. Example:
// request 08 00 00 00 12 34 00 01 sums to 0x0800 + 0x1234 + 0x0001 = 0x1A35, giving 0xE5CA. Run
// over a received message including its checksum field, the result is 0 when the message is
// intact.
std::uint16_t Checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (size & 1)
        sum += static_cast<std::uint32_t>(bytes[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

std::uint16_t Be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// The four bytes are copied as they stand, in network order, so the result compares directly with
// in_addr.s_addr values.
std::uint32_t AddressAt(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The IP header in front of an ICMP message on a raw socket: its length, 0 when it does not fit.
std::size_t IpHeaderLength(const std::uint8_t* packet, std::size_t size) {
    // Only IPv4 is accepted. The low nibble counts 32-bit words: 0x45 gives 5 × 4 = 20 bytes.
    if (size < 20 || (packet[0] >> 4) != 4)
        return 0;
    const std::size_t length = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
    return length >= 20 && length <= size ? length : 0;
}

} // namespace

TPing::TPing() {
    // The datagram socket needs no special right; the raw socket is the fallback.
    Socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (Socket_ < 0) {
        Socket_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        Raw_ = true;
    }
    if (Socket_ < 0)
        return;
    const int ttl = 255;
    const int tos = 0;
    // If either option fails, the socket is closed and Ready stays false.
    if (::setsockopt(Socket_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0 ||
        ::setsockopt(Socket_, IPPROTO_IP, IP_TOS, &tos, sizeof tos) != 0) {
        ::close(Socket_);
        Socket_ = -1;
        return;
    }
    // Random identifier and sequence make it unlikely that replies to another pinger on the same
    // host match ours.
    std::random_device random;
    Id_ = static_cast<std::uint16_t>(random());
    Sequence_ = static_cast<std::uint16_t>(random());
    Ready = true;
}

TPing::~TPing() {
    if (Socket_ >= 0)
        ::close(Socket_);
}

bool TPing::Ping(const std::string& host, int timeoutMs) {
    if (host.empty())
        return false;
    in_addr address{};
    // inet_aton returns 0 when the text is not a dotted address; only then is the name resolved.
    if (::inet_aton(host.c_str(), &address) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
            return false;
        bool ok = false;
        // The first IPv4 result is used; the others are ignored.
        for (const addrinfo* a = found; a && !ok; a = a->ai_next) {
            if (a->ai_family == AF_INET && a->ai_addr) {
                address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
                ok = true;
            }
        }
        ::freeaddrinfo(found);
        if (!ok)
            return false;
    }
    return Ping(address.s_addr, timeoutMs);
}

// verdict: 1 the echo reply, -1 an error report about our request, 0 someone else's message.
bool TPing::Matches(const std::uint8_t* packet, std::size_t size, std::uint32_t from, std::uint32_t address,
                    int& verdict) const {
    verdict = 0;
    if (Raw_) {
        // A raw socket sees every ICMP message of the host, our own request on loopback included.
        const std::size_t ip = IpHeaderLength(packet, size);
        // The checksum runs over the ICMP part only. A corrupt or truncated message is treated as
        // someone else's.
        if (ip == 0 || size - ip < IcmpHeaderSize || Checksum(packet + ip, size - ip) != 0)
            return false;
        packet += ip;
        size -= ip;
    } else if (size < IcmpHeaderSize) {
        return false;
    }
    const std::uint8_t type = packet[0];
    if (type == EchoReply) {
        // The system fills in the identifier of a datagram socket and sorts replies by it.
        if (from != address || Be16(packet + 6) != Sequence_ || (Raw_ && Be16(packet + 4) != Id_))
            return false;
        verdict = 1;
        return true;
    }
    if (Raw_ && (type == Unreachable || type == TimeExceeded || type == ParameterProblem)) {
        // The report quotes the IP header and the first 8 bytes of the request.
        const std::uint8_t* quoted = packet + IcmpHeaderSize;
        const std::size_t left = size - IcmpHeaderSize;
        const std::size_t ip = IpHeaderLength(quoted, left);
        // Offset 16 of the quoted IP header is its destination address, which must be the host
        // that was pinged.
        if (ip == 0 || left - ip < IcmpHeaderSize || AddressAt(quoted + 16) != address)
            return false;
        const std::uint8_t* request = quoted + ip;
        // The quoted first 8 bytes must be our own request: the echo type, our identifier and the
        // current sequence.
        if (request[0] != EchoRequest || Be16(request + 4) != Id_ || Be16(request + 6) != Sequence_)
            return false;
        verdict = -1;
        return true;
    }
    return false;
}

bool TPing::Ping(std::uint32_t address, int timeoutMs) {
    if (!Ready)
        return false;
    // Each request gets a new sequence, so a late reply to an earlier request no longer matches.
    ++Sequence_;
    std::uint8_t request[IcmpHeaderSize] = {EchoRequest,
                                            0,
                                            0,
                                            0,
                                            static_cast<std::uint8_t>(Id_ >> 8),
                                            static_cast<std::uint8_t>(Id_),
                                            static_cast<std::uint8_t>(Sequence_ >> 8),
                                            static_cast<std::uint8_t>(Sequence_)};
    // The checksum is computed with its field still zero, then stored big-endian in bytes 2 and 3.
    const std::uint16_t sum = Checksum(request, sizeof request);
    request[2] = static_cast<std::uint8_t>(sum >> 8);
    request[3] = static_cast<std::uint8_t>(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    ssize_t sent;
    // A send interrupted by a signal is retried.
    do
        sent = ::sendto(Socket_, request, sizeof request, MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof request))
        return false;

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    // A datagram longer than 1500 bytes is truncated by recvfrom.
    std::uint8_t packet[1500];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{Socket_, POLLIN, 0};
        // Each poll waits only for what is left until the deadline.
        const int ready = ::poll(&p, 1, left.count() < 0 ? 0 : static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // 0 means the time ran out; any error other than EINTR also gives up.
        if (ready <= 0)
            return false;
        // Everything waiting is read before the deadline is looked at again.
        for (;;) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(Socket_, packet, sizeof packet, 0,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // The queue is empty: go back to poll.
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                return false;
            }
            int verdict = 0;
            // An error report about our request ends with false at once; any other message is
            // skipped and reading goes on.
            if (Matches(packet, static_cast<std::size_t>(n), from.sin_addr.s_addr, address, verdict))
                return verdict > 0;
        }
        // Checked here as well, because a stream of foreign messages could otherwise keep the loop
        // reading past the deadline.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}
