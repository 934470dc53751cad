/*
 * Fault text is built from a 16-bit word, with the mask as the high byte and the code as the low
 * byte, and the type byte chooses how that word is read. In the word form, the text of each set
 * bit is listed in bit order, joined by semicolons. The other forms print the code alone or test
 * the code against the mask.
 */
#include "core/lift_fault_text.h"

#include <cstdio>

namespace {

const char* const FaultBitTexts[16] = {
    "Нарушена цепь безопасности 1",
    "Нарушена цепь безопасности 2",
    "Повреждение контакторов",
    "Превышено время движения кабины",
    "Привод дверей неисправен",
    "Реле фаз",
    "Ошибка 2А",
    "Ошибка 3А",
    "Принудительное окрытие дверей",
    "Ошибка 4А",
    "Ошибка 5А",
    "Перегрев мотора",
    "Нарушено основное электроснабжение",
    "Перегрев двигателя привода или масла",
    "Ошибка 6А",
    "Программная ошибка контроллера",
};

std::string FaultWordText(unsigned word) {
    std::string text;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(word & (1u << bit)))
            continue;
        if (!text.empty())
            text += ";";
        text += FaultBitTexts[bit];
    }
    return text;
}

} // namespace

std::string LiftFaultText(std::uint8_t code, std::uint8_t mask, std::uint8_t typeByte,
                          std::uint8_t doorCount) {
    // For example, mask 0x01 and code 0x05 give word 0x0105, with bits 0, 2 and 8 set.
    const unsigned word = static_cast<unsigned>(mask) << 8 | code;
    // The tests go from the widest bit pattern down: 0xE0 is checked before 0xC0, and both are
    // checked before the single bits 0x40 and 0x80.
    if ((typeByte & 0xE0) == 0xE0)
        return FaultWordText(word);
    if ((typeByte & 0xC0) == 0xC0)
        return {};
    if (typeByte & 0x40)
        return {}; // controller error table
    if (typeByte & 0x80) {
        switch (typeByte & 0x1F) {
        case 2: {
            char buf[16];
            // Only the code byte is printed, as two upper-case hex digits, and the mask is
            // ignored: code 0x0A gives text ending in "0A".
            std::snprintf(buf, sizeof buf, "Авария %02X", code);
            return buf;
        }
        case 3:
            return FaultWordText(word);
        default:
            return {}; // serial alarm table and controller state texts
        }
    }
    // With neither 0x40 nor 0x80 set, the door text is given only when no code bit lies inside the
    // mask and the door count is above 180; otherwise the result is empty.
    if ((code & mask) == 0)
        return doorCount > 180 ? "Открыта дверь(РКД)" : "";
    return {}; // input names of the set bits
}
