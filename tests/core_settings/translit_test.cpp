/*
 * Checks TranslitToLatin against a table of Cyrillic and mixed inputs with their expected Latin
 * forms. It then checks bytes that are not valid UTF-8, which must come back unchanged.
 */
#include "core/text/translit.h"

#include <gtest/gtest.h>

TEST(TranslitToLatin, Words) {
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"Щит", "SHHit"},
        {"Москва, ул. Ленина 5", "Moskva, ul. Lenina 5"},
        {"Жёлтый", "ZHёltyjj"},
        {"подъезд", "pod\"ezd"},
        {"Эхо юла ЯМА", "EHkho jula JAMA"},
        {"Цех: чаща, шахта", "Cekh: chashha, shakhta"},
        {"Лифт неисправен - ЦМВ-Л-4", "Lift neispraven - CMV-L-4"},
        {"ABC xyz 0123 !?\r\n", "ABC xyz 0123 !?\r\n"},
        {"Ёж", "Ёzh"},
        {"", ""},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "ABVGDEZHZIJJKLMNOPRSTUFKHCCHSHSHH\"Y'EHJUJA"},
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "abvgdezhzijjklmnoprstufkhcchshshh\"y'ehjuja"},
        {"№5 ±", "№5 ±"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslitToLatin(c.In), c.Out) << c.In;
}

TEST(TranslitToLatin, BrokenBytesPassUnchanged) {
    // The literal is split so that 'A' is not read as part of the \xD0 escape. This leaves a lead
    // byte followed by ASCII and a lead byte at the very end, so neither forms a character.
    const std::string broken = "\xD0"
                               "A\xD1";
    EXPECT_EQ(TranslitToLatin(broken), broken);
}
