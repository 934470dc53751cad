/*
 * Parses gateway reply lines, each read as text up to its NUL.
 */
#include "devices/lines/zul73gw_client_reply.h"

#include <climits>

namespace {

constexpr std::size_t CodeLength = 3;
constexpr std::size_t TextStart = 4;

} // namespace

bool Z73ReplyIs(std::string_view reply, std::string_view code) {
    // The size test rejects a reply shorter than three characters whose start happens to match a
    // short code.
    return reply.substr(0, CodeLength) == code.substr(0, CodeLength) && reply.size() >= CodeLength;
}

std::string Z73ReplyText(std::string_view reply, std::size_t maxChars) {
    // Example: "200 OK\r\n" gives "OK\r\n"; a reply of four characters or fewer has no text.
    if (reply.size() <= TextStart)
        return {};
    return std::string(reply.substr(TextStart, maxChars));
}

int Z73ReplyNumber(std::string_view reply) {
    if (reply.size() <= CodeLength)
        return 0;
    std::string_view rest = reply.substr(CodeLength);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    long long value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            break;
        // Example: "240 17" skips "240" and the blank and yields 17; a value past INT_MAX is
        // clamped to INT_MAX, or to INT_MIN when negative.
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}
