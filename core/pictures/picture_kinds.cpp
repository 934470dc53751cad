/*
 * Holds the fixed table of standard pictures for each device kind, and the names used when
 * built-in pictures are exported. MakeTable builds the rows once into a function-local static.
 * Every lookup through FindPictureKind and PictureKindRow therefore sees the same vector, and the
 * row pointers it returns stay valid for the whole run. A lookup scans the rows in order up to the
 * sentinel kind 255. Export names are indexed directly by kind, and PictureExportBase and
 * PictureExportFile build the exported file names from them.
 */
#include "core/pictures/picture_kinds.h"

#include "platform/program_path.h"

#include <array>

namespace {

// One name for each picture index of a lift block: 28 entries, matching the Count in kind 0's row.
const std::vector<const char*> LiftNames = {
    "Состояние неизвестно",
    "Есть вызов",
    "Нажата кнопка Стоп",
    "Остановлен БЗЛ",
    "Авария по сигналам",
    "Кабина в движении",
    "Дверь кабины открыта",
    "Все в порядке",
    "Выключен программно",
    "Нет ответа",
    "Снято питание лифта",
    "Нет движения более .. мин",
    "Вызов из МП",
    "Блок ЖРН",
    "Нет данных+Пассажир",
    "Есть вызов+Пассажир",
    "Нажата кнопка Стоп+Пассажир",
    "Остановлен БЗЛ+Пассажир",
    "Авария по сигналам+Пассажир",
    "Кабина в движении+Пассажир",
    "Дверь кабины открыта+Пассажир",
    "Все в порядке+Пассажир",
    "Выключен",
    "Нет ответа+Пассажир",
    "Снято питание лифта",
    "Нет движения более .. мин+Пассажир",
    "Вызов из МП+Пассажир",
    "Блок ЖРН",
};

// Shared by kinds 4 and 20, whose rows both give a count of 6.
const std::vector<const char*> QemNames = {"Выключен, нет напряжения", "Выключен, есть напряжение",
                                           "Включен, нет напряжения",  "Включен, есть напряжение",
                                           "Выключен программно",      "Ошибка в подключении"};
// Shared by kinds 6, 7, 8, 12, 13 and 19.
const std::vector<const char*> ZulNames = {"Выключен программно", "Все в норме", "Нет ответа от блока",
                                           "Состояние неизвестно"};
// Shared by kinds 17 and 18.
const std::vector<const char*> NetworkNames = {"Выключен программно", "Все в норме", "Недоступен по сети",
                                               "Состояние неизвестно"};

// Rows come in this order: kinds 0 to 5, then the shared kinds 6, 7, 8, 12, 13 and 19, then 9, 10,
// 11, 14, 16, 17, 18 and 20 to 23; no row has kind 15. Each Count equals the number of names
// given. The final row, kind 255 with no names, ends the table for FindPictureKind.
std::vector<TPictureKindRow> MakeTable() {
    std::vector<TPictureKindRow> rows = {
        {0, 28, " (ЖРН-Л или ЖРН)", LiftNames},
        {1, 2, " (датчик температуры)", {"Датчик включен", "Выключен программно"}},
        {2,
         4,
         " (охранный шлейф)",
         {"Охранный шлейф в норме", "Охранный шлейф разомкнут", "Охранный шлейф выключен",
          "Состояние неизвестно"}},
        {3, 1, " (параметр лифта)", {"Картинка параметра"}},
        {4, 6, " (ЧЭМ-Л)", QemNames},
        {5,
         4,
         " (блок голосовой связи)",
         {"Выключен программно", "Нет вызова", "Есть вызов", "Состояние неизвестно"}},
    };
    for (int kind : {6, 7, 8, 12, 13, 19})
        rows.push_back({kind, 4, " (Блок ЗУЛ)", ZulNames});
    rows.push_back({9,
                    5,
                    " (индикатор)",
                    {"Состояние ПОГАШЕН", "Состояние ГОРИТ", "Выключен программно", "Состояние неизвестно",
                     "Состояние АВАРИЯ"}});
    rows.push_back({10,
                    3,
                    " (аналоговый параметр)",
                    {"Выключен программно", "Данные достоверны", "Состояние неизвестно"}});
    rows.push_back({11, 3, " (тумблер)", {"Положение ВНИЗ", "Положение ВВЕРХ", "Выключен программно"}});
    rows.push_back({14,
                    10,
                    " (ЩЛН-РЦ)",
                    {"Выключен программно", "Все в норме", "Нет ответа от блока", "Состояние неизвестно",
                     "Есть вызов", "Выключен, сдернут рычаг", "Cдернут рычаг", "Нет ответа, сдернут рычаг",
                     "Состояние неизвестно", "Есть вызов, сдернут рычаг"}});
    rows.push_back(
        {16,
         5,
         " (Дымовой датчик)",
         {"Выключен программно", "Все в норме", "Срабатывание", "Не найден", "Состояние неизвестно"}});
    rows.push_back({17, 4, " (Сетевое оборудование)", NetworkNames});
    rows.push_back({18, 4, " (Блок ФЩТ-Еthernet)", NetworkNames});
    rows.push_back({20, 6, " (Управление ЧЭМ)", QemNames});
    rows.push_back({21,
                    5,
                    " (Контроллер ТМ-ЗОРВА)",
                    {"Выключен программно", "Все в норме", "Поднесён разрешенный ключ",
                     "Поднесён запрещенный ключ", "Состояние неизвестно"}});
    rows.push_back({22,
                    5,
                    " (Блок экстренной связи)",
                    {"Выключен программно", "Все в норме", "Не найден", "Состояние неизвестно", "Вызов"}});
    rows.push_back({23,
                    4,
                    " (Блок Пульта Управления)",
                    {"Выключен программно", "Все в норме", "Не найден", "Состояние неизвестно"}});
    rows.push_back({255, 0, "", {}});
    return rows;
}

// Entry n is the export base name of kind n, so the 24 entries cover kinds 0..23, including 15,
// which has no table row.
constexpr std::array<const char*, 24> ExportNames = {
    "Lift",  "Temp",    "Ohr",    "Param",   "QEM",        "CLY",     "Wlv", "QemZul",
    "Fqt",   "Ind",     "AParam", "Tumbler", "Zxrl",       "Jq1",     "Qln", "Pict",
    "Smoke", "Network", "Fqte",   "Fqts",    "TumblerQem", "Tmzorva", "Ynt", "Lcz"};

} // namespace

const std::vector<TPictureKindRow>& PictureKindTable() {
    // Built on the first call; the language guarantees that the initialisation runs once, even
    // when several threads make the first call together.
    static const std::vector<TPictureKindRow> table = MakeTable();
    return table;
}

int FindPictureKind(int kind) {
    const auto& table = PictureKindTable();
    // The loop stops at the sentinel, so asking for kind 255 returns -1 rather than the sentinel's
    // index. A kind listed twice would return its first row.
    for (std::size_t i = 0; i < table.size() && table[i].Kind != 255; ++i)
        if (table[i].Kind == kind)
            return static_cast<int>(i);
    return -1;
}

const TPictureKindRow* PictureKindRow(int kind) {
    const int index = FindPictureKind(kind);
    // The pointer refers into the static table, which is never changed after it is built.
    return index < 0 ? nullptr : &PictureKindTable()[static_cast<std::size_t>(index)];
}

std::string PictureExportName(int kind) {
    // Negative kinds, and kinds 24 and above, give an empty name.
    if (kind < 0 || kind >= static_cast<int>(ExportNames.size()))
        return {};
    return ExportNames[static_cast<std::size_t>(kind)];
}

std::string PictureExportBase(const std::string& answer) {
    if (!IsSafeFileName(answer))
        return {};
    // The separator is a backslash, as in the names stored in set files; the answer is only
    // checked, never changed.
    return "Bmp\\" + answer;
}

std::string PictureExportFile(const std::string& base, int h) {
    // For example, base Bmp\Lift and h 3 give Bmp\Lift_3.bmp.
    return base + "_" + std::to_string(h) + ".bmp";
}
