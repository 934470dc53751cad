#pragma once
// A monitoring server on 127.0.0.1 for tests of the monitoring link: accepts the link, registers it,
// answers its tree queries with the items it is given, acknowledges item creation and deletion, and keeps
// what it receives. It misbehaves on request (silent, refusing, short answers, missing acknowledges,
// reading paused). Everything runs on its own thread; the test only queues actions and reads copies.
#include "remote/monitoring/nz_records.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class MonitoringServer {
public:
    enum class Misbehaviour {
        None,
        SilentToRegister,   // no answer to the registration
        ShortRegisterReply, // only the first 10 bytes of the answer
        NoSetupAcknowledge, // no acknowledge of the client setup
        NoQueryAcknowledge, // tree queries get their items but no acknowledge
        NoItemAcknowledge,  // items and deletions from the link get no acknowledge
        ZeroPartAcknowledge // items are acknowledged with part 0
    };

    // receiveBuffer: the socket receive buffer of accepted links in bytes, 0 for the system's own.
    explicit MonitoringServer(int receiveBuffer = 0);
    ~MonitoringServer();
    MonitoringServer(const MonitoringServer&) = delete;
    MonitoringServer& operator=(const MonitoringServer&) = delete;

    std::uint16_t Port() const { return Port_; }

    // Behaviour, any time.
    void SetClientId(std::int32_t id) { ClientId_ = id; }
    void SetServerTime(TDateTime time);
    void SetMisbehaviour(Misbehaviour m) { Misbehaviour_ = m; }
    void SetTree(std::vector<SConfigA1> a1, std::vector<SConfigA2> a2, std::vector<SConfigA3> a3,
                 std::vector<SConfigA4> a4);
    // The next part given to an item the link sends with its last part 0 (counts up from there).
    void SetNextAssignedPart(std::uint16_t part) { NextPart_ = part; }
    // While paused, nothing is read from the link (its bytes pile up in the socket).
    void PauseReading(bool paused) { Paused_ = paused; }

    // Actions, carried out by the server's thread.
    void Send(std::string_view bytes);
    // Closes the link's connection and waits until it is closed.
    void DropClient();
    // Closes the listening socket (connections are refused) / listens again on the same port.
    void StopListening();
    void StartListening();

    // What was received, as copies.
    int Connections() const { return Connections_.load(); }
    int Registrations() const { return Registrations_.load(); }
    int KeepAlives() const { return KeepAlives_.load(); }
    int UnknownRecords() const { return Unknown_.load(); }
    bool ClientConnected() const { return ClientConnected_.load(); }
    std::vector<SRegister> RegisterRecords() const;
    // Each client setup as received: the 4-byte record and the 8 address bytes after it.
    std::vector<std::string> ClientSetups() const;
    std::vector<std::uint8_t> Queries() const;
    std::vector<SChannelState> ChannelStates() const;
    // Items the link created or renamed (whole records) and deletions.
    std::vector<std::string> Items() const;
    std::vector<SDeleteItem> Deletions() const;
    // Struct ids of every record received, in order, over all connections.
    std::vector<std::uint8_t> RecordIds() const;

    // Waits (polling every millisecond) until the condition holds or timeoutMs passed.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

private:
    void Run();
    void Listen();
    void HoldPort();
    // A socket bound to Port_ (0: any free port), not listening; -1 on failure.
    int BindPort() const;
    void Accept();
    void CloseClient();
    void ReadClient();
    // Handles the whole records held; an unknown id empties the input.
    void HandleRecords();
    void Handle(std::uint8_t id, const std::string& record);
    void Reply(const std::string& bytes);
    void FlushOutgoing();

    const int ReceiveBuffer_;
    std::uint16_t Port_ = 0;
    int Listener_ = -1;
    // While not listening the port stays bound by a socket that does not listen (connections are refused),
    // so that no other test takes the port in between.
    int Placeholder_ = -1;
    int Client_ = -1;
    std::string Input_;

    std::atomic<std::int32_t> ClientId_{7};
    std::atomic<Misbehaviour> Misbehaviour_{Misbehaviour::None};
    std::atomic<std::uint16_t> NextPart_{100};
    std::atomic<bool> Paused_{false};

    std::atomic<int> Connections_{0};
    std::atomic<int> Registrations_{0};
    std::atomic<int> KeepAlives_{0};
    std::atomic<int> Unknown_{0};
    std::atomic<bool> ClientConnected_{false};

    mutable std::mutex Lock_; // everything below
    std::condition_variable Done_;
    TDateTime ServerTime_ = 0;
    std::vector<SConfigA1> TreeA1_;
    std::vector<SConfigA2> TreeA2_;
    std::vector<SConfigA3> TreeA3_;
    std::vector<SConfigA4> TreeA4_;
    std::string Outgoing_;
    int DropRequests_ = 0, DropsDone_ = 0;
    int ListenChanges_ = 0, ListenChangesDone_ = 0;
    bool WantListening_ = true;
    std::vector<SRegister> Registers_;
    std::vector<std::string> ClientSetups_;
    std::vector<std::uint8_t> Queries_;
    std::vector<SChannelState> States_;
    std::vector<std::string> Items_;
    std::vector<SDeleteItem> Deletions_;
    std::vector<std::uint8_t> RecordIds_;

    std::atomic<bool> Stop_{false};
    std::thread Thread_;
};
