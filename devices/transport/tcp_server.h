#pragma once
// Server-side TCP sockets of the remote-client and web server: a connected socket (an accepted client) and
// the listening socket that hands them out. No operation throws: each reports through its result and keeps
// its own result code and the socket error (numbered as WinSock numbers it, see SocketErrorText).
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <string>

// Socket error numbers that callers look for.
inline constexpr std::int32_t WsaWouldBlock = 10035;
inline constexpr std::int32_t WsaAddressInUse = 10048;
inline constexpr std::int32_t WsaConnectionReset = 10054;
inline constexpr std::int32_t WsaHostNotFound = 11001;

// The socket error number of a system error number (errno); numbers without a counterpart stay as they are.
std::int32_t SocketErrorFromErrno(int error);
// "" for 0, the text of a known number, else "Код ошибки: " and the number.
std::string SocketErrorText(std::int32_t error);

class MSocket {
public:
    // Takes ownership of a connected socket; -1 is no socket.
    explicit MSocket(int handle = -1);
    ~MSocket();
    MSocket(const MSocket&) = delete;
    MSocket& operator=(const MSocket&) = delete;

    // Shuts both directions down and closes; true at once without a socket. Result -1 when the close failed.
    bool Close();
    // Every byte or failure: result 1 no socket, 2 a zero length, 3 fewer bytes taken. A full send buffer is
    // waited on for at most SendTimeout ms.
    bool Send(const void* data, int length);
    // One receive that never waits: true only when exactly size bytes came (result 1, 2, 3 as for Send);
    // the bytes of a short read are in the buffer all the same.
    bool Recv(void* buffer, int size);
    // Bytes that can be read without waiting; 0 without a socket (result 1) or when the query failed (-1).
    std::uint32_t Available();
    // Waits up to milliseconds for the chosen conditions; true when the socket is ready.
    bool Select(bool read, bool write, bool except, int milliseconds);

    // "a.b.c.d:port".
    std::string LocalAddressText() const;
    std::string PeerAddressText() const;
    std::string ErrorText() const { return SocketErrorText(LastError_); }

    int Handle() const { return Handle_; }
    bool IsOpen() const { return Open_; }
    std::int32_t LastResult() const { return LastResult_; }
    std::int32_t LastError() const { return LastError_; }
    std::int32_t BytesReceived() const { return BytesReceived_; }
    std::int32_t BytesSent() const { return BytesSent_; }
    std::int32_t LastCount() const { return LastCount_; }
    const sockaddr_in& PeerAddress() const { return PeerAddress_; }
    const sockaddr_in& LocalAddress() const { return LocalAddress_; }

    // Longest wait of Send for room in a full send buffer.
    int SendTimeout = 10000;

protected:
    friend class MTCPServer;
    // The error of the last failed system call (errno) as a socket error number.
    void KeepError(int error) { LastError_ = SocketErrorFromErrno(error); }

    int Handle_ = -1;
    bool Open_ = false;
    std::int32_t LastResult_ = 0;
    sockaddr_in PeerAddress_{};
    sockaddr_in LocalAddress_{};
    std::int32_t BytesReceived_ = 0;
    std::int32_t BytesSent_ = 0;
    std::int32_t LastCount_ = 0;
    std::int32_t LastError_ = 0;
};

class MTCPServer : public MSocket {
public:
    MTCPServer();
    ~MTCPServer();

    // Binds to the address (dotted or a host name; "0.0.0.0" for every interface) and listens with a backlog
    // of 5. Result 1 a socket exists or no address, 2 the address does not resolve, 4 no socket, 5 bind
    // failed, 7 listen failed.
    bool Listen(const std::string& address, std::uint16_t port);
    // A waiting client within 100 ms, or none.
    std::unique_ptr<MSocket> Accept();
    // Closes the listening socket.
    bool Close();
};
