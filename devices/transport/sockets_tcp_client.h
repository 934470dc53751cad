#pragma once
// A TCP client socket. Every failure is an error code kept in the object plus the socket layer's error
// number; receives never block (wait with Select or Available first).
#include "devices/transport/sockets_common.h"

#include <cstdint>
#include <netinet/in.h>
#include <string>

class TTCPClient {
public:
    explicit TTCPClient(bool throwOnError = false);
    ~TTCPClient();
    TTCPClient(const TTCPClient&) = delete;
    TTCPClient& operator=(const TTCPClient&) = delete;

    // host: dotted address or host name, not empty (error 1); connects from 0.0.0.0 port 0.
    bool Connect(const std::string& host, std::uint16_t port);
    // Closes an existing socket, binds, connects within ConnectTimeout ms. Errors: 1 socket creation,
    // else -1 with SocketError telling why (ETIMEDOUT when the time-out passed).
    bool ConnectAddr(in_addr localAddress, std::uint16_t localPort, in_addr remoteAddress,
                     std::uint16_t remotePort);
    // Shuts down the sending side and closes; always true.
    bool Close();
    // One send / one receive; true only when exactly the asked count moved. Errors: 1 no socket,
    // 2 an empty request, 3 another count (also when the call failed; SocketError tells why, 0 when the
    // peer closed).
    bool Send(const void* data, int length);
    bool Recv(void* buffer, int size);
    // Bytes waiting; 0 with error -1 when the query failed.
    std::uint32_t Available();
    // True when ready for the asked directions within timeoutMs; sets only SocketError.
    bool Select(bool read, bool write, bool error, int timeoutMs);

    int Socket = -1; // -1 = none
    bool Connected = false;
    std::int32_t Error = 0;
    bool ThrowOnError;
    sockaddr_in LocalAddress;
    sockaddr_in RemoteAddress;
    std::int32_t LastCount = 0;
    std::int32_t SocketError = 0;
    // Longest wait for a connection; the system's own wait is about two minutes.
    int ConnectTimeout = 20000;

private:
    void ClearError();
    bool Fail(int code, int socketError);
};
