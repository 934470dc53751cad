/*
 * Holds the fixed facts of each device kind and answers questions about single objects from their
 * Attrib word and a few other fields. The Kinds table is indexed by the kind number, and each row
 * gives two names, the control-program keyword and a set of KindGroup bits. The Is...Kind
 * functions test one group bit through InGroup. For a kind past the table, the name functions
 * return "unknown" texts and KindKeyword returns nullptr. The Point... and attribute functions
 * combine kind checks with AttribBit tests.
 */
#include "core/record/device_kinds.h"

#include "core/record/point_bits.h"

namespace {

// One bit per group, so a kind can belong to any mix of groups through a single Groups byte.
enum KindGroup : std::uint8_t {
    Line = 0x01,
    Network = 0x02,
    Polled = 0x04,
    NeedsSource = 0x08,
    SourcePage = 0x10,
    StateTexts = 0x20,
    AlwaysVisible = 0x40,
};

struct KindInfo {
    const char* ShortName;
    const char* LongName;
    const char* Keyword;
    std::uint8_t Groups;
};

// Rows must stay in kind-number order, because every lookup indexes this array directly by the
// Type byte. Kinds 4 and 7 share the keyword "Qem", so their proposed program names come from one
// numbering sequence. Kind 23 has no keyword, so ProposeProgName returns "" for it.
constexpr KindInfo Kinds[DeviceKindCount] = {
    {"ЖРН(Л)", "Блок дисп. контроля", "Lift", Line | Polled | AlwaysVisible},
    {"Темпер.", "Температурный датчик", "Temperature", NeedsSource | SourcePage | AlwaysVisible},
    {"Охрана", "Охранный датчик", "Ohrana", NeedsSource | SourcePage | StateTexts | AlwaysVisible},
    {"Парам.", "Параметр лифта", "LParam", NeedsSource | SourcePage},
    {"ЧЭМ-Л", "Управление освещением (ЧЭМ-Л)", "Qem", NeedsSource | SourcePage | AlwaysVisible},
    {"ЦЛЮ", "Блок голосовой связи", "Cly", NeedsSource | SourcePage | AlwaysVisible},
    {"ШЛВ", "Блок аналоговых датчиков", "Wlv", Line | Polled},
    {"ЧЭМ", "Блок информационно-управляющий", "Qem", Line | Polled},
    {"ФЩТ", "Концентратор контактных датчиков", "Fqt", Line | Polled},
    {"Индик.", "Индикатор", "Ind", SourcePage | StateTexts | AlwaysVisible},
    {"Парам.", "Аналоговый Параметр", "Aparam", SourcePage | AlwaysVisible},
    {"Тумблер", "Управляемый переключатель", "Tumbler", SourcePage | StateTexts | AlwaysVisible},
    {"ЗХРЛ", "Блок передачи данных дуплексный", "Zxrl", Line | Polled},
    {"ЖЮ-1", "Измеритель уровня", "Jq", Line | Polled},
    {"ЩЛН-РЦ", "Указатель извещатель ручной-РЦ", "Qln", Line | Polled | AlwaysVisible},
    {"Картинка", "Программируемая картинка", "Pict", AlwaysVisible},
    {"Дат.дыма", "Дымовой датчик", "Smoke", NeedsSource | SourcePage | StateTexts | AlwaysVisible},
    {"Сет.оборуд.", "Сетевое оборудование", "Ping", Network | StateTexts},
    {"ФЩТ-Е", "Блок ФЩТ-Ethernet", "Fqte", Network | Polled | StateTexts},
    {"ФЩТ-С", "Концентратор ФЩТ-С", "Fqts", Line | Polled},
    {"Упр. ЧЭМ", "Тумблер управления каналом ЧЭМ", "TumblerQem", NeedsSource | SourcePage | AlwaysVisible},
    {"ТМ-ЗОРВА", "Контроллер ТМ-ЗОРВА", "TouchMemory", NeedsSource | SourcePage | StateTexts},
    {"ЮНТ", "Блок экстренной связи", "YntLcz", Line | Polled | AlwaysVisible},
    {"ЛЦЗ", "Блок пульта управления", nullptr, Line | Polled},
};

// A kind past the table belongs only to AlwaysVisible. It is then never line, network or polled,
// and it cannot be hidden.
constexpr std::uint8_t UnknownGroups = AlwaysVisible;

bool InGroup(std::uint8_t kind, std::uint8_t group) {
    // The range check comes before the array read, so any byte value is accepted.
    const std::uint8_t groups = kind < DeviceKindCount ? Kinds[kind].Groups : UnknownGroups;
    return (groups & group) != 0;
}

} // namespace

const char* KindShortName(std::uint8_t kind) {
    return kind < DeviceKindCount ? Kinds[kind].ShortName : "Неизв.";
}

const char* KindLongName(std::uint8_t kind) {
    return kind < DeviceKindCount ? Kinds[kind].LongName : "Неизвестное оборудование";
}

const char* KindKeyword(std::uint8_t kind) {
    return kind < DeviceKindCount ? Kinds[kind].Keyword : nullptr;
}

bool IsLineKind(std::uint8_t kind) {
    return InGroup(kind, Line);
}
bool IsNetworkKind(std::uint8_t kind) {
    return InGroup(kind, Network);
}
bool IsPolledKind(std::uint8_t kind) {
    return InGroup(kind, Polled);
}
bool NeedsDataSourceKind(std::uint8_t kind) {
    return InGroup(kind, NeedsSource);
}
bool HasDataSourceKind(std::uint8_t kind) {
    return InGroup(kind, SourcePage);
}
bool HasStateTextsKind(std::uint8_t kind) {
    return InGroup(kind, StateTexts);
}
bool IsAlwaysVisibleKind(std::uint8_t kind) {
    return InGroup(kind, AlwaysVisible);
}

const char* PointKindShortName(std::uint8_t kind, std::uint32_t attrib) {
    // Only kind 0 changes its short name with the Attrib word; every other kind uses the table
    // name.
    if (kind == KindLiftBlock)
        return (attrib & AttribBit::LiftControllerPolled) ? "ЖРН-Л" : "ЖРН";
    return KindShortName(kind);
}

bool PointIsShown(std::uint32_t attrib, bool mapMove, bool mapEditPoint) {
    // While the map is in move or edit-object mode, hidden objects are drawn too, so they can
    // still be picked.
    return mapMove || mapEditPoint || (attrib & AttribBit::Shown) != 0;
}

bool PointHasLiftState(std::uint8_t kind, std::uint32_t attrib, std::uint8_t jrnAlarm1,
                       std::uint8_t jrnAlarm2) {
    if (kind != KindLiftBlock)
        return false;
    // A polled lift controller or a serial lift is enough, whatever the alarm bytes say.
    if (attrib & (AttribBit::LiftControllerPolled | AttribBit::SerialLift))
        return true;
    // Example: with neither bit set and no four temperature sensors, jrnAlarm1 = 9 gives 9 & 7 =
    // 1, so the answer is true; jrnAlarm1 = 8 gives 0, and the answer then depends on jrnAlarm2.
    return (attrib & AttribBit::FourTemperatures) == 0 && ((jrnAlarm1 & 7) != 0 || (jrnAlarm2 & 7) != 0);
}

bool IsSerialLift(std::uint32_t attrib) {
    return (attrib & AttribBit::SerialLift) != 0;
}

bool HasInputTable(std::uint32_t attrib) {
    return (attrib & AttribBit::InputTable) != 0;
}

bool IsHoist(std::uint32_t attrib) {
    return (attrib & AttribBit::Hoist) != 0;
}

bool HasFaultSensors(std::uint32_t attrib) {
    // True only when all three bits are clear; any one of them takes the block's own inputs away
    // from fault sensing.
    return (attrib &
            (AttribBit::LiftControllerPolled | AttribBit::SerialLift | AttribBit::FourTemperatures)) == 0;
}

bool PointIsFrjBlock(std::uint32_t attrib, std::uint8_t firmwareVersion) {
    // Example: version 100 with the polled bit gives true; version 99 gives false.
    return (attrib & AttribBit::LiftControllerPolled) != 0 && firmwareVersion > 99;
}

// Example: for kind 0, if nameTaken accepts "Lift1" and refuses "Lift2", the result is "Lift2".
// Each candidate is the keyword followed by a decimal counter starting at 1.
std::string ProposeProgName(std::uint8_t kind, const std::function<bool(std::string_view)>& nameTaken) {
    const char* keyword = KindKeyword(kind);
    if (!keyword)
        return {};
    for (unsigned n = 1;; ++n) {
        std::string name = keyword + std::to_string(n);
        if (!nameTaken(name))
            return name;
    }
}
