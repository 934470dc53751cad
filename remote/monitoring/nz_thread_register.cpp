// Connecting and registering with the monitoring server, and fetching its tree of items.
#include "platform/codec.h"

#include "remote/monitoring/norvek_log.h"
#include "remote/monitoring/nz_server_time.h"
#include "remote/monitoring/nz_thread.h"
#include <sys/socket.h>

namespace {

constexpr int RegistrationDone = 0;
constexpr int FailedAndLogged = -1;
constexpr std::size_t LoginLimit = 39;
constexpr std::size_t PasswordLimit = 19;

} // namespace

// Attempts are spaced: while HaveAttempt_ is set, a new connection waits TestConnect seconds from
// the last registration attempt.
void TNZThread::Register() {
    if (Client_.Connected || Terminated())
        return;
    if (HaveAttempt_ && TicksSince(LastAttempt_) < Seconds(Setup_.TestConnect.load()))
        return;
    const std::string host = Setup_.Host();
    if (!Client_.Connect(host, static_cast<std::uint16_t>(Setup_.Port.load()))) {
        Client_.Close();
        return;
    }
    // The socket's send buffer is set only when SendBufferBytes is positive; otherwise the system
    // default stays.
    if (const int bytes = SendBufferBytes.load(); bytes > 0)
        ::setsockopt(Client_.Socket, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    // A new connection starts a new stream: nothing of an earlier one is kept.
    Input_.Clear();
    Output_.Clear();
    LinkLost_ = false;
    WriteNorvekLog("INFO\tConnect to Norvek OK\tHOST=%s", host.c_str());

    // 0 means registered and -1 means already logged or terminated; a positive value is the step
    // that got no acknowledge, and it is logged here before the socket closes.
    const int result = RunRegistration();
    if (result == RegistrationDone)
        return;
    if (result > 0)
        WriteNorvekLog("ERROR\tNorvek server not responding\tERR=%d msec", result);
    Client_.Close();
}

// Sends the register request, then the client setup, then optionally the tree query per level, all
// on the bare socket. Returns 1 when setup failed and level + 1 (2 to 5) when a tree level failed.
int TNZThread::RunRegistration() {
    SRegister request;
    request.Byte1 = 2;
    request.Login = Utf8Truncate(Setup_.Login(), LoginLimit);
    request.Password = Utf8Truncate(Setup_.Password(), PasswordLimit);
    request.Byte62 = 7;
    request.Byte63 = 14;
    const bool sent = SendDirect(request.ToBytes());
    // This is the attempt time that Register spaces its retries from; it is stamped even when the
    // send failed.
    LastAttempt_ = GetTickCount();
    HaveAttempt_ = true;

    // The reply: at least 16 bytes within TimeOut.
    const std::uint32_t polls = sent ? TimeOut() / 10 : 0;
    for (std::uint32_t i = 0; i < polls; ++i) {
        if (Terminated())
            return FailedAndLogged;
        if (Client_.Select(true, false, false, 10))
            break;
    }
    if (Client_.Available() < SRegisterReply::Size) {
        WriteNorvekLog("ERROR\tNorvek server not responding\tTIME=%d msec", static_cast<int>(TimeOut()));
        return FailedAndLogged;
    }
    std::string bytes(SRegisterReply::Size, '\0');
    if (!Client_.Recv(bytes.data(), static_cast<int>(bytes.size()))) {
        WriteNorvekLog("ERROR\tNorvek server not responding\tTIME=%d msec", static_cast<int>(TimeOut()));
        return FailedAndLogged;
    }
    const SRegisterReply reply = SRegisterReply::FromBytes(bytes);
    if (reply.ClientId < 0) {
        // The password stays out of the log.
        WriteNorvekLog("ERROR\tRegistering in Norvek server\tLOGIN=%s", request.Login.c_str());
        return FailedAndLogged;
    }
    WriteNorvekLog("INFO\tRegister in Norvek server OK\tID=%d TIMEDIFF=%ld msec", reply.ClientId,
                   static_cast<long>(NzMillisecondsBetween(reply.ServerTime, Now())));

    SClientSetup setup;
    setup.Byte1 = 1;
    setup.Word2 = 1;
    // The setup and the client address go out as one send, and the acknowledge is awaited with a
    // fixed timeout counted from now.
    if (!SendDirect(setup.ToBytes() + Setup_.ClientAddress.ToBytes()) || !WaitForAcknowledge(false))
        return Terminated() ? FailedAndLogged : 1;

    if (RequestTree_) {
        // Emptied first so the tree holds only what this connection sends; Handle fills the lists
        // as records arrive.
        TagTree_.ClearAll();
        const std::string queries[] = {SQueryA1{}.ToBytes(), SQueryA2{}.ToBytes(), SQueryA3{}.ToBytes(), [] {
                                           SQueryA4 q;
                                           q.Byte7 = 2;
                                           return q.ToBytes();
                                       }()};
        for (int level = 1; level <= 4; ++level) {
            if (!SendDirect(queries[level - 1]))
                return Terminated() ? FailedAndLogged : level + 1;
            // Stamped before waiting so the restartable timeout counts from this query and not
            // from an older record; each record received then extends the wait.
            LastInput_ = GetTickCount();
            if (!WaitForAcknowledge(true))
                return Terminated() ? FailedAndLogged : level + 1;
            // Each level is sorted after its acknowledge arrives, before the next query goes out.
            switch (level) {
            case 1:
                TagTree_.A1.Sort();
                break;
            case 2:
                TagTree_.A2.Sort();
                break;
            case 3:
                TagTree_.A3.Sort();
                break;
            default:
                TagTree_.A4.Sort();
                break;
            }
        }
        WriteNorvekLog("INFO\tTag tree received\tA1=%d A2=%d A3=%d A4=%d",
                       static_cast<int>(TagTree_.A1.Count()), static_cast<int>(TagTree_.A2.Count()),
                       static_cast<int>(TagTree_.A3.Count()), static_cast<int>(TagTree_.A4.Count()));
        TreeReceived_ = true;
    }

    // Registered first, then the kept states are counted for the resend: a state reported meanwhile is
    // either among them or sent directly.
    ClientId_ = reply.ClientId;
    // LogList_ entries from 0 up to the current count are marked for resending.
    ResendNext_ = 0;
    ResendEnd_ = LogList_.Count();
    KeepAliveSinceInput_ = false;
    ++Registrations_;
    return RegistrationDone;
}

// Loops without sleeping, since ProcessInput itself polls for up to InputPollMs; the timeout
// counts from the call, or with restartOnInput from the last received record.
bool TNZThread::WaitForAcknowledge(bool restartOnInput) {
    const std::uint32_t start = GetTickCount();
    for (;;) {
        if (Terminated() || LinkLost_)
            return false;
        const std::uint32_t from = restartOnInput ? LastInput_ : start;
        if (TicksSince(from) >= TimeOut())
            return false;
        ProcessInput();
        if (Acknowledged_.load())
            return true;
    }
}
