#pragma once
// The device simulator on its network sides, each answering from its own thread on 127.0.0.1:
//   Converter: the serial line controller behind a serial-to-UDP converter (the tunnel of TRemoteCOM);
//   Gateway:   the gateway: CMD3/CMD4 datagrams, one UDP port per line, and its text commands over TCP;
//   Head:      the network line head: CMD3/CMD4 frames and the voice stream on a pseudo-terminal.
// The line controller and its devices are the same SimLineController as on the pseudo-terminal, so the
// requests of a serial line run unchanged over each kind of transport. Tests change the line controller
// with Change(), the network sides with ChangeNet(), and spoil the next answers with SetNetFault().
#include "tests/support/device_simulator_engine.h"
#include "tests/support/device_simulator_net_frames.h"
#include "tests/support/device_simulator_net_state.h"
#include "tests/support/device_simulator_net_tunnel.h"
#include "tests/support/pty_pair.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <thread>
#include <vector>

struct NetSimOptions {
    SimLink Link = SimLink::Converter;
    // UDP port of the converter, or of the gateway's line 0 (line n on Port + n); 0 = free ports.
    std::uint16_t Port = 0;
    // The gateway's text interface (TCP); 0 = a free port.
    std::uint16_t TextPort = 0;
    int GatewayLines = 1;      // the gateway's lines 0 .. n-1 (the devices' lines)
    std::uint8_t HeadLine = 0; // the devices' line behind the line head
};

class NetDeviceSimulator {
public:
    // Throws std::runtime_error when a socket or the pseudo-terminal cannot be made.
    explicit NetDeviceSimulator(NetSimOptions options, SimLineController state = {});
    ~NetDeviceSimulator();
    NetDeviceSimulator(const NetDeviceSimulator&) = delete;
    NetDeviceSimulator& operator=(const NetDeviceSimulator&) = delete;

    SimLink Link() const { return Options_.Link; }
    // UDP port of the converter, or of a gateway line.
    std::uint16_t UdpPort(int line = 0) const;
    std::uint16_t TextPort() const { return TextPort_; }
    // The line head's pseudo-terminal (the port under test opens it).
    const std::string& SlavePath() const;

    // Runs f on the line controller under the simulator's lock.
    template <class F> void Change(F&& f) {
        std::lock_guard<std::mutex> lock(Lock_);
        f(State_);
    }
    SimLineController Snapshot() const;
    // Runs f on the network sides' state under the simulator's lock.
    template <class F> void ChangeNet(F&& f) {
        std::lock_guard<std::mutex> lock(Lock_);
        f(Net_);
    }
    SimNetState NetSnapshot() const;
    // Spoils the next count answers (-1: all until changed); delayMs for NetFault::Late; command: the
    // converter's answers to this tunnel command only (0 = any).
    void SetNetFault(NetFault fault, int count = 1, int delayMs = 0, std::uint8_t command = 0);

    // Requests the line controller saw ("SEL 01", "X 11 01 00", "CMD4 05 18: 01", ...).
    std::vector<std::string> Requests() const;
    void ClearRequests();
    // Answers of the line controller so far (one left out by a fault counts too).
    int AnswersSent() const { return AnswersSent_.load(); }
    bool WaitForAnswers(int count, int timeoutMs) const;
    // Datagrams that reached the converter or the gateway.
    int DatagramsReceived() const { return Datagrams_.load(); }

    // Ends the threads (the destructor does it too).
    void Stop();

private:
    void RunConverter();
    void RunGateway();
    void RunHead();
    bool SleepUnlessStopped(int ms);
    // Sends an answer datagram with the link's fault applied.
    void SendAnswer(int socket, const sockaddr_in& to, std::string answer, bool tunnel);
    void ServeText(int& client, std::string& pending);

    NetSimOptions Options_;
    mutable std::mutex Lock_;
    SimLineController State_;
    SimNetState Net_;
    LineControllerEngine Engine_{State_};
    NetFrameEngine Frames_{State_, Net_.Voice};
    std::unique_ptr<ConverterPort> Converter_;
    std::unique_ptr<PtyPair> Pty_;
    std::vector<int> UdpSockets_;
    std::vector<std::uint16_t> UdpPorts_;
    int Listener_ = -1;
    std::uint16_t TextPort_ = 0;
    std::atomic<int> AnswersSent_{0};
    std::atomic<int> Datagrams_{0};
    std::atomic<bool> Stop_{false};
    std::mutex StopLock_;
    std::condition_variable StopSignal_;
    std::thread Thread_;
};
