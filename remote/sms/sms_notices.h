#pragma once
// SMS notices to the subscribers about a lift fault, a lift stopped by a safety device and an intrusion
// into a machine room. Called by the main window's state handler; queued to the SMS thread.
#include "core/record/graph_point.h"

void SmsNotifyIntrusion(TGraphPoint& object);
void SmsNotifyLiftFault(TGraphPoint& object);
void SmsNotifyLiftStopped(TGraphPoint& object);
