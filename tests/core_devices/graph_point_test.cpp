/*
 * Exercises TGraphPoint records: their starting values, text fields cut to fixed character limits,
 * optional owned texts, per-kind tables made by SetType, and links to other records looked up
 * through a GraphPointList. Records removed from a list stop answering as linked blocks or data
 * sources, which the tests check by removing and then resolving again. Click programs run through
 * a process-wide IClickProgramService. A test installs it with SetClickProgramService and sets it
 * back to nullptr before its local service object dies. Paths such as LcfPath and click program
 * files are expected under the folder of a TempFolder the test creates.
 */
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/services/click_program_service.h"

#include "platform/codec.h"
#include "platform/program_path.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>

namespace {

// Joins count copies of unit. With a two-byte UTF-8 unit such as "ё" the result has count
// characters but twice as many bytes, and the cutting checks below depend on that difference.
std::string Repeat(std::string_view unit, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += unit;
    return s;
}

// Makes a shared record on owner 7 with Left 10, MapIndex 1 and Top 20, and sets its kind through
// SetType so the kind's tables exist. Lists and link lookups take shared_ptr records.
std::shared_ptr<TGraphPoint> NewPoint(std::string_view name, std::uint8_t kind = 0) {
    auto p = std::make_shared<TGraphPoint>(HWND{7}, 10, 1, name, 20);
    p->SetType(kind);
    return p;
}

} // namespace

TEST(GraphPoint, NewRecordIsShownSwitchedOffAndWithoutState) {
    // The constructor takes owner, left, map index, name and top, in that order, as the checks
    // below map them.
    TGraphPoint p(HWND{5}, 100, 2, "Лифт 1", 200);
    // Bit 0x80 of Attrib is the bit that the IsActiveLiftBlock rows mark as switched off. The rest
    // of the value is only checked as a whole.
    EXPECT_EQ(p.Attrib, 0x40000080u);
    EXPECT_EQ(p.Magic, TGraphPoint::ValidMagic);
    EXPECT_TRUE(IsValidPoint(&p));
    EXPECT_EQ(p.Owner, HWND{5});
    EXPECT_EQ(p.Left, 100);
    EXPECT_EQ(p.Top, 200);
    EXPECT_EQ(p.MapIndex, 2);
    EXPECT_EQ(p.GetName(), "Лифт 1");
    EXPECT_EQ(p.Type, 0);
    EXPECT_EQ(p.PictureIndex, 0);
    EXPECT_EQ(p.CaptionColor, 0xFFFFFFu);
    EXPECT_EQ(p.CaptionTransparent, 1);
    // Temperature and ReportedValue start at fixed non-zero values. ReportedValue is an atomic
    // holding float bits, so it is loaded and bit_cast back to compare.
    EXPECT_EQ(p.Temperature, -128);
    EXPECT_EQ(std::bit_cast<float>(p.ReportedValue.load()), -1.0f);
    EXPECT_EQ(p.NewState, 0u);
    EXPECT_EQ(p.HandledState, 0u);
    EXPECT_FALSE(p.HasAblift());
    EXPECT_FALSE(p.GetTag());
    // Every record gets a non-zero Id, and q, built after p, gets a larger one.
    EXPECT_NE(p.Id, 0u);

    TGraphPoint q(HWND{5}, 0, 0, "", 0);
    EXPECT_GT(q.Id, p.Id);
}

TEST(GraphPoint, TextsAreCutByCharactersToTheirFields) {
    // Each row is one fixed-size text field: its setter, its getter and the most characters it
    // keeps.
    struct Row {
        const char* Field;
        std::function<void(TGraphPoint&, std::string_view)> Set;
        std::function<std::string(const TGraphPoint&)> Get;
        std::size_t Limit;
    };
    // The LinkName row writes through SetValueTemplate and reads through GetTemplate, so both
    // setters fill the same field.
    const Row rows[] = {
        {"Name", &TGraphPoint::SetName, &TGraphPoint::GetName, 63},
        {"Hint", &TGraphPoint::SetHint, &TGraphPoint::GetHint, 255},
        {"SubName", &TGraphPoint::SetSubName, &TGraphPoint::GetSubName, 63},
        {"Template", &TGraphPoint::SetTemplate, &TGraphPoint::GetTemplate, 63},
        {"LinkName", &TGraphPoint::SetValueTemplate, &TGraphPoint::GetTemplate, 63},
        {"ImageListFile", &TGraphPoint::SetImageListFile, &TGraphPoint::GetImageListFile, 127},
        {"VoiceFile", &TGraphPoint::SetVoiceFile, &TGraphPoint::GetVoiceFile, 255},
        {"ProgName", &TGraphPoint::SetProgName, &TGraphPoint::GetProgName, 31},
        {"CaptionText", &TGraphPoint::SetCaptionText, &TGraphPoint::GetCaptionText, 63},
        {"TextNorma", &TGraphPoint::SetTextNorma, &TGraphPoint::GetTextNorma, 31},
        {"TextAlarm", &TGraphPoint::SetTextAlarm, &TGraphPoint::GetTextAlarm, 31},
    };
    // 300 two-byte characters exceed every limit in both characters and bytes. A cut by bytes
    // would give half as many characters, or split one, and fail the comparison.
    const std::string longText = Repeat("ё", 300);
    for (const Row& row : rows) {
        TGraphPoint p(0, 0, 0, "", 0);
        row.Set(p, longText);
        EXPECT_EQ(row.Get(p), Repeat("ё", static_cast<int>(row.Limit))) << row.Field;
        row.Set(p, "short");
        EXPECT_EQ(row.Get(p), "short") << row.Field;
    }
    // The constructor applies the same 63-character cut as SetName: 64 characters go in and 63
    // come out.
    TGraphPoint p(0, 0, 0, Repeat("Я", 64), 0);
    EXPECT_EQ(Utf8Length(p.GetName()), 63u);
}

TEST(GraphPoint, OwnedTextsAreNoneWhenEmptyOrNull) {
    // Owned texts take and give std::optional, so "no text" can be told apart from a stored
    // string.
    struct Row {
        const char* Field;
        std::function<void(TGraphPoint&, std::optional<std::string_view>)> Set;
        std::function<std::optional<std::string>(const TGraphPoint&)> Get;
    };
    const Row rows[] = {
        {"Tag", &TGraphPoint::SetTag, &TGraphPoint::GetTag},
        {"ClickProgName", &TGraphPoint::SetClickProgName, &TGraphPoint::GetClickProgName},
        {"VideoTag", &TGraphPoint::SetVideoTag, &TGraphPoint::GetVideoTag},
        {"LiftAlarmJrn", &TGraphPoint::SetLinkedBlockName, &TGraphPoint::GetLinkedBlockName},
    };
    const std::string longText(1000, 'x'); // owned texts keep any length
    for (const Row& row : rows) {
        TGraphPoint p(0, 0, 0, "", 0);
        row.Set(p, longText);
        EXPECT_EQ(row.Get(p), longText) << row.Field;
        // An empty string is stored as no value, so the getter answers std::nullopt exactly as it
        // does after a nullopt write.
        row.Set(p, "");
        EXPECT_FALSE(row.Get(p)) << row.Field;
        // A value is stored first so that the nullopt write below is seen to remove something.
        row.Set(p, "tag");
        row.Set(p, std::nullopt);
        EXPECT_FALSE(row.Get(p)) << row.Field;
    }
}

TEST(GraphPoint, SetTypeMakesTheTablesOfItsKind) {
    TGraphPoint p(0, 0, 0, "", 0);
    // No duplex table exists before a kind that has one is set: the write is dropped and the read
    // gives 0.0.
    p.SetDuplexValue(0, 1.0f);
    EXPECT_EQ(p.GetDuplexValue(0), 0.0f);
    EXPECT_FALSE(p.KindArea.HasDuplexValues());

    // Kind 12 makes a duplex table with valid indexes 0..31. Index 32 and index -1 are ignored on
    // write and read as 0.0.
    p.SetType(12);
    EXPECT_TRUE(p.KindArea.HasDuplexValues());
    EXPECT_EQ(p.GetDuplexValue(5), 0.0f);
    p.SetDuplexValue(31, 3.5f);
    p.SetDuplexValue(32, 7.0f);
    EXPECT_EQ(p.GetDuplexValue(31), 3.5f);
    EXPECT_EQ(p.GetDuplexValue(32), 0.0f);
    EXPECT_EQ(p.GetDuplexValue(-1), 0.0f);

    // Another kind reads 0.0 and writes nothing; its table stays for a return to kind 12.
    p.SetType(3);
    p.SetDuplexValue(31, 9.0f);
    EXPECT_EQ(p.GetDuplexValue(31), 0.0f);
    p.SetType(12);
    EXPECT_EQ(p.GetDuplexValue(31), 3.5f);

    // Kind 23 makes the Lcz entry table. Index 6 answers with Mode 0 and no name, and index 7 is
    // not answered at all.
    TGraphPoint panel(0, 0, 0, "", 0);
    panel.SetType(23);
    LCZENTRY entry;
    ASSERT_TRUE(panel.KindArea.Lcz.GetEntry(6, entry));
    EXPECT_EQ(entry.Mode, 0);
    EXPECT_TRUE(entry.Name.empty());
    EXPECT_FALSE(panel.KindArea.Lcz.GetEntry(7, entry));
}

TEST(GraphPoint, KindAreaBytesFollowTheRecordKind) {
    // SetKindAreaByte and GetKindAreaByte map an offset through the record's current kind.
    // PanelLevel is offset 5 in kind 5 and offset 3 in kind 22, so 255 written under kind 5 reads
    // back at 3 after the switch. Offset 5 names nothing in kind 22 and reads 0.
    TGraphPoint p(0, 0, 0, "", 0);
    p.SetType(5);
    p.SetKindAreaByte(5, 255);
    EXPECT_EQ(p.KindArea.PanelLevel, 255);
    p.SetType(22);
    EXPECT_EQ(p.GetKindAreaByte(3), 255);
    EXPECT_EQ(p.GetKindAreaByte(5), 0);
}

TEST(GraphPoint, LcfNameCountsLinesFromOne) {
    struct Row {
        std::uint8_t Luch, Adr;
        const char* Name;
    };
    // LcfName adds one to Luch and uses Adr as stored. Luch 255 gives "Луч256", so the sum is
    // formed wider than a byte.
    const Row rows[] = {{0, 5, "LCF\\Луч1\\Адрес5.LCF"},
                        {1, 17, "LCF\\Луч2\\Адрес17.LCF"},
                        {255, 0, "LCF\\Луч256\\Адрес0.LCF"}};
    for (const Row& row : rows) {
        TGraphPoint p(0, 0, 0, "", 0);
        p.Luch = row.Luch;
        p.Adr = row.Adr;
        EXPECT_EQ(p.LcfName(), row.Name);
    }
    // LcfPath is expected under folder.Path(), with LcfName's backslashes turned into forward
    // slashes.
    TempFolder folder;
    TGraphPoint p(0, 0, 0, "", 0);
    p.Adr = 5;
    EXPECT_EQ(p.LcfPath(), folder.Path() + "LCF/Луч1/Адрес5.LCF");
}

TEST(GraphPoint, PointFileNameTurnsDotsAndColonsIntoBlanks) {
    // Each '.' and each ':' becomes one blank, so "ул. " turns into two blanks. Every other
    // character, Cyrillic ones included, is kept.
    TGraphPoint p(0, 0, 0, "ул. Мира 5:п.2", 0);
    EXPECT_EQ(PointFileName(p), "ул  Мира 5 п 2");
}

TEST(GraphPoint, ActiveLiftBlockIsPolledSwitchedOnKindZero) {
    struct Row {
        std::uint8_t Kind;
        std::uint32_t Attrib;
        bool Active;
    };
    // A block is active only for kind 0 with bit 0x08 set and bit 0x80 clear. Other bits such as
    // 0x40000000 make no difference, and kind 5 fails even with 0x08 set.
    const Row rows[] = {{0, 0x00000008, true},
                        {0, 0x40000008, true},
                        {0, 0x40000088, false}, // switched off
                        {0, 0x40000000, false}, // lift controller not polled
                        {5, 0x00000008, false}};
    for (const Row& row : rows) {
        auto p = NewPoint("b", row.Kind);
        p->Attrib = row.Attrib;
        EXPECT_EQ(IsActiveLiftBlock(p), row.Active) << int(row.Kind) << " " << row.Attrib;
    }
    // Both checks accept a null pointer and answer false.
    EXPECT_FALSE(IsActiveLiftBlock(nullptr));
    EXPECT_FALSE(IsValidPoint(nullptr));
}

TEST(GraphPoint, AbliftIsOwnedAndGuarded) {
    TGraphPoint p(0, 0, 0, "", 0);
    // With no ABLIFT, WithAblift skips the callback and answers false.
    EXPECT_FALSE(p.WithAblift([](ABLIFT&) {}));
    ABLIFT a;
    a.SetName(0, "вход");
    // SetAblift stores a copy of its own, so renaming a afterwards leaves the record's name as
    // "вход".
    p.SetAblift(a);
    a.SetName(0, "чужой");
    ASSERT_TRUE(p.HasAblift());
    EXPECT_EQ(p.GetAblift()->GetName(0), "вход");
    // The callback gets the record's own copy and changes it in place, as the UseMask check shows.
    EXPECT_TRUE(p.WithAblift([](ABLIFT& own) { own.UseMask = 0x0FFF; }));
    EXPECT_EQ(p.GetAblift()->UseMask, 0x0FFF);
    p.FreeAblift();
    EXPECT_FALSE(p.GetAblift());
}

TEST(GraphPoint, SerialBufferHoldsTwoHundredFiftySixBytes) {
    TGraphPoint p(0, 0, 0, "", 0);
    std::uint8_t value = 0;
    // Before SetSerialBuffer there is no buffer, so every read fails.
    EXPECT_FALSE(p.ReadSerialBuffer(0, value));
    std::vector<std::uint8_t> answer(300, 0x11);
    answer[9] = 0x42;
    // Of the 300-byte answer only the first 256 bytes are kept: index 255 reads and index 256
    // fails.
    p.SetSerialBuffer(answer);
    ASSERT_TRUE(p.ReadSerialBuffer(9, value));
    EXPECT_EQ(value, 0x42);
    EXPECT_TRUE(p.ReadSerialBuffer(255, value));
    EXPECT_FALSE(p.ReadSerialBuffer(256, value));
    p.FreeSerialBuffer();
    EXPECT_FALSE(p.HasSerialBuffer());
}

TEST(GraphPoint, ResolveAlarmBlockLinksTheFirstValidLiftBlockOfThatName) {
    GraphPointList list;
    // The kind-2 record carries the wanted name and is listed first, but it is skipped. Only
    // kind-0 records count, and first wins because it was added before second.
    auto sensorOfOtherKind = NewPoint("Лифт 2", 2);
    auto first = NewPoint("Лифт 2", 0);
    auto second = NewPoint("Лифт 2", 0);
    auto self = NewPoint("Лифт 1", 0);
    for (const auto& p : {sensorOfOtherKind, first, second, self})
        list.Add(p);

    self->SetLinkedBlockName("Лифт 2");
    ASSERT_TRUE(self->ResolveAlarmBlock(list));
    EXPECT_EQ(self->GetLinkedBlock(), first);

    // A removed block is never answered; the next resolve finds the next one of that name.
    list.Remove(first.get());
    // first is still alive in this test, yet removal from the list alone makes GetLinkedBlock
    // answer null.
    EXPECT_EQ(self->GetLinkedBlock(), nullptr);
    ASSERT_TRUE(self->ResolveAlarmBlock(list));
    EXPECT_EQ(self->GetLinkedBlock(), second);

    // A new name drops the linked block.
    self->SetLinkedBlockName("Лифт 9");
    EXPECT_EQ(self->GetLinkedBlock(), nullptr);
    // A name that no lift block carries is dropped.
    EXPECT_FALSE(self->ResolveAlarmBlock(list));
    // A failed resolve also clears the linked name, so the call below has no name to look for and
    // fails as well.
    EXPECT_FALSE(self->GetLinkedBlockName());

    EXPECT_FALSE(self->ResolveAlarmBlock(list));
}

TEST(GraphPoint, DataSourceIsAnsweredOnlyWhileValid) {
    GraphPointList list;
    auto block = NewPoint("Блок", 0);
    auto derived = NewPoint("Блок", 1);
    list.Add(block);
    list.Add(derived);
    // GetDataSource answers the source only while it is listed. After removal it answers null, and
    // it stays null once the last outside owner is released.
    derived->SetDataSource(block);
    EXPECT_EQ(derived->GetDataSource(), block);
    list.Remove(block.get());
    EXPECT_EQ(derived->GetDataSource(), nullptr);
    block.reset();
    EXPECT_EQ(derived->GetDataSource(), nullptr);
}

namespace {

// Records the files it is asked to run and answers that it ran them.
class RecordingClickPrograms final : public IClickProgramService {
public:
    // Records each path and reports success; nothing is executed.
    bool RunClickProgramFile(const std::string& path) override {
        Paths.push_back(path);
        return true;
    }
    std::vector<std::string> Paths;
};

} // namespace

// Only names relative to the program folder run. Slash style and letter case do not matter, and
// the service receives the spelling that is on disk. The two ".." names and an absolute path are
// refused without calling the service.
TEST(GraphPoint, ClickProgramRunsOnlyAFileInsideTheProgramFolder) {
    TempFolder folder;
    folder.Write("Prog/click.txt", "x = 1\r\n");
    RecordingClickPrograms service;
    // The service is a process-wide pointer and service is a local, so it is set back to nullptr
    // at the end.
    SetClickProgramService(&service);
    struct Row {
        std::optional<std::string_view> Name;
        bool Runs;
    };
    const Row rows[] = {
        {std::nullopt, false},   {"Prog\\click.txt", true},    {"prog/CLICK.TXT", true},
        {"../click.txt", false}, {"Prog/../click.txt", false},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so a refused row shows that nothing reached the service.
        service.Paths.clear();
        TGraphPoint p(0, 0, 0, "", 0);
        p.SetClickProgName(row.Name);
        EXPECT_EQ(p.RunClickProgram(), row.Runs) << (row.Name ? *row.Name : "none");
        if (row.Runs)
            EXPECT_EQ(service.Paths, std::vector<std::string>{folder.File("Prog/click.txt")});
        else
            EXPECT_TRUE(service.Paths.empty());
    }
    TGraphPoint p(0, 0, 0, "", 0);
    p.SetClickProgName(folder.File("Prog/click.txt"));
    EXPECT_FALSE(p.RunClickProgram()); // an absolute path from a map is refused
    EXPECT_TRUE(service.Paths.empty());
    SetClickProgramService(nullptr);
}

// With no service installed, which the previous test leaves as nullptr, RunClickProgram answers
// false even for a file that exists.
TEST(GraphPoint, WithoutTheInterpreterAClickRunsNothingAndSaysSo) {
    TempFolder folder;
    folder.Write("click.txt", "x = 1\r\n");
    TGraphPoint p(0, 0, 0, "", 0);
    p.SetClickProgName("click.txt");
    EXPECT_FALSE(p.RunClickProgram());
}
