#pragma once
// The held key of the main window as a Windows virtual-key code: letters and digits as they are, the
// numeric keypad with Num Lock off as its navigation keys (End 35, Down 40, Page Down 34, Left 37,
// Clear 12); modifier keys are not held keys. Letters and digits are read by their place on the keyboard.
#include <QKeyEvent>

// The code of the pressed key, 0 for a modifier key.
int HeldKeyCode(const QKeyEvent& event);

// The event's key by its place on the keyboard (PositionKey of key_position.h).
int PositionKey(const QKeyEvent& event);
