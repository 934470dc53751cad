/*
 * Maps a line error code to its Russian text by its index in a table of ten entries; any higher
 * code gets the text for an unknown error.
 */
#include "devices/protocol/lift_block_errors.h"

#include <array>

namespace {

constexpr std::array<const char*, 10> Texts = {
    "Нет ошибок", "Нет RS ответа",   "Нет ZYL ответа", "COM не открыт",     "Ошибка RS байта",
    "CRC Ошибка", "CRC ошибка в RS", "Нет ответа ЗХР", "Залипание в линии", "Лишний импульс",
};

} // namespace

std::string SerialLineErrorText(std::uint8_t code) {
    return code < Texts.size() ? Texts[code] : "Неизвестная ошибка";
}
