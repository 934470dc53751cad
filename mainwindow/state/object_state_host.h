#pragma once
// What the object state handler needs of the main window: the call queue, the counters and lists it
// keeps, the screen saver, video, drawing, the safety-device check window and its own command message.
#include "platform/window_messages.h"

#include <memory>

class TGraphPoint;

class IObjectStateHost {
public:
    virtual ~IObjectStateHost() = default;
    // Wakes the screen saver for class 1, marks the call indicator active and appends the object to
    // CallQueue unless it is there.
    virtual void AddToCallQueue(const std::shared_ptr<TGraphPoint>& object) = 0;
    // Sets the main window's call-reminder counter to 0.
    virtual void ResetCallReminder() = 0;
    // Queues a lift block for the automatic threshold scan unless it is queued.
    virtual void QueueAutoThreshold(const std::shared_ptr<TGraphPoint>& object) = 0;
    // Recounts the triggered security loops into their counter.
    virtual void UpdateTriggeredLoopCounter() = 0;
    // Closes a running screen saver when the event class is enabled.
    virtual void WakeFromScreenSaver(int eventClass) = 0;
    virtual bool StartObjectVideo(const TGraphPoint& object) = 0;
    // Redraws the object on the map.
    virtual void DrawObject(TGraphPoint& object) = 0;
    // When the safety-device check window is open for this very object with a measurement running, takes
    // one measurement and answers true; otherwise false.
    virtual bool MeasureUbCheckOnce(const TGraphPoint& object) = 0;
    // Posts WM_MAIN_COMMAND to the main window.
    virtual bool PostMainCommand(WPARAM argument, LPARAM code) = 0;
};
