// What the monitoring server sends: read from the socket into the input, framed and handled record by
// record.
#include "remote/monitoring/norvek_log.h"
#include "remote/monitoring/nz_link_errors.h"
#include "remote/monitoring/nz_server_time.h"
#include "remote/monitoring/nz_thread.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <type_traits>

namespace {

constexpr int InputPollMs = 2;

} // namespace

// Returns true when at least one record was framed and handled in this pass; false when
// disconnected, when nothing became readable within InputPollMs, when the peer closed, or when
// only partial or no records are buffered.
bool TNZThread::ProcessInput() {
    if (!Client_.Connected)
        return false;
    // Cleared on entry because WaitForAcknowledge calls this method and then reads the flag, so it
    // only sees an acknowledge handled in this very pass.
    Acknowledged_ = false;
    // A timeout and an error both return false; only a nonzero SocketError is logged, so a quiet
    // poll stays out of the log.
    if (!Client_.Select(true, false, false, InputPollMs)) {
        if (Client_.SocketError != 0)
            WriteNorvekLog("ERROR\tcp.Poll(read)\tERR=%ld", static_cast<long>(Client_.SocketError));
        return false;
    }
    const std::uint32_t available = Client_.Available();
    if (available == 0) {
        // Readable with nothing to read: the server closed the connection (or it failed).
        LinkLost_ = true;
        return false;
    }
    // Never more than the input can hold: the rest waits in the socket, so no record is ever cut.
    const int n = static_cast<int>(std::min<std::int64_t>(available, Input_.Room()));
    // Example: 6000 bytes waiting with Room() 4096 reads 4096; with Room() 0 nothing is read, but
    // records already buffered are still taken below.
    if (n > 0) {
        if (std::uint8_t* free = Input_.GetFreePointer(n)) {
            if (Client_.Recv(free, n)) {
                Input_.Commit(n);
            } else {
                if (Client_.LastCount > 0)
                    Input_.Commit(Client_.LastCount);
                if (IsLinkLostError(Client_.SocketError))
                    LinkLost_ = true;
            }
        }
    }

    bool handled = false;
    NzServerRecord record;
    // Takes whole records until the input is empty or ends in a partial one, which stays buffered
    // for the next pass.
    for (;;) {
        const NzTake take = NzTakeRecord(Input_, record);
        if (take == NzTake::Empty || take == NzTake::Incomplete)
            break;
        // For unframeable bytes the first byte is peeked only for the log, whose message depends
        // on whether a record was already handled this pass, and then the whole input is dropped.
        if (take == NzTake::Garbage) {
            std::uint8_t id = 0;
            Input_.Peek(&id, 1);
            if (!handled)
                WriteNorvekLog("ERROR\tMusor in input buffer\tSYZE=%ld bytes",
                               static_cast<long>(Input_.Count()));
            else
                WriteNorvekLog("ERROR\tUnknown command\tstructID=%u SYZE=%ld bytes", id,
                               static_cast<long>(Input_.Count()));
            Input_.Clear();
            break;
        }
        // Stamps the last input time, which WaitForAcknowledge(true) restarts its timeout from.
        LastInput_ = GetTickCount();
        KeepAliveSinceInput_ = false;
        Handle(record);
        // Counted once handled, so whoever waits on the count sees the record's effect.
        ++RecordsReceived_;
        handled = true;
    }
    return handled;
}

// Dispatches on the record's type: config records replace or add the entry with the same key in
// their level's list, channel states are only logged, control commands are queued, and an
// acknowledge sets the flags that waiting callers poll.
void TNZThread::Handle(const NzServerRecord& record) {
    std::visit(
        [this](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, SConfigA1>) {
                TagTree_.A1.Put(r);
            } else if constexpr (std::is_same_v<R, SConfigA2>) {
                TagTree_.A2.Put(r);
            } else if constexpr (std::is_same_v<R, SConfigA3>) {
                TagTree_.A3.Put(r);
            } else if constexpr (std::is_same_v<R, SConfigA4>) {
                TagTree_.A4.Put(r);
            } else if constexpr (std::is_same_v<R, SChannelState>) {
                WriteNorvekLog("WARNING\tNZProcess()::NZ_ChannelState\tID=%d ADDR=%s DTYPE=%u STATE=%u",
                               r.ClientId, r.Address().Text().c_str(), r.DType, r.State);
            } else if constexpr (std::is_same_v<R, SControlCommand>) {
                ControlQueue_.Push(r);
            } else if constexpr (std::is_same_v<R, SServerTime>) {
                HandleServerTime(r);
            } else if constexpr (std::is_same_v<R, SAcknowledge>) {
                Acknowledged_ = true;
                // The acknowledged id decides which waiter is released: a config acknowledge hands
                // its part to AddItem, and a delete acknowledge releases DeleteItem.
                switch (r.AckedId) {
                case NzId::ConfigA1:
                case NzId::ConfigA2:
                case NzId::ConfigA3:
                case NzId::ConfigA4:
                    AssignedPart_ = r.Part;
                    break;
                case NzId::DeleteItem:
                    Deleted_ = true;
                    break;
                default:
                    break;
                }
            } else {
                WriteNorvekLog("ERROR\tUnknown command\tstructID=%u SYZE=%ld bytes", r.StructId,
                               static_cast<long>(Input_.Count() + static_cast<int>(r.Size)));
            }
        },
        record);
}

void TNZThread::HandleServerTime(const SServerTime& record) {
    if (Setup_.UseServerTime.load()) {
        // Example: with MaxClockStep 5000, a server time 7000 ms ahead or behind is refused; the
        // difference is logged again afterwards whether or not the clock was set.
        const std::int64_t step = NzMillisecondsBetween(record.Time, Now());
        if (!NzPlausibleDateTime(record.Time) || step > MaxClockStep.load() || step < -MaxClockStep.load()) {
            WriteNorvekLog("ERROR\tServer time refused\tTIMEDIFF=%ld msec", static_cast<long>(step));
        } else if (!Clock_->SetLocalTime(record.Time)) {
            WriteNorvekLog("ERROR\tSetting the clock failed\tERR=%d", errno);
        }
    }
    WriteNorvekLog("INFO\tSync time with Norvek\tTIMEDIFF=%ld msec",
                   static_cast<long>(NzMillisecondsBetween(record.Time, Now())));
}
