#pragma once
// Small control builders the map dialogs share: an up-down with its range and a radio group whose item
// index is its button id.
#include <initializer_list>

class QButtonGroup;
class QGroupBox;
class QSpinBox;
class QWidget;

QSpinBox* MakeUpDown(int min, int max);
// Radio buttons of the items in the box, one below the other, ids 0, 1, ...
QButtonGroup* MakeRadioGroup(QWidget* owner, QGroupBox* box, std::initializer_list<const char*> items);
// Checks the button of that id; nothing for an id without a button.
void CheckRadio(QButtonGroup* group, int id);
