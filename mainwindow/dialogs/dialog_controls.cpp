/*
 * Small Qt widget factories that the dialogs share; the radio group numbers its buttons so that
 * CheckRadio and checkedId work in item indexes.
 */
#include "mainwindow/dialogs/dialog_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

QSpinBox* MakeUpDown(int min, int max) {
    auto* box = new QSpinBox;
    box->setRange(min, max);
    return box;
}

QButtonGroup* MakeRadioGroup(QWidget* owner, QGroupBox* box, std::initializer_list<const char*> items) {
    auto* group = new QButtonGroup(owner);
    // This layout is set on the box, so the radios stack one below the other inside it.
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(item);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

void CheckRadio(QButtonGroup* group, int id) {
    // QButtonGroup::button gives null for an unknown id, and the call then does nothing.
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}
