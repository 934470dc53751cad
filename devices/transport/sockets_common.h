#pragma once
// What the UDP and TCP client sockets share: IPv4 name resolution, waiting with poll, the exception of
// the throw-on-error mode.
#include <cstdint>
#include <netinet/in.h>
#include <stdexcept>
#include <string>

// A socket failure in throw-on-error mode: the object's error code and the socket layer's error number.
class TSocketError : public std::runtime_error {
public:
    TSocketError(int error, int socketError);
    const int Error;
    const int SocketError;
};

// Dotted IPv4 text first, else a host-name lookup (first IPv4 address). An empty name is any interface.
// The address comes back in network byte order.
bool ResolveIPv4(const char* name, in_addr& address);

// An IPv4 socket address of family AF_INET, all else zero.
sockaddr_in EmptyIPv4Address();
sockaddr_in MakeIPv4Address(in_addr address, std::uint16_t port);

// Waits until the socket is ready for the asked directions (error = urgent data or a failure) or the
// time-out passes. 1 ready, 0 not ready, -1 the wait failed (errno set).
int WaitSocket(int socket, bool read, bool write, bool error, int timeoutMs);

// Bytes waiting to be read; false when the query failed.
bool SocketBytesWaiting(int socket, std::uint32_t& bytes);

// The address a socket is bound to.
bool LocalIPv4Address(int socket, sockaddr_in& address);
