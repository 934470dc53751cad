// The hint and state picture of a lift block (kind 0).
#include "core/record/graph_point.h"
#include "core/settings/settings.h"
#include "devicestate/device_state.h"
#include "devicestate/kmz_texts.h"
#include "devicestate/point_hint_job.h"
#include "devicestate/serial_lift_texts.h"

namespace {

using namespace StateBit;
using namespace AttribBit;

// Added to each picture number that has a with-passenger variant when NewState holds the passenger
// bit; for example, door open 6 becomes 20.
constexpr std::int32_t PassengerOffset = 14;
// Bit of KindArea.FaultBits that DerivePassenger reads for a polled non-serial lift with a
// passenger sensor.
constexpr std::uint8_t FaultPassengerBit = 0x20;
// Bit of SerialStatus that reports a passenger for serial type 0.
constexpr std::uint8_t SerialPassengerBit = 0x40;
constexpr std::uint8_t LiftFlagStopButton = 0x20;
// When the low 4 bits of LiftMode equal this value, a stopped lift shows picture 10 and only the
// mode text.
constexpr unsigned ModePowerOff = 8;
// NormalHint shows this serial type 0 code as the dispatch relay being in order. With floor 0, any
// code below it gives the service-mode text.
constexpr std::uint8_t DispatchRelayFault = 254;
// While the startup mute counter is below this, a non-inverted sensor with the fault bit clear
// sets the passenger bit. From then on, that case leaves the bit as it was.
constexpr std::int32_t PassengerMuteLimit = 10;

// Snapshot of the point's attributes and NewState together with the flags the hint code tests
// again and again.
struct LiftView {
    std::uint32_t Attrib;
    std::uint32_t State; // NewState
    bool Serial;
    bool Hoist;
    std::uint8_t SerialType;
};

LiftView ViewOf(const TGraphPoint& p) {
    LiftView v;
    v.Attrib = p.Attrib;
    v.State = p.NewState;
    v.Serial = (v.Attrib & SerialLift) != 0;
    v.Hoist = (v.Attrib & Hoist) != 0;
    v.SerialType = p.KindArea.GetSerialType();
    return v;
}

void SetPassenger(TGraphPoint& p, bool on) {
    if (on)
        p.NewState |= Passenger;
    else
        p.NewState &= ~Passenger;
}

// The passenger bit of NewState, from the sensor the lift reports it by.
void DerivePassenger(HintJob& job, const LiftView& v) {
    TGraphPoint& p = job.P;
    const TKindArea& k = p.KindArea;
    const bool sensor = (v.Attrib & PassengerSensor) != 0;
    // For serial type 0 without a sensor the bit is cleared. With a sensor, a nonzero status
    // decides by bit 0x40, and status 0 leaves the bit unchanged.
    if (v.Serial && v.SerialType == 0) {
        if (!sensor)
            SetPassenger(p, false);
        else if (const std::uint8_t status = k.SerialStatus; status != 0)
            SetPassenger(p, (status & SerialPassengerBit) != 0);
        return;
    }
    // Other serial types and input-table lifts keep whatever passenger bit they already have.
    if (v.Serial || (v.Attrib & InputTable) != 0)
        return;
    if (!sensor || (v.Attrib & LiftControllerPolled) == 0) {
        SetPassenger(p, false);
        return;
    }
    // Not inverted: fault bit set gives no passenger; clear gives a passenger while the mute
    // counter is below 10 and is otherwise unchanged. Inverted: bit set gives a passenger, clear
    // gives none.
    const bool inverted = (v.Attrib & PassengerInverted) != 0;
    if ((k.FaultBits & FaultPassengerBit) != 0)
        SetPassenger(p, inverted);
    else if (inverted)
        SetPassenger(p, false);
    else if (job.Context.StartupMuteCounter < PassengerMuteLimit)
        SetPassenger(p, true);
}

// The stop and fault text of a lift (states stopped and faulty).
void BuildLiftHint(HintJob& job, const LiftView& v) {
    TGraphPoint& p = job.P;
    const TKindArea& k = p.KindArea;
    // Only a non-serial lift gets the stopped text; a serial lift starts with an empty hint.
    if ((v.State & Stopped) != 0 && !v.Serial) {
        // A powered-off lift shows the mode text alone and skips the fault text even when Fault is
        // set.
        if ((k.LiftMode & 15) == ModePowerOff) {
            job.Hint.Set(p.LiftModeText());
            return;
        }
        job.Hint.Set("Лифт остановлен: ");
        job.Hint.Append(p.LiftModeText());
    } else {
        job.Hint.Set("");
    }
    // Without Fault, the stopped or empty text built above is the result.
    if ((v.State & Fault) == 0)
        return;
    // Set replaces any stopped text, so a faulty lift shows the fault heading instead.
    job.Hint.Set(v.Hoist ? "Подъемник неисправен: " : "Лифт неисправен: ");
    if (v.Serial && v.SerialType == 3) {
        // The high byte comes from SerialFault[0] and the low byte from SerialStatus, and each set
        // bit adds one line. For example, 0x01 and 0x04 give 0x0104, which adds lines for bits 2
        // and 8.
        const unsigned word = static_cast<unsigned>(k.SerialFault[0]) << 8 | k.SerialStatus;
        for (unsigned bit = 0; bit < 16; ++bit) {
            if ((word >> bit & 1u) == 0)
                continue;
            job.Hint.Append("\n");
            job.Hint.Append(FaultBitText(bit));
        }
        return;
    }
    if (v.Serial && v.SerialType == 4) {
        // Bit 7 of the state comes from InputBitsHigh and its low four bits from SerialFault[0].
        // The 16-bit code is SerialFault[1] high and FaultBits low.
        const auto state = static_cast<std::uint8_t>((k.InputBitsHigh & 0x80) | (k.SerialFault[0] & 0x0F));
        const auto code = static_cast<std::uint16_t>(k.SerialFault[1] << 8 | k.FaultBits);
        job.Hint.Append(LiftModeText(state, code));
        return;
    }
    const std::uint8_t fault = k.FaultBits;
    if (v.Serial && v.SerialType == 0) {
        // Code 0 with any of the low three bits of GetKmzOhrana set is reported as the dispatch
        // relay instead of a KMZ text.
        if (fault == 0 && (k.GetKmzOhrana() & 7) != 0) {
            job.Hint.Append("Реле диспетчеризации");
        } else {
            job.Hint.Append(KmzTexts.Text(fault));
            // The numeric code follows the text only while the MapPuskoNal setting is on.
            if (MapPuskoNal.load())
                job.Hint.Append("\nОшибка: " + std::to_string(fault));
        }
        return;
    }
    if (v.Serial && v.SerialType == 1) {
        job.Hint.Append(fault != 0 ? SerialAlarmText(fault) : "Авария лифта...");
        return;
    }
    // Non-serial lifts and serial types without a branch above use the point's fault text. Its ';'
    // separators, and any in the whole hint, become line breaks.
    job.Hint.Append("\n");
    job.Hint.Append(p.LiftFaultText());
    std::string text = job.Hint.Text();
    for (char& c : text)
        if (c == ';')
            c = '\n';
    job.Hint.Set(text);
}

void StoppedHint(HintJob& job, const LiftView& v, std::int32_t passenger) {
    BuildLiftHint(job, v);
    // Gives picture 10 for the power-off mode, and otherwise the stopped picture 3 plus the
    // passenger offset.
    job.Picture = (job.P.KindArea.LiftMode & 15) == ModePowerOff ? 10 : 3 + passenger;
}

// Normal state; a serial lift says more.
void NormalHint(HintJob& job, const LiftView& v, std::int32_t passenger) {
    TGraphPoint& p = job.P;
    const TKindArea& k = p.KindArea;
    // Sets the default text and picture. Only a serial lift refines the text below, and the
    // picture stays.
    job.Hint.Set(v.Hoist ? "Подъемник обесточен..." : "Всё в норме");
    job.Picture = 7 + passenger;
    if (!v.Serial)
        return;
    // For serial type 0 with status 0, floor 0 and a code below 254 mean service mode. A fault
    // already handled, or any code other than 254, shows that code's KMZ text.
    if (v.SerialType == 0 && k.SerialStatus == 0) {
        const std::uint8_t fault = k.FaultBits;
        if (k.Floor == 0 && fault < DispatchRelayFault)
            job.Hint.Set("Лифт в сервисном режиме...\nЭтаж неизвестен...");
        else if ((p.HandledState & Fault) != 0)
            job.Hint.Set(KmzTexts.Text(fault));
        else if (fault == DispatchRelayFault)
            job.Hint.Set("Реле диспетчеризации: Норма");
        else
            job.Hint.Set(KmzTexts.Text(fault));
    } else if (v.SerialType == 1) {
        // Serial type 1 adds the mode text of SerialStatus on a second line.
        job.Hint.Append("\n");
        job.Hint.Append(SerialModeText(k.SerialStatus));
    }
}

// True when neither polled nor serial, and either the lift has four temperatures or none of its
// four journal fields has any of the low three bits set.
bool HasNoLiftState(const TGraphPoint& p, const LiftView& v) {
    if ((v.Attrib & LiftControllerPolled) != 0 || v.Serial)
        return false;
    if ((v.Attrib & FourTemperatures) != 0)
        return true;
    const TKindArea& k = p.KindArea;
    return ((k.JrnAlarm1 | k.JrnAlarm2 | k.JrnOpen | k.JrnMove) & 7) == 0;
}

} // namespace

void UpdateLiftBlockHint(HintJob& job) {
    TGraphPoint& p = job.P;
    if (job.Off()) {
        job.Hint.Set("Выключен");
        job.Picture = 8;
        return;
    }
    if (job.NotYetPolled()) {
        job.Hint.Set("Состояние неизвестно");
        job.Picture = 0;
        return;
    }
    if (job.NoAnswer()) {
        job.Hint.Set("Нет ответа от блока");
        job.Picture = 9;
        return;
    }
    // DerivePassenger writes NewState, so the view is taken again after it. A view taken before
    // would miss the new passenger bit.
    DerivePassenger(job, ViewOf(p));
    const LiftView v = ViewOf(p);
    const std::int32_t passenger = (v.State & Passenger) != 0 ? PassengerOffset : 0;
    const bool blink = job.Context.Blink != 0;

    // Branches run in priority order: car call, machine-room call, nothing to show, mains lost,
    // stopped, stop button, fault, moving, door, stopped again, no movement, then normal.
    if (job.ShowsCall(CarCall)) {
        job.Hint.Set(v.Hoist ? "Вызов от подъемника" : "Вызов из лифта");
        job.Picture = 1 + passenger;
    } else if (job.ShowsCall(MachineRoomCall)) {
        // Without lift state, the call picture has no passenger variant.
        if (p.HasLiftState()) {
            job.Hint.Set("Вызов из машинного помещения");
            job.Picture = 12 + passenger;
        } else {
            job.Hint.Set("Вызов");
            job.Picture = 12;
        }
    } else if (HasNoLiftState(p, v)) {
        job.Hint.Set("Всё в норме");
        job.Picture = 13;
    } else if ((v.State & MainsLost) != 0) {
        job.Hint.Set(v.Hoist ? "Отсутствует питание ~220 Вольт ..." : "Снято питание с лифта ...");
        job.Picture = 10;
    } else if ((v.State & Stopped) != 0 && !blink) {
        StoppedHint(job, v, passenger);
    } else if ((v.State & StopButton) != 0) {
        job.Hint.Set("Нажата кнопка СТОП");
        job.Picture = 2 + passenger;
    } else if ((v.State & Fault) != 0) {
        BuildLiftHint(job, v);
        job.Picture = 4 + passenger;
    } else if ((v.State & Moving) != 0) {
        if (!v.Hoist) {
            job.Hint.Set("Кабина в движении");
            job.Picture = 5 + passenger;
        } else if (p.IsFrjBlock() && (p.KindArea.LiftFlags & LiftFlagStopButton) != 0) {
            job.Hint.Set("Нажата кнопка СТОП");
            job.Picture = 2 + passenger;
        } else {
            job.Hint.Set("Подъемник включен");
            job.Picture = 5 + passenger;
        }
    } else if ((v.State & DoorOpen) != 0) {
        job.Hint.Set("Дверь кабины открыта");
        job.Picture = 6 + passenger;
    } else if ((v.State & Stopped) != 0) {
        StoppedHint(job, v, passenger);
    } else if ((v.State & NoMovement) != 0) {
        job.Hint.Set("Всё в норме. Долго нет движения.");
        job.Picture = 11 + passenger;
    } else {
        NormalHint(job, v, passenger);
    }
}

void AppendLiftExtras(HintJob& job) {
    TGraphPoint& p = job.P;
    const LiftView v = ViewOf(p);
    const std::uint8_t floor = p.KindArea.Floor;
    // Only serial type 0 reports a floor. It is read as signed, so 0xFF shows as -1, and 0 is left
    // out.
    if (v.Serial && v.SerialType == 0 && floor != 0) {
        job.Hint.Append("\n");
        job.Hint.Append("Этаж " + std::to_string(static_cast<std::int8_t>(floor)));
    }
    // Panel fault lines appear only with the ShowTK setting on and the block not off.
    if (!ShowTK.load() || job.Off())
        return;
    const bool panel1 = p.IsPanel1Faulty();
    const bool panel2 = p.IsPanel2Faulty();
    // A block with lift state names its cab and machine-room panels. Other blocks name an external
    // panel and a built-in one, the built-in one by its sub-name when there is one.
    if (p.HasLiftState()) {
        if (panel1)
            job.Hint.AddLine("ПУ кабины лифта неисправно...");
        if (panel2)
            job.Hint.AddLine("ПУ машинного помещения неисправно...");
        return;
    }
    if (panel1)
        job.Hint.AddLine("Внешнее ПУ неисправно...");
    if (panel2) {
        const std::string sub = p.GetSubName();
        job.Hint.AddLine(sub.empty() ? "Встроенное ПУ неисправно..." : "Неисправно ПУ: " + sub);
    }
}
