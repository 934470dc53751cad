#pragma once
// Peers on 127.0.0.1 for network tests: a UDP peer used directly or answering from its own thread, and a
// TCP listener that accepts one client.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct Datagram {
    std::string Bytes;
    std::uint16_t FromPort = 0;
};

class UdpPeer {
public:
    // Bound to 127.0.0.1 on a free port (or the given one). Throws std::runtime_error on failure.
    explicit UdpPeer(std::uint16_t port = 0);
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    std::uint16_t Port() const { return Port_; }
    bool SendTo(std::uint16_t port, std::string_view bytes);
    // The next datagram within timeoutMs (any size up to 64 KiB).
    std::optional<Datagram> Receive(int timeoutMs);

    // Answers from its own thread: every datagram goes to the handler, each text it returns is sent back to
    // the sender as one datagram. Stop (or the destructor) ends the thread.
    using Script = std::function<std::vector<std::string>(const Datagram&)>;
    void Start(Script script);
    void StartEcho();
    void Stop();
    // Datagrams the running script has seen.
    int Handled() const { return Handled_.load(); }

private:
    int Socket_ = -1;
    std::uint16_t Port_ = 0;
    std::thread Thread_;
    std::atomic<bool> Stop_{false};
    std::atomic<int> Handled_{0};
};

class TcpListenerPeer {
public:
    // Listening on 127.0.0.1 on a free port with the given backlog. Throws std::runtime_error on failure.
    explicit TcpListenerPeer(int backlog = 1);
    ~TcpListenerPeer();
    TcpListenerPeer(const TcpListenerPeer&) = delete;
    TcpListenerPeer& operator=(const TcpListenerPeer&) = delete;

    std::uint16_t Port() const { return Port_; }
    // Takes one waiting connection within timeoutMs (the previous client is closed).
    bool Accept(int timeoutMs);
    bool Send(std::string_view bytes);
    // Until count bytes came, the client closed, or timeoutMs passed; returns what came.
    std::string Receive(std::size_t count, int timeoutMs);
    void CloseClient();
    void CloseListener();

private:
    int Listener_ = -1;
    int Client_ = -1;
    std::uint16_t Port_ = 0;
};

// A loopback TCP port on which nobody listens (bound a moment ago, then released).
std::uint16_t UnusedTcpPort();
