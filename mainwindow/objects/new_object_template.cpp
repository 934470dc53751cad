/*
 * Builds the defaults a new object starts from. ResetNewObjectTemplate sets the values shared by
 * all kinds, and AddKindDefaults then lays kind-specific caption offsets, texts and network
 * settings over them. KindStartsUnnamed says which kinds drop the fresh name. The caller applies
 * these in that order and sets Kind and Attrib itself.
 */
#include "mainwindow/objects/new_object_template.h"

#include "core/map/map_page_names.h"
#include "core/record/device_kinds.h"

TNewObjectTemplate ResetNewObjectTemplate(std::int32_t left, std::int32_t top) {
    TNewObjectTemplate t;
    t.Left = left;
    t.Top = top;
    t.Adr = 255;
    t.PulseWidth = 1;
    t.Porog = 78; // threshold -50
    t.Attem = 10;
    t.MicVolume = t.AuxVolume = t.MicVolumeMO = t.AuxVolumeMO = 8192;
    t.Sound = 1;
    t.K = 1.0f;
    t.Template = "%d";
    // Each call takes a new name, so every reset names the next object anew.
    t.Name = MakeNewObjectName();
    return t;
}

// The kinds are given as raw numbers, not the Kind constants used elsewhere, and are compared with
// the kind byte as it is.
bool KindStartsUnnamed(std::uint8_t kind) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
    case 15:
    case 16:
    case 20:
    case 21:
        return true;
    default:
        return false;
    }
}

namespace {

// Both network kinds share the caption offset, the reachability texts and the starting IP. Only
// the sub-name, period and timeout differ between them.
void NetworkDefaults(TNewObjectTemplate& t, const char* subName, std::int32_t period, std::int32_t timeOut) {
    t.Displacement = -16;
    t.TextNorma = "Доступен по сети";
    t.TextAlarm = "Недоступен по сети";
    t.SubName = subName;
    t.Period = period;
    t.TimeOut = timeOut;
    t.IP = "192.168.1.1";
}

} // namespace

void AddKindDefaults(TNewObjectTemplate& t, std::uint8_t kind) {
    switch (kind) {
    case KindTemperatureSensor:
    case KindLiftParameter:
        t.Displacement = -8;
        t.DisplacementY = 2;
        break;
    case KindSecurityLoop:
        t.TextNorma = "Дверь закрыта";
        t.TextAlarm = "Дверь открыта";
        t.SubName = "Вход в машинное помещение";
        break;
    case KindAnalogBlock:
    case KindIndicationBlock:
    case KindConcentrator:
    case KindDuplexBlock:
    case KindLevelMeter:
    case KindManualCallPoint:
    case KindEmergencyBlock:
        t.Displacement = -4;
        break;
    case KindAnalogParameter:
        t.Displacement = 4;
        t.DisplacementY = -19;
        t.OnlyPositive = 1;
        break;
    case KindSmokeSensor:
        t.TextNorma = "Норма";
        t.TextAlarm = "Обнаружен дым";
        t.SubName = "Дымовой датчик";
        break;
    case KindNetworkDevice:
        // Network equipment gets period 5000 and timeout 2000; the access block below gets 2000
        // and 200.
        NetworkDefaults(t, "Сетевое оборудование", 5000, 2000);
        break;
    case KindAccessBlock:
        NetworkDefaults(t, "Блок ФЩТ-Е", 2000, 200);
        break;
    case KindSensorConcentrator:
    case KindControlPanel:
        t.Displacement = -16;
        break;
    case KindKeyReader:
        t.Displacement = -4;
        t.SubName = "Дверь машинного помещения";
        t.TMNumber = 1;
        t.CntTime = 60;
        break;
    // Kinds not listed keep only the common defaults from the reset.
    default:
        break;
    }
}
