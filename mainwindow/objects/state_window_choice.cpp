/*
 * Maps a map object's kind, and for lift blocks its attribute bits, to the state window it opens.
 * It also maps each window to how many of its instances may exist at once.
 */
#include "mainwindow/objects/state_window_choice.h"

#include "core/record/device_kinds.h"

StateWindow StateWindowFor(const TGraphPoint& object) {
    const std::uint32_t attrib = object.Attrib;
    switch (object.Type.load()) {
    case KindIndicationBlock:
        return StateWindow::Qem;
    case KindConcentrator:
        return StateWindow::Fqt;
    case KindSensorConcentrator:
        return StateWindow::Fqts;
    case KindAnalogBlock:
        return StateWindow::Wlv;
    case KindLiftBlock:
        // The order of the tests decides the result: an unpolled lift block gets Short even with
        // InputTable set, and a polled one with InputTable gets AB before IsFrjBlock is asked.
        if (!(attrib & AttribBit::LiftControllerPolled))
            return StateWindow::Short;
        if (attrib & AttribBit::InputTable)
            return StateWindow::AB;
        if (object.IsFrjBlock())
            return StateWindow::Frj;
        return StateWindow::Point;
    case KindLevelMeter:
        return StateWindow::Jq;
    case KindDuplexBlock: {
        // Heat meters only.
        const std::uint8_t device = object.KindArea.Device;
        // Devices 2 through 5 give Tem; for example, device 1 or 6 gives None.
        return device >= 2 && device <= 5 ? StateWindow::Tem : StateWindow::None;
    }
    case KindAccessBlock:
        return StateWindow::Fqte;
    case KindEmergencyBlock:
        return StateWindow::Ynt;
    case KindControlPanel:
        return StateWindow::Lcz;
    default:
        return StateWindow::None;
    }
}

StateWindowInstances InstancesOf(StateWindow window) {
    switch (window) {
    case StateWindow::AB:
    case StateWindow::Frj:
    case StateWindow::Fqte:
    case StateWindow::Ynt:
    case StateWindow::Lcz:
        // These five open a new window on every request and Tem is modal; every other value, None
        // included, falls to One.
        return StateWindowInstances::EachTime;
    case StateWindow::Tem:
        return StateWindowInstances::ModalOnce;
    default:
        return StateWindowInstances::One;
    }
}
