/*
 * Sends access-block packets and waits for their answers by polling the UDP socket's input queue.
 * The sequence number stamped by FqteSend is the one that FqteReadAnswer and FqteReadStatus expect
 * echoed, so a read must follow its own send.
 */
#include "devices/ping/access_block_socket.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The status request's code, echoed as byte 0 of its answer.
constexpr std::uint8_t StatusCode = 'S';

} // namespace

bool FqteSend(TUDP& socket, FqtePacket& packet) {
    if (!socket.IsOpen())
        return false;
    // The counter is raised before stamping, so the reads that follow compare against this
    // packet's number.
    ++socket.Sequence;
    const std::size_t length = FqteStampPacket(packet, socket.Sequence);
    return socket.SendTo(packet.data(), static_cast<int>(length), socket.RemoteAddress);
}

bool FqteWaitData(TUDP& socket, std::uint8_t* buffer, int size, int tries) {
    if (size <= 0)
        return false;
    // A small tries value still gives 50 checks: with tries 10 the wait is about 50 ms, not 10.
    const int checks = std::max(tries, FqteMinimumTries);
    for (int i = 0; i < checks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A larger datagram also passes this test, but RecvFrom then reports failure because the
        // sizes differ.
        if (socket.Available() >= static_cast<std::uint32_t>(size)) {
            sockaddr_in sender{};
            return socket.RecvFrom(buffer, size, sender);
        }
    }
    return false;
}

bool FqteReadAnswer(TUDP& socket, std::uint8_t code, int tries) {
    std::array<std::uint8_t, FqteAnswerSize> answer{};
    return FqteWaitData(socket, answer.data(), static_cast<int>(answer.size()), tries) &&
           FqteCheckAnswer(answer, code, socket.Sequence);
}

bool FqteReadStatus(TUDP& socket, FqteStatusAnswer& answer, int tries) {
    // Cleared first, so a failed wait leaves no bytes of an earlier answer behind.
    answer.fill(0);
    // Only its length, code and sequence are known: the record itself is not checked further.
    return FqteWaitData(socket, answer.data(), static_cast<int>(answer.size()), tries) &&
           answer[0] == StatusCode && answer[1] == socket.Sequence;
}
