/*
 * Answers and dismisses calls of lift blocks, voice blocks, manual call points and emergency
 * blocks, all through IAnswerHost. ChooseTalkTarget takes the object off the call queue, refreshes
 * the indicator and, by kind, clears the call bit and reaches AnswerCall or StartTalk. For a lift
 * block it goes through AnswerLiftBlock, which answers a waiting car call first, then a
 * machine-room call, and otherwise asks the host for a panel. AnswerCall checks both points,
 * journals, may stop announcements and records the answered point, then starts network talk or
 * opens the answer window. DismissCalls clears and journals calls without talking.
 */
#include "mainwindow/answer/answer_call.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/settings/settings.h"
#include "devices/polling/talk_state.h"
#include "journal/journal.h"
#include "journal/journal_kinds.h"
#include "mainwindow/state/object_queue.h"

namespace {

// Clears the call bit; true when it was set.
bool TakeCallBit(TGraphPoint& object, std::uint32_t bit) {
    return TakeBits(object.HandledState, bit) != 0;
}

// The channel, when given, overwrites the Value that InitFromPoint set.
void JournalTalk(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& source, std::optional<int> channel) {
    if (!LogAnswer)
        return;
    JOURNALREC record;
    record.InitFromPoint(source);
    if (channel)
        record.Value = *channel;
    host.Journal().Add(record, JK_TALK, source);
}

void AnswerLiftBlock(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& block) {
    // The car call is checked first: when both bits are set, only the car bit is taken and the
    // machine-room call stays for the next press.
    if (TakeCallBit(*block, StateBit::CarCall)) {
        AnswerCall(host, block, TalkChannelCar, &block->MicVolume, &block->AuxVolume, block);
        return;
    }
    if (TakeCallBit(*block, StateBit::MachineRoomCall)) {
        AnswerCall(host, block, TalkChannelMachineRoom, &block->MicVolumeMO, &block->AuxVolumeMO, block);
        return;
    }
    // A block that serves no lift or a hoist relabels the buttons; empty keeps the window's own captions.
    std::string first, second;
    if (block->Attrib.load() & AttribBit::Hoist) {
        first = "        Начать разговор c подъёмником";
        second = "  Начать разговор с встроенным ПУ";
    } else if (!block->HasLiftState()) {
        first = "        Начать разговор с внешним ПУ";
        second = "  Начать разговор с встроенным ПУ";
    }
    // On cancel the optional is empty and neither branch runs, so no talk starts.
    const auto choice = host.ChooseLiftPanel(*block, first, second);
    if (choice == 0)
        AnswerCall(host, block, TalkChannelCar, &block->MicVolume, &block->AuxVolume, block);
    else if (choice == 1)
        AnswerCall(host, block, TalkChannelMachineRoom, &block->MicVolumeMO, &block->AuxVolumeMO, block);
}

} // namespace

bool DismissCalls(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& object) {
    // A null object or any other kind returns false before anything is journalled or removed.
    if (!object || (object->Type != KindLiftBlock && object->Type != KindVoiceBlock))
        return false;
    const auto journal = [&](int value) {
        if (!LogAnswer)
            return;
        JOURNALREC record;
        record.InitFromPoint(object);
        record.Value = value;
        host.Journal().Add(record, JK_TALK, object);
    };
    if (object->Type == KindLiftBlock) {
        // Both checks run, so a block with both calls waiting gets two journal entries, 256 then
        // 257.
        if (TakeCallBit(*object, StateBit::CarCall))
            journal(256);
        if (TakeCallBit(*object, StateBit::MachineRoomCall))
            journal(257);
    } else if (TakeCallBit(*object, StateBit::CarCall)) {
        // A nonzero Podval journals 258 and zero journals 259.
        journal(object->KindArea.Podval.load() != 0 ? 258 : 259);
    }
    // The object leaves the queue even when none of its call bits were set.
    host.CallQueue().Remove(object.get());
    return true;
}

// Podval 2, or any value above 1, gives the car channel.
int VoiceBlockChannel(std::uint8_t podval) {
    if (podval == 1)
        return TalkChannelBasement;
    if (podval == 0)
        return TalkChannelElectricalRoom;
    return TalkChannelCar;
}

void AnswerCall(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) {
    // A modal choice before the answer may have outlived the objects.
    if (!IsValidPoint(block) || !IsValidPoint(source))
        return;
    // The program folder is the current folder for the whole run.
    JournalTalk(host, source, channel);
    // Announcements keep playing while SoundAnswer is on.
    if (!SoundAnswer)
        host.StopAnnouncements();
    SetAnsweredCallPoint(source);
    if (block->Attrib.load() & AttribBit::DigitalSound) {
        host.StartTalk(block, channel, mic, aux, source);
        return;
    }
    // The answer window is marked open only after it actually opened.
    if (host.OpenAnswerWindow(block, channel, mic, aux, source))
        SetAnswerWindow(true, block);
}

void ChooseTalkTarget(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& object) {
    if (!object)
        return;
    // While an answer window is open, a press only brings it forward and leaves the queue and call
    // bits alone.
    if (host.AnswerWindowOpen()) {
        host.RaiseAnswerWindow();
        return;
    }
    // The object is removed before answering, so the indicator already reflects the calls still
    // waiting.
    host.CallQueue().Remove(object.get());
    host.SetCallCount(host.CallQueue().Count());
    switch (object->Type.load()) {
    case KindLiftBlock:
        AnswerLiftBlock(host, object);
        break;
    case KindVoiceBlock: {
        // The voice block's bit is cleared even when no lift of that name is found. The talk then
        // runs through the lift block but with the voice block's volumes.
        TakeCallBit(*object, StateBit::CarCall);
        const auto lift = host.FindLiftByName(object->GetName());
        if (!lift)
            return;
        AnswerCall(host, lift, VoiceBlockChannel(object->KindArea.Podval), &object->MicVolume,
                   &object->AuxVolume, object);
        break;
    }
    // These kinds talk directly on the machine-room channel, skipping the IsValidPoint check and
    // the answer window.
    case KindManualCallPoint:
    case KindEmergencyBlock:
        TakeCallBit(*object, StateBit::CarCall);
        JournalTalk(host, object, std::nullopt);
        host.StartTalk(object, TalkChannelMachineRoom, &object->MicVolume, &object->AuxVolume, object);
        break;
    default:
        break;
    }
}
