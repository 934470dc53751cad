/*
 * Encodes and decodes the lines of a line-request session and runs its serving loop. Both parsers
 * rest on ParseHex8. The loop hands each parsed request to the target and sends back the formatted
 * answer. It stops at the first unparsable line, at silence, close, stop or an over-long line, or
 * at a failed send, and the requester is reported gone on every path.
 */
#include "app/block_request_session.h"

#include <cstdio>

namespace {

// Exactly eight digits in either case, with no sign, prefix or blank: "1a2B3c4D" gives 0x1A2B3C4D,
// and "1234567" or "0x123456" give none.
std::optional<std::uint32_t> ParseHex8(std::string_view text) {
    if (text.size() != 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

std::optional<BlockRequest> ParseBlockRequest(std::string_view line) {
    const auto value = ParseHex8(line);
    if (!value)
        return std::nullopt;
    return BlockRequest::FromParam(*value);
}

std::string FormatBlockAnswer(const BlockAnswer& answer) {
    char text[24];
    std::snprintf(text, sizeof text, "%08X %08X\n", answer.WParam, answer.LParam);
    return text;
}

std::optional<BlockAnswer> ParseBlockAnswer(std::string_view line) {
    // Eight digits, one blank, eight digits: seventeen characters with the blank at index 8, the
    // newline already stripped by ReadLine.
    if (line.size() != 17 || line[8] != ' ')
        return std::nullopt;
    const auto w = ParseHex8(line.substr(0, 8));
    const auto l = ParseHex8(line.substr(9));
    if (!w || !l)
        return std::nullopt;
    return BlockAnswer{*w, *l};
}

BlockAnswer FailedBlockAnswer(const BlockRequest& request) {
    // The command byte is shifted into the top byte of WParam, e.g. command 3 gives 0x03000000,
    // and LParam is 0.
    return BlockAnswer{static_cast<std::uint32_t>(request.Command) << 24, 0};
}

void ServeBlockRequests(TSocketLines& lines, std::uint32_t requester, IBlockRequestTarget& target,
                        const TBlockRequestTimes& times) {
    if (lines.Send(BlockGreetingAnswer)) {
        std::string line;
        // Waits up to the silence limit for each next request; any result but a whole line ends
        // the loop.
        while (lines.ReadLine(line, times.Silence) == TSocketLines::Read::Line) {
            const auto request = ParseBlockRequest(line);
            if (!request)
                break;
            if (!lines.Send(FormatBlockAnswer(target.Request(requester, *request, times.Reply))))
                break;
        }
    }
    // Reached also when the greeting answer could not be sent, so the target can give back
    // whatever the requester holds.
    target.RequesterGone(requester);
}
