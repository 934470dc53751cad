/*
 * Decides whether a monitoring command applies to this workstation and finds the point it
 * addresses. ExecuteNorvekCommand pops one command from the link and passes that point and the
 * command code to the main window.
 */
#include "remote/monitoring/nz_control_commands.h"

#include "core/record/point_list.h"
#include "core/settings/settings.h"

std::shared_ptr<TGraphPoint> NorvekCommandTarget(const SControlCommand& command) {
    if (!RemoteControl.load())
        return nullptr;
    if (command.A1 == 0 || command.A2 == 0 || command.A3 == 0 || command.A4 == 0)
        return nullptr;
    // The A1 and A2 settings are compared after being cut to 16 bits.
    if (command.A1 != static_cast<std::uint16_t>(A1.load()) ||
        command.A2 != static_cast<std::uint16_t>(A2.load()))
        return nullptr;
    for (const auto& point : PointList.Snapshot()) {
        // A null entry ends the scan, as the end of the list.
        if (!point)
            break;
        if (point->A3.load() == command.A3 && point->A4.load() == command.A4)
            return IsValidPoint(point) ? point : nullptr;
    }
    return nullptr;
}

bool ExecuteNorvekCommand(TNZThread& link, NzMainWindow& mainWindow) {
    SControlCommand command;
    if (!link.PopControlCommand(command))
        return false;
    const auto target = NorvekCommandTarget(command);
    return target && mainWindow.ExecuteControlCommand(target, command.Code);
}
