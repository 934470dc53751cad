#pragma once
// Device kinds 0..23 of map objects: their names, the control-program keyword and the kind groups that
// the rest of the program asks instead of comparing kind numbers. The per-object rules take the few
// record fields they read as plain values, so the device record answers through them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr int DeviceKindCount = 24;

// Kind numbers, the record's Type byte.
inline constexpr std::uint8_t KindLiftBlock = 0;         // "Блок дисп. контроля"
inline constexpr std::uint8_t KindTemperatureSensor = 1; // "Температурный датчик"
inline constexpr std::uint8_t KindSecurityLoop = 2;      // "Охранный датчик"
inline constexpr std::uint8_t KindLiftParameter = 3;     // "Параметр лифта"
inline constexpr std::uint8_t KindLightingControl = 4; // "Управление освещением (ЧЭМ-Л)"
inline constexpr std::uint8_t KindVoiceBlock = 5;      // "Блок голосовой связи"
inline constexpr std::uint8_t KindAnalogBlock = 6;     // "Блок аналоговых датчиков"
inline constexpr std::uint8_t KindIndicationBlock = 7; // "Блок информационно-управляющий"
inline constexpr std::uint8_t KindConcentrator = 8; // "Концентратор контактных датчиков"
inline constexpr std::uint8_t KindIndicator = 9;         // "Индикатор"
inline constexpr std::uint8_t KindAnalogParameter = 10;  // "Аналоговый Параметр"
inline constexpr std::uint8_t KindControlledSwitch = 11; // "Управляемый переключатель"
inline constexpr std::uint8_t KindDuplexBlock = 12; // "Блок передачи данных дуплексный"
inline constexpr std::uint8_t KindLevelMeter = 13; // "Измеритель уровня"
inline constexpr std::uint8_t KindManualCallPoint = 14; // "Указатель извещатель ручной-РЦ"
inline constexpr std::uint8_t KindProgramPicture = 15; // "Программируемая картинка"
inline constexpr std::uint8_t KindSmokeSensor = 16;    // "Дымовой датчик"
inline constexpr std::uint8_t KindNetworkDevice = 17;  // "Сетевое оборудование"
inline constexpr std::uint8_t KindAccessBlock = 18;    // "Блок ФЩТ-Ethernet"
inline constexpr std::uint8_t KindSensorConcentrator = 19; // "Концентратор ФЩТ-С"
inline constexpr std::uint8_t KindChannelSwitch = 20; // "Тумблер управления каналом ЧЭМ"
inline constexpr std::uint8_t KindKeyReader = 21;      // "Контроллер ТМ-ЗОРВА"
inline constexpr std::uint8_t KindEmergencyBlock = 22; // "Блок экстренной связи"
inline constexpr std::uint8_t KindControlPanel = 23;   // "Блок пульта управления"

// Names of a kind; outside 0..23 "Неизв." and "Неизвестное оборудование".
const char* KindShortName(std::uint8_t kind);
const char* KindLongName(std::uint8_t kind);
// Latin word that new control-program names are made of; nullptr for kind 23 and above.
const char* KindKeyword(std::uint8_t kind);

// Kind groups.
bool IsLineKind(std::uint8_t kind);          // at an address on a line
bool IsNetworkKind(std::uint8_t kind);       // reached over IP by the ping thread
bool IsPolledKind(std::uint8_t kind);        // line kinds and kind 18
bool NeedsDataSourceKind(std::uint8_t kind); // the properties dialog requires the source block
bool HasDataSourceKind(std::uint8_t kind);   // the properties dialog shows the data-source page
bool HasStateTextsKind(std::uint8_t kind);   // has "TextNorma" and "TextAlarm"
bool IsAlwaysVisibleKind(std::uint8_t kind); // cannot be hidden; true outside 0..23

// Questions on a kind-0 block's Attrib word.
// The lift controller talks to the block over a serial channel.
bool IsSerialLift(std::uint32_t attrib);
// The block's inputs are described by an input table (Ablift).
bool HasInputTable(std::uint32_t attrib);
// A hoist for the disabled: texts say "подъемник" for "лифт".
bool IsHoist(std::uint32_t attrib);
// Fault sensors on the block's own inputs: no lift controller polled, no serial lift, no four temperature
// sensors.
bool HasFaultSensors(std::uint32_t attrib);

// Short name of one object: a kind-0 block is "ЖРН-Л" with its lift controller polled, else "ЖРН".
const char* PointKindShortName(std::uint8_t kind, std::uint32_t attrib);
// The object is drawn: always while the operator may move or edit objects, else by Attrib bit 30.
bool PointIsShown(std::uint32_t attrib, bool mapMove, bool mapEditPoint);
// A kind-0 block that reports a lift's state: lift controller polled, serial lift, or (without the four
// temperature sensors) fault sensor 1 or 2 on an input (low three bits of JrnAlarm1 / JrnAlarm2).
bool PointHasLiftState(std::uint8_t kind, std::uint32_t attrib, std::uint8_t jrnAlarm1,
                       std::uint8_t jrnAlarm2);
// Lift controller polled and firmware version above 99: a hoist dispatch block.
bool PointIsFrjBlock(std::uint32_t attrib, std::uint8_t firmwareVersion);

// Proposed control-program name of a new object: the kind keyword followed by 1, 2, 3, ..., the first
// that nameTaken (asked without regard to case by the caller's list) refuses; "" when the kind has no
// keyword.
std::string ProposeProgName(std::uint8_t kind, const std::function<bool(std::string_view)>& nameTaken);
