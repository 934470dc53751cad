#pragma once
// Borrowing a device's line for a long exchange (settings read, firmware update): the line is paused for
// the borrower and set up for the device, used through its LIFTBLOCK, and given back. The program wires
// this to the polling threads (LockPointLine, PointLineBlock, UnlockPointLine); tests hand out a line of
// their own.
class LIFTBLOCK;
class TGraphPoint;

class PointLineAccess {
public:
    virtual ~PointLineAccess() = default;
    // The line is paused for the caller and set up for this device.
    virtual bool Lock(const TGraphPoint& point) = 0;
    // The line's request object while it is locked; null when no line serves the device.
    virtual LIFTBLOCK* Block(const TGraphPoint& point) = 0;
    // Gives the line back to its polling thread.
    virtual void Unlock(const TGraphPoint& point) = 0;
};

// Holds a locked line until the end of the scope.
class PointLineLock {
public:
    PointLineLock(PointLineAccess& access, const TGraphPoint& point)
        : Access_(access), Point_(point), Locked_(access.Lock(point)) {}
    ~PointLineLock() {
        if (Locked_)
            Access_.Unlock(Point_);
    }
    PointLineLock(const PointLineLock&) = delete;
    PointLineLock& operator=(const PointLineLock&) = delete;

    bool Locked() const { return Locked_; }
    LIFTBLOCK* Block() const { return Locked_ ? Access_.Block(Point_) : nullptr; }

private:
    PointLineAccess& Access_;
    const TGraphPoint& Point_;
    const bool Locked_;
};
