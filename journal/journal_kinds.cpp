/*
 * Gives each journal event kind its name, background and text colours and web class word from
 * three tables indexed by kind 0..31. A kind outside that range reads as kind 0. EndStateOf
 * overrides the tables for a few kinds whose value marks that the condition has ended, so a record
 * that ends an alarm looks different from the alarm itself. The colour, font and class lookups all
 * check the end state first and the table second.
 */
#include "journal/journal_kinds.h"

namespace {

bool KnownKind(int kind) {
    return kind >= 0 && kind < JournalKindCount;
}

// The end of a condition that four kinds carry in their value.
struct EndState {
    JournalKindColorPair Colors;
    const char* Class;
};

// Picks an end state from the kind and the value together. Kind 1 ends when bit 8 of the value is
// set, kinds 8 and 9 end at value 0, and kind 11 ends at any non-zero value. Every other pair gets
// null, which means the tables decide.
const EndState* EndStateOf(int kind, std::int32_t value) {
    // Function-local statics, so the returned pointers stay valid for the whole run and callers
    // never own them.
    static const EndState securityOk{{RGB(0, 255, 0), RGB(0, 0, 0)}, "ohrok"};
    static const EndState liftRepaired{{RGB(168, 255, 211), RGB(0, 0, 0)}, "alarmend"};
    static const EndState tripOver{{RGB(227, 255, 241), RGB(0, 0, 0)}, "bzlend"};
    static const EndState online{{RGB(203, 228, 228), RGB(0, 0, 0)}, "online"};
    switch (kind) {
    case JK_SECURITY:
        return (value & 0x100) ? &securityOk : nullptr;
    case JK_LIFT_FAULT:
        return value == 0 ? &liftRepaired : nullptr;
    case JK_SAFETY_TRIP:
        return value == 0 ? &tripOver : nullptr;
    case JK_NO_ANSWER:
        return value != 0 ? &online : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// The order must match the JournalKind numbers, since the kind itself is the index. Kinds 4, 19,
// 20 and 21 share one name, and JournalDetailText tells them apart.
const std::array<const char*, JournalKindCount> JournalKindNames = {
    "Неизвестная запись",
    "Сработала охрана",
    "Превышение порога температуры",
    "Превышение градиента температуры",
    "Нажата кнопка ВЫЗОВ",
    "Контроллер связи перезапущен",
    "Нажата кнопка Стоп",
    "Лифт двигается",
    "Неисправность лифта",
    "Срабатывание защитного устройства",
    "Отсутствует питание лифта",
    "Нет связи с блоком",
    "Запуск программы",
    "Выход из программы",
    "Все в порядке",
    "Переговоры диспетчера с",
    "Лифтовой контроллер перезапущен",
    "Отладочная информация по УБ",
    "Отладочная информация по УКСЛ",
    "Нажата кнопка ВЫЗОВ",
    "Нажата кнопка ВЫЗОВ",
    "Нажата кнопка ВЫЗОВ",
    "Долго нет движения лифта",
    "Магнитный пускатель",
    "Освещение",
    "Значение параметра",
    "Состояние тумблера",
    "Состояние индикатора",
    "Значение температуры",
    "Кодовый ключ",
    "Запись пользователя",
    "Устройство безопасности",
};

// Colours are packed by RGB with red in the low byte. For example, RGB(255, 0, 0) is 0x0000FF.
const std::array<JournalKindColorPair, JournalKindCount> JournalKindColors = {{
    {RGB(255, 255, 255), RGB(0, 0, 0)},       // 0
    {RGB(255, 0, 0), RGB(255, 255, 255)},     // 1
    {RGB(255, 0, 255), RGB(0, 0, 0)},         // 2
    {RGB(255, 0, 255), RGB(0, 0, 0)},         // 3
    {RGB(255, 255, 0), RGB(0, 0, 0)},         // 4
    {RGB(128, 128, 255), RGB(255, 255, 255)}, // 5
    {RGB(0, 255, 255), RGB(0, 0, 0)},         // 6
    {RGB(0, 255, 0), RGB(0, 0, 255)},         // 7
    {RGB(255, 140, 198), RGB(0, 0, 0)},       // 8
    {RGB(255, 153, 151), RGB(0, 0, 0)},       // 9
    {RGB(183, 204, 159), RGB(255, 255, 255)}, // 10
    {RGB(226, 226, 226), RGB(255, 0, 0)},     // 11
    {RGB(255, 255, 255), RGB(0, 0, 0)},       // 12
    {RGB(255, 255, 255), RGB(0, 0, 0)},       // 13
    {RGB(255, 255, 255), RGB(0, 0, 0)},       // 14
    {RGB(251, 232, 181), RGB(0, 0, 0)},       // 15
    {RGB(215, 197, 123), RGB(0, 0, 0)},       // 16
    {RGB(116, 224, 203), RGB(0, 0, 0)},       // 17
    {RGB(116, 224, 203), RGB(0, 0, 0)},       // 18
    {RGB(255, 255, 0), RGB(0, 0, 0)},         // 19
    {RGB(255, 255, 0), RGB(0, 0, 0)},         // 20
    {RGB(255, 255, 0), RGB(0, 0, 0)},         // 21
    {RGB(251, 197, 254), RGB(0, 0, 0)},       // 22
    {RGB(125, 190, 255), RGB(0, 0, 0)},       // 23
    {RGB(179, 231, 253), RGB(0, 0, 0)},       // 24
    {RGB(253, 224, 164), RGB(0, 0, 0)},       // 25
    {RGB(193, 255, 193), RGB(0, 0, 0)},       // 26
    {RGB(183, 219, 255), RGB(0, 0, 0)},       // 27
    {RGB(255, 255, 255), RGB(0, 0, 0)},       // 28
    {RGB(210, 231, 242), RGB(0, 0, 255)},     // 29
    {RGB(252, 251, 220), RGB(0, 0, 0)},       // 30
    {RGB(214, 231, 254), RGB(0, 0, 0)},       // 31
}};

// The same order as JournalKindNames. These words are what JournalKindClass returns when no end
// state applies.
const std::array<const char*, JournalKindCount> JournalKindClasses = {
    "unkn",      "ohr",     "hitemp",    "hitempgrad", "call",  "restart", "stop",   "move",
    "liftalarm", "bzl",     "nopower",   "noanswer",   "in",    "out",     "ok",     "answer",
    "reset",     "ubdebug", "uksldebug", "call1",      "call2", "call3",   "nomove", "pusk",
    "light",     "param",   "tumbler",   "ind",        "temp",  "codekey", "user",   "ubonoff",
};

std::string JournalKindName(int kind) {
    return JournalKindNames[KnownKind(kind) ? kind : 0];
}

// JournalKindColor(1, 0x105) finds bit 8 set and returns the green of securityOk.
// JournalKindColor(1, 5) falls through to entry 1, which is red. JournalKindColor(40, 0) uses
// entry 0, which is white.
COLORREF JournalKindColor(int kind, std::int32_t value) {
    if (const EndState* end = EndStateOf(kind, value))
        return end->Colors.Background;
    return JournalKindColors[KnownKind(kind) ? kind : 0].Background;
}

COLORREF JournalKindFontColor(int kind, std::int32_t value) {
    if (const EndState* end = EndStateOf(kind, value))
        return end->Colors.Font;
    return JournalKindColors[KnownKind(kind) ? kind : 0].Font;
}

// Returns a std::string copy of a static word, so the caller may keep it past any table change.
std::string JournalKindClass(int kind, std::int32_t value) {
    if (const EndState* end = EndStateOf(kind, value))
        return end->Class;
    return JournalKindClasses[KnownKind(kind) ? kind : 0];
}
