#pragma once
// Opening the alarm windows as the main window's commands, the object menu and the counter widgets do:
// each window has one instance, brought to the front when it is open.
#include "platform/clock.h"

#include <memory>

class QWidget;
class TFOhrAlarm;
class TFormLAlarms;
class TFormLogOhrAlarms;
class TFormOhranaAlarms;
class TGraphPoint;

// The lift alarm window, made once; filtered to the lift when one is given and valid; shown, refreshed
// and brought to the front.
TFormLAlarms* ShowLastAlarms(QWidget* owner, const std::shared_ptr<TGraphPoint>& lift);
// The trips from the journal, made once, rebuilt with every trip, shown and brought to the front.
TFormLogOhrAlarms* ShowSecurityJournal(QWidget* owner);
// The security-sensor alarm window, made once, shown and brought to the front.
TFormOhranaAlarms* ShowSecurityAlarms(QWidget* owner);
// The object's trips: a security loop gets a new security-sensor alarm window filtered to it, a smoke
// sensor a new trips window with its trips from the journal; null for other objects.
QWidget* ShowObjectAlarms(QWidget* owner, const std::shared_ptr<TGraphPoint>& object);
// A new tripped-loops window in place of any open one.
TFOhrAlarm* ShowTrippedLoops(QWidget* owner, TDateTime programStartTime);
