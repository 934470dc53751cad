#pragma once
// Answering an incoming call: AnswerCall, through which every answer on a lift dispatch block passes (its
// journal entry, the stop of the announcements, the choice of talk window), and ChooseTalkTarget, which
// picks the call a press answers and clears its call bit. GUI thread only; no Qt.
#include "core/record/shared_value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class JOURNAL;
class ObjectQueue;
class TGraphPoint;

// Talk channels of a lift dispatch block.
inline constexpr int TalkChannelCar = 0;
inline constexpr int TalkChannelMachineRoom = 1;
inline constexpr int TalkChannelBasement = 2;
inline constexpr int TalkChannelElectricalRoom = 3;

using TVolumeField = SharedValue<std::int32_t>;

// What answering needs of the main window and of the talk windows.
class IAnswerHost {
public:
    virtual ~IAnswerHost() = default;
    virtual JOURNAL& Journal() = 0;
    virtual ObjectQueue& CallQueue() = 0;
    // The call indicator's count.
    virtual void SetCallCount(std::size_t count) = 0;
    // Drops queued announcements and stops the playing one.
    virtual void StopAnnouncements() = 0;
    // The talk over the network line of a block with digital sound, or of a speech unit.
    virtual void StartTalk(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                           TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) = 0;
    // Opens the answer window (not modal); false when it could not be opened.
    virtual bool OpenAnswerWindow(const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                                  TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source) = 0;
    virtual bool AnswerWindowOpen() = 0;
    virtual void RaiseAnswerWindow() = 0;
    // The modal choice of panel (TFormLiftMO) with its two button captions, empty for the window's own:
    // 0 the first (car), 1 the second (machine room), none on cancel.
    virtual std::optional<int> ChooseLiftPanel(const TGraphPoint& block, const std::string& first,
                                               const std::string& second) = 0;
    virtual std::shared_ptr<TGraphPoint> FindLiftByName(const std::string& name) = 0;
};

// Opens the talk with one channel of the block for the call of source (the block itself or a voice block
// talking through it).
void AnswerCall(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& block, int channel, TVolumeField* mic,
                TVolumeField* aux, const std::shared_ptr<TGraphPoint>& source);

// The talk a press or the menu starts with the object: which call it answers, and the answer.
void ChooseTalkTarget(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& object);

// The monitoring system dismissed the calls of a lift block or a voice block: each waiting call is journalled
// (with LogAnswer; values 256 car, 257 machine room, 258 voice block with a panel type, 259 without), the
// call bits are cleared and the object leaves the call queue. False for another kind.
bool DismissCalls(IAnswerHost& host, const std::shared_ptr<TGraphPoint>& object);

// The voice block's channel on its lift block: Podval 1 the basement, 0 the electrical room, else the car.
int VoiceBlockChannel(std::uint8_t podval);
