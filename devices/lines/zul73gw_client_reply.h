#pragma once
// Reply lines of the gateway's text command interface: a three-digit code, a blank, then the text. Pure.
#include <string>
#include <string_view>

// The reply begins with the three characters of code ("200", "220", ...).
bool Z73ReplyIs(std::string_view reply, std::string_view code);
// The text after the code: from the fifth character on, at most maxChars bytes (line end included).
std::string Z73ReplyText(std::string_view reply, std::size_t maxChars = std::string::npos);
// The number after the three-digit code (blanks skipped, optional sign); 0 when there is none.
int Z73ReplyNumber(std::string_view reply);
