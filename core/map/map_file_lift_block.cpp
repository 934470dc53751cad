/*
 * Writes and reads the lift-block keys of an OBJECT section, choosing groups of keys by the
 * record's Attrib through IsSerialLift, HasInputTable, HasFaultSensors and IsHoist. The reader
 * tests the same predicates on the Attrib that ReadObject has already read, so both sides agree on
 * which groups are present. The seven ABLIFT masks go through one table of keys and member
 * pointers that serves both directions. Besides the stored keys, the reader clears two stop bits
 * of Attrib and resets the panel levels and the last move time on each load.
 */
#include "core/map/map_file_lift_block.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "platform/clock.h"

#include <array>
#include <string>

namespace {

// Pairs a key with the ABLIFT member it stores, so one loop writes every mask and one reads them.
struct AbliftMask {
    const char* Key;
    std::uint16_t ABLIFT::*Field;
};

constexpr std::array<AbliftMask, 7> AbliftMasks = {{
    {"UseMask", &ABLIFT::UseMask},
    {"XorMask", &ABLIFT::XorMask},
    {"AlarmMask", &ABLIFT::AlarmMask},
    {"DelayMask", &ABLIFT::DelayMask},
    {"PassengerMask", &ABLIFT::PassengerMask},
    {"MoveMask", &ABLIFT::MoveMask},
    {"OpenMask", &ABLIFT::OpenMask},
}};

// Input keys count from 1: Name1, Delay1 and so on.
std::string InputKey(const char* key, std::size_t input) {
    return key + std::to_string(input);
}

} // namespace

void WriteLiftBlockKeys(MapSectionWriter& out, const TGraphPoint& record) {
    const TKindArea& area = record.KindArea;
    const std::uint32_t attrib = record.Attrib;

    out.U8("UseX", record.UseX);
    out.U8("UsePIN", record.UsePIN);
    out.I32("MicVolume", record.MicVolume);
    out.I32("AuxVolume", record.AuxVolume);
    out.I32("MicVolumeMO", record.MicVolumeMO);
    out.I32("AuxVolumeMO", record.AuxVolumeMO);
    out.Bool("LogUB", record.LogUB);
    out.Bool("LogUKSL", record.LogUKSL);
    out.U8("BzlType", area.BzlType);
    out.U8("K110", area.K110);
    out.U8("EngineIndex", area.EngineIndex);
    if (IsSerialLift(attrib)) {
        out.U8("Adr485", area.Adr485);
        out.U8("SerialType", area.GetSerialType());
        out.I8("FloorCorr", area.GetFloorCorr());
        out.U8("KmzOhrana", area.GetKmzOhrana());
    }
    out.U8("KeyGroup", area.KeyGroup);
    if (HasInputTable(attrib)) {
        // Without an ABLIFT no input keys are written. The reader still builds one, in which each
        // missing name reads empty and each delay and mask reads 0.
        if (const std::optional<ABLIFT> ablift = record.GetAblift()) {
            for (std::size_t i = 0; i < ABLIFT::InputCount; ++i) {
                out.Text(InputKey("Name", i + 1), ablift->Names[i]);
                out.I16(InputKey("Delay", i + 1), ablift->Delays[i]);
            }
            for (const AbliftMask& mask : AbliftMasks)
                out.I16(mask.Key, static_cast<std::int16_t>((*ablift).*mask.Field));
        }
    }
    if (HasFaultSensors(attrib)) {
        out.U8("JrnAlarm1", area.JrnAlarm1);
        out.U8("JrnAlarm2", area.JrnAlarm2);
        out.U8("JrnOpen", area.JrnOpen);
        out.U8("JrnMove", area.JrnMove);
        out.Text("TextNorma", record.GetTextNorma());
        out.Text("TextAlarm", record.GetTextAlarm());
        out.U16("AlarmDelay1", record.AlarmDelay1);
        out.U16("AlarmDelay2", record.AlarmDelay2);
    }
    // SubName is read back by ReadObject's general step, not by ReadLiftBlockKeys.
    out.Text("SubName", record.GetSubName());
    out.U8("CallShleif", record.CallShleif);
    if (IsHoist(attrib)) {
        out.U8("PniCtrl", record.PniCtrl);
        out.U8("QemAdr", record.QemAdr);
    }
    if (const std::optional<std::string> block = record.GetLinkedBlockName())
        out.Text("LiftAlarmJrn", *block);
    out.U8("OpenReleFunction", record.OpenReleFunction);
}

void ReadLiftBlockKeys(MapSectionReader& in, TGraphPoint& record) {
    TKindArea& area = record.KindArea;
    // Clears StopRequested and OverheatStop before Attrib is sampled, so a record never loads with
    // those bits set, whatever the file holds.
    record.Attrib.fetch_and(~(AttribBit::StopRequested | AttribBit::OverheatStop));
    const std::uint32_t attrib = record.Attrib;

    record.UseX = in.U8("UseX");
    record.UsePIN = in.U8("UsePIN");
    record.MicVolume = in.I32("MicVolume");
    record.AuxVolume = in.I32("AuxVolume");
    record.MicVolumeMO = in.I32("MicVolumeMO");
    record.AuxVolumeMO = in.I32("AuxVolumeMO");
    record.LogUB = in.Bool("LogUB");
    record.LogUKSL = in.Bool("LogUKSL");
    area.BzlType = in.U8("BzlType");
    area.K110 = in.U8("K110");
    area.EngineIndex = in.U8("EngineIndex");
    if (IsSerialLift(attrib)) {
        area.Adr485 = in.U8("Adr485");
        area.SetSerialType(in.U8("SerialType"));
        area.SetFloorCorr(in.I8("FloorCorr"));
        area.SetKmzOhrana(in.U8("KmzOhrana"));
    }
    area.KeyGroup = in.U8("KeyGroup");
    if (HasInputTable(attrib)) {
        // The file's values replace the defaults, present or not.
        ABLIFT ablift;
        for (std::size_t i = 0; i < ABLIFT::InputCount; ++i) {
            ablift.SetName(static_cast<unsigned>(i), in.Text(InputKey("Name", i + 1)));
            ablift.Delays[i] = in.I16(InputKey("Delay", i + 1));
        }
        for (const AbliftMask& mask : AbliftMasks)
            ablift.*mask.Field = in.U16(mask.Key);
        record.SetAblift(ablift);
    }
    if (HasFaultSensors(attrib)) {
        area.JrnAlarm1 = in.U8("JrnAlarm1");
        area.JrnAlarm2 = in.U8("JrnAlarm2");
        area.JrnOpen = in.U8("JrnOpen");
        area.JrnMove = in.U8("JrnMove");
        record.SetTextNorma(in.Text("TextNorma"));
        record.SetTextAlarm(in.Text("TextAlarm"));
        record.AlarmDelay1 = in.U16("AlarmDelay1");
        record.AlarmDelay2 = in.U16("AlarmDelay2");
    }
    // Both panel levels start at 255 on every load; neither is stored.
    record.Panel1Level = 255;
    record.Panel2Level = 255;
    record.CallShleif = in.U8("CallShleif");
    if (IsHoist(attrib)) {
        record.PniCtrl = in.U8("PniCtrl");
        record.QemAdr = in.U8("QemAdr");
    }
    // The last move time starts at the load time.
    record.LastMoveTime = static_cast<std::int32_t>(DateTimeToUnix(Now()));
    // A missing key leaves the linked block name untouched instead of setting an empty one.
    if (in.Has("LiftAlarmJrn"))
        record.SetLinkedBlockName(in.Text("LiftAlarmJrn"));
    record.OpenReleFunction = in.U8("OpenReleFunction");
}
