/*
 * Runs a fake monitoring server for tests, with one background thread (Run) that owns the
 * listening and client sockets. Test threads never touch sockets: they raise request counters
 * under Lock_ and wait on Done_, or append to Outgoing_, and Run carries these out at the top of
 * each loop. Bytes from the client are split into records by their first byte, an id whose size
 * comes from RecordSize. Handle stores a copy of each record and replies according to the current
 * Misbehaviour. Simple counters are atomics read without the lock, while collected records are
 * copied out under Lock_.
 */
#include "tests/support/monitoring_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The client setup record comes with the 8 bytes of the client address.
constexpr std::size_t ClientSetupOnWire = SClientSetup::Size + SVarAddr::Size;

// A zero size is what HandleRecords treats as an unknown id.
std::size_t RecordSize(std::uint8_t id) {
    return id == NzId::ClientSetup ? ClientSetupOnWire : NzStructSize(id);
}

// Reads the part field carried by a config record; only called for the four config ids, so the
// default branch is the ConfigA4 case.
std::uint16_t LastPartOfLevel(std::uint8_t id, const std::string& record) {
    switch (id) {
    case NzId::ConfigA1:
        return SConfigA1::FromBytes(record).A1;
    case NzId::ConfigA2:
        return SConfigA2::FromBytes(record).A2;
    case NzId::ConfigA3:
        return SConfigA3::FromBytes(record).A3;
    default:
        return SConfigA4::FromBytes(record).A4;
    }
}

} // namespace

MonitoringServer::MonitoringServer(int receiveBuffer) : ReceiveBuffer_(receiveBuffer) {
    // Listening starts before the thread, so Port() is already valid when the constructor returns.
    Listen();
    if (Listener_ < 0)
        throw std::runtime_error("monitoring server: cannot listen");
    Thread_ = std::thread([this] { Run(); });
}

MonitoringServer::~MonitoringServer() {
    // Run checks Stop_ on every pass and polls with a 2 ms timeout, so the join returns quickly;
    // sockets are closed only after the thread has ended.
    Stop_ = true;
    Thread_.join();
    CloseClient();
    if (Listener_ >= 0)
        ::close(Listener_);
    if (Placeholder_ >= 0)
        ::close(Placeholder_);
}

void MonitoringServer::SetServerTime(TDateTime time) {
    std::lock_guard lock(Lock_);
    ServerTime_ = time;
}

void MonitoringServer::SetTree(std::vector<SConfigA1> a1, std::vector<SConfigA2> a2,
                               std::vector<SConfigA3> a3, std::vector<SConfigA4> a4) {
    std::lock_guard lock(Lock_);
    TreeA1_ = std::move(a1);
    TreeA2_ = std::move(a2);
    TreeA3_ = std::move(a3);
    TreeA4_ = std::move(a4);
}

void MonitoringServer::Send(std::string_view bytes) {
    std::lock_guard lock(Lock_);
    Outgoing_.append(bytes);
}

void MonitoringServer::DropClient() {
    std::unique_lock lock(Lock_);
    // Ticket scheme: the caller waits until Run has completed at least its own request. Run
    // handles all pending drops at once, so if two callers hold tickets 1 and 2, one close sets
    // DropsDone_ to 2 and both wake.
    const int wanted = ++DropRequests_;
    Done_.wait(lock, [&] { return DropsDone_ >= wanted; });
}

void MonitoringServer::StopListening() {
    std::unique_lock lock(Lock_);
    // Same ticket scheme as DropClient; if calls overlap, the WantListening_ value from the last
    // one wins.
    WantListening_ = false;
    const int wanted = ++ListenChanges_;
    Done_.wait(lock, [&] { return ListenChangesDone_ >= wanted; });
}

void MonitoringServer::StartListening() {
    std::unique_lock lock(Lock_);
    WantListening_ = true;
    const int wanted = ++ListenChanges_;
    Done_.wait(lock, [&] { return ListenChangesDone_ >= wanted; });
}

std::vector<SRegister> MonitoringServer::RegisterRecords() const {
    std::lock_guard lock(Lock_);
    return Registers_;
}

std::vector<std::string> MonitoringServer::ClientSetups() const {
    std::lock_guard lock(Lock_);
    return ClientSetups_;
}

std::vector<std::uint8_t> MonitoringServer::Queries() const {
    std::lock_guard lock(Lock_);
    return Queries_;
}

std::vector<SChannelState> MonitoringServer::ChannelStates() const {
    std::lock_guard lock(Lock_);
    return States_;
}

std::vector<std::string> MonitoringServer::Items() const {
    std::lock_guard lock(Lock_);
    return Items_;
}

std::vector<SDeleteItem> MonitoringServer::Deletions() const {
    std::lock_guard lock(Lock_);
    return Deletions_;
}

std::vector<std::uint8_t> MonitoringServer::RecordIds() const {
    std::lock_guard lock(Lock_);
    return RecordIds_;
}

bool MonitoringServer::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked once more at the deadline, so a condition that becomes true right
    // at the end still counts as success.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void MonitoringServer::Listen() {
    // Reusing the placeholder keeps the exact port; if listen fails on it, BindPort below tries
    // the same port again through Port_.
    if (Placeholder_ >= 0) {
        // The port is still ours: the same socket listens again.
        if (::listen(Placeholder_, 4) == 0) {
            Listener_ = Placeholder_;
            Placeholder_ = -1;
            return;
        }
        ::close(Placeholder_);
        Placeholder_ = -1;
    }
    // On the first call Port_ is 0, so any free port is bound and recorded below; on failure
    // Listener_ stays -1.
    const int s = BindPort();
    if (s < 0)
        return;
    if (::listen(s, 4) != 0) {
        ::close(s);
        return;
    }
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    Port_ = ntohs(a.sin_port);
    Listener_ = s;
}

int MonitoringServer::BindPort() const {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The buffer size is set before bind and listen, because it must be in place for connections
    // accepted from this socket.
    if (ReceiveBuffer_ > 0)
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &ReceiveBuffer_, sizeof ReceiveBuffer_);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(Port_);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

void MonitoringServer::HoldPort() {
    // If the bind fails, Placeholder_ stays -1 and the port is left unheld.
    Placeholder_ = BindPort();
}

void MonitoringServer::Run() {
    while (!Stop_) {
        {
            std::lock_guard lock(Lock_);
            // Pending test requests are handled while holding Lock_, and the done counters jump to
            // the request counters so that every waiting ticket is satisfied.
            if (DropsDone_ < DropRequests_) {
                CloseClient();
                DropsDone_ = DropRequests_;
            }
            if (ListenChangesDone_ < ListenChanges_) {
                if (WantListening_ && Listener_ < 0)
                    Listen();
                if (!WantListening_ && Listener_ >= 0) {
                    ::close(Listener_);
                    Listener_ = -1;
                    HoldPort();
                }
                ListenChangesDone_ = ListenChanges_;
            }
        }
        // Notified on every pass after the lock is released; waiters recheck their own tickets.
        Done_.notify_all();
        // Queued bytes go to the current client; Reply drops them when there is none.
        FlushOutgoing();

        pollfd fds[2];
        int count = 0;
        int listenerAt = -1, clientAt = -1;
        if (Listener_ >= 0) {
            listenerAt = count;
            fds[count++] = {Listener_, POLLIN, 0};
        }
        // A paused client is left out of the poll, so its bytes stay in the kernel buffer.
        if (Client_ >= 0 && !Paused_) {
            clientAt = count;
            fds[count++] = {Client_, POLLIN, 0};
        }
        // The 2 ms timeout bounds how long queued requests and Stop_ wait to be noticed.
        const int rc = ::poll(fds, static_cast<nfds_t>(count), 2);
        if (rc <= 0)
            continue;
        // Only one event is served per pass, with the listener first; a client event that is left
        // over is seen again by the next poll.
        if (listenerAt >= 0 && (fds[listenerAt].revents & POLLIN))
            Accept();
        else if (clientAt >= 0 && fds[clientAt].revents != 0)
            ReadClient();
    }
}

void MonitoringServer::Accept() {
    const int s = ::accept4(Listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0)
        return;
    // A new connection replaces the old one, and Input_ is cleared so partial bytes from it are
    // never joined to the new stream.
    CloseClient();
    Client_ = s;
    Input_.clear();
    ++Connections_;
    ClientConnected_ = true;
}

void MonitoringServer::CloseClient() {
    if (Client_ >= 0)
        ::close(Client_);
    Client_ = -1;
    ClientConnected_ = false;
}

void MonitoringServer::ReadClient() {
    char buffer[65536];
    const ssize_t n = ::recv(Client_, buffer, sizeof buffer, MSG_DONTWAIT);
    // Spurious wake-ups leave the client open and are retried on a later pass.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        std::lock_guard lock(Lock_);
        CloseClient();
        return;
    }
    Input_.append(buffer, static_cast<std::size_t>(n));
    // Example: with 1.5 records buffered, the whole one is handled and the half stays in Input_
    // until more bytes arrive.
    HandleRecords();
}

void MonitoringServer::HandleRecords() {
    while (!Input_.empty()) {
        const auto id = static_cast<std::uint8_t>(Input_[0]);
        const std::size_t size = RecordSize(id);
        // An unknown id gives no length to skip by, so all buffered bytes are discarded.
        if (size == 0) {
            ++Unknown_;
            Input_.clear();
            return;
        }
        if (Input_.size() < size)
            return;
        const std::string record = Input_.substr(0, size);
        Input_.erase(0, size);
        Handle(id, record);
    }
}

void MonitoringServer::Reply(const std::string& bytes) {
    // The result of send is not checked; without a client the bytes are lost.
    if (Client_ >= 0)
        ::send(Client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void MonitoringServer::FlushOutgoing() {
    std::string out;
    {
        std::lock_guard lock(Lock_);
        // Swapping under the lock and sending outside it keeps a test's Send from waiting on the
        // socket.
        out.swap(Outgoing_);
    }
    if (!out.empty())
        Reply(out);
}

void MonitoringServer::Handle(std::uint8_t id, const std::string& record) {
    // Read once so that one record is handled under one consistent behaviour.
    const Misbehaviour m = Misbehaviour_.load();
    std::unique_lock lock(Lock_);
    // Every record is logged here, including ids that reach the default branch below.
    RecordIds_.push_back(id);
    SAcknowledge ack;
    ack.AckedId = id;
    switch (id) {
    case NzId::Register: {
        Registers_.push_back(SRegister::FromBytes(record));
        ++Registrations_;
        SRegisterReply reply;
        reply.ClientId = ClientId_;
        reply.ServerTime = ServerTime_;
        // The reply values are taken under the lock, but sending happens after unlocking, as in
        // every branch that replies.
        lock.unlock();
        if (m == Misbehaviour::ShortRegisterReply)
            Reply(reply.ToBytes().substr(0, 10));
        else if (m != Misbehaviour::SilentToRegister)
            Reply(reply.ToBytes());
        return;
    }
    case NzId::ClientSetup:
        ClientSetups_.push_back(record);
        lock.unlock();
        if (m != Misbehaviour::NoSetupAcknowledge)
            Reply(ack.ToBytes());
        return;
    case NzId::QueryA1:
    case NzId::QueryA2:
    case NzId::QueryA3:
    case NzId::QueryA4: {
        Queries_.push_back(id);
        std::string items;
        // Matching items are sent first and the acknowledge follows in a separate send; an empty
        // tree sends only the acknowledge.
        if (id == NzId::QueryA1)
            for (const auto& i : TreeA1_)
                items += i.ToBytes();
        if (id == NzId::QueryA2)
            for (const auto& i : TreeA2_)
                items += i.ToBytes();
        if (id == NzId::QueryA3)
            for (const auto& i : TreeA3_)
                items += i.ToBytes();
        if (id == NzId::QueryA4)
            for (const auto& i : TreeA4_)
                items += i.ToBytes();
        lock.unlock();
        if (!items.empty())
            Reply(items);
        if (m != Misbehaviour::NoQueryAcknowledge)
            Reply(ack.ToBytes());
        return;
    }
    case NzId::ConfigA1:
    case NzId::ConfigA2:
    case NzId::ConfigA3:
    case NzId::ConfigA4: {
        Items_.push_back(record);
        const std::uint16_t given = LastPartOfLevel(id, record);
        // A nonzero part is echoed; part 0 takes the counter. Example: with NextPart_ at 100, two
        // such items are acknowledged with 100 and then 101.
        ack.Part = given != 0 ? given : NextPart_++;
        // The counter has already advanced even when this behaviour forces part 0.
        if (m == Misbehaviour::ZeroPartAcknowledge)
            ack.Part = 0;
        lock.unlock();
        if (m != Misbehaviour::NoItemAcknowledge)
            Reply(ack.ToBytes());
        return;
    }
    case NzId::DeleteItem:
        Deletions_.push_back(SDeleteItem::FromBytes(record));
        lock.unlock();
        if (m != Misbehaviour::NoItemAcknowledge)
            Reply(ack.ToBytes());
        return;
    // Keep-alives and channel states are counted or stored but never answered.
    case NzId::KeepAlive:
        ++KeepAlives_;
        return;
    case NzId::ChannelState:
        States_.push_back(SChannelState::FromBytes(record));
        return;
    default:
        ++Unknown_;
        return;
    }
}
