#pragma once
// Borrowing a device's line from its polling thread: the thread is asked to pause, the line is set up for
// the device, the borrower exchanges through the thread's LIFTBLOCK and gives the line back. A borrower
// never pumps window events while it holds a line. The thread that took the line gives it back, or another
// thread for the same device (a window whose worker took the line, from its close handler); a borrowing
// thread that ends gives back what it still holds.
#include <cstdint>
#include <memory>

class ComThread;
class LIFTBLOCK;
class TGraphPoint;

// The polling thread serving the record's line (its Luch); null when none.
ComThread* PointLineThread(const TGraphPoint& point);
// That thread's LIFTBLOCK; null when none.
LIFTBLOCK* PointLineBlock(const TGraphPoint& point);
// False for kinds that are not line devices (nothing paused); true at once when no thread serves the line
// (PointLineBlock is then null); otherwise true once the line is paused for the caller and set up for the
// device. Every true is matched by UnlockPointLine.
bool LockPointLine(const TGraphPoint& point);
void UnlockPointLine(const TGraphPoint& point);

// Holds the line of a device for a scope, like LockPointLine and UnlockPointLine. The thread object stays
// alive while the guard holds it, even when the polling threads are rebuilt meanwhile.
class PointLineGuard {
public:
    explicit PointLineGuard(const TGraphPoint& point);
    ~PointLineGuard();
    PointLineGuard(const PointLineGuard&) = delete;
    PointLineGuard& operator=(const PointLineGuard&) = delete;

    bool Locked() const { return Locked_; }
    explicit operator bool() const { return Locked_; }
    // The line's LIFTBLOCK while locked; null when no thread serves the line.
    LIFTBLOCK* Block() const;

private:
    std::shared_ptr<ComThread> Thread_;
    std::uint32_t PointId_ = 0;
    bool Locked_ = false;
};

// Code that selects an intercom panel: panel type 0 gives 1, 2 gives 3, 3 gives 2, any other 0.
std::uint8_t PanelCode(int panelType);
