/*
 * Builds a single table of rows, each binding one settings variable (an atomic number, an atomic
 * bool or a string) to a control on a numbered settings page, with its group, caption, key name,
 * limits and a conversion between stored and shown values. Small builders fill the common fields
 * through Row, and OnSubPage and HiddenRow return adjusted copies; MakeBindings lists every row
 * page by page and SetupBindings builds it once. ShownValue and StoreShownValue translate numeric
 * values through the row's conversion and clamp them to the control's range, while ShownText and
 * StoreShownText serve edit-box rows. ReadSettingValue and WriteSettingValue are the only points
 * that touch the targets, dispatching on the pointer type held in the row.
 */
#include "mainwindow/settings/setting_binding.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"

#include <algorithm>
#include <type_traits>

namespace {

using B = BindControl;
using C = BindConversion;

// A row of any kind: the fields every row has.
template <class Target>
SettingBinding Row(BindControl control, int page, const char* group, const char* caption, Target& target,
                   const char* name, BindConversion conversion = C::None) {
    // The row keeps the address of target, not a copy of its value, so every later read and write
    // goes straight to that variable.
    SettingBinding row;
    row.Target = &target;
    row.Control = control;
    row.Page = page;
    row.Group = group;
    row.Caption = caption;
    row.Name = name;
    row.Conversion = conversion;
    return row;
}

// A plain boolean row with no conversion; Clamp turns any shown value into 0 or 1.
SettingBinding Check(int page, const char* group, const char* caption, std::atomic<bool>& target,
                     const char* name) {
    return Row(B::Check, page, group, caption, target, name);
}

// Several Flag rows may share one int32 target, each owning one bit. They need distinct names,
// because FindSetupBinding returns the first row whose name matches.
SettingBinding Flag(int page, const char* group, const char* caption, std::atomic<std::int32_t>& target,
                    const char* name, int bit) {
    SettingBinding row = Row(B::Check, page, group, caption, target, name, C::Bit);
    row.Bit = bit;
    return row;
}

// Step defaults to 1; Min and Max are what Clamp applies, both when showing the value and when
// storing it.
template <class Target>
SettingBinding UpDown(int page, const char* group, const char* caption, Target& target, const char* name,
                      int min, int max, int step = 1, BindConversion conversion = C::None) {
    SettingBinding row = Row(B::UpDown, page, group, caption, target, name, conversion);
    row.Min = min;
    row.Max = max;
    row.Step = step;
    return row;
}

// bits is kept in the Bit field. Only the LowBits conversion reads it, as the width of the low
// field that holds the chosen item.
template <class Target>
SettingBinding Choice(int page, const char* group, const char* caption, Target& target, const char* name,
                      std::span<const char* const> items, BindConversion conversion = C::None, int bits = 0) {
    SettingBinding row = Row(B::Choice, page, group, caption, target, name, conversion);
    row.Items = items;
    row.Bit = bits;
    return row;
}

template <class Target>
SettingBinding Edit(BindControl control, int page, const char* group, const char* caption, Target& target,
                    const char* name, BindConversion conversion = C::None) {
    return Row(control, page, group, caption, target, name, conversion);
}

// Hour rows get a range of 0..23 and minute rows 0..59. LowByte means only the low byte of the
// int16 target is shown, and a store replaces the whole value with that byte.
SettingBinding TimeOfFrame(BindControl control, int page, const char* group,
                           std::atomic<std::int16_t>& target, const char* name) {
    SettingBinding row = Row(control, page, group, "", target, name, C::LowByte);
    row.Min = 0;
    row.Max = control == B::Hour ? 23 : 59;
    return row;
}

// Both modifiers take the row by value and return the changed copy, so they can wrap any builder
// call.
SettingBinding OnSubPage(SettingBinding row, const char* subPage) {
    row.SubPage = subPage;
    return row;
}

SettingBinding HiddenRow(SettingBinding row) {
    row.Hidden = true;
    return row;
}

constexpr const char* AutoSwitchItems[] = {"Запрещено", "Разрешено для любых событий",
                                           "Разрешено для некоторых событий"};
constexpr const char* RecordWhatItems[] = {"Только по указанию диспетчера", "Все переговоры диспетчера"};
constexpr const char* VoiceSwitchItems[] = {"Нажатием и отпусканием ПРОБЕЛа",
                                            "Удержанием/отпусканием ПРОБЕЛа"};
constexpr const char* RecordQualityItems[] = {"Высокое  (44100 гц 16 бит)", "Хорошее  (22050 гц 16 бит)",
                                              "Среднее  (22050 гц 8 бит)", "Низкое    (11025 гц 8 бит)"};
constexpr const char* H323LogItems[] = {"Не требуется *", "Уровень 1", "Уровень 2", "Уровень 3",
                                        "Уровень 4",      "Уровень 5", "Уровень 6"};
constexpr const char* FilterItems[] = {"Нет", "Одиночная"};
constexpr const char* CallRepeatItems[] = {"Нет", "Одиночная", "Двойная"};

constexpr const char* SoundMain = "Основные настройки";
constexpr const char* SoundMore = "Дополнительные настройки";
constexpr const char* PhoneMain = "Основные настройки";
constexpr const char* PhoneMore = "Расширенные настройки";

// Rows are appended in page order 1..24. That order is the table order seen by SetupBindings and
// by the first-match search in FindSetupBinding.
std::vector<SettingBinding> MakeBindings() {
    std::vector<SettingBinding> t;
    auto add = [&](SettingBinding row) { t.push_back(row); };

    // Page 1, "Общие настройки".
    add(Edit(B::Password, 1, "", "Пароль", Pass, "Pass"));
    add(UpDown(1, "", "Период опроса (мс)", OprosPeriod, "OprosPeriod", 0, 10000, 100));
    add(UpDown(1, "", "Между опросами (мс)", OprosPause, "OprosPause", 0, 1000));
    const char* map = "Карта";
    add(Check(1, map, "Двигать объекты", MapMove, "MapMove"));
    add(Check(1, map, "Добавлять объекты", MapAdd, "MapAdd"));
    add(Check(1, map, "Удалять объекты", MapDelete, "MapDelete"));
    add(Check(1, map, "Изменять объекты", MapEditPoint, "MapEditPoint"));
    add(Check(1, map, "Пуско-наладка", MapPuskoNal, "MapPuskoNal"));
    add(Check(1, map, "Копировать объекты", MapCopy, "MapCopy"));
    add(Check(1, map, "Кнопки выбора карты", MapButtons, "MapButtons"));
    add(Check(1, map, "Запрет закрывания", MapDisableClose, "MapDisableClose"));
    add(Check(1, "", "Показывать период опроса", ShowPeriod, "ShowPeriod"));
    add(Check(1, "", "Автоблокировка карты", AutoBlock, "AutoBlock"));

    // Page 2, "ЦМВ".
    add(Check(2, "", "Ускоренный опрос ЖРН-Л", Fast, "Fast"));
    add(Check(2, "", "Показывать светодиоды состояния ЦМВ", ShowCmvLeds, "ShowCmvLeds"));

    // Page 3, "Журнал".
    const char* log = "Записывать в журнал";
    add(Check(3, log, "Время входа-выхода", LogInOut, "LogInOut"));
    add(Check(3, log, "Время голосовых вызовов", LogCall, "LogCall"));
    add(Check(3, log, "Время нажатия кнопки Стоп", LogStopPress, "LogStopPress"));
    add(Check(3, log, "Время ответа диспетчера", LogAnswer, "LogAnswer"));
    add(Check(3, log, "Неисправности лифтов", LogLiftBreak, "LogLiftBreak"));
    add(Check(3, log, "Движение лифтов", LogLiftMove, "LogLiftMove"));
    add(Check(3, log, "Ошибки обмена с лифт.  контроллером", LogBzlErr, "LogBzlErr"));
    add(Check(3, log, "Ошибки обмена по послед. порту", LogComErr, "LogComErr"));
    add(Check(3, log, "Срабатывание устройств защиты", LogBzl, "LogBzl"));
    add(Check(3, log, "Время срабатывания охраны", LogOhrana, "LogOhrana"));
    add(Check(3, log, "Превышение порога температуры", LogTemp, "LogTemp"));
    add(Check(3, log, "Нет ответа от блоков", LogNoAnswer, "LogNoAnswer"));
    add(Check(3, log, "Перезапуски блоков", LogReset, "LogReset"));
    add(Check(3, log, "Изменения аналоговых параметров", LogAParam, "LogAParam"));
    add(Check(3, log, "Отладочная информация", LogDebug, "LogDebug"));
    // A Decimal edit has no range: Clamp passes it through, and StoreShownText writes the parsed
    // number directly.
    add(Edit(B::Decimal, 3, "", "Количество записей для архивации", LogMax, "LogMax"));

    // Page 4, "Звук".
    const char* sound = "Выдавать звуковой сигнал";
    add(Check(4, sound, "на голосовой вызов", SoundCall, "SoundCall"));
    add(Check(4, sound, "на неисправность лифта", SoundLiftBreak, "SoundLiftBreak"));
    add(Check(4, sound, "на нажате кнопки Стоп", SoundStopPress, "SoundStopPress"));
    add(Check(4, sound, "на ошибки обмена с лифтовым контр.", SoundBzlErr, "SoundBzlErr"));
    add(Check(4, sound, "на срабатывание устройства защиты", SoundBzl, "SoundBzl"));
    add(Check(4, sound, "на срабатывание охраны", SoundOhrana, "SoundOhrana"));
    add(Check(4, sound, "на превышение порога температуры", SoundTemp, "SoundTemp"));
    add(Check(4, sound, "на отсутствие ответа от блока", SoundNoAnswer, "SoundNoAnswer"));
    add(Check(4, sound, "перед сообщением", SoundPrefix, "SoundPrefix"));
    add(Check(4, sound, "фраза \"Внимание\"", SoundAttention, "SoundAttention"));
    add(Check(4, sound, "если долго нет движения лифта", SoundNoLiftMove, "SoundNoLiftMove"));
    add(Check(4, sound, "на срабатывание дымового датчика", SoundSmoke, "SoundSmoke"));
    // A hidden row stays in the table, so FindSetupBinding still finds it and its value still
    // round-trips; only the Hidden flag differs.
    add(HiddenRow(
        Check(4, sound, "на неисправность дымового датчика", SoundSmokeNoAnswer, "SoundSmokeNoAnswer")));
    add(Check(4, "", "Произносить название объектов", UseVoiceFile, "UseVoiceFile"));
    add(Check(4, "", "Звук  во  время переговоров диспетчера", SoundAnswer, "SoundAnswer"));
    add(Check(4, "", "Не озвучивать неисправности ночью", NightMode, "NightMode"));
    add(Check(4, "", "Восстанавливать настройки микшера", RestoreMixer, "RestoreMixer"));
    add(Check(4, "", "Восстанавливать настройки записи", RestoreRecord, "RestoreRecord"));
    add(Check(4, "", "Опрос в луче во время разговора", SpeakOpros, "SpeakOpros"));

    // Page 5, "Звукозапись".
    add(OnSubPage(Check(5, "Сжатие", "Выполнять сжатие звука", MP3, "MP3"), SoundMain));
    add(OnSubPage(Check(5, "", "Удалять записи месячной давности", DeleteAudio, "DeleteAudio"), SoundMain));
    add(OnSubPage(Check(5, "", "Отключать звук во время тест-контроля", UseMute, "UseMute"), SoundMore));
    // SecondItem shows any non-zero stored value as item 1 and stores 1 only when item 1 is
    // chosen, otherwise 0.
    add(OnSubPage(Choice(5, "", "Записывать", SndRecAll, "SndRecAll", RecordWhatItems, C::SecondItem),
                  SoundMore));
    add(OnSubPage(
        Choice(5, "", "Переключение Говорить/Слушать", VoiceSwitch, "VoiceSwitch", VoiceSwitchItems),
        SoundMore));
    add(OnSubPage(Choice(5, "", "Качество записи", SndRecType, "SndRecType", RecordQualityItems), SoundMore));

    // Page 6, "IP Телефония".
    add(OnSubPage(Check(6, "", "Поддержка IP телефонии H.323", UseIpTel, "UseIpTel"), PhoneMain));
    add(OnSubPage(Check(6, "", "Вести журнал  IP телефонии H.323", EnableIpLog, "EnableIpLog"), PhoneMain));
    add(OnSubPage(UpDown(6, "", "Порт H.323 Zul73GW", H323Zul73gw, "H323Zul73gw", 0, 32767), PhoneMain));
    const char* h323 = "Запуск  аудиосервера H.323";
    add(OnSubPage(Choice(6, h323, "Протокол работы \"H323.log\"", H323LogLevel, "H323LogLevel", H323LogItems),
                  PhoneMore));
    add(OnSubPage(UpDown(6, h323, "Звуковых буферов", SoundBuffers, "SoundBuffers", 3, 99), PhoneMore));
    add(OnSubPage(UpDown(6, h323, "Кадров G711", G711Frames, "G711Frames", 10, 240), PhoneMore));
    add(OnSubPage(UpDown(6, "Джиттер", "От", JitterMin, "JitterMin", 20, 1000), PhoneMore));
    add(OnSubPage(UpDown(6, "Джиттер", "до", JitterMax, "JitterMax", 20, 1000), PhoneMore));
    add(OnSubPage(Check(6, h323, "Запретить быстрый старт", DisableFastStart, "DisableFastStart"),
                  PhoneMore));
    add(OnSubPage(Check(6, h323, "Запретить тунелирование H245", DisableTunnel, "DisableTunnel"), PhoneMore));
    add(OnSubPage(Check(6, h323, "Запретить H245", DisableH245, "DisableH245"), PhoneMore));
    add(OnSubPage(Check(6, h323, "Использовать гейткипер", UseGatekeeper, "UseGatekeeper"), PhoneMore));
    const char* gk = "Гейткипер";
    add(OnSubPage(Edit(B::Text, 6, gk, "Адрес:", GatekeeperAdr, "GatekeeperAdr"), PhoneMore));
    add(OnSubPage(Edit(B::Text, 6, gk, "Идентификатор:", GatekeeperId, "GatekeeperId"), PhoneMore));
    add(OnSubPage(Edit(B::Password, 6, gk, "Пароль:", GatekeeperPassword, "GatekeeperPassword"), PhoneMore));
    add(OnSubPage(Check(6, h323, "USB телефон TVP-SP5G", UseTVPSP5, "UseTVPSP5"), PhoneMore));
    add(OnSubPage(Check(6, h323, "Вызывной сигнал на USB телефоне", CallTVPSP5, "CallTVPSP5"), PhoneMore));
    add(OnSubPage(Edit(B::Text, 6, h323, "Имя абонента", EndpointAlias, "EndpointAlias"), PhoneMore));

    // Page 7, "Температура".
    add(UpDown(7, "", "Порог температуры (° C)", TempPorog, "TempPorog", 0, 120));
    add(UpDown(7, "", "Градиент температуры (° C)", TempGradient, "TempGradient", 3, 100));
    add(UpDown(7, "", "Уровень градиента", TempLevel, "TempLevel", 0, 100));
    add(Edit(B::Text, 7, "", "Строка температуры", TempTemplate, "TempTemplate"));
    add(Check(7, "", "Не отображать нулевую температуру", NoZero, "NoZero"));
    add(Check(7, "", "Останавливать лифт при превышении порога", TempStopLift, "TempStopLift"));
    add(Check(7, "", "Вести журнал температуры", TemperatureLog, "TemperatureLog"));
    add(Check(7, "", "Не останавливать лифт во время движения", NoStopLiftMove, "NoStopLiftMove"));

    // Page 8, "Проверка".
    const char* check = "Атоматическая проверка блоков";
    add(Check(8, check, "Выполнять проверку блоков", NeedAutoCheck, "NeedAutoCheck"));
    // These are plain UpDown rows over whole values, unlike the page 18 times, which go through
    // TimeOfFrame and LowByte.
    add(UpDown(8, check, "Часов", StartHour, "StartHour", 0, 23));
    add(UpDown(8, check, "Минут", StartMin, "StartMin", 0, 59));
    add(Check(8, check, "Проверка при сработке защиты", AutoOnBZL, "AutoOnBZL"));

    // Page 9, "Тест-контроль".
    const char* test = "Автоматический тест-контроль";
    add(Check(9, test, "Выполнять тест-контроль", NeedAutoTest, "NeedAutoTest"));
    add(UpDown(9, test, "Соотношение сигнал/шум (Дб)", TestDB, "TestDB", 1, 50));
    add(Check(9, test, "Отображать результаты тест-контроля на карте", ShowTK, "ShowTK"));
    add(Check(9, test, "Показывать исправные переговорные устройства", ShowGoodTK, "ShowGoodTK"));
    add(Check(9, test, "Отправлять результаты на сервер Norvek", TkToNorvek, "TkToNorvek"));
    add(OnSubPage(UpDown(9, "", "Чувствительность", Sens, "Sens", 1, 100), "Цифровой звук"));
    add(OnSubPage(UpDown(9, "", "Максимальный шум (Ед)", MaxDigitalNoise, "MaxDigitalNoise", 10, 1000),
                  "Цифровой звук"));
    add(OnSubPage(UpDown(9, "", "Минимальный сигнал (Ед)", DigitalLevelMin, "DigitalLevelMin", 1, 20),
                  "Цифровой звук"));
    add(OnSubPage(UpDown(9, "", "Минимальная амплитуда (Ед)", TestPorog, "TestPorog", 10, 1000),
                  "Аналоговый звук"));
    add(OnSubPage(UpDown(9, "", "Длительность записи (мс)", TestLen, "TestLen", 500, 2000, 50),
                  "Аналоговый звук"));

    // Page 10, "Освещение".
    add(Check(10, "", "Автоматически включать/выключать", SvetOnOff, "SvetOnOff"));
    add(Check(10, "", "Управление при запуске программы", QemOnStart, "QemOnStart"));

    // Page 11, "Лифт".
    add(UpDown(11, "", "Время до сообщения \"Долго нет движения лифта\", минут", NoMoveTime, "NoMoveTime", 0,
               300, 1, C::Minutes));
    add(UpDown(11, "", "Повторно сообшить о вызове из лифта  (МП) через, секунд", RepeatCall, "RepeatCall", 0,
               300));
    add(UpDown(11, "", "Количество опросов между сигналами контроля вызова", Gudok, "Gudok", 1, 10));
    add(UpDown(11, "", "Количество сигналов контроля вызова", KpwMax, "KpwMax", 0, 32767));
    add(Check(11, "", "Показывать кнопку \"СТОП\"", ShowStop, "ShowStop"));
    add(Check(11, "", "Предупреждать об отсутствии связи с лифтовым контроллером в окне \"Свойства\"",
              LkMessage, "LkMessage"));
    add(Check(11, "", "Разрешить несколько окон \"Монитор сигналов\" одновременно", SigMonSim, "SigMonSim"));
    add(Check(11, "", "Предупреждать о совпадении адресов в луче", CheckAdr, "CheckAdr"));
    add(Check(11, "", "Следить за отключением УБ тумблером РЕВИЗИЯ", CheckTumbler, "CheckTumbler"));
    add(Check(11, "", "Вести суточный протокол состояния устройства безопасности", TumblerToFile,
              "TumblerToFile"));
    add(Check(11, "", "Проговаривать фразу \"Ждите ответа\"", VoiceKPW, "VoiceKPW"));
    add(Check(11, "", "Управление линией видеонаблюдения", UseVideoLine, "UseVideoLine"));
    add(Check(11, "", "Формировать суточный отчет по неисправностям", DayReportFile, "DayReportFile"));
    add(Check(11, "", "Разрешить аварию по сигналу датчика наличия пассажира в кабине лифта", PassengerAlarm,
              "PassengerAlarm"));

    // Page 12, "Карта".
    add(UpDown(12, "", "Шаг сетки по горизонтали", NetX, "NetX", 1, 32));
    add(UpDown(12, "", "Шаг сетки по вертикали", NetY, "NetY", 1, 32));
    add(UpDown(12, "", "Время до начала подсказки (млсек)", StartHintTime, "StartHintTime", 200, 10000, 100));
    add(UpDown(12, "", "Длительность подсказки (млсек)", HintTime, "HintTime", 500, 10000, 100));
    add(Check(12, "", "Привязка объектов к сетке", UseNet, "UseNet"));
    add(Check(12, "", "Двигать связанные объекты", MoveLinked, "MoveLinked"));
    add(Check(12, "", "Копировать связанные объекты", CopyLinked, "CopyLinked"));
    add(Check(12, "", "Помнить вкладку свойств объекта", UsePointSetPage, "UsePointSetPage"));
    add(Check(12, "", "Помнить вкладку пуско-наладки", UsePuskonalPage, "UsePuskonalPage"));
    add(Check(12, "", "Показывать подсказку на графиках", GraphHints, "GraphHints"));
    add(Check(12, "", "Вкладка \"Документы\" в свойствах объектов", UseDoc, "UseDoc"));
    add(Check(12, "", "Сообщать об извлечении ключа", EnableKeyMessage, "EnableKeyMessage"));

    // Page 13, "Сотовая связь": the port list keeps -1 (none chosen), so the page binds it itself.
    const char* phoneSetup = "Настройка телефона";
    add(Check(13, phoneSetup, "Телефон подключен", SmsEnable, "SmsEnable"));
    add(Check(13, phoneSetup, "Разрешить запросы", SmsZapros, "SmsZapros"));

    // Page 14, "Оповещение": the recording level is a track bar of the page.
    add(Check(14, "", "Разрешить работу системы оповещения пассажиров", VMEnable, "VMEnable"));
    add(UpDown(14, "", "Пауза между сообщениями (опросов)", VMPause, "VMPause", 10, 1000));
    add(Edit(B::Text, 14, "Звуковой файл сообщения", "", VMFile, "VMFile"));

    // Page 15, "Программа".
    add(UpDown(15, "", "Допустимое время выполнения BASIC программы (мс)", MaxProgTime, "MaxProgTime", 0,
               32767, 100));

    // Page 16, "Norvek".
    add(Check(16, "", "Разрешить работу с сервером Norvek", NorvekEnable, "NorvekEnable"));
    add(Edit(B::Decimal, 16, "", "A1=", A1, "A1"));
    add(Edit(B::Decimal, 16, "", "A2=", A2, "A2"));
    add(Check(16, "", "Разрешить управление от сервера Norvek", RemoteControl, "RemoteControl"));
    add(Check(16, "", "Передавать фамилию  владельца ключа TouchMemory", SendTmOwner, "SendTmOwner"));

    // Page 17, "Ключи".
    add(Check(17, "", "Разрешить работу системы контроля доступа", EnableTouchMemory, "EnableTouchMemory"));
    add(Check(17, "", "Показывать фотографии", ShowFoto, "ShowFoto"));

    // Page 18, "Фильтрация".
    add(Choice(18, "", "Состояние охран и кнопок", Filter, "Filter", FilterItems, C::NonZero));
    add(Check(18, "", "Управлять по времени", FilterTime, "FilterTime"));
    // Each on and off time is a pair of rows in the same group: an hour row and a minute row, each
    // with its own target.
    add(TimeOfFrame(B::Hour, 18, "Включать в", FilterOnHour, "FilterOnHour"));
    add(TimeOfFrame(B::Minute, 18, "Включать в", FilterOnMin, "FilterOnMin"));
    add(TimeOfFrame(B::Hour, 18, "Выключать в", FilterOffHour, "FilterOffHour"));
    add(TimeOfFrame(B::Minute, 18, "Выключать в", FilterOffMin, "FilterOffMin"));
    const char* block = "Блокировка вызовов";
    add(Check(18, block, "Блокировать комплексные вызовы", BlockComplex, "BlockComplex"));
    add(UpDown(18, block, "секунд", BlockComplexTime, "BlockComplexTime", 0, 16384));
    add(Check(18, block, "Вести протокол комплексных вызовов", CalFiles, "CalFiles"));
    add(Choice(18, "", "Вызов из МП", CallMORepeat, "CallMORepeat", CallRepeatItems));

    // Page 19, "Автопорог".
    add(Check(19, "", "Включить автоподбор порога", Avtoporog, "Avtoporog"));
    add(UpDown(19, "", "Период работы автопорога   (сек)", AvtoporogPeriod, "AvtoporogPeriod", 10, 300));
    add(UpDown(19, "", "Количество подборов порога для каждого блока", AvtoporogAttempts, "AvtoporogAttempts",
               1, 10));
    add(Check(19, "", "Вести журнал автопорога", AvtoporogLog, "AvtoporogLog"));
    const char* area = "Область подбора порога";
    // Offset128: stored 0..255 is shown as -128..127. For example, stored 100 is shown as -28, and
    // storing -28 writes 100.
    add(UpDown(19, area, "От", AvtoporogStartPos, "AvtoporogStartPos", -128, 127, 1, C::Offset128));
    add(UpDown(19, area, "до", AvtoporogEndPos, "AvtoporogEndPos", -128, 127, 1, C::Offset128));

    // Page 20, "Хранитель экрана".
    add(Check(20, "", "Разрешить управление хранителем экрана", UseScreenSaver, "UseScreenSaver"));
    const char* saver = "Останавливать хранитель экрана при";
    // The seven rows share ScreenSaver, with bits 0..6. Stored 5 (binary 101) shows bits 0 and 2
    // as checked.
    add(Flag(20, saver, "Появлении вызова диспетчерской связи", ScreenSaver, "ScreenSaverBit0", 0));
    add(Flag(20, saver, "Появлении неисправности лифта", ScreenSaver, "ScreenSaverBit1", 1));
    add(Flag(20, saver, "Срабатывании охранных датчиков", ScreenSaver, "ScreenSaverBit2", 2));
    add(Flag(20, saver, "Срабатывании дымовых датчиков", ScreenSaver, "ScreenSaverBit3", 3));
    add(Flag(20, saver, "Поднесении ключа доступа", ScreenSaver, "ScreenSaverBit4", 4));
    add(Flag(20, saver, "Отсутствии ответа от блока", ScreenSaver, "ScreenSaverBit5", 5));
    add(Flag(20, saver, "Превышении порога температуры", ScreenSaver, "ScreenSaverBit6", 6));

    // Page 21, "Видеонаблюдение": the video servers are pages of their own.
    add(HiddenRow(UpDown(21, "Камер одновременно", "", CamMax, "CamMax", 1, 16)));

    // Page 22, "Охрана".
    add(Check(22, "Вызов диспетчера при открытии двери машинного помещения", "Разрешить вызов диспетчера",
              AutoCall, "AutoCall"));

    // Page 23, "Автопереключение".
    add(Choice(23, "", "Автопереключение карт", AutoSwitch, "AutoSwitch", AutoSwitchItems, C::LowBits, 2));
    const char* events = "События автопереключения";
    add(Flag(23, events, "Появление вызова диспетчерской связи", AutoSwitch, "AutoSwitchBit2", 2));
    add(Flag(23, events, "Появление неисправности лифта", AutoSwitch, "AutoSwitchBit3", 3));
    add(Flag(23, events, "Срабатывание охранных датчиков", AutoSwitch, "AutoSwitchBit4", 4));
    add(Flag(23, events, "Срабатывание дымовых датчиков", AutoSwitch, "AutoSwitchBit5", 5));
    add(Flag(23, events, "Поднесение ключа доступа", AutoSwitch, "AutoSwitchBit6", 6));
    add(Flag(23, events, "Отсутствие ответа от блока", AutoSwitch, "AutoSwitchBit7", 7));
    add(Flag(23, events, "Превышение порога температуры", AutoSwitch, "AutoSwitchBit8", 8));

    // Page 24, "Сервер Z8".
    add(Check(24, "", "Разрешить работу сервера дополнительных АРМ", Enabled, "Enabled"));
    // ServerPort is applied only by StoreShownText, where entered numbers below 1024 are replaced.
    add(Edit(B::Decimal, 24, "Настройка", "Порт", Port, "Port", C::ServerPort));
    add(UpDown(24, "Настройка", "АРМ не более", MaxClients, "MaxClients", 1, 20));
    add(Check(24, "Настройка", "Web сервер", WebServerEnabled, "WebServerEnabled"));
    add(Check(24, "Настройка", "Web авторизация", WebAuthorization, "WebAuthorization"));
    add(Edit(B::Text, 24, "Полное управление", "Логин", LoginFull, "LoginFull"));
    add(Edit(B::Password, 24, "Полное управление", "Пароль", PasswordFull, "PasswordFull"));
    add(Edit(B::Text, 24, "Получение данных карт", "Логин", Login, "Login"));
    add(Edit(B::Password, 24, "Получение данных карт", "Пароль", Password, "Password"));
    return t;
}

// Text, Password and Decimal controls fall into the default branch and pass through unchanged.
// Check rows collapse to 0 or 1, and choices are limited to valid item indexes.
int Clamp(const SettingBinding& row, int value) {
    switch (row.Control) {
    case B::UpDown:
    case B::Hour:
    case B::Minute:
        return std::clamp(value, row.Min, row.Max);
    case B::Choice:
        return std::clamp(value, 0, static_cast<int>(row.Items.size()) - 1);
    case B::Check:
        return value != 0 ? 1 : 0;
    default:
        return value;
    }
}

// Mask of the lowest bits bits: 2 gives 3, and 0 gives 0.
std::int32_t LowMask(int bits) {
    return static_cast<std::int32_t>((1u << bits) - 1u);
}

} // namespace

// Built on first call. The static vector is never modified afterwards, so the returned reference
// and any row pointers taken from it stay valid for the rest of the program.
const std::vector<SettingBinding>& SetupBindings() {
    static const std::vector<SettingBinding> rows = MakeBindings();
    return rows;
}

// Linear scan in table order. It returns the first row with that key name, or nullptr when no row
// has it.
const SettingBinding* FindSetupBinding(std::string_view name) {
    for (const SettingBinding& row : SetupBindings())
        if (name == row.Name)
            return &row;
    return nullptr;
}

// Rows without a target, and string targets, read as 0. Bools read as 0 or 1, and other atomics
// are widened or narrowed to int32.
std::int32_t ReadSettingValue(const TSettingRow::TTarget& target) {
    return std::visit(
        [](auto p) -> std::int32_t {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<decltype(p), std::monostate> || std::is_same_v<T, std::string>)
                return 0;
            else
                return static_cast<std::int32_t>(p->load());
        },
        target);
}

// Writes to rows without a target or with string targets are ignored. Bools store value != 0, and
// other atomics take the value cast to their own type, so a value too wide for the target does not
// keep its high bits.
void WriteSettingValue(const TSettingRow::TTarget& target, std::int32_t value) {
    std::visit(
        [value](auto p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<decltype(p), std::monostate> || std::is_same_v<T, std::string>)
                return;
            else if constexpr (std::is_same_v<T, std::atomic<bool>>)
                p->store(value != 0);
            else
                p->store(static_cast<typename T::value_type>(value));
        },
        target);
}

// Reads the raw stored value, converts it per the row's conversion, then clamps the result to the
// control. For example, a Bit row with Bit 2 and stored 22 shows (22 >> 2) & 1 = 1.
int ShownValue(const SettingBinding& row) {
    const std::int32_t stored = ReadSettingValue(row.Target);
    int shown = stored;
    switch (row.Conversion) {
    case C::Minutes:
        shown = stored / 60;
        break;
    case C::Offset128:
        shown = stored - 128;
        break;
    case C::Bit:
        // The stored value is cast to unsigned before shifting, so a negative value still yields
        // its raw bit.
        shown = (static_cast<std::uint32_t>(stored) >> row.Bit) & 1u;
        break;
    case C::LowBits:
        shown = stored & LowMask(row.Bit);
        break;
    case C::NonZero:
    case C::SecondItem:
        shown = stored != 0 ? 1 : 0;
        break;
    case C::LowByte:
        shown = static_cast<std::uint8_t>(stored);
        break;
    default:
        break;
    }
    return Clamp(row, shown);
}

// Clamps before converting, so the conversion always sees an in-range shown value. UpDown values
// are narrowed to int16 as well; every UpDown range in the table fits in int16.
void StoreShownValue(const SettingBinding& row, int value) {
    value = Clamp(row, value);
    if (row.Control == B::UpDown)
        value = static_cast<std::int16_t>(value);
    // The current value is read first because the Bit and LowBits conversions merge into it rather
    // than replace it.
    const std::int32_t stored = ReadSettingValue(row.Target);
    std::int32_t result = value;
    switch (row.Conversion) {
    case C::Minutes:
        result = value * 60;
        break;
    case C::Offset128:
        result = value + 128;
        break;
    case C::Bit: {
        const std::int32_t bit = static_cast<std::int32_t>(1u << row.Bit);
        // For example, with stored 5 (binary 101) and Bit 1, value 1 writes 7; with Bit 0, value 0
        // writes 4.
        result = value != 0 ? (stored | bit) : (stored & ~bit);
        break;
    }
    case C::LowBits:
        // Only the low field changes. With stored 22, Bit 2 and value 1, the result is (22 & ~3) |
        // 1 = 21.
        result = (stored & ~LowMask(row.Bit)) | (value & LowMask(row.Bit));
        break;
    case C::NonZero:
        result = value != 0;
        break;
    case C::SecondItem:
        result = value == 1;
        break;
    case C::LowByte:
        result = static_cast<std::uint8_t>(value);
        break;
    default:
        break;
    }
    WriteSettingValue(row.Target, result);
}

// String targets return their text. Every other target returns the raw stored number in decimal,
// with no conversion applied.
std::string ShownText(const SettingBinding& row) {
    if (const auto* text = std::get_if<std::string*>(&row.Target))
        return **text;
    return std::to_string(ReadSettingValue(row.Target));
}

// String targets are replaced outright. Other targets get the parsed number, written unclamped,
// with ServerPort as the only adjustment.
void StoreShownText(const SettingBinding& row, std::string_view text) {
    if (auto* target = std::get_if<std::string*>(&row.Target)) {
        **target = std::string(text);
        return;
    }
    std::int32_t value = IniStrToInt(text);
    if (row.Conversion == C::ServerPort) {
        // The number is cut to 16 bits and then read as signed. So 80 becomes 9900, 5000 stays
        // 5000, 40000 reads as -25536 and becomes 9900, and 70000 wraps to 4464 and is kept.
        const auto port = static_cast<std::uint16_t>(value);
        value = static_cast<std::int16_t>(port) < 1024 ? 9900 : port;
    }
    WriteSettingValue(row.Target, value);
}

// These are the three edit-box controls that Clamp leaves unchanged, as opposed to the spin,
// choice, check and time controls.
bool IsTextBinding(const SettingBinding& row) {
    return row.Control == B::Text || row.Control == B::Password || row.Control == B::Decimal;
}
