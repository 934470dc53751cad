#include "core/text/translit.h"

#include <array>

namespace {

// Latin forms of А..Я in code order; the lower-case letters use the same forms in lower case.
constexpr std::array<std::string_view, 32> UpperForms = {
    "A", "B", "V", "G", "D", "E",  "ZH", "Z",  "I",  "JJ",  "K",  "L", "M", "N",  "O",  "P",
    "R", "S", "T", "U", "F", "KH", "C",  "CH", "SH", "SHH", "\"", "Y", "'", "EH", "JU", "JA",
};

void AppendLower(std::string& out, std::string_view form) {
    for (char c : form)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string TranslitToLatin(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // А..я is U+0410..U+044F: D0 90..D0 BF and D1 80..D1 8F in UTF-8.
        if ((b0 == 0xD0 || b0 == 0xD1) && i + 1 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            if (b1 >= 0x80 && b1 <= 0xBF) {
                const unsigned code = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
                if (code >= 0x410 && code <= 0x44F) {
                    const unsigned index = code - 0x410;
                    if (index < 32)
                        out += UpperForms[index];
                    else
                        AppendLower(out, UpperForms[index - 32]);
                    i += 2;
                    continue;
                }
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}
