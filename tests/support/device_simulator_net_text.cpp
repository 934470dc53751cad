/*
 * Answers one gateway text command with one reply line. The command word must match exactly, and a
 * line argument is checked against the number of line ports. The reply is a numeric code plus
 * text, with CR LF added at the end. Only setsdp, setatx and setarx change the gateway state. Quit
 * only sets the close flag.
 */
#include "tests/support/device_simulator_net_text.h"

#include <charconv>

namespace {

// The line number after the command word (1-based on the wire) as a 0-based line; -1 when missing.
int LineArgument(std::string_view rest, std::size_t lines) {
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // Anything after the digits is ignored. With four ports, " 3" gives 2, while "0", "5" and an
    // empty argument give -1.
    if (ec != std::errc() || n < 1 || static_cast<std::size_t>(n) > lines)
        return -1;
    (void)end;
    return n - 1;
}

bool Word(std::string_view command, std::string_view word, std::string_view& rest) {
    if (command.substr(0, word.size()) != word)
        return false;
    // The word must end the command or be followed by a blank, so "getadx" is not "getad". The
    // leading blank stays in rest.
    if (command.size() > word.size() && command[word.size()] != ' ')
        return false;
    rest = command.substr(word.size());
    return true;
}

} // namespace

std::string GatewayTextReply(SimGatewayText& gateway, const std::vector<std::uint16_t>& linePorts,
                             std::string_view command, bool& close) {
    close = false;
    std::string_view rest;
    const std::size_t lines = linePorts.size();
    std::string reply;
    if (Word(command, "quit", rest)) {
        close = true;
        reply = "221 Bye";
    } else if (Word(command, "getpsp", rest)) {
        const int line = LineArgument(rest, lines);
        reply = line < 0 ? "501 No such line"
                         : "200 " + std::to_string(linePorts[static_cast<std::size_t>(line)]);
    } else if (Word(command, "getsdp", rest)) {
        reply = "200 " + gateway.Sdp;
    } else if (Word(command, "setsdp", rest)) {
        // Only the one blank after the word is dropped. "setsdp" with nothing after it stores an
        // empty string.
        gateway.Sdp = std::string(rest.empty() ? rest : rest.substr(1));
        reply = "200 " + gateway.Sdp;
    } else if (Word(command, "getver", rest)) {
        reply = "200 " + gateway.Version;
    } else if (Word(command, "getad", rest)) {
        const int line = LineArgument(rest, lines);
        if (line < 0) {
            reply = "501 No such line";
        } else {
            const auto it = gateway.VoiceStates.find(line);
            // A line with no entry in VoiceStates answers state 240 at level 0.
            const auto [state, level] = it == gateway.VoiceStates.end() ? std::pair{240, 0} : it->second;
            reply = std::to_string(state) + " " + std::to_string(level);
        }
    } else if (Word(command, "setatx", rest) || Word(command, "setarx", rest)) {
        const int line = LineArgument(rest, lines);
        if (line < 0) {
            reply = "501 No such line";
        } else {
            // Both words share this branch. The first six characters tell transmit from receive.
            gateway.Transmit[line] = command.substr(0, 6) == "setatx";
            reply = "200 OK";
        }
    } else {
        reply = "500 Unknown command";
    }
    return reply + "\r\n";
}
