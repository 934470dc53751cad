#pragma once
// The transport of one line: how the line protocol reaches its line controller. The serial kinds carry the
// letter frames as a byte stream (SerialLineTransport); the network kinds carry CMD3 and CMD4 frames to a
// gateway or a network line head (NetworkLineTransport). One implementation per kind of line.
#include <cstdint>
#include <memory>
#include <string>

class SerialLineTransport;
class NetworkLineTransport;

class LineTransport {
public:
    virtual ~LineTransport() = default;

    // Opens the line: on a serial port (0-based number), or for a gateway on its serial line of that number.
    virtual bool Open(int port) = 0;
    virtual bool IsOpen() = 0;
    // The configured port (serial port, or the gateway's serial line).
    virtual int PortNumber() const = 0;
    // Drops pending input where the line has a flush (nothing on a gateway).
    virtual void Purge() = 0;
    // RTS of the serial port behind the line, where there is one.
    virtual bool SetRts(bool on) = 0;
    // n of "Debug\Stream<n>.log"; 0 = no trace.
    virtual void SetTraceStream(int stream) = 0;
    // A line whose peer tells the port to use asks for it when it has none (network I/O: the line's own
    // thread calls it, never the one that builds the lines). port: as for Open. True when the line has its
    // port.
    virtual bool FindPort(int port) {
        (void)port;
        return true;
    }

    virtual SerialLineTransport* AsSerial() { return nullptr; }
    virtual NetworkLineTransport* AsNetwork() { return nullptr; }
};

// A gateway or a network line head: one request frame, one answer.
class NetworkLineTransport : public LineTransport {
public:
    // CMD3: one request to a device (address 0: the line head itself); the two answer data bytes in the
    // order of the frame.
    virtual bool Cmd3(std::uint8_t address, std::uint8_t command, std::uint8_t data, std::uint8_t repeat,
                      std::uint8_t& first, std::uint8_t& second) = 0;
    // CMD4: up to 64 data bytes out; the answered bytes (at most 64) into outData.
    virtual bool Cmd4(std::uint8_t address, std::uint8_t command, int count, const std::uint8_t* data,
                      int& outCount, std::uint8_t* outData) = 0;
    // The transport's own code and text of its last error.
    virtual int ErrorCode() const = 0;
    virtual std::string ErrorText() const = 0;
    // Own error code: the device did not answer (status below 64).
    static constexpr int NoDeviceAnswerCode = 10;
    // Answer time-out of a gateway; other transports keep theirs.
    virtual void SetAnswerTimeout(int ms) { (void)ms; }

    NetworkLineTransport* AsNetwork() override { return this; }
};

// [Setup] LocalNetInterface of "Lift.ini": the local address of the lines' UDP links; empty when the
// settings are not loaded (any interface).
std::string LocalNetInterfaceSetting();

// The transport of a line kind (0..4, the key Remote of "Cmv.ini"); null for a kind without one.
// localInterface: local address of the UDP links (the LocalNetInterface setting; empty = any interface).
std::unique_ptr<LineTransport> MakeLineTransport(int kind, const std::string& host, int udpPort,
                                                 const std::string& localInterface = {});
