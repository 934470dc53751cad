/*
 * Table-driven checks of Hint, which turns a lift point's attributes, new and handled state bits,
 * blink phase and record fields into a hint text and a PictureIndex. Each case builds a fresh
 * point with Attrib bit 0x40000000 always set, runs an optional Prepare step, calls Hint and
 * compares both outputs. The cases cover polled lift controllers, blocks without lift state,
 * passenger detection, serial protocols, control panel faults, the hint length limit and the
 * redraw request raised when the picture changes. The globals MapPuskoNal and ShowTK are switched
 * inside tests to reach their branches.
 */
#include "core/record/point_hint.h"

#include "core/record/point_bits.h"
#include "state_fixture.h"

#include <functional>
#include <vector>

namespace {

using Setup = std::function<void(TGraphPoint&)>;

// One row: a label for failure messages, the extra Attrib bits, NewState and HandledState, the
// blink phase (1 is lit, 0 is dark), an optional Prepare step that sets record fields, and the
// expected hint and picture.
struct LiftCase {
    const char* What;
    std::uint32_t Attrib; // besides "shown"
    std::uint32_t NewState;
    std::uint32_t HandledState;
    std::uint8_t Blink;
    Setup Prepare;
    std::string Hint;
    int Picture;
};

void Serial(TGraphPoint& p, std::uint8_t type) {
    p.KindArea.SetSerialType(type);
}

} // namespace

class LiftHint : public StateTest {
protected:
    // Each case gets its own new point, so no state, hint or passenger bit leaks from one row into
    // the next. Prepare runs after the state bits are set, so it can overwrite them.
    void Run(const std::vector<LiftCase>& cases) {
        for (const LiftCase& c : cases) {
            auto p = Point(0, "Лифт");
            p->Attrib = 0x40000000 | c.Attrib;
            p->NewState = c.NewState;
            p->HandledState = c.HandledState;
            if (c.Prepare)
                c.Prepare(*p);
            Hint(*p, c.Blink);
            EXPECT_EQ(p->GetHint(), c.Hint) << c.What;
            EXPECT_EQ(p->PictureIndex, c.Picture) << c.What;
        }
    }
};

// The rows form an order of precedence: SwitchedOff beats a call, NoAnswer beats CarCall, CarCall
// beats Fault, MainsLost beats Stopped, Moving beats DoorOpen, and DoorOpen beats NoMovement. A
// call held only in HandledState shows in the lit phase and falls back to normal picture 7 in the
// dark phase. Hoist attributes swap the texts but keep the pictures.
TEST_F(LiftHint, StatesOfAPolledLift) {
    const auto sensors = [](TGraphPoint& p) { p.KindArea.JrnAlarm1 = 1; };
    // The expected texts for these rows hold two fault lines. With Stopped, the dark phase keeps
    // stopped picture 3 and the lit phase shows fault picture 4; a hoist fault without Stopped
    // shows 4.
    const auto faultBit2 = [](TGraphPoint& p) {
        p.KindArea.FaultBits = 0x05;
        p.UseX = 0x05;
    };
    Run({
        {"off with a latched call",
         AttribBit::SwitchedOff | AttribBit::LiftControllerPolled,
         StateBit::CarCall,
         StateBit::CarCall,
         1,
         {},
         "Выключен",
         8},
        {"not yet polled", AttribBit::LiftControllerPolled, 0, 0, 0,
         [](TGraphPoint& p) {
             // With PollHistory all ones and no answers recorded, Hint gives the unknown state and
             // picture 0 rather than normal.
             p.PollHistory = 0xFF;
             p.AnswerHistory = 0;
         },
         "Состояние неизвестно", 0},
        {"no answer",
         AttribBit::LiftControllerPolled,
         StateBit::NoAnswer | StateBit::CarCall,
         0,
         0,
         {},
         "Нет ответа от блока",
         9},
        {"car call",
         AttribBit::LiftControllerPolled,
         StateBit::CarCall | StateBit::Fault,
         StateBit::CarCall,
         0,
         {},
         "Вызов из лифта",
         1},
        {"latched car call, lit phase",
         AttribBit::LiftControllerPolled,
         0,
         StateBit::CarCall,
         1,
         {},
         "Вызов из лифта",
         1},
        {"latched car call, dark phase",
         AttribBit::LiftControllerPolled,
         0,
         StateBit::CarCall,
         0,
         {},
         "Всё в норме",
         7},
        {"hoist call",
         AttribBit::LiftControllerPolled | AttribBit::Hoist,
         StateBit::CarCall,
         0,
         0,
         {},
         "Вызов от подъемника",
         1},
        {"machine-room call",
         AttribBit::LiftControllerPolled,
         StateBit::MachineRoomCall,
         0,
         0,
         {},
         "Вызов из машинного помещения",
         12},
        {"power lost",
         AttribBit::LiftControllerPolled,
         StateBit::MainsLost | StateBit::Stopped,
         0,
         0,
         {},
         "Снято питание с лифта ...",
         10},
        {"hoist power lost",
         AttribBit::LiftControllerPolled | AttribBit::Hoist,
         StateBit::MainsLost,
         0,
         0,
         {},
         "Отсутствует питание ~220 Вольт ...",
         10},
        {"stopped, dark phase", AttribBit::LiftControllerPolled, StateBit::Stopped | StateBit::StopButton, 0,
         0, [](TGraphPoint& p) { p.KindArea.LiftMode = 3; }, "Лифт остановлен: Устройство безопасности", 3},
        {"stopped, lit phase",
         AttribBit::LiftControllerPolled,
         StateBit::Stopped | StateBit::StopButton,
         0,
         1,
         {},
         "Нажата кнопка СТОП",
         2},
        {"stopped alone, lit phase",
         AttribBit::LiftControllerPolled,
         StateBit::Stopped,
         0,
         1,
         {},
         "Лифт остановлен: Все в порядке",
         3},
        {"stopped in mode 8", AttribBit::LiftControllerPolled, StateBit::Stopped, 0, 0,
         [](TGraphPoint& p) { p.KindArea.LiftMode = 8; }, "Лифт обесточен", 10},
        {"stopped and faulty, dark phase", AttribBit::LiftControllerPolled,
         StateBit::Stopped | StateBit::Fault, 0, 0, faultBit2,
         "Лифт неисправен: \nВне зоны точной остановки (303)\nСостояние блокировки (249)", 3},
        {"stopped and faulty, lit phase", AttribBit::LiftControllerPolled,
         StateBit::Stopped | StateBit::Fault, 0, 1, faultBit2,
         "Лифт неисправен: \nВне зоны точной остановки (303)\nСостояние блокировки (249)", 4},
        {"hoist faulty", AttribBit::LiftControllerPolled | AttribBit::Hoist, StateBit::Fault, 0, 0, faultBit2,
         "Подъемник неисправен: \nВне зоны точной остановки (303)\nСостояние блокировки (249)", 4},
        {"moving",
         AttribBit::LiftControllerPolled,
         StateBit::Moving | StateBit::DoorOpen,
         0,
         0,
         {},
         "Кабина в движении",
         5},
        {"hoist on",
         AttribBit::LiftControllerPolled | AttribBit::Hoist,
         StateBit::Moving,
         0,
         0,
         {},
         "Подъемник включен",
         5},
        {"hoist dispatch block with STOP", AttribBit::LiftControllerPolled | AttribBit::Hoist,
         StateBit::Moving, 0, 0,
         [](TGraphPoint& p) {
             // On a hoist with this firmware value and LiftFlags 0x20, a Moving state shows the
             // STOP text and picture 2 instead of the hoist being on.
             p.FirmwareVersion = 100;
             p.KindArea.LiftFlags = 0x20;
         },
         "Нажата кнопка СТОП", 2},
        {"door open",
         AttribBit::LiftControllerPolled,
         StateBit::DoorOpen | StateBit::NoMovement,
         0,
         0,
         {},
         "Дверь кабины открыта",
         6},
        {"no movement",
         AttribBit::LiftControllerPolled,
         StateBit::NoMovement,
         0,
         0,
         {},
         "Всё в норме. Долго нет движения.",
         11},
        {"normal", AttribBit::LiftControllerPolled, 0, 0, 0, {}, "Всё в норме", 7},
        {"hoist normal",
         AttribBit::LiftControllerPolled | AttribBit::Hoist,
         0,
         0,
         0,
         {},
         "Подъемник обесточен...",
         7},
        {"fault sensors without a controller", 0, StateBit::Fault, 0, 0,
         [&sensors](TGraphPoint& p) {
             // Without LiftControllerPolled, the fault text comes from block inputs: JrnAlarm1 1
             // and InputBits 0x08 give one fault sensor line and picture 4.
             sensors(p);
             p.KindArea.InputBits = 0x08;
         },
         "Лифт неисправен: \nДатчик неисправности 1", 4},
    });
}

// Without LiftControllerPolled, normal is picture 13, not 7. Fault and Stopped show nothing even
// with Attrib bit 11 and JrnAlarm1 30. JrnOpen 2 lets DoorOpen show, and a machine-room call,
// whether latched in the lit phase or alongside Passenger, gives the short call text with picture
// 12.
TEST_F(LiftHint, BlocksWithoutLiftState) {
    Run({
        {"nothing connected", 0, StateBit::Fault | StateBit::Stopped, 0, 0, {}, "Всё в норме", 13},
        {"four temperatures", 1u << 11, StateBit::Fault, 0, 0,
         [](TGraphPoint& p) { p.KindArea.JrnAlarm1 = 30; }, "Всё в норме", 13},
        {"door input only", 0, StateBit::DoorOpen, 0, 0, [](TGraphPoint& p) { p.KindArea.JrnOpen = 2; },
         "Дверь кабины открыта", 6},
        {"latched machine-room call, lit phase", 0, 0, StateBit::MachineRoomCall, 1, {}, "Вызов", 12},
        {"latched machine-room call, dark phase", 0, 0, StateBit::MachineRoomCall, 0, {}, "Всё в норме", 13},
        {"machine-room call with a passenger bit",
         0,
         StateBit::MachineRoomCall | StateBit::Passenger,
         0,
         0,
         {},
         "Вызов",
         12},
    });
}

// FaultBits bit 5 serves as the passenger sensor: clear means a passenger for a normal sensor, and
// set means one for PassengerInverted. Hint rewrites the Passenger bit to match, so a preset bit
// alone does not give picture 21. Other states move to passenger pictures: door 20, car call 15,
// machine room 26, no movement 25. With an input table and an ABLIFT, a serial lift with status 0,
// or serial type 1, the preset bit is kept instead.
TEST_F(LiftHint, PassengerInTheCar) {
    const auto faultBit5 = [](TGraphPoint& p) { p.KindArea.FaultBits = 0x20; };
    Run({
        {"normal sensor, bit 5 clear",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor,
         0,
         0,
         0,
         {},
         "Всё в норме",
         21},
        {"normal sensor, bit 5 set", AttribBit::LiftControllerPolled | AttribBit::PassengerSensor,
         StateBit::Passenger, 0, 0, faultBit5, "Всё в норме", 7},
        {"inverted sensor, bit 5 set",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor | AttribBit::PassengerInverted, 0, 0, 0,
         faultBit5, "Всё в норме", 21},
        {"inverted sensor, bit 5 clear",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor | AttribBit::PassengerInverted,
         StateBit::Passenger,
         0,
         0,
         {},
         "Всё в норме",
         7},
        {"no sensor", AttribBit::LiftControllerPolled, StateBit::Passenger, 0, 0, {}, "Всё в норме", 7},
        {"no controller",
         AttribBit::PassengerSensor | (1u << 11),
         StateBit::Passenger,
         0,
         0,
         {},
         "Всё в норме",
         13},
        {"door open",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor,
         StateBit::DoorOpen,
         0,
         0,
         {},
         "Дверь кабины открыта",
         20},
        {"car call",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor,
         StateBit::CarCall,
         0,
         0,
         {},
         "Вызов из лифта",
         15},
        {"machine-room call",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor,
         StateBit::MachineRoomCall,
         0,
         0,
         {},
         "Вызов из машинного помещения",
         26},
        {"no movement",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor,
         StateBit::NoMovement,
         0,
         0,
         {},
         "Всё в норме. Долго нет движения.",
         25},
        {"foreign lift keeps the bit",
         AttribBit::LiftControllerPolled | AttribBit::PassengerSensor | AttribBit::InputTable,
         StateBit::Passenger, 0, 0, [](TGraphPoint& p) { p.SetAblift(ABLIFT()); }, "Всё в норме", 21},
        {"serial sensor", AttribBit::SerialLift | AttribBit::PassengerSensor, 0, 0, 0,
         [](TGraphPoint& p) { p.KindArea.SerialStatus = 0x41; }, "Всё в норме", 21},
        {"serial sensor, status 0 keeps the bit",
         AttribBit::SerialLift | AttribBit::PassengerSensor,
         StateBit::Passenger,
         0,
         0,
         {},
         "Лифт в сервисном режиме...\nЭтаж неизвестен...",
         21},
        {"serial without sensor", AttribBit::SerialLift, StateBit::Passenger, 0, 0,
         [](TGraphPoint& p) { p.KindArea.SerialStatus = 0x41; }, "Всё в норме", 7},
        {"serial type 1 keeps the bit", AttribBit::SerialLift, StateBit::Passenger, 0, 0,
         [](TGraphPoint& p) {
             Serial(p, 1);
             p.KindArea.SerialStatus = 1;
         },
         "Всё в норме\nРежим \"Нормальная работа\"", 21},
    });
}

// The third Hint argument gates passenger detection. At 10 the bit stays clear and the picture is
// 7; at 9 the bit is set and the picture is 21; a later call with 30 leaves both unchanged.
TEST_F(LiftHint, PassengerWaitsForTheStartUpMute) {
    auto p = Point(0);
    p->Attrib = 0x40000000 | AttribBit::LiftControllerPolled | AttribBit::PassengerSensor;
    Hint(*p, 0, 10);
    EXPECT_EQ(p->PictureIndex, 7);
    EXPECT_EQ(p->NewState & StateBit::Passenger, 0u);
    Hint(*p, 0, 9);
    EXPECT_EQ(p->PictureIndex, 21);
    EXPECT_NE(p->NewState & StateBit::Passenger, 0u);
    Hint(*p, 0, 30); // once set it stays while the mute runs
    EXPECT_EQ(p->PictureIndex, 21);
}

TEST_F(LiftHint, SerialLifts) {
    // Makes a Prepare step that sets the serial type, the fault byte and the floor byte, with the
    // floor 0 by default.
    const auto type = [](std::uint8_t t, std::uint8_t fault, std::uint8_t floor = 0) {
        return [=](TGraphPoint& p) {
            Serial(p, t);
            p.KindArea.FaultBits = fault;
            p.KindArea.Floor = floor;
        };
    };
    // For serial type 0, fault byte 0 gives the service-mode text, and floor 0 reads as an unknown
    // floor. Fault byte 254 gives the relay text, shortened when Fault is only in HandledState; 8
    // gives a mode text; 41 gives an error with its code. A floor byte of 0xFE is expected as
    // floor -2. Stopped keeps only the floor line with picture 3, and each Fault row shows picture
    // 4.
    Run({
        {"service mode", AttribBit::SerialLift, 0, 0, 0, type(0, 0),
         "Лифт в сервисном режиме...\nЭтаж неизвестен...", 7},
        {"relay norm", AttribBit::SerialLift, 0, 0, 0, type(0, 254, 3), "Реле диспетчеризации: Норма\nЭтаж 3",
         7},
        {"handled fault", AttribBit::SerialLift, 0, StateBit::Fault, 0, type(0, 254, 3),
         "Реле диспетчеризации\nЭтаж 3", 7},
        {"controller text", AttribBit::SerialLift, 0, 0, 0, type(0, 8, 0xFE), "Режим МП1\nЭтаж -2", 7},
        {"in normal mode", AttribBit::SerialLift, 0, 0, 0,
         [&type](TGraphPoint& p) {
             type(0, 8, 4)(p);
             p.KindArea.SerialStatus = 1;
         },
         "Всё в норме\nЭтаж 4", 7},
        {"faulty with its code", AttribBit::SerialLift, StateBit::Fault, 0, 0, type(0, 41, 5),
         "Лифт неисправен: Отсутствует 24В\nОшибка: 41\nЭтаж 5", 4},
        {"faulty relay loop", AttribBit::SerialLift, StateBit::Fault, 0, 0,
         [&type](TGraphPoint& p) {
             // With fault byte 0 and this SetKmzOhrana value, the fault is described as the relay
             // loop.
             type(0, 0, 5)(p);
             p.KindArea.SetKmzOhrana(0x82);
         },
         "Лифт неисправен: Реле диспетчеризации\nЭтаж 5", 4},
        {"stopped serial", AttribBit::SerialLift, StateBit::Stopped, 0, 0, type(0, 41, 5), "\nЭтаж 5", 3},
        {"type 1 mode", AttribBit::SerialLift, 0, 0, 0,
         [&type](TGraphPoint& p) {
             // For type 1, SerialStatus selects the mode text; in the alarm row below, fault byte
             // 7 appears as the floor number in the text.
             type(1, 0)(p);
             p.KindArea.SerialStatus = 0x0A;
         },
         "Всё в норме\nРежим \"РЕВИЗИЯ\"", 7},
        {"type 1 fault 0", AttribBit::SerialLift, StateBit::Fault, 0, 0, type(1, 0),
         "Лифт неисправен: Авария лифта...", 4},
        {"type 1 alarm", AttribBit::SerialLift, StateBit::Fault, 0, 0, type(1, 7),
         "Лифт неисправен: Несанкционированное открытие дверей шахты на площадке этажа номер 7", 4},
        {"type 2", AttribBit::SerialLift, StateBit::Fault, 0, 0, type(2, 0x1F),
         "Лифт неисправен: \nАвария 1F", 4},
        {"type 3", AttribBit::SerialLift, StateBit::Fault, 0, 0,
         [&type](TGraphPoint& p) {
             // For type 3, SerialStatus 1 and SerialFault[0] 0x08 each add a line under the fault
             // header.
             type(3, 0)(p);
             p.KindArea.SerialStatus = 0x01;
             p.KindArea.SerialFault[0] = 0x08;
         },
         "Лифт неисправен: \nНарушена цепь безопасности 1\nПерегрев мотора", 4},
        {"type 4", AttribBit::SerialLift, StateBit::Fault, 0, 0,
         [&type](TGraphPoint& p) {
             // For type 4, the fault byte 0x05 is printed as four digits, 0005, before its text.
             type(4, 0x05)(p);
             p.KindArea.SerialFault[0] = 0x02;
             p.KindArea.InputBitsHigh = 0x80;
         },
         "Лифт неисправен: 0005 Отсутствие потребления ДД", 4},
    });
    // With MapPuskoNal off, the same fault 41 loses its error code line, and with floor 0 no floor
    // line is added either.
    MapPuskoNal = false;
    Run({{"faulty without the code", AttribBit::SerialLift, StateBit::Fault, 0, 0, type(0, 41),
          "Лифт неисправен: Отсутствует 24В", 4}});
}

TEST_F(LiftHint, PanelFaultsNameAndSound) {
    // Makes a Prepare step that sets the two panel levels, the first for the car panel and the
    // second for the machine-room panel.
    const auto levels = [](std::uint8_t l1, std::uint8_t l2) {
        return [=](TGraphPoint& p) {
            p.Panel1Level = l1;
            p.Panel2Level = l2;
        };
    };
    // With ShowTK on, level 3 on panel 1 reports the car panel while 20 on panel 2 does not, and 3
    // and 4 report both. Panel text replaces the normal text, is appended after another state's
    // text without changing its picture, is left out when SwitchedOff, and 255 on both reads as
    // normal. Without a controller, block panel texts appear with picture 13. CaptionHidden adds
    // the point's name, and Sound 0 adds the sound-off line.
    ShowTK = true;
    Run({
        {"cabin panel replaces all well",
         AttribBit::LiftControllerPolled | AttribBit::CarPanel | AttribBit::MachineRoomPanel, 0, 0, 0,
         levels(3, 20), "ПУ кабины лифта неисправно...", 7},
        {"both panels", AttribBit::LiftControllerPolled | AttribBit::CarPanel | AttribBit::MachineRoomPanel,
         0, 0, 0, levels(3, 4), "ПУ кабины лифта неисправно...\nПУ машинного помещения неисправно...", 7},
        {"added to another state", AttribBit::LiftControllerPolled | AttribBit::MachineRoomPanel,
         StateBit::Moving, 0, 0, levels(3, 4), "Кабина в движении\nПУ машинного помещения неисправно...", 5},
        {"switched off", AttribBit::SwitchedOff | AttribBit::LiftControllerPolled | AttribBit::CarPanel, 0, 0,
         0, levels(3, 4), "Выключен", 8},
        {"not measured", AttribBit::LiftControllerPolled | AttribBit::CarPanel, 0, 0, 0, levels(255, 255),
         "Всё в норме", 7},
        {"block panels", AttribBit::CarPanel | AttribBit::MachineRoomPanel, 0, 0, 0, levels(3, 4),
         "Внешнее ПУ неисправно...\nВстроенное ПУ неисправно...", 13},
        {"named built-in panel", AttribBit::MachineRoomPanel, 0, 0, 0,
         [&levels](TGraphPoint& p) {
             // A SubName on the block changes the text to name the faulty panel.
             levels(3, 4)(p);
             p.SetSubName("Пульт");
         },
         "Неисправно ПУ: Пульт", 13},
        {"hidden caption, sound off", AttribBit::LiftControllerPolled | AttribBit::CaptionHidden, 0, 0, 0,
         [](TGraphPoint& p) { p.Sound = 0; }, "Всё в норме\nЛифт\nЗвук выключен", 7},
    });
    // With ShowTK off, the same panel levels add no text.
    ShowTK = false;
    Run({{"panels not shown", AttribBit::LiftControllerPolled | AttribBit::CarPanel, 0, 0, 0, levels(3, 4),
          "Всё в норме", 7}});
}

TEST_F(LiftHint, ATextThatDoesNotFitIsLeftOutWhole) {
    auto p = Point(0, "Лифт");
    p->Attrib = 0x40000000 | AttribBit::LiftControllerPolled | AttribBit::InputTable;
    p->NewState = StateBit::Fault;
    p->Sound = 0;
    ABLIFT ablift;
    // Every input gets a 30-letter name. With Alarms 0x0FFF, the joined alarm names run past the
    // hint limit, so the whole list is dropped, leaving only its line breaks and the sound-off
    // note for Sound 0.
    for (unsigned i = 0; i < ABLIFT::InputCount; ++i) {
        std::string name;
        for (int n = 0; n < 30; ++n)
            name += "Ъ";
        ablift.SetName(i, name);
    }
    ablift.Alarms = 0x0FFF;
    p->SetAblift(ablift);
    Hint(*p);
    EXPECT_EQ(p->GetHint(), "Лифт неисправен: \n\nЗвук выключен");

    // The record's own append keeps the same rule.
    std::string text;
    // The header has 17 letters, so 238 more make exactly 255, which fits. One letter more makes
    // 256, and the whole append is dropped, leaving the header alone.
    for (int n = 0; n < 255 - 17; ++n)
        text += "ы";
    p->SetHint("Лифт неисправен: ");
    p->AppendHint(text + "ы");
    EXPECT_EQ(p->GetHint(), "Лифт неисправен: ");
    p->AppendHint(text);
    EXPECT_EQ(p->GetHint(), "Лифт неисправен: " + text);
    p->SetHint("Всё в норме");
    // AddHintLine replaces the normal text outright; on any other text it adds a new line.
    p->AddHintLine("Строка");
    EXPECT_EQ(p->GetHint(), "Строка");
    p->AddHintLine("Ещё");
    EXPECT_EQ(p->GetHint(), "Строка\nЕщё");
}

TEST_F(LiftHint, PictureChangeAsksForARedraw) {
    auto p = Point(0);
    p->Attrib = 0x40000000 | AttribBit::LiftControllerPolled;
    // Clears any request left over from creating and setting up the point, so the check below sees
    // only what Hint raised.
    p->TakeRedrawRequest();
    Hint(*p);
    EXPECT_EQ(p->PictureIndex, 7);
    EXPECT_EQ(p->TakeRedrawRequest(), TGraphPoint::RedrawPicture);
    // The picture stays 7 this time, so no redraw is requested; the earlier take has already
    // cleared the first request.
    Hint(*p);
    EXPECT_EQ(p->TakeRedrawRequest(), 0);
}
