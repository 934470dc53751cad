/*
 * Tests reading and writing of device text files in the fixture's directory. It covers the
 * controller error table KmzTexts with its built-in texts and per-code file overrides, key group
 * names kept in KeyGroups.ini, and per-object panel levels kept in TK.dat. Files go in and out
 * through the fixture's Dir. The two helpers convert between the UTF-8 source literals and CP1251
 * bytes, so each test compares text as written in the source. KmzTexts only sees a changed file
 * after Load is called again.
 */
#include "core/keys/key_groups.h"
#include "devicestate/kmz_texts.h"
#include "devicestate/tk_levels.h"
#include "platform/codec.h"

#include "state_fixture.h"

class DeviceFiles : public StateTest {
protected:
    // Source literals are UTF-8, so text is converted before it lands in the directory; FileText
    // converts back for comparison.
    void WriteFile(std::string_view name, const std::string& text) { Dir.Write(name, Utf8ToCp1251(text)); }
    std::string FileText(std::string_view name) const { return Cp1251ToUtf8(Dir.Read(name)); }
};

TEST_F(DeviceFiles, ControllerErrorsWithoutTheFileAreBuiltIn) {
    // Without Укл.ini, Load keeps no entries, yet Text and IsAlarm still answer from built-in
    // texts. Codes that have none, like 7 and 0, give the generic unknown-error text and no alarm.
    KmzTexts.Load();
    EXPECT_EQ(KmzTexts.Count(), 0u);
    const struct {
        int Code;
        std::string Text;
        bool Alarm;
    } cases[] = {
        {255, "Нет связи по последовательному интерфейсу с УКЛ", true},
        {8, "Режим МП1", false},
        {58, "Нажата кнопка \"ОТМЕНА\"", false},
        {57, "Отсутствует сигнал о выкл. пускателя  привода дверей", true},
        {66, "Неисправен вход str6 (506)", true},
        {75, "Неисправен вход  Str'5 (705)", true},
        {84, "Закорочен на \"-L\" вход Stb4", true},
        {98, "Закорочен на \"-L\" вход Stb'8", true},
        {118, "Неисправен вход Stb8", true},
        {7, "Неизвестная ошибка", false},
        {0, "Неизвестная ошибка", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KmzTexts.Text(static_cast<std::uint8_t>(c.Code)), c.Text) << c.Code;
        EXPECT_EQ(KmzTexts.IsAlarm(static_cast<std::uint8_t>(c.Code)), c.Alarm) << c.Code;
    }
}

TEST_F(DeviceFiles, ControllerErrorFileOverridesByCode) {
    // Five sections: 41 sets text only, 12 sets alarm only, 8 sets both with bare \n line ends,
    // 300 lies outside the byte range, and 0 is not kept. That leaves a Count of 3.
    WriteFile("Укл.ini", "[41]\r\nText=Нет 24 вольт\r\n"
                         "[12]\r\nAlarm=1\r\n"
                         "[8]\nText=Режим МП-1\nAlarm=1\n"
                         "[300]\r\nText=Вне диапазона\r\n"
                         "[0]\r\nText=Ноль\r\n");
    KmzTexts.Load();
    EXPECT_EQ(KmzTexts.Count(), 3u);
    EXPECT_EQ(KmzTexts.Text(41), "Нет 24 вольт");
    EXPECT_FALSE(KmzTexts.IsAlarm(41)); // no "Alarm" key: the file's default wins over the built-in flag
    // Section 12 has no Text key, so its text is built from the code number rather than taken from
    // the built-in table.
    EXPECT_EQ(KmzTexts.Text(12), "Ошибка12");
    EXPECT_TRUE(KmzTexts.IsAlarm(12));
    EXPECT_EQ(KmzTexts.Text(8), "Режим МП-1");
    EXPECT_TRUE(KmzTexts.IsAlarm(8));
    // Codes absent from the file keep their built-in text.
    EXPECT_EQ(KmzTexts.Text(42), "Одновременное наличие сигналов от датчиков ДТО и ДЗ");
    EXPECT_EQ(KmzTexts.Text(0), "Неизвестная ошибка");

    // The table follows the file when it is loaded again, and empties with Clear.
    WriteFile("Укл.ini", "[41]\r\nText=Снова\r\nAlarm=1\r\n");
    // A second Load replaces the table instead of merging, so code 8 falls back to its built-in
    // text.
    KmzTexts.Load();
    EXPECT_EQ(KmzTexts.Count(), 1u);
    EXPECT_EQ(KmzTexts.Text(8), "Режим МП1");
    EXPECT_TRUE(KmzTexts.IsAlarm(41));
    // After Clear, code 41 answers with its built-in text again.
    KmzTexts.Clear();
    EXPECT_EQ(KmzTexts.Text(41), "Отсутствует 24В");
}

TEST_F(DeviceFiles, ControllerErrorFileKeepsAtMost128EntriesOf63Characters) {
    std::string text;
    // Sections for codes 1 to 255 in ascending order, each with the text "Код" and its number.
    for (int code = 1; code <= 255; ++code)
        text += "[" + std::to_string(code) + "]\r\nText=Код " + std::to_string(code) + "\r\n";
    text += "[5]\r\n"; // a second section of an early code changes nothing
    std::string longText;
    for (int i = 0; i < 70; ++i)
        longText += "Ж";
    // Code 2's text becomes 70 copies of one Cyrillic letter, longer than an entry keeps.
    text.replace(text.find("Text=Код 2\r"), std::string("Text=Код 2").size(), "Text=" + longText);
    WriteFile("Укл.ini", text);
    KmzTexts.Load();
    // Only the first 128 sections are taken, codes 1 to 128, and the repeated [5] section adds no
    // 129th entry. Later codes fall back to built-in texts.
    EXPECT_EQ(KmzTexts.Count(), 128u);
    EXPECT_EQ(KmzTexts.Text(127), "Код 127");
    EXPECT_EQ(KmzTexts.Text(128), "Код 128"); // the table's last entry
    EXPECT_EQ(KmzTexts.Text(129), "Неизвестная ошибка");
    EXPECT_EQ(KmzTexts.Text(255), "Нет связи по последовательному интерфейсу с УКЛ");
    // The long text is kept cut exactly as Utf8Truncate cuts it to 63.
    EXPECT_EQ(KmzTexts.Text(2), Utf8Truncate(longText, 63));
}

TEST_F(DeviceFiles, KeyGroupNames) {
    // Unset groups are named by their one-based number, so index 4 reads "Группа 5", and reading
    // creates no file.
    EXPECT_EQ(GetKeyGroupName(4), "Группа 5");
    EXPECT_EQ(GetKeyGroupName(0), "Группа 1");
    EXPECT_FALSE(Dir.Exists("KeyGroups.ini"));

    EXPECT_TRUE(SetKeyGroupName(2, "Подъезд №3"));
    EXPECT_TRUE(SetKeyGroupName(5, "Техники"));
    // The empty name still returns true, yet group 5's earlier name stays both in the file and in
    // lookups.
    EXPECT_TRUE(SetKeyGroupName(5, "")); // writes nothing
    EXPECT_EQ(GetKeyGroupName(2), "Подъезд №3");
    EXPECT_EQ(GetKeyGroupName(5), "Техники");
    EXPECT_EQ(GetKeyGroupName(6), "Группа 7");
    // The file holds only the two groups given real names, as index=name lines with CRLF ends
    // under [Name].
    EXPECT_EQ(FileText("KeyGroups.ini"), "[Name]\r\n2=Подъезд №3\r\n5=Техники\r\n");

    // A file with LF line ends is read directly by the next lookup.
    WriteFile("KeyGroups.ini", "[Name]\n7=Из Linux\n");
    EXPECT_EQ(GetKeyGroupName(7), "Из Linux");
}

TEST_F(DeviceFiles, TkLevelsRoundTrip) {
    // Kind 0 objects store two panel levels, and kind 5 objects store one level whose file key is
    // chosen by Podval.
    auto lift = Listed(Point(0, "Лифт 1"));
    lift->Panel1Level = 22;
    lift->Panel2Level = 255;
    auto basement = Listed(Point(5, "Подвал 1"));
    basement->KindArea.Podval = 1;
    basement->KindArea.PanelLevel = 9;
    auto room = Listed(Point(5, "Щитовая"));
    room->KindArea.Podval = 0;
    room->KindArea.PanelLevel = 31;
    auto panel = Listed(Point(5, "Кабина"));
    panel->KindArea.Podval = 2;
    panel->KindArea.PanelLevel = 40;
    auto elsewhere = Listed(Point(5, "Прочее"));
    elsewhere->KindArea.Podval = 3;
    elsewhere->KindArea.PanelLevel = 50;
    Listed(Point(2, "Шлейф"));
    Listed(Point(0, ""));

    // The stale section is written raw; the save must replace the whole file rather than add to
    // it.
    Dir.Write("TK.dat", "[Старый]\r\n0=1\r\n");
    ASSERT_TRUE(SaveTkResults());
    // Each named object gets a section under its name. Kind 0 writes keys 0 and 1. Kind 5 writes
    // one key picked by Podval: 1 gives 2, 0 gives 3 and 2 gives 0. Podval 3, the kind 2 object
    // and the unnamed object write nothing.
    EXPECT_EQ(FileText("TK.dat"), "[Лифт 1]\r\n0=22\r\n1=255\r\n"
                                  "[Подвал 1]\r\n2=9\r\n"
                                  "[Щитовая]\r\n3=31\r\n"
                                  "[Кабина]\r\n0=40\r\n");

    // Every level is overwritten so the load must restore them; the Podval 3 object keeps 6
    // because no key for it was saved.
    lift->Panel1Level = 1;
    lift->Panel2Level = 2;
    basement->KindArea.PanelLevel = 3;
    room->KindArea.PanelLevel = 4;
    panel->KindArea.PanelLevel = 5;
    elsewhere->KindArea.PanelLevel = 6;
    LoadTkResults();
    EXPECT_EQ(lift->Panel1Level, 22);
    EXPECT_EQ(lift->Panel2Level, 255);
    EXPECT_EQ(basement->KindArea.PanelLevel, 9);
    EXPECT_EQ(room->KindArea.PanelLevel, 31);
    EXPECT_EQ(panel->KindArea.PanelLevel, 40);
    EXPECT_EQ(elsewhere->KindArea.PanelLevel, 6);
}

TEST_F(DeviceFiles, TkLevelsMissingFileAndKeysKeepCurrentValues) {
    auto lift = Listed(Point(0, "Лифт 1"));
    lift->Panel1Level = 17;
    lift->Panel2Level = 18;
    // A missing file changes nothing and is not created by the load.
    LoadTkResults(); // no file
    EXPECT_EQ(lift->Panel1Level, 17);
    EXPECT_FALSE(Dir.Exists("TK.dat"));

    // Only key 1 is present, so only Panel2Level changes; LF line ends are accepted.
    Dir.Write("TK.dat", Utf8ToCp1251("[Лифт 1]\n1=12\n"));
    LoadTkResults();
    EXPECT_EQ(lift->Panel1Level, 17);
    EXPECT_EQ(lift->Panel2Level, 12);

    // Nothing to save: the old file goes.
    PointList.Clear();
    // The save reports success even though it writes nothing.
    EXPECT_TRUE(SaveTkResults());
    EXPECT_FALSE(Dir.Exists("TK.dat"));
}
