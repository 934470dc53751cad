// The ping thread's poll of an Ethernet access block: its socket, the status packet, the key event with
// its journal record and door output, and the output orders.
#include "devices/ping/access_block_socket.h"
#include "devices/ping/ping_thread.h"

#include "core/keys/touch_keys_registry.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"

#include <algorithm>

namespace {

// Packet codes and data bytes of the access-block orders.
constexpr std::uint8_t RestartCode = 'O';
constexpr std::uint8_t StatusCode = 'S';
constexpr std::uint8_t OutputCode = 'N';
constexpr std::uint8_t RestartData = 50;
constexpr std::uint8_t OutputOn = 30;
constexpr std::uint8_t OutputOff = 0;
constexpr std::uint8_t DoorOutput = 0;
// Outputs 0 to 3 are driven; they are bits 0 to 3 of the outputs byte.
constexpr int OutputCount = 4;

// Bytes of the status record.
constexpr std::size_t KeyCodeOffset = 38;
constexpr std::size_t EventCountOffset = 46;
constexpr std::size_t OutputsOffset = 48;

// Holder found in the key's own group, in another group, or not registered: the journal value.
constexpr std::int32_t KeyInGroup = 1;
constexpr std::int32_t KeyInOtherGroup = 2;
constexpr std::int32_t KeyUnknown = 0;

} // namespace

int TPingThread::PollAccessBlock() {
    const std::shared_ptr<TUDP> socket = BlockSocket();
    TKindArea& area = Point->KindArea;
    // First turn: the socket is only opened. A failed open is tried again at the next due turn.
    if (!socket->IsOpen()) {
        // Opened on this turn, asked on the next one it is due; a failure is tried again silently.
        const std::string ip = area.GetIP();
        socket->Open(Settings.LocalNetInterface.c_str(), 0, ip.c_str(), Settings.AccessBlockPort);
        return -1;
    }
    // A close order is consumed here; the next due turn opens the socket again.
    if (area.CloseSocket.exchange(0) != 0) {
        socket->Close();
        return -1;
    }
    // The restart order is cleared even when it fails; a failed order counts as no answer.
    if (area.RestartOrder.exchange(0) != 0 && !SendOrder(*socket, RestartCode, {RestartData}))
        return 0;
    TKindArea::StatusRecordBytes record{};
    // The record is checked again after the wait, because it may have been removed meanwhile.
    if (!AskStatus(*socket, record) || PointGone())
        return 0;
    area.SetStatusRecord(record);
    // A key event is taken when the block's counter is below the stored one. If taking it fails,
    // the stored counter is left as it was and the event is retried on the next turn.
    if (record[EventCountOffset] < area.EventCount.load() && !TakeKeyEvent(*socket, record))
        return 0;
    area.EventCount = record[EventCountOffset];
    SwitchOutputs(*socket, record);
    return 1;
}

std::shared_ptr<TUDP> TPingThread::BlockSocket() {
    // The socket lives on the record, so it stays open from pass to pass.
    std::shared_ptr<TUDP> socket = Point->GetSocket();
    if (!socket) {
        socket = std::make_shared<TUDP>(false, true);
        Point->SetSocket(socket);
    }
    return socket;
}

int TPingThread::Tries() const {
    // A negative time-out gives 0 tries, which the wait still raises to 50 checks.
    return std::max(0, Point->KindArea.TimeOut.load());
}

bool TPingThread::SendOrder(TUDP& socket, std::uint8_t code, std::initializer_list<std::uint8_t> data) {
    // Whatever came late for an earlier packet must not pass for this one's answer.
    socket.Flush();
    FqtePacket packet;
    FqteMacAddress none;
    ClearMacAddress(none);
    // No MAC address and no data beyond the given bytes.
    FqteInitPacket(packet, code, none, 0, data.size());
    std::copy(data.begin(), data.end(), packet.begin() + FqteDataOffset);
    return FqteSend(socket, packet) && FqteReadAnswer(socket, code, Tries());
}

bool TPingThread::AskStatus(TUDP& socket, TKindArea::StatusRecordBytes& record) {
    socket.Flush();
    FqtePacket packet;
    FqteMacAddress none;
    ClearMacAddress(none);
    FqteInitPacket(packet, StatusCode, none, 0, 0);
    FqteStatusAnswer answer;
    if (!FqteSend(socket, packet) || !FqteReadStatus(socket, answer, Tries()))
        return false;
    const auto first = answer.begin() + FqteStatusRecordOffset;
    // The status record starts at byte 3 of the answer.
    std::copy(first, first + TKindArea::StatusRecordSize, record.begin());
    return true;
}

bool TPingThread::TakeKeyEvent(TUDP& socket, const TKindArea::StatusRecordBytes& record) {
    TMCODE key;
    key.Clear();
    key.Group = Point->KindArea.KeyGroup;
    std::copy_n(record.begin() + KeyCodeOffset, key.Code.size(), key.Code.begin());
    // A key code that fails its check is skipped but counted as handled, so the event counter
    // still moves on.
    if (!key.CrcOk())
        return true;
    TMCODE holder = key;
    std::int32_t found = KeyUnknown;
    // The own group is searched first. holder is reset from key before the second search because
    // Find works on it in place.
    if (TmCodes.Find(holder, true)) {
        found = KeyInGroup;
    } else {
        holder = key;
        if (TmCodes.Find(holder, false))
            found = KeyInOtherGroup;
    }
    JOURNALREC event;
    event.InitFromPoint(Point);
    // The holder's name is added only when the key was found.
    event.SetLocation(found == KeyUnknown ? key.CodeText() : key.CodeText() + " " + holder.Name);
    event.Value = found;
    MainJournal.Add(event, JK_CODE_KEY, Point);
    // Only a key of the block's own group opens the door; the others are only journalled.
    if (found != KeyInGroup)
        return true;
    return SendOrder(socket, OutputCode, {DoorOutput, OutputOn});
}

void TPingThread::SwitchOutputs(TUDP& socket, TKindArea::StatusRecordBytes& record) {
    TKindArea& area = Point->KindArea;
    for (int n = 0; n < OutputCount; ++n) {
        // For n = 2, mask is 0x04 and keep is 0xFB.
        const auto mask = static_cast<std::uint8_t>(1u << n);
        const auto keep = static_cast<std::uint8_t>(~mask);
        const auto output = static_cast<std::uint8_t>(n);
        const bool shownOn = (record[OutputsOffset] & mask) != 0;
        // An on order wins: a pending off order for the same output is cleared with it.
        if (area.OutputsOnOrder.load() & mask) {
            // The output is already on, so the order is dropped without sending.
            if (shownOn) {
                area.OutputsOnOrder.fetch_and(keep);
            } else if (SendOrder(socket, OutputCode, {output, OutputOn})) {
                area.OutputsOnOrder.fetch_and(keep);
                record[OutputsOffset] |= mask;
                // Both the local copy and the stored record are updated, so the later outputs and
                // the display see the new state.
                area.WithStatusRecord([&](TKindArea::StatusRecordBytes& r) { r[OutputsOffset] |= mask; });
            }
            area.OutputsOffOrder.fetch_and(keep);
        } else if (area.OutputsOffOrder.load() & mask) {
            if (!shownOn) {
                area.OutputsOffOrder.fetch_and(keep);
            } else if (SendOrder(socket, OutputCode, {output, OutputOff})) {
                area.OutputsOffOrder.fetch_and(keep);
                record[OutputsOffset] &= keep;
                area.WithStatusRecord([&](TKindArea::StatusRecordBytes& r) { r[OutputsOffset] &= keep; });
            }
        }
    }
}
