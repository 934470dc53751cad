// Touch keys presented at the readers of the line blocks.
#include "devices/polls/lifts/touch_key_poll.h"

#include "core/keys/touch_keys_registry.h"
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "devices/polling/com_thread.h"
#include "devices/protocol/line_commands.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"

#include <algorithm>
#include <mutex>

namespace {

// Command 16 reads key words; command 15 answers the block with 1 (let in) or 0; parameter 5 of
// command 16 gives the reader number.
constexpr std::uint8_t KeyPresentedBit = 0x40; // Telemetry
constexpr std::uint8_t KeyAnswerCommand = 15;
constexpr std::uint8_t KeyCommand = 16;
constexpr std::uint8_t ReaderNumberParameter = 5;
// Command 90 parameters of the key code bytes 6-7, 4-5, 2-3, 0-1 of the other blocks.
constexpr std::uint8_t KeyParameters90[] = {108, 110, 112, 114};
// Four 16-bit requests fill the eight code bytes.
constexpr std::size_t CodeWords = 4;

// Journal values of a key.
constexpr std::int32_t KeyUnknown = 0;
constexpr std::int32_t KeyAccepted = 1;
constexpr std::int32_t KeyOfOtherGroup = 2;

std::mutex LastPointLock;
// Weak, so LastTmPoint gives null once the reader controller is gone; every read and write goes
// under LastPointLock.
std::weak_ptr<TGraphPoint> LastPoint;

bool NoKey(const TMCODE& key) {
    return std::all_of(key.Code.begin(), key.Code.begin() + 4, [](std::uint8_t b) { return b == 0xFF; });
}

// The key is in the registry in any group; key itself stays as it is.
bool InRegistry(const TMCODE& key, TMCODE& found) {
    found = key;
    return TmCodes.Find(found, false);
}

// The low byte holds the class of the key and the reader number sits above it: a known key at
// reader 3 gives 1 + 3 * 256 = 769.
std::int32_t KeyValue(bool known, bool inRegistry, std::uint8_t reader) {
    return (known ? KeyAccepted : inRegistry ? KeyOfOtherGroup : KeyUnknown) + reader * 256;
}

// For a lift block the reader controller must also carry the block's reader number in TMNumber.
bool IsReaderOf(const TGraphPoint& p, const std::string& blockName, bool liftBlock, std::uint8_t reader) {
    return IsValidPoint(&p) && p.Type == KindKeyReader && !(p.Attrib.load() & AttribBit::SwitchedOff) &&
           (!liftBlock || p.KindArea.TMNumber == reader) && p.GetName() == blockName;
}

// The key at one reader controller: its caption, key, acceptance, journal entry, the holder card and the
// monitoring link.
void PresentAt(const std::shared_ptr<TGraphPoint>& p, TMCODE& key, bool& known, std::uint8_t reader,
               const std::string& codeText, JOURNALREC& record) {
    // Each reader controller sets the key's group to its own KeyGroup and tests it again, so known
    // ends as the last controller found it; when the CRC fails, known stays as it came. record is
    // shared across the controllers, so its value and location are overwritten each time.
    TKindArea& k = p->KindArea;
    p->SetCaptionText(key.Name.empty() ? codeText : key.Name);
    const TDateTime keyTime = Now();
    k.SetKey(key.Code, keyTime);
    key.Group = k.KeyGroup;
    if (key.CrcOk())
        known = TmCodes.Find(key, true);
    TMCODE found;
    const bool inRegistry = !known && InRegistry(key, found);
    record.Value = KeyValue(known, inRegistry, reader);
    k.KeyAccepted = known ? 1 : 0;
    k.KeyPending = 1;
    const std::string subName = p->GetSubName();
    const std::string holder = key.Name.empty() ? codeText : key.Name;
    record.SetLocation(subName.empty() ? holder : subName + " - " + holder);
    MainJournal.Add(record, JK_CODE_KEY, p);

    CurrentKey.Set(key);
    {
        std::lock_guard lock(LastPointLock);
        LastPoint = p;
    }
    if (ShowFoto) {
        const HWND main = LiftMain.load();
        if (main != 0)
            PostMessage(main, WM_MAIN_COMMAND, 0, MC_SHOW_KEY_HOLDER, key.ToBytes());
    }
    const std::uint16_t a3 = p->A3;
    const std::uint16_t a4 = p->A4;
    // The monitoring link is used only when both A3 and A4 are set; the event goes to A4 + 1.
    if (a3 != 0 && a4 != 0) {
        const std::string text =
            SendTmOwner ? (key.Name.empty() ? std::string(UnknownKeyText) : key.Name) : codeText;
        NorvekSendKeyEvent(a3, static_cast<std::uint16_t>(a4 + 1), text, keyTime);
    }
}

} // namespace

// A hoist whose lift controller is not polled is skipped. The DigitalSound form reads words low
// byte first and then the reader number; the other form fills bytes from 6-7 downward, high byte
// first, and leaves reader 0. A failing request stops the read and leaves the remaining bytes as
// the key record had them.
void ReadBlockKey(ComThread& thread) {
    TGraphPoint& point = *thread.Current;
    const std::uint32_t attrib = point.Attrib;
    if (!EnableTouchMemory || !(point.KindArea.Telemetry & KeyPresentedBit))
        return;
    if (!(attrib & AttribBit::LiftControllerPolled) && (attrib & AttribBit::Hoist))
        return;
    TMCODE key;
    key.Group = point.KindArea.KeyGroup;
    std::uint8_t reader = 0;
    LIFTBLOCK& block = thread.Block;
    if (attrib & AttribBit::DigitalSound) {
        for (std::size_t i = 0; i < CodeWords; ++i) {
            if (!block.SendCommand(static_cast<std::uint8_t>(i), KeyCommand, 0))
                break;
            key.Code[2 * i] = block.AnswerLow;
            key.Code[2 * i + 1] = block.AnswerHigh;
        }
        if (block.SendCommand(ReaderNumberParameter, KeyCommand, 0))
            reader = block.AnswerLow;
    } else {
        for (std::size_t i = 0; i < CodeWords; ++i) {
            if (!Command90(block, KeyParameters90[i]))
                break;
            key.Code[6 - 2 * i] = block.AnswerHigh;
            key.Code[7 - 2 * i] = block.AnswerLow;
        }
    }
    if (thread.DeviceGone())
        return;
    // The first test uses the block's own KeyGroup.
    bool known = key.CrcOk() && TmCodes.Find(key, true);
    EvaluateKey(thread, key, known, reader);
    if (thread.DeviceGone())
        return;
    // Sent after evaluation, because the reader controllers' groups may change known.
    block.SendCommand(known ? 1 : 0, KeyAnswerCommand, 0);
}

void EvaluateKey(ComThread& thread, TMCODE& key, bool& known, std::uint8_t reader) {
    if (NoKey(key))
        return;
    std::string codeText = key.CodeText();
    JOURNALREC record;
    record.InitFromPoint(thread.Current);
    TMCODE found;
    const bool inRegistry = !known && InRegistry(key, found);
    // The registry's record replaces key, so its name shows in the text and at the reader
    // controllers.
    if (inRegistry)
        key = found;
    if (known || inRegistry)
        codeText += " " + key.Name;
    record.Value = KeyValue(known, inRegistry, reader);
    record.SetLocation(codeText);

    const bool liftBlock = thread.Current->Type == KindLiftBlock;
    bool presented = false;
    for (const std::shared_ptr<TGraphPoint>& p : PointList.Snapshot()) {
        if (thread.DeviceGone())
            break;
        if (!IsReaderOf(*p, thread.SourceName, liftBlock, reader))
            continue;
        presented = true;
        PresentAt(p, key, known, reader, codeText, record);
    }
    // With no reader controller, one entry goes on the block itself; otherwise there is one per
    // reader controller.
    if (!presented)
        MainJournal.Add(record, JK_CODE_KEY, thread.Current);
    WakeFromScreenSaver(KeyPresentedEvent);
}

std::shared_ptr<TGraphPoint> LastTmPoint() {
    std::shared_ptr<TGraphPoint> p;
    {
        std::lock_guard lock(LastPointLock);
        p = LastPoint.lock();
    }
    // A point that is no longer valid gives null, like one that is gone.
    return IsValidPoint(p) ? p : nullptr;
}
