/*
 * Tests the texts and derived values that device records produce from their fields: serial alarm
 * texts by code, link quality from poll and answer histories, and lift mode and fault texts. It
 * also covers fault sensors read through a linked block, panel health against TestDB, panel names
 * and titles, full and parameter names, RS-485 addresses and the A2 model check. Each case builds
 * a fresh record through the fixture's Point, sets only the fields it needs and compares one
 * result. The globals PassengerAlarm and TestDB are assigned per case where they matter.
 */
#include "core/record/point_bits.h"
#include "devicestate/device_state.h"
#include "devicestate/lift_fault_text.h"

#include "state_fixture.h"

#include <vector>

namespace {

// Shared by the serial alarm table and the type byte 0x81 case of LiftFaultText, which gives the
// same text for code 7.
const std::string Floor7 = "Несанкционированное открытие дверей шахты на площадке этажа номер 7";

} // namespace

class DeviceStateTexts : public StateTest {};

// Codes 1 to 32 build the floor text around the number, and 0 gives an empty text. Codes 47, 100
// and 255 all give "Авария".
TEST_F(DeviceStateTexts, SerialAlarmTextByCode) {
    const struct {
        int Code;
        std::string Text;
    } cases[] = {
        {0, ""},
        {1, "Несанкционированное открытие дверей шахты на площадке этажа номер 1"},
        {7, Floor7},
        {32, "Несанкционированное открытие дверей шахты на площадке этажа номер 32"},
        {33, "Открытие дверей шахты на нескольких посадочных площадках"},
        {44, "\"Заклинивание\" пускателей главного привода"},
        {47, "Авария"},
        {54, "Открыта \"малая створка\""},
        {94, "Включенное состояние реле тормоза KV11 до начала движения или после завершения движения (для "
             "EMOTRON)"},
        {99, "Отрицательный результат теста ППЗУ"},
        {100, "Авария"},
        {255, "Авария"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialAlarmText(static_cast<std::uint8_t>(c.Code)), c.Text) << c.Code;
}

// Quality is the share of set answer bits among set poll bits in percent, truncated. For example,
// 6 of 8 gives 75 and 2 of 3 gives 66. With no poll bits the result is 0 rather than a division by
// zero.
TEST_F(DeviceStateTexts, LinkQualityCountsAnsweredPolls) {
    auto p = Point(0);
    const struct {
        std::uint32_t Polls, Answers, LiftAnswers;
        int Quality, LiftQuality;
    } cases[] = {
        {0xFF, 0x3F, 0x0F, 75, 50},
        {0, 0xFF, 0xFF, 0, 0},
        {0xFFFFFFFF, 0xFFFFFFFF, 0, 100, 0},
        {0x7, 0x1, 0x3, 33, 66}, // integer division
    };
    for (const auto& c : cases) {
        p->PollHistory = c.Polls;
        p->AnswerHistory = c.Answers;
        p->LiftAnswerHistory = c.LiftAnswers;
        EXPECT_EQ(p->LinkQuality(), c.Quality) << std::hex << c.Polls;
        EXPECT_EQ(p->LiftLinkQuality(), c.LiftQuality) << std::hex << c.Polls;
    }
    // BitCount32 counts across the whole word, top and bottom bits included.
    EXPECT_EQ(BitCount32(0x80000001), 2);
}

TEST_F(DeviceStateTexts, LiftModeTextOfRecords) {
    // Without LiftControllerPolled the mode is not read at all. Mode 6 reads as overheating when
    // either OverheatStop or StopRequested is set, while mode 5 ignores those bits. Mode 9 has no
    // text.
    const struct {
        std::uint32_t Attrib;
        std::uint8_t Mode;
        std::string Text;
    } cases[] = {
        {0, 0, "ЛК не опрашивается..."},
        {AttribBit::LiftControllerPolled, 0, "Все в порядке"},
        {AttribBit::LiftControllerPolled, 3, "Устройство безопасности"},
        {AttribBit::LiftControllerPolled, 6, "Команда из диспетчерской"},
        {AttribBit::LiftControllerPolled | AttribBit::OverheatStop, 6, "Перегревание электродвигателя"},
        {AttribBit::LiftControllerPolled | AttribBit::StopRequested, 6, "Перегревание электродвигателя"},
        {AttribBit::LiftControllerPolled | AttribBit::OverheatStop, 5, "Движение без двигателя"},
        {AttribBit::LiftControllerPolled, 8, "Лифт обесточен"},
        {AttribBit::LiftControllerPolled, 9, ""},
        {AttribBit::LiftControllerPolled, 0x17,
         "Перегревание электродвигателя"}, // only the low four bits count
    };
    for (const auto& c : cases) {
        auto p = Point(0);
        p->Attrib = c.Attrib;
        p->KindArea.LiftMode = c.Mode;
        EXPECT_EQ(p->LiftModeText(), c.Text) << std::hex << c.Attrib << " " << int(c.Mode);
        EXPECT_EQ(p->KindArea.LiftMode, c.Mode); // the text leaves the record as it is
    }
}

TEST_F(DeviceStateTexts, LiftFaultTextByTypeByte) {
    // Cases follow the branch the type byte selects. For instance, type 0xE0 with code 0x01 and
    // mask 0x02 combines to 0x0201, bits 0 and 9, hence two names joined by a semicolon. The same
    // pair under 0xC0 gives nothing.
    const struct {
        std::uint8_t Code, Mask, Type, Doors;
        std::string Text;
    } cases[] = {
        // Input names of the bits in code AND mask; the door text only when none is selected.
        {0x05, 0x04, 0x00, 200, "Состояние блокировки (249)"},
        {0x05, 0x02, 0x00, 200, "Открыта дверь(РКД)"},
        {0x05, 0x02, 0x00, 180, ""},
        {0x03, 0xFF, 0x01, 0, "Вне зоны точной остановки (260);Неисправность привода закр. дверей (86)"},
        {0x20, 0x20, 0x20, 0, "Наличие пассажира (179)"}, // type 32 has type 0's names
        // Bits 5, 6 and 7: the sixteen fault bits of (mask << 8) | code.
        {0x01, 0x02, 0xE0, 0, "Нарушена цепь безопасности 1;Ошибка 4А"},
        {0x00, 0x00, 0xE0, 0, ""},
        {0x01, 0x02, 0xC0, 0, ""},
        // Bit 6: the controller error table.
        {41, 0, 0x40, 0, "Отсутствует 24В"},
        {7, 0, 0x5F, 0, "Неизвестная ошибка"},
        // Bit 7: by the type number.
        {7, 0, 0x81, 0, Floor7},
        {0xAB, 0, 0x82, 0, "Авария AB"},
        {0x01, 0x80, 0x83, 0, "Нарушена цепь безопасности 1;Программная ошибка контроллера"},
        {0x05, 0x00, 0x84, 0x82, "0005 Отсутствие потребления ДД"},
        {0x05, 0x00, 0x84, 0x03, "Режим «МП1»"},
        {33, 0, 0x85, 0, "Открытие дверей шахты на нескольких посадочных площадках"},
        {0, 0, 0x80, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiftFaultText(c.Code, c.Mask, c.Type, c.Doors), c.Text)
            << std::hex << int(c.Code) << " " << int(c.Mask) << " " << int(c.Type);
}

TEST_F(DeviceStateTexts, LiftFaultTextOfLiftBlocks) {
    // Fields of a record that its own LiftFaultText reads, set per case before the call.
    struct Case {
        const char* What;
        std::uint32_t Attrib;
        std::uint8_t SerialType; // LiftMode of a serial lift
        std::uint8_t FaultBits, UseX, SerialStatus, Fault0, Fault1, InputBitsHigh;
        bool PassengerAlarm;
        std::string Text;
    };
    // FaultBits 0x24 with UseX 0x24 give bits 2 and 5, the same blocking and passenger names that
    // code 0x24 yields for type 0 in the test above.
    const std::vector<Case> cases = {
        {"serial 4", AttribBit::SerialLift | AttribBit::LiftControllerPolled, 4, 0x05, 0, 0, 0x12, 0x00, 0x80,
         false, "0005 Отсутствие потребления ДД"},
        {"serial 4 mode", AttribBit::SerialLift | AttribBit::LiftControllerPolled, 4, 0x05, 0, 0, 0x14, 0x00,
         0x80, false, "Режим «Ревизия»"},
        {"serial 3", AttribBit::SerialLift, 3, 0, 0, 0x01, 0x08, 0, 0, false,
         "Нарушена цепь безопасности 1;Перегрев мотора"},
        {"serial 2", AttribBit::SerialLift, 2, 0x1F, 0, 0, 0, 0, 0, false, "Авария 1F"},
        {"passenger ignored", AttribBit::LiftControllerPolled | AttribBit::PassengerSensor, 0, 0x24, 0x24, 0,
         0, 0, 0, false, "Состояние блокировки (249)"},
        {"passenger alarm", AttribBit::LiftControllerPolled | AttribBit::PassengerSensor, 0, 0x24, 0x24, 0, 0,
         0, 0, true, "Состояние блокировки (249);Наличие пассажира (179)"},
        {"no sensor", AttribBit::LiftControllerPolled, 0, 0x24, 0x24, 0, 0, 0, 0, false,
         "Состояние блокировки (249);Наличие пассажира (179)"},
    };
    for (const Case& c : cases) {
        auto p = Point(0);
        p->Attrib = c.Attrib;
        TKindArea& k = p->KindArea;
        k.LiftMode = c.SerialType;
        k.FaultBits = c.FaultBits;
        p->UseX = c.UseX;
        k.SerialStatus = c.SerialStatus;
        k.SerialFault[0] = c.Fault0;
        k.SerialFault[1] = c.Fault1;
        k.InputBitsHigh = c.InputBitsHigh;
        // PassengerAlarm is a global read by the text. With PassengerSensor set, bit 5's passenger
        // name appears only while it is true; without that attribute the name always shows.
        PassengerAlarm = c.PassengerAlarm;
        EXPECT_EQ(p->LiftFaultText(), c.Text) << c.What;
    }
}

TEST_F(DeviceStateTexts, LiftFaultTextOfFaultSensorsAndInputConfiguration) {
    auto p = Point(0);
    // A record with no sensor inputs named gives the not-polled text. Once inputs are named below,
    // the sensor texts answer instead.
    EXPECT_EQ(p->LiftFaultText(), "Лифтовой контроллер не опрашивается...");

    p->KindArea.JrnAlarm1 = 1;    // input 1: bit 3
    p->KindArea.JrnAlarm2 = 0x82; // input 2 inverted: bit 4
    p->KindArea.InputBits = 0x18; // both inputs on: sensor 1 on, sensor 2 off
    EXPECT_EQ(p->LiftFaultText(), "Датчик неисправности 1");
    // Both inputs off: sensor 1 reads off and the inverted sensor 2 reads on.
    p->KindArea.InputBits = 0x00;
    EXPECT_EQ(p->LiftFaultText(), "Датчик неисправности 2");
    // Own texts replace the default sensor names, the norma text for sensor 1 and the alarm text
    // for sensor 2.
    p->SetTextNorma("Обрыв троса");
    p->SetTextAlarm("Дверь МП");
    p->KindArea.InputBits = 0x08;
    EXPECT_EQ(p->LiftFaultText(), "Обрыв троса;Дверь МП");
    p->KindArea.InputBits = 0x10;
    // Input 2 on makes the inverted sensor 2 off, and input 1 off leaves sensor 1 off, so no text
    // remains.
    EXPECT_EQ(p->LiftFaultText(), "");

    auto foreign = Point(0);
    // With InputTable, the text lists the ABLIFT names of the set Alarms bits in bit order, joined
    // by semicolons.
    foreign->Attrib = AttribBit::LiftControllerPolled | AttribBit::InputTable;
    ABLIFT ablift;
    ablift.SetName(3, "Дверь шахты");
    ablift.SetName(5, "Ловители");
    ablift.Alarms = 1u << 3 | 1u << 5;
    foreign->SetAblift(ablift);
    EXPECT_EQ(foreign->LiftFaultText(), "Дверь шахты;Ловители");
}

TEST_F(DeviceStateTexts, FaultSensorsReadTheLinkedBlock) {
    auto block = Listed(Point(0, "Блок входов"));
    auto lift = Listed(Point(0, "Лифт"));
    lift->SetLinkedBlockName("Блок входов");
    lift->KindArea.JrnAlarm1 = 5;    // input 5: bit 7
    lift->KindArea.JrnMove = 0x83;   // input 3 inverted: bit 5
    lift->KindArea.JrnOpen = 4;      // input 4: bit 6
    lift->KindArea.InputBits = 0xFF; // its own inputs do not count
    // Only bit 7 set: input 5 is on, input 3 is off so its inverted sensor reads on, and input 4
    // is off.
    block->KindArea.InputBits = 0x80;
    EXPECT_TRUE(lift->IsJrnAlarm1());
    EXPECT_EQ(lift->GetLinkedBlock(), block);
    EXPECT_FALSE(lift->IsJrnAlarm2()); // no input named
    EXPECT_TRUE(lift->IsJrnMove());
    EXPECT_FALSE(lift->IsJrnOpen());
    // 0x60 sets bits 5 and 6, so inputs 3 and 4 are on. The inverted move sensor turns off and the
    // open sensor on.
    block->KindArea.InputBits = 0x60;
    EXPECT_FALSE(lift->IsJrnAlarm1());
    EXPECT_FALSE(lift->IsJrnMove());
    EXPECT_TRUE(lift->IsJrnOpen());

    // A name that no block carries is dropped: the object's own inputs answer.
    auto alone = Listed(Point(0, "Одиночный"));
    alone->SetLinkedBlockName("Нет такого");
    alone->KindArea.JrnAlarm1 = 1;
    alone->KindArea.InputBits = 0x08;
    EXPECT_TRUE(alone->IsJrnAlarm1());
    // An unknown name is not stored, so GetLinkedBlockName reports none.
    EXPECT_FALSE(alone->GetLinkedBlockName());

    // Input numbers outside 1 to 5 read off. 0xF8 sets bits 3 to 7, turning inputs 1 to 5 on.
    for (int n : {0, 6, -1})
        EXPECT_FALSE(block->JrnInput(n)) << n;
    block->KindArea.InputBits = 0xF8;
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(block->JrnInput(n)) << n;
}

TEST_F(DeviceStateTexts, PanelStateAgainstTestDB) {
    const struct {
        std::uint32_t Attrib;
        std::uint8_t Level1, Level2;
        int TestDb;
        bool Faulty1, Good1, Faulty2, Good2;
    } cases[] = {
        {AttribBit::CarPanel | AttribBit::MachineRoomPanel, 255, 255, 15, false, false, false, false},
        {AttribBit::CarPanel | AttribBit::MachineRoomPanel, 255, 255, 300, false, false, false, false},
        {AttribBit::CarPanel | AttribBit::MachineRoomPanel, 14, 15, 15, true, false, false, true},
        {AttribBit::CarPanel, 14, 3, 15, true, false, false, false},
        {AttribBit::MachineRoomPanel, 14, 3, 15, false, false, true, false},
        {AttribBit::CarPanel | AttribBit::MachineRoomPanel, 20, 20, 25, true, false, true, false},
    };
    // A level below TestDB marks the panel faulty and one at or above it good, e.g. 14 and 15
    // against 15. Level 255 is neither, even against 300. Panel 1 counts only with CarPanel and
    // panel 2 only with MachineRoomPanel.
    for (const auto& c : cases) {
        auto p = Point(0);
        p->Attrib = c.Attrib;
        p->Panel1Level = c.Level1;
        p->Panel2Level = c.Level2;
        TestDB = c.TestDb;
        EXPECT_EQ(p->IsPanel1Faulty(), c.Faulty1);
        EXPECT_EQ(p->IsPanel1Good(), c.Good1);
        EXPECT_EQ(p->IsPanel2Faulty(), c.Faulty2);
        EXPECT_EQ(p->IsPanel2Good(), c.Good2);
    }
}

TEST_F(DeviceStateTexts, PanelNamesAndTitles) {
    struct Case {
        std::uint8_t Kind;
        std::uint32_t Attrib;
        std::string Sub;
        int N;
        std::string Name;
    };
    // Kind 5 names its panel by N, with every N from 3 up giving the switchboard name, and a sub
    // name replaces it. For kind 0, the lift attributes pick the name and outrank a sub name.
    // Without them, N 0 and 1 give the external and built-in names, and a sub name replaces the N
    // 1 name.
    const std::vector<Case> cases = {
        {5, 0, "", 0, "лифт"},
        {5, 0, "", 1, "маш.помещение"},
        {5, 0, "", 2, "подвал"},
        {5, 0, "", 3, "электрощитовая"},
        {5, 0, "", 7, "электрощитовая"},
        {5, 0, "Щит 2", 1, "Щит 2"},
        {2, 0, "", 0, "?"},
        {0, AttribBit::LiftControllerPolled, "", 0, "ПУ кабины лифта"},
        {0, AttribBit::LiftControllerPolled | AttribBit::Hoist, "", 0, "ПУ подъемника"},
        {0, AttribBit::SerialLift, "Встройка", 1, "ПУ маш. помещения"},
        {0, 0, "", 0, "Внешнее ПУ"},
        {0, 0, "", 1, "Встроенное ПУ"},
        {0, 0, "Пульт охраны", 1, "Пульт охраны"},
    };
    for (const Case& c : cases) {
        auto p = Point(c.Kind, "Дом 5");
        p->Attrib = c.Attrib;
        p->SetSubName(c.Sub);
        EXPECT_EQ(p->PanelName(c.N), c.Name) << int(c.Kind) << " " << c.N;
        // The title is the object name followed by the panel name in parentheses.
        EXPECT_EQ(p->PanelTitle(c.N), "Дом 5 (" + c.Name + ")");
    }
}

TEST_F(DeviceStateTexts, FullNameAndParameterName) {
    auto loop = Point(2, "Дом 1");
    loop->KindArea.OhranaNum = 3;
    // Loop numbers are shown one-based, OhranaNum 3 giving "Шлейф 4"; a sub name takes the
    // number's place.
    EXPECT_EQ(loop->FullName(), "Дом 1 : Шлейф 4");
    loop->SetSubName("Чердак");
    EXPECT_EQ(loop->FullName(), "Дом 1 : Чердак");
    EXPECT_EQ(Point(9, "Дом 1")->FullName(), "Дом 1");

    auto param = Point(3);
    param->KindArea.PAdr = 42;
    const struct {
        int Standard;
        std::string Name;
    } cases[] = {{0, "Сопротивление цепи безопасности (Код)"},
                 {8, "Этаж лифта"},
                 {9, "Параметр 42 лифта"},
                 {255, "Параметр 42 лифта"}};
    // Standards 0 and 8 have fixed names, while 9 and 255 build the name from PAdr. A sub name
    // overrides all of them.
    for (const auto& c : cases) {
        param->KindArea.ParamStandart = static_cast<std::uint8_t>(c.Standard);
        EXPECT_EQ(param->LiftParamName(), c.Name) << c.Standard;
    }
    param->SetSubName("Свой");
    EXPECT_EQ(param->LiftParamName(), "Свой");
}

TEST_F(DeviceStateTexts, Rs485AddressOfSerialLifts) {
    const struct {
        std::uint8_t Kind;
        std::uint32_t Attrib;
        std::uint8_t SerialType, Adr, Adr485;
        bool Own;
        int Address;
    } cases[] = {
        {0, AttribBit::SerialLift, 0, 12, 0, true, 12},
        {0, AttribBit::SerialLift, 0, 12, 12, true, 12},
        {0, AttribBit::SerialLift, 0, 12, 30, false, 0},
        {0, AttribBit::SerialLift, 1, 12, 0, false, 0},
        {0, AttribBit::LiftControllerPolled, 0, 12, 0, false, 0},
        {1, AttribBit::SerialLift, 0, 12, 0, false, 0},
    };
    // Only a kind 0 serial lift of serial type 0 has its own address. An Adr485 of 0 or equal to
    // Adr means Adr, 12, is used. A different Adr485 of 30 gives 0, as do the other type, kind and
    // attribute.
    for (const auto& c : cases) {
        auto p = Point(c.Kind);
        p->Attrib = c.Attrib;
        p->KindArea.SetSerialType(c.SerialType);
        p->Adr = c.Adr;
        p->KindArea.Adr485 = c.Adr485;
        EXPECT_EQ(p->IsOwnRs485Address(), c.Own);
        EXPECT_EQ(p->Rs485Address(), c.Address);
    }
}

TEST_F(DeviceStateTexts, ModelA2) {
    auto p = Point(0);
    // Model code 0xA2 counts only on the kind 0 record; the kind 5 record with the same code does
    // not.
    EXPECT_FALSE(p->IsModelA2());
    p->ModelCode = 0xA2;
    EXPECT_TRUE(p->IsModelA2());
    auto q = Point(5);
    q->ModelCode = 0xA2;
    EXPECT_FALSE(q->IsModelA2());
}
