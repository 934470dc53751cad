// A page with an object of every kind and lift blocks of every key variant, read and written back byte for
// byte.
#include "core/map/map_file.h"
#include "core/program/map_file_program.h"
#include "platform/clock.h"
#include "platform/file_replace.h"
#include "tests/core_map/map_file_fixture.h"

#include <gtest/gtest.h>

namespace {

// Number of OBJECTn sections in all_kinds.lmp that read into records; each test asserts it before
// indexing Records.
constexpr std::size_t ObjectCount = 27;

// Holds what one page file gives: the picture and program paths, the program-enabled flag and the
// records in section order.
struct PageContent {
    std::string Picture, Program;
    bool Enabled = false;
    std::vector<std::unique_ptr<TGraphPoint>> Records;
};

// Reads the picture, then the program, then the objects. Enabled is copied from the global
// ProgEnable right after ReadProgram, so callers clear that global first. Owner 42 and page 3
// become each record's Owner and MapIndex.
PageContent ReadPage(const std::string& path, TMapFileHost* host) {
    PageContent page;
    SAVELOADFILE file(path, SAVELOADFILE::ModeRead);
    file.Owner = 42;
    file.PageIndex = 3;
    file.Host = host;
    page.Picture = file.ReadMapPicture();
    page.Program = file.ReadProgram();
    page.Enabled = ProgEnable;
    // Sections are visited from OBJECT0 upward until the first missing number. A section for which
    // ReadObject returns null is skipped, so Records can be shorter than the section count.
    for (std::int32_t n = 0; file.Ini().SectionExists(SAVELOADFILE::SectionName("OBJECT", n)); ++n) {
        file.Ini().CurrentSection = SAVELOADFILE::SectionName("OBJECT", n);
        if (auto record = file.ReadObject())
            page.Records.push_back(std::move(record));
    }
    return page;
}

// Writes in the same order that ReadPage reads, with every object at origin 0, 0, and reports the
// result of Close.
bool WritePage(const std::string& path, const PageContent& page) {
    SAVELOADFILE file(path, SAVELOADFILE::ModeWrite);
    file.WriteMapPicture(page.Picture);
    file.WriteProgram(page.Program, page.Enabled);
    for (const auto& record : page.Records)
        file.WriteObject(*record, 0, 0);
    return file.Close();
}

// Drops every CR, so CR LF becomes LF, to imitate a file saved with LF line ends.
std::string WithLfOnly(std::string bytes) {
    std::string out;
    for (char c : bytes)
        if (c != '\r')
            out += c;
    return out;
}

class MapFileGolden : public MapFileTest {
protected:
    // The file must hold CR LF with a blank line between sections, or the LF-only variant would
    // equal it and the round trip would show nothing. The clock is fixed so that Now() gives one
    // value throughout, which LastMoveTime is compared with.
    void SetUp() override {
        ASSERT_TRUE(ReadWholeFile(DataFile("all_kinds.lmp"), Golden));
        ASSERT_NE(Golden.find("\r\n\r\n[OBJECT1]\r\n"), std::string::npos);
        SetTestClock(EncodeDateTime(2024, 5, 17, 10, 30, 0));
    }
    void TearDown() override { ResetTestClock(); }

    std::string Golden;
};

} // namespace

TEST_F(MapFileGolden, EveryKindReadsAndWritesBackByteForByte) {
    // Read as stored (CR LF) and as edited on Linux (LF only): both write the stored bytes.
    for (const std::string& input : {Golden, WithLfOnly(Golden)}) {
        Folder.Write("in.lmp", input);
        // Cleared so that Enabled reflects only what the file sets.
        ProgEnable = false;
        const PageContent page = ReadPage(Folder.File("in.lmp"), nullptr);
        ASSERT_EQ(page.Records.size(), ObjectCount);
        ASSERT_TRUE(WritePage(Folder.File("out.lmp"), page));
        EXPECT_EQ(Folder.Read("out.lmp"), Golden);
    }
}

TEST_F(MapFileGolden, SetupAndGeneralKeysLandInTheRecord) {
    Folder.Write("in.lmp", Golden);
    RecordingHost host;
    ProgEnable = false;
    const PageContent page = ReadPage(Folder.File("in.lmp"), &host);
    ASSERT_EQ(page.Records.size(), ObjectCount);
    EXPECT_EQ(page.Picture, "Карты\\Этаж 1.bmp");
    EXPECT_EQ(page.Program, "Программы\\Свет.bas");
    // ProgEnable was false before reading, so true here comes from the file.
    EXPECT_TRUE(page.Enabled);

    const TGraphPoint& lift = *page.Records[0];
    EXPECT_EQ(lift.GetName(), "Лифт 1 подъезд 2");
    // Owner and MapIndex come from the reader settings in ReadPage, not from the file.
    EXPECT_EQ(lift.Owner, HWND{42});
    EXPECT_EQ(lift.MapIndex, 3);
    EXPECT_EQ(lift.Type, 0);
    EXPECT_EQ(lift.Top, 120);
    EXPECT_EQ(lift.Left, 340);
    EXPECT_EQ(lift.Attrib, 0x40000080u);
    EXPECT_EQ(lift.Sound, 1);
    EXPECT_EQ(lift.GetVoiceFile(), "Wave\\Лифт1.wav");
    EXPECT_EQ(lift.Displacement, -4);
    EXPECT_EQ(lift.Luch, 2);
    EXPECT_EQ(lift.Adr, 17);
    EXPECT_EQ(lift.PulseWidth, 30);
    EXPECT_EQ(lift.Porog, 12);
    EXPECT_EQ(lift.Attem, 3);
    EXPECT_EQ(lift.GetProgName(), "Lift1");
    EXPECT_EQ(lift.DisplacementY, 6);
    EXPECT_EQ(lift.A3, 65535);
    EXPECT_EQ(lift.A4, 1);
    EXPECT_FALSE(lift.GetTag());

    const TGraphPoint& foreign = *page.Records[2];
    EXPECT_EQ(foreign.GetImageListFile(), "Images\\Лифт.iml");
    EXPECT_EQ(foreign.GetClickProgName(), "Клик.bas");
    EXPECT_EQ(foreign.GetTag(), "метка; с пробелами");
    EXPECT_EQ(foreign.GetVideoTag(), "Камера 4");
    EXPECT_EQ(page.Records[10]->Attrib, 0xC0000000u);

    // Every record got its pictures once, the two with their own list file a second time with it.
    EXPECT_EQ(host.Calls.size(), ObjectCount + 2);
    // The host stores name|list file for each call, 27 + 2 = 29 calls in all. Record 2 is given
    // pictures first with an empty list file, then again once its own list file is set.
    EXPECT_EQ(host.Calls[2], "Лифт чужой|");
    EXPECT_EQ(host.Calls[3], "Лифт чужой|Images\\Лифт.iml");
}

TEST_F(MapFileGolden, LiftBlockKeysLandInTheRecord) {
    Folder.Write("in.lmp", Golden);
    const PageContent page = ReadPage(Folder.File("in.lmp"), nullptr);
    ASSERT_EQ(page.Records.size(), ObjectCount);
    // LastMoveTime is expected to equal the fixed clock in Unix seconds.
    const std::int32_t now = static_cast<std::int32_t>(DateTimeToUnix(Now()));

    const TGraphPoint& plain = *page.Records[0];
    EXPECT_EQ(plain.UseX, 1);
    EXPECT_EQ(plain.UsePIN, 2);
    EXPECT_EQ(plain.MicVolume, 40000);
    EXPECT_EQ(plain.AuxVolume, -1);
    EXPECT_EQ(plain.MicVolumeMO, 25000);
    EXPECT_EQ(plain.AuxVolumeMO, 12);
    EXPECT_EQ(plain.LogUB, 1);
    EXPECT_EQ(plain.LogUKSL, 0);
    EXPECT_EQ(plain.KindArea.BzlType, 3);
    EXPECT_EQ(plain.KindArea.K110, 1);
    EXPECT_EQ(plain.KindArea.EngineIndex, 5);
    EXPECT_EQ(plain.KindArea.KeyGroup, 7);
    // KeyGroup is read again through byte 49 of the kind area, which gives the same 7.
    EXPECT_EQ(plain.GetKindAreaByte(49), 7);
    EXPECT_EQ(plain.KindArea.JrnAlarm1, 130);
    EXPECT_EQ(plain.KindArea.JrnMove, 4);
    EXPECT_EQ(plain.GetTextNorma(), "Датчик 1");
    EXPECT_EQ(plain.GetTextAlarm(), "Датчик 2");
    EXPECT_EQ(plain.AlarmDelay1, 60000);
    EXPECT_EQ(plain.AlarmDelay2, 15);
    EXPECT_EQ(plain.GetSubName(), "ул. Ленина, 5");
    EXPECT_EQ(plain.CallShleif, 3);
    EXPECT_EQ(plain.GetLinkedBlockName(), "Лифт 2 подъезд 2");
    EXPECT_EQ(plain.OpenReleFunction, 2);
    EXPECT_EQ(plain.Panel1Level, 255);
    EXPECT_EQ(plain.Panel2Level, 255);
    EXPECT_EQ(plain.LastMoveTime, now);
    EXPECT_FALSE(plain.HasAblift());

    const TGraphPoint& serial = *page.Records[1];
    EXPECT_EQ(serial.KindArea.Adr485, 33);
    EXPECT_EQ(serial.KindArea.GetSerialType(), 2);
    EXPECT_EQ(serial.KindArea.GetFloorCorr(), -3);
    EXPECT_EQ(serial.KindArea.GetKmzOhrana(), 9);
    EXPECT_EQ(serial.PniCtrl, 5);
    EXPECT_EQ(serial.QemAdr, 6);
    EXPECT_FALSE(serial.GetLinkedBlockName());

    // Record 2 carries the optional ABLIFT table, while record 0 has none. Unnamed inputs come
    // back as empty strings, and delays keep extremes such as -1 and -32768.
    const std::optional<ABLIFT> ablift = page.Records[2]->GetAblift();
    ASSERT_TRUE(ablift);
    EXPECT_EQ(ablift->Names[0], "Точно остановлен");
    EXPECT_EQ(ablift->Names[2], "");
    EXPECT_EQ(ablift->Names[11], "Вход 12");
    EXPECT_EQ(ablift->Delays[0], 300);
    EXPECT_EQ(ablift->Delays[1], -1);
    EXPECT_EQ(ablift->Delays[4], -32768);
    EXPECT_EQ(ablift->UseMask, 0xFFFF);
    EXPECT_EQ(ablift->XorMask, 0);
    EXPECT_EQ(ablift->AlarmMask, 0x8000);
    EXPECT_EQ(ablift->DelayMask, 4095);
    EXPECT_EQ(ablift->PassengerMask, 1);
    EXPECT_EQ(ablift->MoveMask, 2);
    EXPECT_EQ(ablift->OpenMask, 4);
}

TEST_F(MapFileGolden, KindKeysLandInTheRecord) {
    Folder.Write("in.lmp", Golden);
    const PageContent page = ReadPage(Folder.File("in.lmp"), nullptr);
    ASSERT_EQ(page.Records.size(), ObjectCount);
    const auto& r = page.Records;

    EXPECT_EQ(r[4]->KindArea.TempNum, 3);
    EXPECT_EQ(r[4]->GetSubName(), "Машинное отделение");
    EXPECT_EQ(r[5]->KindArea.OhranaNum, 4);
    EXPECT_EQ(r[5]->KindArea.Delay, 15);
    EXPECT_EQ(r[5]->KindArea.IsLift, 1);
    EXPECT_EQ(r[5]->GetTextAlarm(), "Открыто");
    EXPECT_EQ(r[6]->GetTemplate(), "T = %d гр");
    EXPECT_EQ(r[6]->KindArea.ParamStandart, 2);
    EXPECT_EQ(r[6]->KindArea.PAdr, 42);
    EXPECT_EQ(r[7]->KindArea.MP, 1);
    // 0x30 is LightOn | Starter. With MP 1 both bits are set in HandledState, while record 23 with
    // MP 0 has neither.
    EXPECT_EQ(r[7]->HandledState & 0x30u, 0x30u);
    EXPECT_EQ(r[8]->KindArea.Podval, 1);
    EXPECT_EQ(r[8]->MicVolume, 30000);
    EXPECT_EQ(r[8]->KindArea.PanelLevel, 255);
    EXPECT_EQ(r[10]->PulseWidth, 255);
    EXPECT_EQ(r[11]->KindArea.Ctrl[7], 255);
    EXPECT_EQ(r[12]->KindArea.ParNum, 9);
    EXPECT_EQ(r[13]->GetTemplate(), "%5.1f °C");
    EXPECT_FLOAT_EQ(r[13]->KindArea.K, 1.5f);
    EXPECT_EQ(r[13]->KindArea.Zero, -100);
    EXPECT_EQ(r[13]->KindArea.OnlyPositive, 1);
    // 0xFFFFFFFB is the 32-bit pattern of -5 held in an unsigned field.
    EXPECT_EQ(r[13]->KindArea.Change, 0xFFFFFFFBu);
    EXPECT_EQ(r[14]->KindArea.State, 1);
    EXPECT_EQ(r[14]->KindArea.Link, 2);
    EXPECT_EQ(r[14]->KindArea.AutoOff, 30);
    EXPECT_EQ(r[15]->KindArea.Device, 4);
    EXPECT_EQ(r[15]->KindArea.OprosTime, 20);
    EXPECT_EQ(r[15]->KindArea.Id, -123456);
    EXPECT_TRUE(r[15]->KindArea.HasDuplexValues());
    EXPECT_EQ(r[17]->KindArea.Zona, 5);
    EXPECT_EQ(r[17]->KindArea.SpeakOpros, 1);
    EXPECT_EQ(r[18]->GetHint(), "Программируемая картинка");
    EXPECT_EQ(r[19]->KindArea.OhranaNum, 2);
    EXPECT_EQ(r[20]->KindArea.GetIP(), "192.168.10.20");
    EXPECT_EQ(r[20]->KindArea.Period, 7000);
    EXPECT_EQ(r[20]->KindArea.TimeOut, 3000);
    EXPECT_EQ(r[21]->KindArea.KeyGroup, 12);
    EXPECT_EQ(r[22]->KindArea.Ctrl[0], 8);
    EXPECT_EQ(r[22]->KindArea.KeyGroup, 3);
    EXPECT_EQ(r[22]->KindArea.StatusFlags, 32);
    EXPECT_EQ(r[22]->KindArea.LastAlarmBits, 255);
    EXPECT_EQ(r[23]->KindArea.MP, 0);
    EXPECT_EQ(r[23]->HandledState & 0x30u, 0u);
    EXPECT_EQ(r[23]->KindArea.UprNum, 3);
    EXPECT_EQ(r[24]->KindArea.TMNumber, 1);
    EXPECT_EQ(r[24]->KindArea.CntTime, 10);
    EXPECT_EQ(r[24]->KindArea.KeyGroup, 4);
    EXPECT_EQ(r[24]->GetTemplate(), "Охрана 1");
    EXPECT_EQ(r[25]->KindArea.KeyGroup, 6);

    // Record 26 is the control panel. GetEntry fills entry for indices 1 and 6 and reports
    // success.
    const TKindArea& panel = r[26]->KindArea;
    EXPECT_EQ(panel.Lcz.BindPending, 1);
    LCZENTRY entry;
    ASSERT_TRUE(panel.Lcz.GetEntry(1, entry));
    EXPECT_EQ(entry.Name, "Лифт 1 подъезд 2");
    EXPECT_EQ(entry.Mode, 2);
    EXPECT_EQ(entry.Sound, 2);
    EXPECT_EQ(entry.SoundLen, 20);
    ASSERT_TRUE(panel.Lcz.GetEntry(6, entry));
    EXPECT_EQ(entry.Name, "Последний");
    EXPECT_EQ(entry.Num, 255);
}
