/*
 * Maps a transport name to its link kind, with letter case ignored. It also hands out the
 * configured link fault one answer at a time, counting the fault down as it goes.
 */
#include "tests/support/device_simulator_net_state.h"

#include "core/ini/fast_ini_file.h"

std::optional<SimLink> SimLinkNamed(std::string_view name) {
    const std::pair<std::string_view, SimLink> names[] = {{"pty", SimLink::Pty},
                                                          {"udp", SimLink::Converter},
                                                          {"gateway", SimLink::Gateway},
                                                          {"head", SimLink::Head}};
    for (const auto& [text, link] : names)
        if (IniNamesEqual(name, text))
            return link;
    return std::nullopt;
}

// Nothing is due when no fault is set or when the count has run out to 0.
NetFault SimNetState::TakeFault(std::uint8_t command) {
    if (Fault == NetFault::None || FaultCount == 0)
        return NetFault::None;
    // A fault aimed at one tunnel command leaves other converter answers alone. A command of 0 on
    // either side matches every answer.
    if (FaultCommand != 0 && command != 0 && command != FaultCommand)
        return NetFault::None;
    // A count of -1 is never decremented, so the fault stays due for every answer.
    if (FaultCount > 0)
        --FaultCount;
    return Fault;
}
