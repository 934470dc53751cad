// OBJECT sections: the general keys, the line keys, the keys of each kind and the trailing keys.
#include "core/map/map_file.h"
#include "core/map/map_file_keys.h"
#include "core/map/map_file_lift_block.h"
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "platform/codec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Used when a network record's Period or TimeOut reads 0, whether the key is missing or stored as
// 0; no Period key gives 5000.
constexpr std::int32_t DefaultPeriod = 5000;
constexpr std::int32_t DefaultTimeOut = 2000;

// Subtracts in unsigned arithmetic so the difference wraps instead of overflowing a signed int.
// Left 100 with origin 30 stores 70, and Left 10 with origin 30 stores -20.
std::int32_t LessOrigin(std::int32_t value, std::int32_t origin) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(origin));
}

// Keys count from 0 here, as in Ctrl0 or Name0, unlike the lift block's inputs, which count from
// 1.
std::string IndexedKey(std::string_view key, std::size_t i) {
    return std::string(key) + std::to_string(i);
}

// One key per Ctrl element, from Ctrl0 to the array size less one. The reader uses the same size,
// so both sides follow the array.
void WriteCtrls(MapSectionWriter& out, const TKindArea& area) {
    for (std::size_t i = 0; i < area.Ctrl.size(); ++i)
        out.U8(IndexedKey("Ctrl", i), area.Ctrl[i]);
}

void ReadCtrls(MapSectionReader& in, TKindArea& area) {
    for (std::size_t i = 0; i < area.Ctrl.size(); ++i)
        area.Ctrl[i] = in.U8(IndexedKey("Ctrl", i));
}

void WriteNetwork(MapSectionWriter& out, const TGraphPoint& record) {
    out.Text("SubName", record.GetSubName());
    out.Text("IP", record.KindArea.GetIP());
    out.I32("Period", record.KindArea.Period);
    out.I32("TimeOut", record.KindArea.TimeOut);
}

// SubName is not read here; ReadObject reads it for every kind when present.
void ReadNetwork(MapSectionReader& in, TGraphPoint& record) {
    TKindArea& area = record.KindArea;
    area.SetIP(in.Text("IP"));
    const std::int32_t period = in.I32("Period");
    const std::int32_t timeOut = in.I32("TimeOut");
    area.Period = period == 0 ? DefaultPeriod : period;
    area.TimeOut = timeOut == 0 ? DefaultTimeOut : timeOut;
}

// Writes the keys of the record's kind after the line keys. Several kinds write SubName; it is
// read back by ReadObject's general step, not by ReadKindKeys.
void WriteKindKeys(MapSectionWriter& out, const TGraphPoint& record) {
    const TKindArea& area = record.KindArea;
    switch (record.Type) {
    case 0:
        WriteLiftBlockKeys(out, record);
        break;
    case 1:
        out.U8("TempNum", area.TempNum);
        out.Text("SubName", record.GetSubName());
        break;
    case 2:
        out.Text("SubName", record.GetSubName());
        out.U8("OhranaNum", area.OhranaNum);
        out.U8("Delay", area.Delay);
        out.Bool("IsLift", area.IsLift);
        break;
    case 3:
        out.U8("ParamStandart", area.ParamStandart);
        // The template is stored with blanks as underscores. ReadKindKeys cuts it to the field
        // size less one before turning them back.
        out.Text("Template", TemplateToFile(record.GetTemplate()));
        out.U8("BytesCnt", area.BytesCnt);
        out.U8("BitNum", area.BitNum);
        out.U8("PAdr", area.PAdr);
        break;
    case 4:
        out.Bool("MP", area.MP);
        out.Bool("CheckFaza", area.CheckFaza);
        break;
    case 5:
        out.U8("Podval", area.Podval);
        out.I32("MicVolume", record.MicVolume);
        out.I32("AuxVolume", record.AuxVolume);
        out.Text("SubName", record.GetSubName());
        break;
    case 8:
        WriteCtrls(out, area);
        break;
    case 9:
        out.U8("ParNum", area.ParNum);
        out.Text("SubName", record.GetSubName());
        break;
    case 10:
        out.Text("Template", TemplateToFile(record.GetTemplate()));
        out.U8("ParNum", area.ParNum);
        out.Float("K", area.K);
        out.Text("SubName", record.GetSubName());
        out.I32("Zero", area.Zero);
        out.Bool("OnlyPositive", area.OnlyPositive);
        out.Word("Change", area.Change);
        break;
    case 11:
        out.Bool("State", area.State);
        out.Text("SubName", record.GetSubName());
        out.U8("Link", area.Link);
        // AutoOff is written only when it is not 0. A missing key reads 0, so the value comes back
        // either way.
        if (area.AutoOff != 0)
            out.U8("AutoOff", area.AutoOff);
        break;
    case 12:
        out.Text("SubName", record.GetSubName());
        out.U8("Device", area.Device);
        out.U8("OprosTime", area.OprosTime);
        out.I32("Id", area.Id);
        break;
    case 14:
        out.Text("SubName", record.GetSubName());
        out.U8("Zona", area.Zona);
        out.U8("ZonaType", area.ZonaType);
        out.Bool("SpeakOpros", area.SpeakOpros);
        break;
    case 16:
        out.Text("SubName", record.GetSubName());
        out.U8("OhranaNum", area.OhranaNum);
        break;
    case 17:
        WriteNetwork(out, record);
        break;
    case 18:
        WriteNetwork(out, record);
        out.U8("KeyGroup", area.KeyGroup);
        break;
    case 19:
        WriteCtrls(out, area);
        out.U8("KeyGroup", area.KeyGroup);
        break;
    case 20:
        out.Bool("MP", area.MP);
        out.U8("FazaNum", area.FazaNum);
        out.U8("UprNum", area.UprNum);
        break;
    case 21:
        out.U8("TMNumber", area.TMNumber);
        out.U8("TMOhr", area.TMOhr);
        out.U8("CntTime", area.CntTime);
        out.U8("KeyGroup", area.KeyGroup);
        out.Text("SubName", record.GetSubName());
        out.Text("LinkName", record.GetTemplate());
        break;
    case 22:
        out.U8("KeyGroup", area.KeyGroup);
        break;
    case 23:
        // Each LCZSTATE entry stores five keys with its index, Name0 to SoundLen0 and so on.
        for (std::size_t i = 0; i < LCZSTATE::EntryCount; ++i) {
            LCZENTRY entry;
            area.Lcz.GetEntry(i, entry);
            out.Text(IndexedKey("Name", i), entry.Name);
            out.U8(IndexedKey("Mode", i), entry.Mode);
            out.U8(IndexedKey("Num", i), entry.Num);
            out.U8(IndexedKey("Sound", i), entry.Sound);
            out.U8(IndexedKey("SoundLen", i), entry.SoundLen);
        }
        break;
    default: // 6, 7, 13, 15 and unknown kinds have no keys of their own
        break;
    }
}

// Stores the MP flag and sets or clears LightOn and Starter in HandledState along with it: MP 1
// sets both bits, MP 0 clears both.
void SetMpState(TGraphPoint& record, std::uint8_t mp) {
    record.KindArea.MP = mp;
    if (mp)
        record.HandledState.fetch_or((StateBit::LightOn | StateBit::Starter));
    else
        record.HandledState.fetch_and(~(StateBit::LightOn | StateBit::Starter));
}

// Mirrors WriteKindKeys and adds starting values the file does not hold. These are panel level 255
// for kind 5, status flags 32 and last alarm bits 255 for kind 19, the kind's long name as hint
// for kind 15, and a pending bind for kind 23.
void ReadKindKeys(MapSectionReader& in, TGraphPoint& record) {
    TKindArea& area = record.KindArea;
    switch (record.Type) {
    case 0:
        ReadLiftBlockKeys(in, record);
        break;
    case 1:
        area.TempNum = in.U8("TempNum");
        break;
    case 2:
        area.OhranaNum = in.U8("OhranaNum");
        area.Delay = in.U8("Delay");
        area.IsLift = in.Bool("IsLift");
        break;
    case 3:
        area.ParamStandart = in.U8("ParamStandart");
        record.SetTemplate(
            TemplateFromFile(Utf8Truncate(in.Text("Template"), TGraphPoint::TemplateSize - 1)));
        area.BytesCnt = in.U8("BytesCnt");
        area.BitNum = in.U8("BitNum");
        area.PAdr = in.U8("PAdr");
        break;
    case 4:
        SetMpState(record, in.Bool("MP"));
        area.CheckFaza = in.Bool("CheckFaza");
        break;
    case 5:
        area.Podval = in.U8("Podval");
        record.MicVolume = in.I32("MicVolume");
        record.AuxVolume = in.I32("AuxVolume");
        area.PanelLevel = 255;
        break;
    case 8:
        ReadCtrls(in, area);
        break;
    case 9:
        area.ParNum = in.U8("ParNum");
        break;
    case 10:
        record.SetTemplate(
            TemplateFromFile(Utf8Truncate(in.Text("Template"), TGraphPoint::TemplateSize - 1)));
        area.ParNum = in.U8("ParNum");
        area.K = in.Float("K");
        area.Zero = in.I32("Zero");
        area.OnlyPositive = in.Bool("OnlyPositive");
        area.Change = in.Word("Change");
        break;
    case 11:
        area.State = in.Bool("State");
        area.Link = in.U8("Link");
        area.AutoOff = in.U8("AutoOff");
        break;
    case 12:
        area.Device = in.U8("Device");
        area.OprosTime = in.U8("OprosTime");
        area.Id = in.I32("Id");
        break;
    case 14:
        area.Zona = in.U8("Zona");
        area.ZonaType = in.U8("ZonaType");
        area.SpeakOpros = in.Bool("SpeakOpros");
        break;
    case 15:
        // Kind 15 writes no keys of its own; reading it only sets its hint.
        record.SetHint(KindLongName(record.Type));
        break;
    case 16:
        area.OhranaNum = in.U8("OhranaNum");
        break;
    case 17:
        ReadNetwork(in, record);
        break;
    case 18:
        ReadNetwork(in, record);
        area.KeyGroup = in.U8("KeyGroup");
        break;
    case 19:
        ReadCtrls(in, area);
        area.KeyGroup = in.U8("KeyGroup");
        area.StatusFlags = 32;
        area.LastAlarmBits = 255;
        break;
    case 20:
        SetMpState(record, in.Bool("MP"));
        area.FazaNum = in.U8("FazaNum");
        area.UprNum = in.U8("UprNum");
        break;
    case 21:
        area.TMNumber = in.U8("TMNumber");
        area.TMOhr = in.U8("TMOhr");
        area.CntTime = in.U8("CntTime");
        area.KeyGroup = in.U8("KeyGroup");
        record.SetValueTemplate(in.Text("LinkName"));
        break;
    case 22:
        area.KeyGroup = in.U8("KeyGroup");
        break;
    case 23:
        for (std::size_t i = 0; i < LCZSTATE::EntryCount; ++i) {
            LCZENTRY entry;
            entry.SetName(in.Text(IndexedKey("Name", i)));
            entry.Mode = in.U8(IndexedKey("Mode", i));
            entry.Num = in.U8(IndexedKey("Num", i));
            entry.Sound = in.U8(IndexedKey("Sound", i));
            entry.SoundLen = in.U8(IndexedKey("SoundLen", i));
            area.Lcz.SetEntry(i, entry);
        }
        // Set once, after all entries are in.
        area.Lcz.BindPending = 1;
        break;
    default: // 6, 7, 13 and unknown kinds read no keys of their own
        break;
    }
}

// Calls the setter only when the key exists, so a missing key leaves the record's value unchanged
// rather than giving it an empty text. The writer stores these keys only when the record has them.
void SetOwnedWhenPresent(MapSectionReader& in, std::string_view key, TGraphPoint& record,
                         void (TGraphPoint::*setter)(std::optional<std::string_view>)) {
    if (in.Has(key))
        (record.*setter)(in.Text(key));
}

} // namespace

// Keys go in a fixed order: general keys, line keys for line kinds, the kind's own keys, then
// trailing keys. The reader takes them by name, so the order only shapes the file.
void SAVELOADFILE::WriteObject(const TGraphPoint& record, std::int32_t originX, std::int32_t originY) {
    Ini_->CurrentSection = SectionName("OBJECT", SectionNumber++);
    MapSectionWriter out(SectionForWrite(Ini_->CurrentSection));
    const std::uint8_t kind = record.Type;

    out.Text("TextType", KindLongName(kind));
    out.Text("Name", record.GetName());
    // Type is written as a byte but read as a 16-bit number, so the values 256 to 258 of other
    // sections are seen and refused.
    out.U8("Type", kind);
    out.I32("Top", LessOrigin(record.Top, originY));
    out.I32("Left", LessOrigin(record.Left, originX));
    // Attrib is written as a signed word; the reader's Word gives the same bits back.
    out.Word("Attrib", record.Attrib);
    out.Bool("Sound", record.Sound);
    out.Text("VoiceFile", record.GetVoiceFile());
    out.I8("Displacement", record.Displacement);

    if (IsLineKind(kind)) {
        out.U8("Luch", record.Luch);
        out.U8("Adr", record.Adr);
        out.U8("PulseWidth", record.PulseWidth);
        out.U8("Porog", record.Porog);
        out.U8("Attem", record.Attem);
    }

    WriteKindKeys(out, record);

    const std::string imageListFile = record.GetImageListFile();
    // ImageListFile is stored only when the record names one; when the key is absent, reading
    // keeps the kind's picture list.
    if (!imageListFile.empty())
        out.Text("ImageListFile", imageListFile);
    out.Text("ProgName", record.GetProgName());
    out.I8("DisplacementY", record.DisplacementY);
    if (HasStateTextsKind(kind)) {
        out.Text("TextNorma", record.GetTextNorma());
        out.Text("TextAlarm", record.GetTextAlarm());
    }
    out.U16("A3", record.A3);
    out.U16("A4", record.A4);
    if (const auto text = record.GetClickProgName())
        out.Text("ClickProgName", *text);
    if (const auto text = record.GetTag())
        out.Text("Tag", *text);
    if (const auto text = record.GetVideoTag())
        out.Text("VideoTag", *text);
}

// With no current section every key reads 0 or empty, so the result is a kind 0 record at (0, 0).
std::unique_ptr<TGraphPoint> SAVELOADFILE::ReadObject() {
    MapSectionReader in(FindSection(Ini_->CurrentSection));

    const std::uint16_t type = in.U16("Type");
    // A GRAPH section's Type 256, for one, is refused here.
    if (type > 255)
        return nullptr;
    const auto kind = static_cast<std::uint8_t>(type);

    // Left and Top are taken as stored; no origin is added back here.
    auto record =
        std::make_unique<TGraphPoint>(Owner, in.I32("Left"), PageIndex, in.Text("Name"), in.I32("Top"));
    // Attrib is read before the kind keys because the lift block's key groups depend on it.
    // Always-visible kinds then get the Shown bit, whatever the file says.
    record->Attrib = in.Word("Attrib");
    record->SetType(kind);
    if (IsAlwaysVisibleKind(kind))
        record->Attrib.fetch_or(AttribBit::Shown);
    // Pictures are chosen by kind here and chosen again below when the section names its own list
    // file.
    if (Host)
        Host->SelectObjectImages(*record);

    if (in.Has("SubName"))
        record->SetSubName(in.Text("SubName"));
    record->Sound = in.Bool("Sound");
    record->SetVoiceFile(in.Text("VoiceFile"));
    record->Displacement = in.I8("Displacement");

    if (IsLineKind(kind)) {
        record->Luch = in.U8("Luch");
        record->Adr = in.U8("Adr");
        record->PulseWidth = in.U8("PulseWidth");
        record->Porog = in.U8("Porog");
        record->Attem = in.U8("Attem");
    }

    ReadKindKeys(in, *record);

    // The host is asked again only when the stored name is not empty after it is set.
    if (in.Has("ImageListFile")) {
        record->SetImageListFile(in.Text("ImageListFile"));
        if (Host && !record->GetImageListFile().empty())
            Host->SelectObjectImages(*record);
    }
    record->SetProgName(in.Text("ProgName"));
    record->DisplacementY = in.I8("DisplacementY");
    if (HasStateTextsKind(kind)) {
        record->SetTextNorma(in.Text("TextNorma"));
        record->SetTextAlarm(in.Text("TextAlarm"));
    }
    // A3 and A4 are read for every kind, as the writer stores them for every kind.
    record->A3 = in.U16("A3");
    record->A4 = in.U16("A4");
    SetOwnedWhenPresent(in, "ClickProgName", *record, &TGraphPoint::SetClickProgName);
    SetOwnedWhenPresent(in, "Tag", *record, &TGraphPoint::SetTag);
    SetOwnedWhenPresent(in, "VideoTag", *record, &TGraphPoint::SetVideoTag);
    return record;
}
