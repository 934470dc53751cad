#pragma once
// The windows and commands that a press or the object menu opens for an object and that other parts of
// the main window build; the press paths reach them through one seam.
#include <cstdint>

enum class ObjectWindow : std::uint8_t {
    State,         // the kind's state window
    Properties,    // the properties dialog
    Copy,          // remember as the source of the next paste
    Delete,        // delete after confirmation
    Commissioning, // by kind: TFormPuskoNal, TFormFqtMask, TFormZxrlSet, TFormFqtsSetup
    UbCheck,       // TFormUBCheck
    CheckOne,      // TFormAutoChck
    TestControl,   // TFormAutoTest; argument: the talk channel
    VoiceMessage,  // the VMFile announcement into the car
    PointLog,      // the journal filtered for the object
    StopLift,      // the stop command
    TemperatureChart,
    ParameterChart,
    Alarms,          // TFormOhranaAlarms or TFormLogOhrAlarms
    UbDebug,         // TFormViewUB; argument 0 УБ, 1 УКСЛ
    SavedUbLogs,     // TFormSelUBLog; argument 0 УБ, 1 УКСЛ
    LinkEditor,      // the map link editor
    AbliftSetup,     // TFormABLift
    BlockSearch,     // TFormSearch
    GroupUpdate,     // TFormGroupUpd
    SignalMonitor,   // TFormSigMon; argument 1 when every press opens one more
    ResetBlock,      // the restart window
    ServiceSequence, // LIFTBLOCK::ServiceF4 to the line block
    Lighting,        // SetLightingObjectState; argument: the new state
    ChannelSwitch,   // SetChannelSwitchState; argument: the new state
    DuplexClick,     // RunZxrlClickProgram
};

const char* ObjectWindowName(ObjectWindow window);
