/*
 * Maps controller codes 1..255 to a text and an alarm flag, preferring entries loaded from Укл.ini
 * beside the program over a built-in table. Load reads the file into a local list and swaps it in
 * under Lock_. Text and IsAlarm search the loaded list under the same lock and fall back to
 * BuiltIn outside it. Clear empties the loaded list, leaving only the built-in texts, and Count
 * counts loaded entries only.
 */
#include "devicestate/kmz_texts.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <string_view>

KMZTEXTS KmzTexts;

namespace {

constexpr const char* FileName = "Укл.ini";

// Alarm 1 marks a code that IsAlarm reports as an alarm when no loaded entry covers it.
struct BuiltInEntry {
    std::uint8_t Code;
    std::uint8_t Alarm;
    std::string_view Text;
};

// Ended by code 0.
constexpr BuiltInEntry BuiltIn[] = {
    {8, 0, "Режим МП1"},
    {10, 0, "Режим МП2"},
    {14, 0, "Режим ревизии"},
    {22, 0, "Режим погрузки"},
    {41, 1, "Отсутствует 24В"},
    {42, 1, "Одновременное наличие сигналов от датчиков ДТО и ДЗ"},
    {43, 1, "Неисправна цепь блокировок"},
    {44, 1, "Охрана шахты"},
    {45, 1, "Неисправность по датчику контроля скорости"},
    {46, 1, "Разорвана блокировочная цепь дверей кабины"},
    {47, 1, "Срабатывание системы защиты двигателя по перегреву"},
    {48, 1, "8 реверсов"},
    {49, 1, "Превышено контрольное время включения привода дверей на откр."},
    {50, 1, "Превышено контрольное время включения привода дверей на закр."},
    {51, 1, "Четырехкратная неудачная попытка пуска лифта из ДТО"},
    {52, 1, "Наличие ДТО более контрольного времени (4 сек) в движении"},
    {53, 1, "Лифт находится между ДТО в движении более контрольного времени"},
    {54, 1, "Отсутствие КБР"},
    {55, 1, "Разрыв блокировочной цепи дверей кабины в движении"},
    {56, 1, "Отсутствует сигнал о выкл. пускателей главного привода лифта"},
    {57, 1, "Отсутствует сигнал о выкл. пускателя  привода дверей"},
    {58, 0, "Нажата кнопка \"ОТМЕНА\""},
    {59, 1, "Одновременно сигнал от ВКО и ВКЗ"},
    {60, 1, "Закорочен на \"-L\" один из входов Str1...Str8 (501-508)"},
    {61, 1, "Неисправен вход str1 (501)"},
    {62, 1, "Неисправен вход str2 (502)"},
    {63, 1, "Неисправен вход str3 (503)"},
    {64, 1, "Неисправен вход str4 (504)"},
    {65, 1, "Неисправен вход str5 (505)"},
    {66, 1, "Неисправен вход str6 (506)"},
    {67, 1, "Неисправен вход str7 (507)"},
    {68, 1, "Неисправен вход str8 (508)"},
    {69, 1, "90% без 15кГ"},
    {70, 1, "Закорочен на \"-L\" один из входов Str'1...Str'8 (701-708)"},
    {71, 1, "Неисправен вход  Str'1 (701)"},
    {72, 1, "Неисправен вход  Str'2 (702)"},
    {73, 1, "Неисправен вход  Str'3 (703)"},
    {74, 1, "Неисправен вход  Str'4 (704)"},
    {75, 1, "Неисправен вход  Str'5 (705)"},
    {76, 1, "Неисправен вход  Str'6 (706)"},
    {77, 1, "Неисправен вход  Str'7 (707)"},
    {78, 1, "Неисправен вход  Str'8 (708)"},
    {79, 1, "Есть 110% отсутствует 15кГ и 90%"},
    {80, 1, "Неисправно ОЗУ в плате МПУ"},
    {81, 1, "Закорочен на \"-L\" вход Stb1"},
    {82, 1, "Закорочен на \"-L\" вход Stb2"},
    {83, 1, "Закорочен на \"-L\" вход Stb3"},
    {84, 1, "Закорочен на \"-L\" вход Stb4"},
    {85, 1, "Закорочен на \"-L\" вход Stb5"},
    {86, 1, "Закорочен на \"-L\" вход Stb6"},
    {87, 1, "Закорочен на \"-L\" вход Stb7"},
    {88, 1, "Закорочен на \"-L\" вход Stb8"},
    {89, 1, "Контрольное время движения между этажами менее 1,7 с"},
    {90, 1, "Отсутствие сигнала от платы контроля фаз"},
    {91, 1, "Закорочен на \"-L\" вход Stb'1"},
    {92, 1, "Закорочен на \"-L\" вход Stb'2"},
    {93, 1, "Закорочен на \"-L\" вход Stb'3"},
    {94, 1, "Закорочен на \"-L\" вход Stb'4"},
    {95, 1, "Закорочен на \"-L\" вход Stb'5"},
    {96, 1, "Закорочен на \"-L\" вход Stb'6"},
    {97, 1, "Закорочен на \"-L\" вход Stb'7"},
    {98, 1, "Закорочен на \"-L\" вход Stb'8"},
    {99, 1, "Пожарная или сейсмическая  опасность"},
    {100, 1, "Произошел сбой местоположения"},
    {101, 1, "Неисправен последовательный канал"},
    {102, 1, "Более контрольного времени открыты двери шахты (30 секунд)"},
    {103, 1, "Пропадание посылок в последовательном канале"},
    {104, 1, "Искажение посылок в последовательном канале"},
    {110, 1, "Неисправность матрицы М0"},
    {111, 1, "Неисправен вход Stb1"},
    {112, 1, "Неисправен вход Stb2"},
    {113, 1, "Неисправен вход Stb3"},
    {114, 1, "Неисправен вход Stb4"},
    {115, 1, "Неисправен вход Stb5"},
    {116, 1, "Неисправен вход Stb6"},
    {117, 1, "Неисправен вход Stb7"},
    {118, 1, "Неисправен вход Stb8"},
    {149, 1, "Замкнут ключ перевозки пожарных подразделений"},
    {254, 1, "Реле диспетчеризации"},
    {255, 1, "Нет связи по последовательному интерфейсу с УКЛ"},
    {0, 0, ""},
};

// Linear scan that stops at the code-0 terminator, so code 0 is never found and gets the default
// text.
const BuiltInEntry* FindBuiltIn(std::uint8_t code) {
    for (const BuiltInEntry* e = BuiltIn; e->Code != 0; ++e)
        if (e->Code == code)
            return e;
    return nullptr;
}

} // namespace

// After this, Text and IsAlarm answer from BuiltIn only.
void KMZTEXTS::Clear() {
    std::lock_guard lock(Lock_);
    Entries_.clear();
}

void KMZTEXTS::Load() {
    // The list is built without the lock, so readers are not held up by file reading and never see
    // half a list. A missing file swaps in an empty list, which removes earlier entries.
    std::vector<Entry> entries;
    const std::string path = MakeProgramPath(FileName);
    if (FileExists(path)) {
        TFastIniFile ini(path);
        // Sections are named by decimal code, for example [17]. Codes without a section are
        // skipped, and reading stops once MaxEntries entries are collected, which leaves higher
        // codes out.
        for (int code = 1; code <= 255 && entries.size() < MaxEntries; ++code) {
            const std::string section = std::to_string(code);
            if (!ini.SectionExists(section))
                continue;
            Entry e;
            e.Code = static_cast<std::uint8_t>(code);
            // A missing Text key gives "Ошибка" followed by the code, such as "Ошибка17", and
            // every text is cut to TextSize - 1 characters. A missing Alarm key means no alarm.
            e.Text = Utf8Truncate(ini.ReadString(section, "Text", "Ошибка" + section), TextSize - 1);
            e.Alarm = ini.ReadBool(section, "Alarm", false) ? 1 : 0;
            entries.push_back(std::move(e));
        }
    }
    std::lock_guard lock(Lock_);
    Entries_.swap(entries);
}

// The caller must hold Lock_: the pointer points into Entries_ and is invalid after the next Load
// swaps the list.
const KMZTEXTS::Entry* KMZTEXTS::Find(std::uint8_t code) const {
    for (const Entry& e : Entries_)
        if (e.Code == code)
            return &e;
    return nullptr;
}

std::string KMZTEXTS::Text(std::uint8_t code) const {
    {
        // The text is copied while the lock is held, because a Load could replace the entry right
        // afterwards.
        std::lock_guard lock(Lock_);
        if (const Entry* e = Find(code))
            return e->Text;
    }
    // A code found in neither list gets "Неизвестная ошибка".
    if (const BuiltInEntry* e = FindBuiltIn(code))
        return std::string(e->Text);
    return "Неизвестная ошибка";
}

bool KMZTEXTS::IsAlarm(std::uint8_t code) const {
    {
        std::lock_guard lock(Lock_);
        // A loaded entry decides even when its Alarm is 0, overriding a built-in alarm flag. A
        // code found nowhere is not an alarm.
        if (const Entry* e = Find(code))
            return e->Alarm != 0;
    }
    const BuiltInEntry* e = FindBuiltIn(code);
    return e != nullptr && e->Alarm != 0;
}

std::size_t KMZTEXTS::Count() const {
    std::lock_guard lock(Lock_);
    return Entries_.size();
}
