/*
 * Tests Hint, which derives a record's hint text, picture index and caption from its kind,
 * attributes, new and handled states and the blink phase. The KindHint fixture's Run builds one
 * fresh record named "Дом 7" per KindCase, sets attributes and both state words, applies the
 * case's Setup, calls Hint and compares hint, picture and, when given, caption. Setup values are
 * small field changes that Sub, Texts and Both build and combine. Separate checks also read
 * CaptionColor, ValueShown, BytesCnt, the PictureChanged state bit and redraw requests. They also
 * set the globals ShowTK and TempTemplate.
 */
#include "core/record/point_hint.h"

#include "core/record/point_bits.h"
#include "state_fixture.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

using Setup = std::function<void(TGraphPoint&)>;

// One expected outcome. Blink is the phase passed to Hint, so latched states can be checked both
// lit and dark.
struct KindCase {
    const char* What;
    std::uint8_t Kind;
    std::uint32_t Attrib; // besides "shown"
    std::uint32_t NewState;
    std::uint32_t HandledState;
    std::uint8_t Blink;
    // Runs after the states are set and before Hint; an empty one leaves the record as built.
    Setup Prepare;
    std::string Hint;
    int Picture;
    // Compared only when set, since many kinds are checked by hint and picture alone.
    std::optional<std::string> Caption = std::nullopt;
};

// Histories of a block that has not had its chance to answer yet.
void NotPolledYet(TGraphPoint& p) {
    // Seven polls with no answers. Kinds 7 and 23 then report unknown state, kind 7 with picture
    // 3.
    p.PollHistory = 0x7F;
    p.AnswerHistory = 0;
}

void Silent(TGraphPoint& p) {
    // The low eight answer bits cleared and the rest set. A loop keeps its Tripped text but shows
    // picture 3, and a temperature caption shows " НЕТ ".
    p.AnswerHistory = 0xFFFFFF00;
}

void NeverAnswered(TGraphPoint& p) {
    // No answer bits at all; loops, indicators, lights and voice blocks then report unknown state,
    // and analog parameters picture 2.
    p.AnswerHistory = 0;
}

Setup Sub(std::string text) {
    // The text is captured by value, so the returned Setup stays valid after the argument is gone.
    return [=](TGraphPoint& p) { p.SetSubName(text); };
}

Setup Texts(std::string norm, std::string alarm) {
    return [=](TGraphPoint& p) {
        p.SetTextNorma(norm);
        p.SetTextAlarm(alarm);
    };
}

Setup Both(Setup a, Setup b) {
    // Applies a first, then b, so when both write one field b's value wins.
    return [=](TGraphPoint& p) {
        a(p);
        b(p);
    };
}

} // namespace

class KindHint : public StateTest {
protected:
    void Run(const std::vector<KindCase>& cases) {
        for (const KindCase& c : cases) {
            // Every case gets a new record, so no field carries over from the case before.
            auto p = Point(c.Kind, "Дом 7");
            p->Attrib = 0x40000000 | c.Attrib;
            p->NewState = c.NewState;
            p->HandledState = c.HandledState;
            if (c.Prepare)
                c.Prepare(*p);
            // Latched HandledState bits such as a call are shown lit only when the blink phase is
            // 1.
            Hint(*p, c.Blink);
            EXPECT_EQ(p->GetHint(), c.Hint) << c.What;
            EXPECT_EQ(p->PictureIndex, c.Picture) << c.What;
            if (c.Caption)
                EXPECT_EQ(p->GetCaptionText(), *c.Caption) << c.What;
        }
    }
};

TEST_F(KindHint, BlocksWithAPrefix) {
    // DerivedInput 1 is the lever state only kind 14 reacts to here.
    const auto lever = [](TGraphPoint& p) { p.DerivedInput = 1; };
    // Off beats a call (kind 22 off with CarCall), and no answer beats the lever (picture 7). A
    // call with the lever gives picture 9 rather than either alone, and a CarCall on kind 6
    // changes nothing. With CaptionHidden, kind 7 adds the object name, plus a sound-off line when
    // Sound is 0.
    Run({
        {"6 normal", 6, 0, 0, 0, 0, {}, "Блок аналоговых датчиков", 1},
        {"6 off", 6, AttribBit::SwitchedOff, StateBit::NoAnswer, 0, 0, {}, "ШЛВ: Выключен", 0},
        {"7 not polled yet", 7, 0, 0, 0, 0, NotPolledYet, "ЧЭМ: Состояние неизвестно", 3},
        {"8 no answer", 8, 0, StateBit::NoAnswer, 0, 0, {}, "ФЩТ: Нет ответа от блока", 2},
        {"12 normal", 12, 0, 0, 0, 0, {}, "Блок передачи данных", 1},
        {"12 with sub", 12, 0, 0, 0, 0, Sub("Счётчик тепла"), "Счётчик тепла", 1},
        {"12 off", 12, AttribBit::SwitchedOff, 0, 0, 0, {}, "ЗХРЛ: Выключен", 0},
        {"13 normal", 13, 0, 0, 0, 0, {}, "Измеритель уровня", 1},
        {"13 off", 13, AttribBit::SwitchedOff, 0, 0, 0, {}, "ЖЮ-1: Выключен", 0},
        {"19 normal", 19, 0, 0, 0, 0, {}, "Концентратор датчиков ФЩТ-С", 1},
        {"19 no answer", 19, 0, StateBit::NoAnswer, 0, 0, {}, "ФЩТ-С: Нет ответа от блока", 2},
        {"23 normal", 23, 0, 0, 0, 0, {}, "Всё в норме", 1},
        {"23 unknown", 23, 0, 0, 0, 0, NotPolledYet, "ЛЦЗ: Состояние неизвестно", 3},
        {"22 normal", 22, 0, 0, 0, 0, {}, "Всё в норме", 1},
        {"22 call", 22, 0, StateBit::CarCall, 0, 0, {}, "Вызов диспетчера", 4},
        {"22 latched call lit", 22, 0, 0, StateBit::CarCall, 1, {}, "Вызов диспетчера", 4},
        {"22 latched call dark", 22, 0, 0, StateBit::CarCall, 0, {}, "Всё в норме", 1},
        {"22 off", 22, AttribBit::SwitchedOff, StateBit::CarCall, 0, 0, {}, "ЮНТ: Выключен", 0},
        {"6 call does not count", 6, 0, StateBit::CarCall, 0, 0, {}, "Блок аналоговых датчиков", 1},
        {"14 normal", 14, 0, 0, 0, 0, {}, "Всё в норме", 1},
        {"14 lever", 14, 0, 0, 0, 0, lever, "Рычаг сдернут...", 6},
        {"14 lever and call", 14, 0, StateBit::CarCall, 0, 0, lever, "Вызов диспетчера", 9},
        {"14 off", 14, AttribBit::SwitchedOff, 0, 0, 0, {}, "ЩЛН-РЦ: Выключен", 0},
        {"14 no answer with lever", 14, 0, StateBit::NoAnswer, 0, 0, lever, "ЩЛН-РЦ: Нет ответа от блока", 7},
        {"hidden caption and sound off", 7, AttribBit::CaptionHidden, 0, 0, 0,
         [](TGraphPoint& p) { p.Sound = 0; }, "Блок информационно-управляющий\nДом 7\nЗвук выключен", 1},
    });
}

TEST_F(KindHint, SecurityLoopsAndSmokeSensors) {
    // OhranaNum 2 names the loop "Шлейф 3"; without it the loop shows as "Шлейф 1".
    const auto numbered = [](TGraphPoint& p) { p.KindArea.OhranaNum = 2; };
    // A loop's alarm comes from HandledState's Tripped. Never answering replaces the state text
    // with the unknown text, while a silent history keeps the Tripped text and only changes the
    // picture to 3. For smoke sensors, NoAnswer with Tripped reads as not connected, and NoAnswer
    // with a silent history as unknown.
    Run({
        {"loop normal", 2, 0, 0, 0, 0, numbered, "Шлейф 3\nДом 7\nНорма", 0},
        {"loop tripped", 2, 0, 0, StateBit::Tripped, 0, numbered, "Шлейф 3\nДом 7\nСработка", 1},
        {"loop own texts", 2, 0, 0, StateBit::Tripped, 0, Both(Sub("Окно"), Texts("Закрыто", "Открыто")),
         "Окно\nДом 7\nОткрыто", 1},
        {"loop own norm", 2, 0, 0, 0, 0, Texts("Закрыто", "Открыто"), "Шлейф 1\nДом 7\nЗакрыто", 0},
        {"loop never answered", 2, 0, 0, StateBit::Tripped, 0, NeverAnswered,
         "Шлейф 1\nДом 7\nСостояние неизвестно...", 3},
        {"loop silent lately", 2, 0, 0, StateBit::Tripped, 0, Silent, "Шлейф 1\nДом 7\nСработка", 3},
        {"loop off", 2, AttribBit::SwitchedOff, 0, StateBit::Tripped, 0, {}, "Шлейф 1\nДом 7\nВыключен", 2},
        {"loop unblocked", 2, 0, 0, 0, 0, [](TGraphPoint& p) { p.KindArea.UnblockCount = 3; },
         "Шлейф 1\nДом 7\nНорма\nРазблокирован", 0},
        {"loop hidden caption, sound off", 2, AttribBit::CaptionHidden, 0, 0, 0,
         [](TGraphPoint& p) { p.Sound = 0; }, "Шлейф 1\nДом 7\nНорма\nЗвук выключен", 0},
        {"smoke normal", 16, 0, 0, 0, 0, {}, "Дымовой датчик\nДом 7\nНорма", 1},
        {"smoke tripped",
         16,
         0,
         0,
         StateBit::Tripped,
         0,
         {},
         "Дымовой датчик\nДом 7\nСрабатывание датчика",
         2},
        {"smoke not connected",
         16,
         0,
         StateBit::NoAnswer,
         StateBit::Tripped,
         0,
         {},
         "Дымовой датчик\nДом 7\nДатчик не подключен...",
         3},
        {"smoke silent", 16, 0, StateBit::NoAnswer, 0, 0, Silent,
         "Дымовой датчик\nДом 7\nСостояние неизвестно...", 4},
        {"smoke off", 16, AttribBit::SwitchedOff, 0, 0, 0, Sub("Коридор"), "Коридор\nДом 7\nВыключен", 0},
    });
}

TEST_F(KindHint, IndicatorsAndSwitches) {
    const auto on = [](TGraphPoint& p) { p.KindArea.InputState = 1; };
    const auto switchOn = [](TGraphPoint& p) { p.KindArea.State = 1; };
    // Upper-case ВЫКЛЮЧЕН marks an inactive input or switch, picture 0. The capitalised "Выключен"
    // comes from SwitchedOff, with picture 2. AlarmParameter changes only an active indicator's
    // picture, from 1 to 4. Kind 11 reads KindArea.State rather than InputState, and its sub name
    // replaces the "Переключатель" line.
    Run({
        {"indicator off input", 9, 0, 0, 0, 0, {}, "Дом 7\nВЫКЛЮЧЕН", 0},
        {"indicator on input", 9, 0, 0, 0, 0, on, "Дом 7\nВключен", 1},
        {"alarm indicator on", 9, AttribBit::AlarmParameter, 0, 0, 0, on, "Дом 7\nВключен", 4},
        {"alarm indicator off", 9, AttribBit::AlarmParameter, 0, 0, 0, {}, "Дом 7\nВЫКЛЮЧЕН", 0},
        {"indicator texts", 9, 0, 0, 0, 0, Both(on, Both(Sub("Насос"), Texts("Стоит", "Работает"))),
         "Дом 7\nНасос\nРаботает", 1},
        {"indicator unknown", 9, 0, 0, 0, 0, NeverAnswered, "Дом 7\nСостояние неизвестно...", 3},
        {"indicator switched off", 9, AttribBit::SwitchedOff, 0, 0, 0, {}, "Дом 7\nВыключен", 2},
        {"switch off state", 11, 0, 0, 0, 0, {}, "Переключатель\nВЫКЛЮЧЕН", 0},
        {"switch on state", 11, 0, 0, 0, 0, switchOn, "Переключатель\nВключен", 1},
        {"switch texts", 11, 0, 0, 0, 0, Both(switchOn, Both(Sub("Реле 1"), Texts("Разомкнуто", "Замкнуто"))),
         "Реле 1\nЗамкнуто", 1},
        {"switch switched off", 11, AttribBit::SwitchedOff, 0, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         ": Выключен", 2},
        {"switch sound off", 11, 0, 0, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         "Переключатель\nВЫКЛЮЧЕН\nЗвук выключен", 0},
    });
    auto unnamed = Point(9, "");
    // Called without a blink phase; with an empty object name the name line and its newline drop
    // out entirely.
    Hint(*unnamed);
    EXPECT_EQ(unnamed->GetHint(), "ВЫКЛЮЧЕН");
}

TEST_F(KindHint, AnalogParametersShowTheirValueInTheCaption) {
    // Builds a Setup that marks a value present and stores raw, K and template. The caption shows
    // raw divided by K, e.g. 250 / 10.0 with "%.1f м" gives "25.0 м".
    const auto value = [](std::int32_t raw, float k, std::string pattern) {
        return [=](TGraphPoint& p) {
            p.KindArea.HaveValue = 1;
            p.KindArea.RawInt = raw;
            p.KindArea.K = k;
            p.SetTemplate(pattern);
        };
    };
    // A K of 0 shows 0 instead of dividing, and an empty template prints six decimals. With
    // RawIsFloat, RawFloat is divided instead of RawInt, so 3.0 / 4.0 gives "0.75". A missing
    // value shows "---", and both it and no answer give picture 2, yet a stored value is still
    // printed. Switched off shows "ВЫКЛ".
    Run({
        {"value", 10, 0, 0, 0, 0, value(250, 10.0f, "%.1f м"), "Дом 7", 1, "25.0 м"},
        {"default template", 10, 0, 0, 0, 0, value(5, 2.0f, ""), "Дом 7", 1, "2.500000"},
        {"divisor 0", 10, 0, 0, 0, 0, value(250, 0.0f, "P=%d бар"), "Дом 7", 1, "P=0 бар"},
        {"float value", 10, 0, 0, 0, 0,
         [&value](TGraphPoint& p) {
             value(0, 4.0f, "%.2f")(p);
             // RawInt is 0 here, so the caption proves the float raw is the one divided.
             p.KindArea.RawIsFloat = 1;
             p.KindArea.RawFloat = 3.0f;
         },
         "Дом 7", 1, "0.75"},
        {"no value", 10, 0, 0, 0, 0, {}, "Дом 7", 2, "---"},
        {"named, never answered", 10, 0, 0, 0, 0, Both(NeverAnswered, value(1, 1.0f, "%d")), "Дом 7", 2, "1"},
        {"sub and name", 10, 0, 0, 0, 0, Both(Sub("Давление"), value(1, 1.0f, "%d")), "Дом 7\nДавление", 1,
         "1"},
        {"off", 10, AttribBit::SwitchedOff, 0, 0, 0, value(1, 1.0f, "%d"), "Дом 7\nВыключен", 0, "ВЫКЛ"},
        {"sound off", 10, 0, 0, 0, 0,
         [&value](TGraphPoint& p) {
             value(1, 1.0f, "%d")(p);
             p.Sound = 0;
         },
         "Дом 7\nЗвук выключен", 1, "1"},
    });
    // Without an object name the sub name alone is the hint; without either, the kind's generic
    // name is shown.
    auto bare = Point(10, "");
    bare->SetSubName("Уровень");
    Hint(*bare);
    EXPECT_EQ(bare->GetHint(), "Уровень");
    bare->SetSubName("");
    Hint(*bare);
    EXPECT_EQ(bare->GetHint(), "Аналоговый параметр");
}

TEST_F(KindHint, LiftParametersShowTheirValueInTheCaption) {
    const auto param = [](int standard, int width, int v8, int v16) {
        return [=](TGraphPoint& p) {
            p.KindArea.ParamStandart = static_cast<std::uint8_t>(standard);
            p.KindArea.BytesCnt = static_cast<std::uint8_t>(width);
            p.KindArea.Value8 = static_cast<std::uint8_t>(v8);
            p.KindArea.Value16 = static_cast<std::uint16_t>(v16);
            p.KindArea.BitNum = 10; // bit 2
            p.KindArea.PAdr = 77;
        };
    };
    Run({
        {"standard two bytes", 3, 0, 0, 0, 0, param(0, 0, 0, 1234),
         "Дом 7\nСопротивление цепи безопасности (Код)", 0, " 01234 "},
        {"standard one byte", 3, 0, 0, 0, 0, param(3, 0, 7, 0), "Дом 7\nНапряжение питания (В)", 0, " 007 "},
        {"floor signed", 3, 0, 0, 0, 0, param(8, 0, 0xFF, 0), "Дом 7\nЭтаж лифта", 0, " -01 "},
        {"bit set", 3, 0, 0, 0, 0, param(9, 0, 0x04, 0), "Дом 7: Нестандартный параметр", 0, " 1 "},
        {"bit clear", 3, 0, 0, 0, 0, param(9, 0, 0x0B, 0), "Дом 7: Нестандартный параметр", 0, " 0 "},
        {"other width", 3, 0, 0, 0, 0, param(9, 5, 0, 0), "Дом 7: Нестандартный параметр", 0, "???"},
        {"template", 3, 0, 0, 0, 0,
         [&param](TGraphPoint& p) {
             param(9, 2, 0, 515)(p);
             p.SetTemplate("%d кОм");
         },
         "Дом 7: Нестандартный параметр", 0, "515 кОм"},
        {"off", 3, AttribBit::SwitchedOff, 0, 0, 0, param(1, 0, 0, 9),
         "Дом 7\nПериод частоты подтягивания (Гц)", 0, "ВЫКЛ"},
        {"no sound text", 3, 0, 0, 0, 0,
         [&param](TGraphPoint& p) {
             param(4, 1, 3, 0)(p);
             p.Sound = 0;
         },
         "Дом 7\nСчетчик фазы A", 0, " 003 "},
    });

    // Width and colour of a standard parameter; a non-standard one keeps its first value.
    auto p = Point(3, "Дом 7");
    param(9, 0, 0x04, 0)(*p);
    Hint(*p);
    // After the first Hint, ValueShown is 1 and, with the bit set, the caption colour is 0x00FFFF.
    EXPECT_EQ(p->CaptionColor, 0x00FFFFu);
    EXPECT_EQ(p->KindArea.ValueShown, 1);
    p->KindArea.Value8 = 0;
    Hint(*p);
    EXPECT_EQ(p->GetCaptionText(), " 1 ");
    p->KindArea.ParamStandart = 2;
    // Switching to standard 2 rewrites BytesCnt to 2 and prints Value16 0 in the five-digit form.
    Hint(*p);
    EXPECT_EQ(p->KindArea.BytesCnt, 2);
    EXPECT_EQ(p->GetCaptionText(), " 00000 ");
    p->KindArea.ParamStandart = 0;
    p->KindArea.BytesCnt = 0;
    p->KindArea.Value8 = 0;
    p->KindArea.ParamStandart = 9;
    // Clearing ValueShown lets the non-standard parameter take its value again. Bit 2 of 0 now
    // shows " 0 " with colour 0xFFFFFF.
    p->KindArea.ValueShown = 0;
    Hint(*p);
    EXPECT_EQ(p->GetCaptionText(), " 0 ");
    EXPECT_EQ(p->CaptionColor, 0xFFFFFFu);
}

TEST_F(KindHint, TemperatureCaption) {
    const auto temperature = [](int t) { return [=](TGraphPoint& p) { p.Temperature = t; }; };
    // -127 is shown as missing while -126 prints normally, and a silent history hides even a valid
    // reading. TempNum names the sensor, and off is the one case here with picture 1.
    Run({
        {"reading", 1, 0, 0, 0, 0, temperature(23), "Датчик температуры\nДом 7", 0, "T=23°"},
        {"negative", 1, 0, 0, 0, 0, temperature(-5), "Датчик температуры\nДом 7", 0, "T=-5°"},
        {"no reading", 1, 0, 0, 0, 0, temperature(-127), "Датчик температуры\nДом 7", 0, " НЕТ "},
        {"just a reading", 1, 0, 0, 0, 0, temperature(-126), "Датчик температуры\nДом 7", 0, "T=-126°"},
        {"silent", 1, 0, 0, 0, 0, Both(temperature(20), Silent), "Датчик температуры\nДом 7", 0, " НЕТ "},
        {"named sensor", 1, 0, 0, 0, 0,
         [&temperature](TGraphPoint& p) {
             temperature(20)(p);
             p.KindArea.TempNum = 3;
             p.Sound = 0;
         },
         "Температура 3\nДом 7\nЗвук выключен", 0, "T=20°"},
        {"sub", 1, 0, 0, 0, 0, Both(temperature(20), Sub("Мотор")), "Мотор\nДом 7", 0, "T=20°"},
        {"off", 1, AttribBit::SwitchedOff, 0, 0, 0, temperature(20), "Датчик температуры\nДом 7\nВыключен",
         1},
    });
    auto p = Point(1);
    p->Temperature = 0;
    Hint(*p);
    // Caption colour follows the reading: 0 gives 0xFFFA00 and -128 gives 0xFFFFFF.
    EXPECT_EQ(p->CaptionColor, 0xFFFA00u);
    p->Temperature = -128;
    Hint(*p);
    EXPECT_EQ(p->CaptionColor, 0xFFFFFFu);
    // TempTemplate is global. Emptied, it leaves the caption empty, and a reading of 30 gets
    // colour 0x00FFFF.
    TempTemplate = "";
    p->Temperature = 30;
    Hint(*p);
    EXPECT_EQ(p->GetCaptionText(), "");
    EXPECT_EQ(p->CaptionColor, 0x00FFFFu);
}

TEST_F(KindHint, LightingAndVoiceBlocks) {
    const auto light = [](int lit, int mp, int connected) {
        return [=](TGraphPoint& p) {
            p.KindArea.LightState = static_cast<std::uint8_t>(lit);
            p.KindArea.MP = static_cast<std::uint8_t>(mp);
            p.KindArea.Connected = static_cast<std::uint8_t>(connected);
        };
    };
    const auto podval = [](int where) {
        return [=](TGraphPoint& p) { p.KindArea.Podval = static_cast<std::uint8_t>(where); };
    };
    const auto level = [](int db) {
        return [=](TGraphPoint& p) { p.KindArea.PanelLevel = static_cast<std::uint8_t>(db); };
    };
    // Set so that the panel level cases report on the voice block's panel: level 14 is reported
    // faulty and 15 is not.
    ShowTK = true;
    // For lights, kind 4 needs Connected while kind 20 does not, and never answering outranks a
    // lit state with picture 5. Switched off gives "Блок выключен" with picture 4. For voice
    // blocks, Podval picks the place name, with 3 putting the object name on the first line. A
    // latched call keeps its text in both blink phases but raises the picture to 2 only when lit.
    Run({
        {"4 dark", 4, 0, 0, 0, 0, light(0, 0, 1), "Освещение\nДом 7", 0},
        {"4 lit with starter", 4, 0, 0, 0, 0, light(1, 1, 1), "Освещение\nДом 7", 3},
        {"4 not connected", 4, 0, 0, 0, 0, light(1, 1, 0), "Освещение\nДом 7\nНе подключен...", 5},
        {"20 needs no connection", 20, 0, 0, 0, 0, light(0, 1, 0), "Освещение\nДом 7", 2},
        {"4 never answered", 4, 0, 0, 0, 0, Both(light(1, 0, 1), NeverAnswered),
         "Освещение\nДом 7\nСостояние неизвестно...", 5},
        {"4 off", 4, AttribBit::SwitchedOff, 0, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         "Освещение\nДом 7\nБлок выключен", 4},
        {"20 sound off", 20, 0, 0, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         "Освещение\nДом 7\nЗвук выключен", 0},
        {"5 electrical room", 5, 0, 0, 0, 0, podval(0), "Голосовая связь: Электрощитовая\nДом 7", 1},
        {"5 basement call", 5, 0, StateBit::CarCall, 0, 0, podval(1),
         "Голосовая связь: Подвал\nДом 7\nВызов...", 2},
        {"5 latched call lit", 5, 0, 0, StateBit::CarCall, 1, podval(2),
         "Голосовая связь: ПУ лифта\nДом 7\nВызов...", 2},
        {"5 latched call dark", 5, 0, 0, StateBit::CarCall, 0, podval(2),
         "Голосовая связь: ПУ лифта\nДом 7\nВызов...", 1},
        {"5 elsewhere", 5, 0, 0, 0, 0, podval(3), "Голосовая связь: Дом 7", 1},
        {"5 sub", 5, 0, 0, 0, 0, Sub("Крыша"), "Голосовая связь: Крыша\nДом 7", 1},
        {"5 panel faulty", 5, 0, 0, 0, 0, level(14),
         "Голосовая связь: Электрощитовая\nДом 7\nПереговорное устройство неисправно...", 1},
        {"5 panel good", 5, 0, 0, 0, 0, level(15), "Голосовая связь: Электрощитовая\nДом 7", 1},
        {"5 unknown", 5, 0, StateBit::CarCall, 0, 0, NeverAnswered,
         "Голосовая связь: Электрощитовая\nДом 7\nСостояние неизвестно...", 3},
        {"5 off", 5, AttribBit::SwitchedOff, StateBit::CarCall, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         "Голосовая связь: Электрощитовая\nДом 7\nВыключен", 0},
        {"5 sound off", 5, 0, 0, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         "Голосовая связь: Электрощитовая\nДом 7\nЗвук выключен", 1},
    });
}

TEST_F(KindHint, NetworkDevicesAndReaders) {
    // The caption holds the key holder's name, which the hint repeats under the key line.
    const auto key = [](int blink, int accepted) {
        return [=](TGraphPoint& p) {
            p.KindArea.KeyBlink = static_cast<std::uint8_t>(blink);
            p.KindArea.KeyAccepted = static_cast<std::uint8_t>(accepted);
            p.SetCaptionText("Иванов И.И.");
        };
    };
    // The low eight poll bits cleared; with a handled NoAnswer, kind 17 then reads as unknown.
    const auto noPolls = [](TGraphPoint& p) { p.PollHistory = 0xFFFFFF00; };
    // Kinds 17 and 18 report the link from HandledState's NoAnswer, while kind 21 treats NoAnswer
    // in NewState as unknown, picture 4. A presented key shows a fixed line and the caption while
    // KeyBlink is 1, with KeyAccepted choosing picture 2 or 3. With KeyBlink 0 the alarm text
    // replaces that line and picture 1 returns. Kind 18 puts its status before the object name.
    Run({
        {"17 connected", 17, 0, 0, 0, 0, {}, "Сетевое оборудование\nДом 7\nОборудование подключено...", 1},
        {"17 no link",
         17,
         0,
         0,
         StateBit::NoAnswer,
         0,
         {},
         "Сетевое оборудование\nДом 7\nНет связи с оборудованием...",
         2},
        {"17 texts", 17, 0, 0, StateBit::NoAnswer, 0, Both(Sub("Камера"), Texts("Есть", "Нет")),
         "Камера\nДом 7\nНет", 2},
        {"17 no polls", 17, 0, 0, StateBit::NoAnswer, 0, noPolls,
         "Сетевое оборудование\nДом 7\nСостояние неизвестно...", 3},
        {"17 off",
         17,
         AttribBit::SwitchedOff | AttribBit::CaptionHidden,
         0,
         0,
         0,
         {},
         "Сетевое оборудование\nДом 7\nВыключен",
         0},
        {"18 connected", 18, 0, 0, 0, 0, {}, "Блок ФЩТ-Ethernet\nБлок ФЩТ-Е подключен...", 1},
        {"18 no link, hidden caption", 18, AttribBit::CaptionHidden, 0, StateBit::NoAnswer, 0,
         [](TGraphPoint& p) { p.Sound = 0; },
         "Блок ФЩТ-Ethernet\nНет связи с блоком ФЩТ-Е...\nДом 7\nЗвук выключен", 2},
        {"21 normal", 21, 0, 0, 0, 0, {}, "Контроллер доступа\nДом 7", 1},
        {"21 normal text", 21, 0, 0, 0, 0, Both(Sub("Вход"), Texts("Закрыто", "")),
         "Контроллер доступа\nВход\nДом 7\nЗакрыто", 1},
        {"21 key accepted", 21, 0, 0, StateBit::Tripped, 0, key(1, 1),
         "Контроллер доступа\nДом 7\nПоднесён ключ:\nИванов И.И.", 2},
        {"21 key refused", 21, 0, 0, StateBit::Tripped, 0, key(1, 0),
         "Контроллер доступа\nДом 7\nПоднесён ключ:\nИванов И.И.", 3},
        {"21 key, dark phase", 21, 0, 0, StateBit::Tripped, 0, Both(key(0, 1), Texts("", "Ключ")),
         "Контроллер доступа\nДом 7\nКлюч\nИванов И.И.", 1},
        {"21 no answer",
         21,
         0,
         StateBit::NoAnswer,
         StateBit::Tripped,
         0,
         {},
         "Контроллер доступа\nДом 7\nСостояние неизвестно...",
         4},
        {"21 off", 21, AttribBit::SwitchedOff, 0, 0, 0, [](TGraphPoint& p) { p.Sound = 0; },
         "Контроллер доступа\nДом 7\nВыключен\nЗвук выключен", 0},
    });
}

TEST_F(KindHint, ProgrammablePictures) {
    auto p = Point(15, "Табло");
    p->SetHint("Программируемая картинка");
    p->KindArea.ProgPicture = 3;
    // Drains any pending redraw request so the checks below see only what Hint raises.
    p->TakeRedrawRequest();
    // The stock hint is replaced by the object name, and moving to picture 3 sets PictureChanged
    // and requests a picture redraw.
    Hint(*p);
    EXPECT_EQ(p->GetHint(), "Табло");
    EXPECT_EQ(p->PictureIndex, 3);
    EXPECT_EQ(p->NewState & StateBit::PictureChanged, StateBit::PictureChanged);
    EXPECT_EQ(p->TakeRedrawRequest(), TGraphPoint::RedrawPicture);

    p->NewState = 0; // the state handler has reported it
    p->SetHint("Своя подсказка");
    // Same picture again: no flag and no redraw, and a hint other than the stock text is kept.
    Hint(*p);
    EXPECT_EQ(p->GetHint(), "Своя подсказка");
    EXPECT_EQ(p->NewState & StateBit::PictureChanged, 0u);
    EXPECT_EQ(p->TakeRedrawRequest(), 0);

    p->Attrib = p->Attrib | AttribBit::SwitchedOff;
    p->KindArea.ProgPicture = 5;
    // Switched off, the picture is 0 whatever ProgPicture holds, and this change raises no
    // PictureChanged flag.
    Hint(*p);
    EXPECT_EQ(p->PictureIndex, 0);
    EXPECT_EQ(p->NewState & StateBit::PictureChanged, 0u);
}
