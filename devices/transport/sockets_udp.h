#pragma once
// A UDP socket, connected to one peer or used with explicit destinations. Every failure is an error code
// kept in the object plus the socket layer's error number; receives never block.
#include "devices/transport/sockets_common.h"

#include <cstdint>
#include <netinet/in.h>

class TUDP {
public:
    explicit TUDP(bool throwOnError = false, bool checkAvailable = false);
    virtual ~TUDP();
    TUDP(const TUDP&) = delete;
    TUDP& operator=(const TUDP&) = delete;

    // Binds to localName:localPort and, when remotePort is not 0, connects to remoteName:remotePort.
    // Names are dotted addresses or host names; an empty name is any interface.
    // Errors: 1 already open or a name missing, 2 local name, 3 remote name, 4 socket, 6 bind, 7 connect,
    // 8 reading the local address.
    bool Open(const char* localName, std::uint16_t localPort, const char* remoteName,
              std::uint16_t remotePort);
    // Resolves both names and makes the socket; no bind, no connect (for SendTo). Errors 1..4 as Open.
    bool OpenUnbound(const char* localName, std::uint16_t localPort, const char* remoteName,
                     std::uint16_t remotePort);
    bool Close();
    bool IsOpen() const { return Opened; }
    bool SetBroadcast(bool on);

    // Errors: 1 not open, 2 the send failed, 3 fewer bytes sent.
    bool Send(const void* data, int length);
    bool SendTo(const void* data, int length, const sockaddr_in& address);
    // One receive of up to size bytes; true only when exactly size bytes came. A datagram larger than size
    // is a failed receive (its rest is lost). Errors: 1 not open or size not positive, 2 the waiting-bytes
    // query failed, 3 fewer bytes waiting (check available), 4 the receive failed, 5 another count came.
    virtual bool Recv(void* buffer, int size, bool peek = false);
    bool RecvFrom(void* buffer, int size, sockaddr_in& sender, bool peek = false);
    // Bytes of the next datagram waiting; 0 with error 1 when not open or the query failed.
    virtual std::uint32_t Available();
    // True when the socket is ready for the asked directions within timeoutMs; error 1 when the wait failed.
    bool Select(bool read, bool write, bool error, int timeoutMs);
    // Drops the datagrams waiting, at most FlushLimit of them (a peer that keeps sending cannot hold the
    // caller); returns the number dropped, BytesFlushed their bytes.
    virtual int Flush();

    static constexpr int DefaultFlushLimit = 256;
    int FlushLimit = DefaultFlushLimit;

    int Socket = -1; // -1 = none
    bool Opened = false;
    bool ThrowOnError;
    bool CheckAvailable;
    sockaddr_in RemoteAddress;
    sockaddr_in LocalAddress;
    std::uint32_t BytesReceived = 0;
    std::uint32_t BytesSent = 0;
    std::int32_t LastCount = 0;
    std::int32_t Error = 0;
    std::int32_t SocketError = 0;
    std::int32_t BytesFlushed = 0;
    // Packet sequence counter of the access-block packets.
    std::uint8_t Sequence = 0;

private:
    void ClearError();
    bool Fail(int code);
    bool Fail(int code, int socketError);
    bool MakeSocket(const char* localName, std::uint16_t localPort, const char* remoteName,
                    std::uint16_t remotePort);
    void DropSocket();
    bool Sent(ssize_t result, int length);
    bool Received(ssize_t result, int size);
};
