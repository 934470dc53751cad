#pragma once
// The gateway's text command interface: one command line in, one reply line out. No I/O.
#include "tests/support/device_simulator_net_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The reply to one command line (without its line end), CR LF included; close is set by "quit".
// linePorts: the UDP port of each line, by 0-based line.
std::string GatewayTextReply(SimGatewayText& gateway, const std::vector<std::uint16_t>& linePorts,
                             std::string_view command, bool& close);
inline constexpr std::string_view GatewayGreeting = "220 ZUL73GW ready\r\n";
