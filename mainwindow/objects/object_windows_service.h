#pragma once
// The properties dialog and the state windows of a map object, which the configuration and state-window
// subsystems build. Until those are installed the stand-in opens nothing, says "not available" once in the
// general log and never reports OK.
#include "mainwindow/objects/state_window_choice.h"

#include <memory>

class QWidget;
class TGraphPoint;

class IObjectWindows {
public:
    virtual ~IObjectWindows() = default;
    // TFormPointSet for the object, run modal and freed; true when it closed with OK.
    virtual bool EditProperties(QWidget* owner, const std::shared_ptr<TGraphPoint>& object) = 0;
    // A new state window of that sort for the object, owned by owner and not shown yet; the heat meters'
    // window (StateWindowInstances::ModalOnce) is a QDialog. Null when the window is not available.
    virtual QWidget* MakeStateWindow(StateWindow window, QWidget* owner,
                                     const std::shared_ptr<TGraphPoint>& object) = 0;
};

// Installs the windows (null puts the stand-in back); they must outlive their use.
void SetObjectWindows(IObjectWindows* windows);
IObjectWindows& ObjectWindows();
