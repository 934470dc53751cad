// How every journal view shows a record: state and detail texts, colours and web words by kind.
#include "journal/journal_kinds.h"
#include "journal/journal_texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fields are assigned directly rather than through the setters that cut texts, and Date keeps its
// constructed value.
JOURNALREC Rec(int kind, std::int32_t value, std::uint8_t subKind = 0, std::string location = "",
               std::string text = "") {
    JOURNALREC r;
    r.Kind = static_cast<std::uint8_t>(kind);
    r.Value = value;
    r.SubKind = subKind;
    r.Location = std::move(location);
    r.Text = std::move(text);
    return r;
}

// memcpy copies the float's bytes into the 32-bit Value, the form in which a kind-25 record
// carries a float; 1.5f comes back as "1.500000".
std::int32_t FloatBits(float f) {
    std::int32_t v;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

} // namespace

// A record's own Text, when set, replaces the kind's state text, as the kind-1 and kind-30 rows
// show. For kinds 8 to 11 the value picks the text, and a kind without a text, such as 200, gets
// the unknown-record text.
TEST(JournalTexts, StateText) {
    struct Case {
        JOURNALREC Record;
        const char* Expected;
    };
    const Case cases[] = {
        {Rec(1, 0, 0, "", "Вскрытие"), "Вскрытие"},
        {Rec(1, 0), "Сработала охрана"},
        {Rec(30, 5, 0, "", "Проверка"), "Проверка"},
        {Rec(8, 0), "Лифт исправен"},
        {Rec(8, 3), "Неисправность лифта"},
        {Rec(9, 0), "Срабатывание завершено"},
        {Rec(9, 6), "Остановка лифта"},
        {Rec(9, 3), "Срабатывание защитного устройства"},
        {Rec(10, 1), "Питание лифта в норме"},
        {Rec(10, 0), "Отсутствует питание лифта"},
        {Rec(11, 1), "Блок доступен"},
        {Rec(11, 0), "Нет связи с блоком"},
        {Rec(20, 0), "Нажата кнопка ВЫЗОВ"},
        {Rec(200, 0), "Неизвестная запись"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JournalStateText(c.Record), c.Expected) << "kind " << int(c.Record.Kind);
}

// For kind 18, value 0x332 has the low byte 0x32 = 50 for the frequency, and the bits in 0x300 add
// the two marks that 0x032 leaves blank. For kind 29 a high byte adds the reader number, so 0x0301
// ends in № 3. For kind 8 the text for value 0x00E00003 is two texts joined with ';'. For kind 27,
// 0x100 gives "1" and 0xFF gives "0". Kinds 7 and 99, and some values such as kind 9 value 9, give
// an empty text.
TEST(JournalTexts, DetailText) {
    struct Case {
        JOURNALREC Record;
        std::string Expected;
    };
    const Case cases[] = {
        {Rec(1, 2, 0x83, "Подъезд"), "Дым. шлейф №4"},
        {Rec(1, 2, 0, "Подъезд"), ""},
        {Rec(1, 0x102), "Шлейф N3"},
        {Rec(2, -5), "T=-5 °C"},
        {Rec(4, 0), "Лифт"},
        {Rec(5, 1), "Сторожевая система"},
        {Rec(5, 0), "Сброс"},
        {Rec(8, 0), "ОК"},
        {Rec(8, 0x00E00003), "Нарушена цепь безопасности 1;Нарушена цепь безопасности 2"},
        {Rec(9, 0x17), "Перегревание электродвигателя"},
        {Rec(9, 9), ""},
        {Rec(10, 1), "ОК"},
        {Rec(11, 0), ""},
        {Rec(15, 0x101), "Разговор из ЦДП c машинным помещением "},
        {Rec(15, 0x101, 0, "Кабина"), "Разговор из ЦДП"},
        {Rec(15, 2), "подвалом "},
        {Rec(15, 2, 0, "Подвал 3"), "Подвал 3"},
        {Rec(16, 0xC0), "Сторожевая система"},
        {Rec(16, 0x80), "Сброс"},
        {Rec(16, 0), "Команда из диспетчерской"},
        {Rec(17, 0x00180C07), "Rкод=007 РОД=1 РТО=1 Uпит=024"},
        {Rec(18, 0x332), "F=50 Гц   МС  БС"},
        {Rec(18, 0x032), "F=50 Гц        "},
        {Rec(19, 0), "Машинное помещение"},
        {Rec(21, 0, 0, "Щит"), ""},
        {Rec(23, 1), "ВКЛЮЧЕН"},
        {Rec(24, 0), "выключено"},
        {Rec(25, FloatBits(1.5f)), "1.500000"},
        {Rec(26, 0), "Выключен"},
        {Rec(26, 0, 0, "", "Открыто"), "Открыто"},
        {Rec(27, 0x100), "1"},
        {Rec(27, 0xFF), "0"},
        {Rec(28, 21), "21"},
        {Rec(30, -7), "-7"},
        {Rec(29, 0x0301), "Дверь разблокирована - Счит № 3"},
        {Rec(29, 1), "Дверь открыта"},
        {Rec(29, 0), "Ключ не найден"},
        {Rec(29, 2), "Нет разрешения"},
        {Rec(29, 0x0200), "Ключ не найден - Счит № 2"},
        {Rec(31, 3), "Тумблер Включен"},
        {Rec(31, 9), "9"},
        {Rec(7, 1), ""},
        {Rec(99, 1), ""},
    };
    // Each failure prints the kind and value of its row.
    for (const Case& c : cases)
        EXPECT_EQ(JournalDetailText(c.Record), c.Expected)
            << "kind " << int(c.Record.Kind) << " value " << c.Record.Value;
}

// The background colour, font colour and web class depend on kind and value together. For kinds 1,
// 8, 9 and 11 the value selects an end or normal state; for example, kind 1 with 0x100 turns green
// as "ohrok". Kinds outside 0..31, such as 32 and -1, all get white, black and "unkn".
TEST(JournalKinds, ColoursAndWebWordsWithEndStates) {
    struct Case {
        int Kind;
        std::int32_t Value;
        COLORREF Background, Font;
        const char* Class;
    };
    const Case cases[] = {
        {1, 0, RGB(255, 0, 0), RGB(255, 255, 255), "ohr"},
        {1, 0x100, RGB(0, 255, 0), RGB(0, 0, 0), "ohrok"},
        {8, 5, RGB(255, 140, 198), RGB(0, 0, 0), "liftalarm"},
        {8, 0, RGB(168, 255, 211), RGB(0, 0, 0), "alarmend"},
        {9, 0, RGB(227, 255, 241), RGB(0, 0, 0), "bzlend"},
        {11, 0, RGB(226, 226, 226), RGB(255, 0, 0), "noanswer"},
        {11, 1, RGB(203, 228, 228), RGB(0, 0, 0), "online"},
        {7, 0, RGB(0, 255, 0), RGB(0, 0, 255), "move"},
        {21, 0, RGB(255, 255, 0), RGB(0, 0, 0), "call3"},
        {31, 0, RGB(214, 231, 254), RGB(0, 0, 0), "ubonoff"},
        {32, 0, RGB(255, 255, 255), RGB(0, 0, 0), "unkn"},
        {-1, 0, RGB(255, 255, 255), RGB(0, 0, 0), "unkn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JournalKindColor(c.Kind, c.Value), c.Background) << c.Kind;
        EXPECT_EQ(JournalKindFontColor(c.Kind, c.Value), c.Font) << c.Kind;
        EXPECT_EQ(JournalKindClass(c.Kind, c.Value), c.Class) << c.Kind;
    }
    // The colour number passed on to clients is R + 256 G + 65536 B.
    EXPECT_EQ(JournalKindColor(10, 1), 183u + 256u * 204u + 65536u * 159u);
}
