#pragma once
// Which state window "&Состояние" opens for an object, and how many of it may be open.
#include "core/record/graph_point.h"

enum class StateWindow {
    None,
    Qem,   // TFormQemState
    Fqt,   // TFormFqtState
    Fqts,  // TFormFqtsState
    Wlv,   // TFormWlvState
    AB,    // TFormABState
    Frj,   // TFormFrjState
    Point, // TFormPointState
    Short, // TFormShortState
    Jq,    // TFormJqState
    Tem,   // TFormTemState
    Fqte,  // TFormFqteState
    Ynt,   // TFormYntState
    Lcz,   // TFormLczState
};
inline constexpr int StateWindowCount = static_cast<int>(StateWindow::Lcz) + 1;

enum class StateWindowInstances {
    One,       // held once; shown again when it exists
    EachTime,  // a new window every time
    ModalOnce, // modal, freed afterwards
};

StateWindow StateWindowFor(const TGraphPoint& object);
StateWindowInstances InstancesOf(StateWindow window);
