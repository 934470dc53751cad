/*
 * Borrows a record's line from the polling thread found by its Luch, either by an explicit lock
 * and unlock pair or by a scoped guard, and uses a borrowed line to measure an intercom panel's
 * level. Take is the shared step: it asks the thread to pause for the record's Id, then has the
 * thread's LIFTBLOCK select the device. TestPanel holds the line with a guard, selects the panel,
 * and then ReadPanelLevel switches the panel to each of two states and polls for a level answer.
 */
#include "devices/polling/line_access.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/polling/threads_registry.h"

#include <chrono>
#include <random>
#include <thread>

namespace {

constexpr std::uint8_t SwitchCommand = 8;
constexpr std::uint8_t LevelCommand = 13;
constexpr std::uint8_t LevelCommandCallPoint = 11; // kinds 14 and 22
constexpr std::uint8_t SelectPanelCommand = 56;
constexpr int LevelTries = 255;
constexpr std::uint8_t NoMeasurement = 255;
constexpr int IntercomShift = 21;

// Takes the line of the thread for the point; the thread may be null (no thread serves the line).
bool Take(ComThread* thread, const TGraphPoint& point) {
    if (!IsLineKind(point.Type))
        return false;
    // With no thread serving the line the result is true with nothing held, and UnlockPointLine
    // then finds no thread to release.
    if (!thread)
        return true;
    if (!thread->RequestPause(point.Id))
        return false;
    if (thread->Block.SelectDevice(point))
        return true;
    thread->ReleasePause(point.Id);
    return false;
}

} // namespace

ComThread* PointLineThread(const TGraphPoint& point) {
    return Threads.GetByRay(point.Luch);
}

LIFTBLOCK* PointLineBlock(const TGraphPoint& point) {
    ComThread* thread = PointLineThread(point);
    return thread ? &thread->Block : nullptr;
}

bool LockPointLine(const TGraphPoint& point) {
    if (!IsLineKind(point.Type))
        return false;
    // Held while the take waits, so that a rebuild of the threads meanwhile does not free it.
    const std::shared_ptr<ComThread> thread = Threads.ShareByRay(point.Luch);
    return Take(thread.get(), point);
}

void UnlockPointLine(const TGraphPoint& point) {
    if (!IsLineKind(point.Type))
        return;
    if (const std::shared_ptr<ComThread> thread = Threads.ShareByRay(point.Luch))
        thread->ReleasePause(point.Id);
}

PointLineGuard::PointLineGuard(const TGraphPoint& point) : PointId_(point.Id) {
    // For a non-line kind Thread_ stays null and Take returns false, so the destructor releases
    // nothing.
    if (IsLineKind(point.Type))
        Thread_ = Threads.ShareByRay(point.Luch);
    Locked_ = Take(Thread_.get(), point);
}

PointLineGuard::~PointLineGuard() {
    if (Locked_ && Thread_)
        Thread_->ReleasePause(PointId_);
}

LIFTBLOCK* PointLineGuard::Block() const {
    return Locked_ && Thread_ ? &Thread_->Block : nullptr;
}

std::uint8_t PanelCode(int panelType) {
    switch (panelType) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// Without a serving thread the phase is a random bit drawn from a generator kept per calling
// thread.
bool TGraphPoint::BlinkPhase() const {
    if (const ComThread* thread = PointLineThread(*this))
        return thread->BlinkPhase;
    thread_local std::minstd_rand random(std::random_device{}());
    return (random() & 1) != 0;
}

// Sends the switch command, waits PanelSettleMs, then asks for the level up to 255 times with
// PanelRetryPauseMs between tries. The first command that succeeds decides the result: true unless
// its low answer byte is 255, which means no measurement.
bool TGraphPoint::ReadPanelLevel(std::uint8_t switchValue) {
    ComThread* thread = PointLineThread(*this);
    if (!thread)
        return false;
    LIFTBLOCK* block = &thread->Block;
    if (!block->SendCommand(switchValue, SwitchCommand, Attem))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(thread->PanelSettleMs.load()));
    const std::uint8_t command = (Type == KindManualCallPoint || Type == KindEmergencyBlock) ? LevelCommandCallPoint : LevelCommand;
    for (int i = 0; i < LevelTries; ++i) {
        if (block->SendCommand(0, command, Attem))
            return block->AnswerLow != NoMeasurement;
        std::this_thread::sleep_for(std::chrono::milliseconds(thread->PanelRetryPauseMs.load()));
    }
    return false;
}

bool TGraphPoint::TestPanel(int panelType, int& difference, int& levelAt0, int& levelAt1) {
    difference = levelAt0 = levelAt1 = 0;
    if (!(Attrib.load() & AttribBit::DigitalSound) || !PointLineThread(*this))
        return false;
    // Panel type 0 means the type comes from Attrib bits 21-22; for example, a bits value of 2
    // gives panel code 3.
    if (panelType == 0)
        panelType = static_cast<int>((Attrib.load() >> IntercomShift) & 3);
    // ReadPanelLevel finds the block again through PointLineThread and runs while this guard holds
    // the line.
    PointLineGuard line(*this);
    LIFTBLOCK* block = line.Block();
    if (!block)
        return false;
    block->SendCommand(PanelCode(panelType), SelectPanelCommand, Attem);
    if (!ReadPanelLevel(1))
        return false;
    levelAt1 = block->AnswerHigh;
    if (!ReadPanelLevel(0))
        return false;
    levelAt0 = block->AnswerHigh;
    // The difference is the rise from state 0 to state 1, with a fall clamped to 0: a level of 40
    // at state 1 and 25 at state 0 gives 15.
    difference = levelAt0 < levelAt1 ? levelAt1 - levelAt0 : 0;
    return true;
}
