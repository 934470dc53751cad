#pragma once
// One session of line requests (WM_BLOCK_REQUEST) of another program of the same user over the program's
// local socket. The wire, text lines ending in "\n":
//   program:      "block"                      workstation: "ok"
//   program:      the request's lParam as eight hex digits (command << 24 | line << 16 | b1 << 8 | b0)
//   workstation:  the answer's wParam and lParam as eight hex digits each, one blank between
// Every request gets exactly one answer; one the main window did not take up within the reply limit is
// withdrawn and answered as failed. Any other line ends the session. When the session ends (the program
// disconnects, stays silent past the silence limit, or the workstation stops) the lines it holds are given
// back.
#include "app/socket_lines.h"
#include "core/services/main_window_messages.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where the requests go: the main window.
class IBlockRequestTarget {
public:
    virtual ~IBlockRequestTarget() = default;
    // The answer; a failure (ok clear, command echoed) when none came within the time given.
    virtual BlockAnswer Request(std::uint32_t requester, const BlockRequest& request,
                                std::chrono::milliseconds timeout) = 0;
    // The requester went: the lines it holds are given back.
    virtual void RequesterGone(std::uint32_t requester) = 0;
};

struct TBlockRequestTimes {
    // How long a request waits for the main window to take it up (the line pause's acknowledgement limit).
    std::chrono::milliseconds Reply{5000};
    // How long a session may stay silent before it ends and gives its lines back.
    std::chrono::milliseconds Silence{60000};
};

inline constexpr std::string_view BlockGreeting = "block";
inline constexpr std::string_view BlockGreetingAnswer = "ok\n";

std::optional<BlockRequest> ParseBlockRequest(std::string_view line);
std::string FormatBlockAnswer(const BlockAnswer& answer);
std::optional<BlockAnswer> ParseBlockAnswer(std::string_view line);
// The answer to a request that failed without reaching a line: ok clear, the command byte echoed.
BlockAnswer FailedBlockAnswer(const BlockRequest& request);

// Serves a session whose greeting was read: answers it, then every request until the session ends; then
// tells the target that the requester went.
void ServeBlockRequests(TSocketLines& lines, std::uint32_t requester, IBlockRequestTarget& target,
                        const TBlockRequestTimes& times);
