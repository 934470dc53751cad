#pragma once
// Text lines over a connected local socket, each read with a time limit and given up when a stop is
// signalled (the stop descriptor becomes readable). Lines end in "\n"; a longer line than the limit is an
// error, never cut. Also the connection to a local socket by its path.
#include <chrono>
#include <string>
#include <string_view>

#include <sys/un.h>

class TSocketLines {
public:
    // fd: the connection, closed by the destructor; stopFd: -1 for none.
    TSocketLines(int fd, int stopFd);
    ~TSocketLines();
    TSocketLines(const TSocketLines&) = delete;
    TSocketLines& operator=(const TSocketLines&) = delete;

    enum class Read { Line, Silent, Closed, Stopped, TooLong };
    // The next line without its "\n" (and a "\r" before it).
    Read ReadLine(std::string& line, std::chrono::milliseconds timeout);
    // Sends the whole text; false when the peer went, or did not take it within the time given.
    bool Send(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(1));
    int Fd() const { return Fd_; }

    static constexpr std::size_t MaxLine = 64;

private:
    int Fd_;
    int StopFd_;
    std::string Buffer_;
};

// The address of a local socket; false when the path does not fit.
bool LocalSocketAddress(const std::string& path, sockaddr_un& address);
// A connection to a local socket; -1 when nobody listens there, or when another user does.
int ConnectLocalSocket(const std::string& path);
