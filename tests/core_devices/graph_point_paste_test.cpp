/*
 * These tests check the TGraphPoint constructor that copies another record for pasting. The
 * position, map index and name come from the arguments, and the configuration is copied while the
 * live state and histories are cleared. Texts and kind data get their own storage, so changing or
 * destroying the source leaves the copy as it was. Some kinds are handled on their own: a lift
 * with foreign inputs gets its own ABLIFT, a serial lift of type 2 restarts its exchange, and
 * duplex, panel and access records get their tables reset or copied.
 */
#include "core/record/graph_point.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

namespace {

// A record of the kind with configuration, live state, link histories and kind data filled in.
std::unique_ptr<TGraphPoint> FilledRecord(std::uint8_t kind, std::uint32_t attrib = 0x40000000) {
    // The copies below keep Owner HWND{9}; the numbers 10, 1 and 20 take the places that 300, 2
    // and 400 take in the copy's constructor.
    auto p = std::make_unique<TGraphPoint>(HWND{9}, 10, 1, "Источник", 20);
    p->SetType(kind);
    // The other tests pass 0x20000000 for lifts with foreign inputs and 0x08000000 for serial
    // lifts; the default gets no ABLIFT table.
    p->Attrib = attrib;
    p->Luch = 2;
    p->Adr = 17;
    p->UseX = 0x41;
    p->MicVolume = 70;
    p->Sound = 1;
    p->PictureIndex = 4;
    p->SetSubName("Шлейф 1");
    p->SetTemplate("%5.1f");
    p->SetProgName("Lift1");
    p->SetVoiceFile("Wave\\lift.wav");
    p->SetTextNorma("Норма");
    p->SetCaptionText("Источник");
    p->SetTag("tag");
    p->SetClickProgName("click.txt");
    p->SetVideoTag("cam1");
    p->SetLinkedBlockName("Другой");
    // live state
    p->Temperature = 41;
    p->TempJumpCount = 2;
    p->DerivedInput = 1;
    p->NewState = 0x00004001;
    p->HandledState = 0x00000001;
    p->PollHistory = 0xFFFF;
    p->AnswerHistory = 0xFF00;
    p->LiftAnswerHistory = 0x0F0F;
    p->LogUB = 1;
    p->LogUKSL = 1;
    p->PendingReads[0] = 0xFF;
    p->PendingReads[1] = 0x02;
    p->A3 = 300;
    p->A4 = 301;
    p->ModelCode = 0xA2;
    p->ReportedValue = 5;
    // kind data
    p->KindArea.KeyGroup = 3;
    p->KindArea.JrnAlarm1 = 0x81;
    p->KindArea.ViewWindow = HWND{77};
    p->KindArea.ExtStatus = 0x40;
    p->KindArea.TripCount = 12;
    p->KindArea.SetIP("10.1.1.1");
    p->SetDuplexValue(3, 1.5f);
    p->KindArea.SetStatusRecord(TKindArea::StatusRecordBytes{5});
    LCZENTRY entry;
    entry.SetName("Лифт 3");
    entry.Mode = 2;
    p->KindArea.Lcz.SetEntry(0, entry);
    return p;
}

} // namespace

TEST(GraphPointPaste, EveryKindKeepsConfigurationAndDropsLiveState) {
    // All 24 kinds, 0 to 23, go through the same checks.
    for (std::uint8_t kind = 0; kind < 24; ++kind) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto source = FilledRecord(kind);
        TGraphPoint copy(*source, 300, 2, "Копия", 400);

        EXPECT_NE(copy.Id, source->Id);
        EXPECT_TRUE(IsValidPoint(&copy));
        // from the arguments
        EXPECT_EQ(copy.Left, 300);
        EXPECT_EQ(copy.Top, 400);
        EXPECT_EQ(copy.MapIndex, 2);
        EXPECT_EQ(copy.GetName(), "Копия");
        // PictureIndex is reset to 0 even though the source has 4. The caption follows the new
        // name except for kind 21, where it stays empty.
        EXPECT_EQ(copy.PictureIndex, 0);
        EXPECT_EQ(copy.GetCaptionText(), kind == 21 ? "" : "Копия");
        // configuration
        EXPECT_EQ(copy.Owner, HWND{9});
        EXPECT_EQ(copy.Type, kind);
        EXPECT_EQ(copy.Attrib, 0x40000000u);
        EXPECT_EQ(copy.Luch, 2);
        EXPECT_EQ(copy.Adr, 17);
        EXPECT_EQ(copy.UseX, 0x41);
        EXPECT_EQ(copy.MicVolume, 70);
        EXPECT_EQ(copy.Sound, 1);
        EXPECT_EQ(copy.GetSubName(), "Шлейф 1");
        EXPECT_EQ(copy.GetTemplate(), "%5.1f");
        EXPECT_EQ(copy.GetTextNorma(), "Норма");
        EXPECT_EQ(copy.KindArea.KeyGroup, 3);
        EXPECT_EQ(copy.KindArea.JrnAlarm1, 0x81);
        EXPECT_EQ(copy.KindArea.TripCount, 12);
        EXPECT_EQ(copy.KindArea.GetIP(), "10.1.1.1");
        // cleared
        EXPECT_EQ(copy.GetProgName(), "");
        EXPECT_EQ(copy.GetVoiceFile(), "");
        EXPECT_EQ(copy.Temperature, -128);
        EXPECT_EQ(copy.TempJumpCount, 0);
        EXPECT_EQ(copy.DerivedInput, 0);
        EXPECT_EQ(copy.NewState, 0u);
        EXPECT_EQ(copy.HandledState, 0u);
        EXPECT_EQ(copy.PollHistory, 0u);
        EXPECT_EQ(copy.AnswerHistory, 0u);
        EXPECT_EQ(copy.LiftAnswerHistory, 0u);
        EXPECT_EQ(copy.LogUB, 0);
        EXPECT_EQ(copy.LogUKSL, 0);
        EXPECT_EQ(copy.PendingReads[0], 0);
        EXPECT_EQ(copy.PendingReads[1], 0);
        EXPECT_EQ(copy.A3, 0);
        EXPECT_EQ(copy.A4, 0);
        EXPECT_EQ(copy.ModelCode, 0);
        // ReportedValue keeps a float's bits in an integer; bit_cast reads them back as -1.0.
        EXPECT_EQ(std::bit_cast<float>(copy.ReportedValue.load()), -1.0f);
        EXPECT_EQ(copy.KindArea.ViewWindow, HWND{0});
        // owned texts are the copy's own; the linked block name is not copied
        EXPECT_EQ(copy.GetTag(), "tag");
        EXPECT_EQ(copy.GetClickProgName(), "click.txt");
        EXPECT_EQ(copy.GetVideoTag(), "cam1");
        EXPECT_FALSE(copy.GetLinkedBlockName());
        EXPECT_EQ(copy.GetLinkedBlock(), nullptr);
        EXPECT_EQ(copy.GetDataSource(), nullptr);
        EXPECT_EQ(copy.GetSocket(), nullptr);

        // The source is changed and then destroyed, so the copy's tag and IP can only still be
        // right if they are held in the copy's own storage.
        source->SetTag("changed");
        source->KindArea.SetIP("10.9.9.9");
        source.reset();
        EXPECT_EQ(copy.GetTag(), "tag");
        EXPECT_EQ(copy.KindArea.GetIP(), "10.1.1.1");
        EXPECT_EQ(copy.KindArea.JrnAlarm1, 0x81);
    }
}

TEST(GraphPointPaste, ForeignLiftGetsItsOwnEqualInputTable) {
    auto source = FilledRecord(0, 0x20000000);
    ABLIFT a;
    a.SetName(2, "Двери");
    a.AlarmMask = 0x0004;
    a.Delays[2] = 7;
    source->SetAblift(a);

    TGraphPoint copy(*source, 0, 0, "Копия", 0);
    ASSERT_TRUE(copy.HasAblift());
    EXPECT_EQ(*copy.GetAblift(), a);

    // Only the copy's table is changed by WithAblift; the source keeps "Двери".
    copy.WithAblift([](ABLIFT& own) { own.SetName(2, "Своё"); });
    EXPECT_EQ(source->GetAblift()->GetName(2), "Двери");
    source.reset();
    EXPECT_EQ(copy.GetAblift()->GetName(2), "Своё");
    EXPECT_EQ(copy.GetAblift()->Delays[2], 7);
}

// If the source has no table, the copy gets a table equal to a freshly made ABLIFT.
TEST(GraphPointPaste, ForeignLiftWithoutATableGetsTheDefaults) {
    auto source = FilledRecord(0, 0x20000000);
    TGraphPoint copy(*source, 0, 0, "Копия", 0);
    ASSERT_TRUE(copy.HasAblift());
    EXPECT_EQ(*copy.GetAblift(), ABLIFT());
}

TEST(GraphPointPaste, LiftWithoutForeignInputsHasNoTable) {
    auto source = FilledRecord(0, 0x40000000);
    // The table is not copied when the attribute has no foreign inputs, even if the source still
    // has one.
    source->SetAblift(ABLIFT()); // left over from an earlier setting
    TGraphPoint copy(*source, 0, 0, "Копия", 0);
    EXPECT_FALSE(copy.HasAblift());
}

// For serial type 2, ExtStatus is cleared to 0 and the serial buffer is dropped, while the type
// itself is kept. A type-1 copy keeps ExtStatus 0x40.
TEST(GraphPointPaste, SerialLiftOfTypeTwoStartsItsExchangeAgain) {
    auto source = FilledRecord(0, 0x08000000);
    source->KindArea.SetSerialType(2);
    const std::uint8_t answer[4] = {1, 2, 3, 4};
    source->SetSerialBuffer(answer);
    TGraphPoint copy(*source, 0, 0, "Копия", 0);
    EXPECT_EQ(copy.KindArea.ExtStatus, 0);
    EXPECT_FALSE(copy.HasSerialBuffer());
    EXPECT_EQ(copy.KindArea.GetSerialType(), 2);

    auto other = FilledRecord(0, 0x08000000);
    other->KindArea.SetSerialType(1);
    TGraphPoint copy1(*other, 0, 0, "Копия", 0);
    EXPECT_EQ(copy1.KindArea.ExtStatus, 0x40);
}

// The copy of a duplex block (kind 12) gets a zeroed table of its own. The copy of a panel (kind
// 23) gets its Lcz entries copied into its own storage, and the copy of an access record (kind 18)
// gets no status record.
TEST(GraphPointPaste, DuplexBlockGetsAZeroedTableAndPanelItsOwnEntries) {
    auto duplex = FilledRecord(12);
    ASSERT_EQ(duplex->GetDuplexValue(3), 1.5f);
    TGraphPoint duplexCopy(*duplex, 0, 0, "Копия", 0);
    EXPECT_TRUE(duplexCopy.KindArea.HasDuplexValues());
    EXPECT_EQ(duplexCopy.GetDuplexValue(3), 0.0f);
    duplexCopy.SetDuplexValue(4, 2.0f);
    // A write to the copy's duplex table must not reach the source.
    EXPECT_EQ(duplex->GetDuplexValue(4), 0.0f);

    auto panel = FilledRecord(23);
    TGraphPoint panelCopy(*panel, 0, 0, "Копия", 0);
    LCZENTRY entry;
    ASSERT_TRUE(panelCopy.KindArea.Lcz.GetEntry(0, entry));
    EXPECT_EQ(entry.Name, "Лифт 3");
    EXPECT_EQ(entry.Mode, 2);
    entry.SetName("Другой");
    panelCopy.KindArea.Lcz.SetEntry(0, entry);
    // The source's entry still holds "Лифт 3", and after the source is destroyed the copy keeps
    // its own "Другой".
    panel->KindArea.Lcz.GetEntry(0, entry);
    EXPECT_EQ(entry.Name, "Лифт 3");
    panel.reset();
    ASSERT_TRUE(panelCopy.KindArea.Lcz.GetEntry(0, entry));
    EXPECT_EQ(entry.Name, "Другой");

    auto access = FilledRecord(18);
    ASSERT_TRUE(access->KindArea.HasStatusRecord());
    TGraphPoint accessCopy(*access, 0, 0, "Копия", 0);
    EXPECT_FALSE(accessCopy.KindArea.HasStatusRecord());
}
