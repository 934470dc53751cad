/*
 * Converts between UTF-8 and GSM septets by linear search. A character's index in the 128-entry
 * basic table is its septet, and extension characters are written as the escape followed by their
 * table septet. Decoding masks each septet to 7 bits and reverses the lookup.
 */
#include "remote/sms/gsm_alphabet.h"

#include "platform/codec.h"

#include <array>

namespace {

// Basic character set, by septet.
constexpr std::array<char32_t, 128> Basic = {
    U'@', U'£', U'$', U'¥', U'è', U'é', U'ù', U'ì',  U'ò', U'Ç', U'\n', U'Ø', U'ø', U'\r', U'Å', U'å',
    U'Δ', U'_', U'Φ', U'Γ', U'Λ', U'Ω', U'Π', U'Ψ',  U'Σ', U'Θ', U'Ξ',  U' ', U'Æ', U'æ',  U'ß', U'É',
    U' ', U'!', U'"', U'#', U'¤', U'%', U'&', U'\'', U'(', U')', U'*',  U'+', U',', U'-',  U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':',  U';', U'<', U'=',  U'>', U'?',
    U'¡', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J',  U'K', U'L', U'M',  U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z',  U'Ä', U'Ö', U'Ñ',  U'Ü', U'§',
    U'¿', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j',  U'k', U'l', U'm',  U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z',  U'ä', U'ö', U'ñ',  U'ü', U'à',
};

struct Extension {
    std::uint8_t Septet;
    char32_t Code;
};

// Extension table: these characters are sent as the escape and the septet.
constexpr std::array<Extension, 10> Extensions = {{
    {0x0A, U'\f'},
    {0x14, U'^'},
    {0x28, U'{'},
    {0x29, U'}'},
    {0x2F, U'\\'},
    {0x3C, U'['},
    {0x3D, U'~'},
    {0x3E, U']'},
    {0x40, U'|'},
    {0x65, U'€'},
}};

constexpr std::uint8_t QuestionMark = 0x3F;

} // namespace

std::vector<std::uint8_t> Utf8ToGsmSeptets(std::string_view text, std::size_t maxSeptets) {
    std::vector<std::uint8_t> out;
    for (char32_t c : Utf8ToUtf32(text)) {
        // Stays the question mark when neither table holds the character.
        std::uint8_t first = QuestionMark;
        bool escaped = false;
        bool found = false;
        // The basic table is searched first, so a character found there never takes the two-septet
        // form.
        for (std::size_t i = 0; i < Basic.size() && !found; ++i) {
            // Septet 0x1B is the escape, not a blank.
            if (Basic[i] == c && i != GsmEscape) {
                first = static_cast<std::uint8_t>(i);
                found = true;
            }
        }
        for (std::size_t i = 0; i < Extensions.size() && !found; ++i) {
            if (Extensions[i].Code == c) {
                first = Extensions[i].Septet;
                escaped = true;
                found = true;
            }
        }
        const std::size_t need = escaped ? 2 : 1;
        // Only whole characters fit: with maxSeptets 160 and 159 septets written, an extension
        // character needing 2 ends the output at 159, and later characters are not tried.
        if (out.size() + need > maxSeptets)
            break;
        if (escaped)
            out.push_back(GsmEscape);
        out.push_back(first);
    }
    return out;
}

std::string GsmSeptetsToUtf8(const std::vector<std::uint8_t>& septets) {
    std::string out;
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const std::uint8_t s = septets[i] & 0x7F;
        if (s != GsmEscape) {
            AppendUtf8(out, Basic[s]);
            continue;
        }
        // An escape as the last septet has no partner, so it becomes a blank and ends the loop.
        if (i + 1 == septets.size()) {
            out += ' ';
            break;
        }
        const std::uint8_t next = septets[++i] & 0x7F;
        // Starts from the basic character and is replaced when the extension table lists that
        // septet.
        char32_t code = Basic[next];
        for (const Extension& e : Extensions)
            if (e.Septet == next)
                code = e.Code;
        AppendUtf8(out, code);
    }
    return out;
}
