#pragma once
// Dialogs and devices of other subsystems that the settings dialog's list pages call: the line dialog, the
// manual line request window, the subscriber editor and one mixer control. Start-up installs the real
// ones; until then the stand-ins do nothing visible, say "not available" in the general log once and
// never report success.
#include "devices/polling/line_config.h"
#include "mainwindow/settings/setup_commit.h"
#include "remote/abonents.h"

class ISetupEditors {
public:
    virtual ~ISetupEditors() = default;
    // The line dialog edits its own copy of the record, modal; true (record replaced by the copy) when it
    // closed with OK and reports a change.
    virtual bool EditLine(void* owner, CMVINFO& record) = 0;
    // The manual line request window: made once, owned by the main window, shown modeless.
    virtual void ShowLineCommandWindow() = 0;
    // The subscriber editor edits a copy of the record, modal; true with the edited copy on OK.
    virtual bool EditSubscriber(void* owner, ABONENT& record) = 0;
    // Sets one mixer control's value; false when the control is missing.
    virtual bool SetMixerControlValue(const SetupMixerAddr& addr, int value) = 0;
};

void SetSetupEditors(ISetupEditors* service);
ISetupEditors& SetupEditors();
