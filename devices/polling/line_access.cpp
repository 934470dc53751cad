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
constexpr auto SwitchSettle = std::chrono::milliseconds(800);
constexpr auto LevelRetryPause = std::chrono::milliseconds(5);
constexpr int LevelTries = 255;
constexpr std::uint8_t NoMeasurement = 255;
constexpr int IntercomShift = 21;

// Takes the line of the thread for the point; the thread may be null (no thread serves the line).
bool Take(ComThread* thread, const TGraphPoint& point) {
    if (!IsLineKind(point.Type))
        return false;
    if (!thread)
        return true;
    if (!thread->RequestPause())
        return false;
    if (thread->Block.SelectDevice(point))
        return true;
    thread->ReleasePause();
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
    return Take(IsLineKind(point.Type) ? PointLineThread(point) : nullptr, point);
}

void UnlockPointLine(const TGraphPoint& point) {
    if (!IsLineKind(point.Type))
        return;
    if (ComThread* thread = PointLineThread(point))
        thread->ReleasePause();
}

PointLineGuard::PointLineGuard(const TGraphPoint& point) {
    if (IsLineKind(point.Type))
        Thread_ = Threads.ShareByRay(point.Luch);
    Locked_ = Take(Thread_.get(), point);
}

PointLineGuard::~PointLineGuard() {
    if (Locked_ && Thread_)
        Thread_->ReleasePause();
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

bool TGraphPoint::BlinkPhase() const {
    if (const ComThread* thread = PointLineThread(*this))
        return thread->BlinkPhase;
    thread_local std::minstd_rand random(std::random_device{}());
    return (random() & 1) != 0;
}

bool TGraphPoint::ReadPanelLevel(std::uint8_t switchValue) {
    LIFTBLOCK* block = PointLineBlock(*this);
    if (!block || !block->SendCommand(switchValue, SwitchCommand, Attem))
        return false;
    std::this_thread::sleep_for(SwitchSettle);
    const std::uint8_t command =
        (Type == KindManualCallPoint || Type == KindEmergencyBlock) ? LevelCommandCallPoint : LevelCommand;
    for (int i = 0; i < LevelTries; ++i) {
        if (block->SendCommand(0, command, Attem))
            return block->AnswerLow != NoMeasurement;
        std::this_thread::sleep_for(LevelRetryPause);
    }
    return false;
}

bool TGraphPoint::TestPanel(int panelType, int& difference, int& levelAt0, int& levelAt1) {
    difference = levelAt0 = levelAt1 = 0;
    if (!(Attrib.load() & AttribBit::DigitalSound) || !PointLineThread(*this))
        return false;
    if (panelType == 0)
        panelType = static_cast<int>((Attrib.load() >> IntercomShift) & 3);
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
    difference = levelAt0 < levelAt1 ? levelAt1 - levelAt0 : 0;
    return true;
}
