#pragma once
// Small services windows share: reading a number from a text and putting text on the clipboard.
#include "core/ini/fast_ini_file.h"

#include <cstdint>
#include <string_view>

// Decimal reading: leading blanks, optional sign, digits up to the first other character; 0 for an
// empty or non-numeric text.
inline std::int32_t TextToInt(std::string_view text) {
    return IniStrToInt(text);
}

// Puts the text (UTF-8) on the clipboard as plain text, so other programs read its Cyrillic letters.
// False without a running application or when the clipboard does not hold it afterwards.
bool CopyTextToClipboard(std::string_view text);
