/*
 * Creates map objects for the new-object dialog through an IObjectCreationHost, which gives the
 * pages, images, hints and properties dialog. CreateFromResult decodes the code with
 * ChoiceOfResult and either hands graphs, texts and plug-ins to the host or builds device objects
 * itself. Each device object goes through SetObjectDefaults, which refills the shared
 * NewObjectTemplate, then through CreateObjectFromTemplate, which copies the template onto a new
 * TGraphPoint and adds it to PointList. The two templates call SetObjectDefaults several times in
 * a row, so each object must be fully built before the next reset overwrites the template.
 */
#include "mainwindow/objects/object_creation.h"

#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "platform/clock.h"

#include <array>

std::shared_ptr<TGraphPoint> TObjectCreation::CreateFromResult(int code, std::int32_t x, std::int32_t y) {
    // The plug-in count comes from the host, so a code past the loaded plug-ins gives Nothing and
    // returns null.
    const NewObjectChoice choice = ChoiceOfResult(code, Host_.PluginCount());
    using Way = NewObjectChoice::Way;
    switch (choice.What) {
    case Way::Nothing:
        return nullptr;
    case Way::Graph:
        Host_.CreateGraphAt(x, y);
        Host_.SetMapModified();
        return nullptr;
    case Way::Text:
        Host_.CreateMapTextAt(x, y, "Новый текст...");
        Host_.SetMapModified();
        return nullptr;
    case Way::Plugin:
        Host_.CreatePluginObjectAt(choice.Plugin, x, y);
        Host_.SetMapModified();
        return nullptr;
    case Way::MachineRoomTemplate:
        // Each template repaints and marks the map modified by itself, so nothing else is done
        // here.
        CreateMachineRoomTemplate(x, y);
        return nullptr;
    case Way::HoistTemplate:
        CreateHoistTemplate(x, y);
        return nullptr;
    case Way::Object:
        break;
    }
    // The single device object is already in PointList when its properties dialog opens, so
    // cancelling the dialog leaves it on the map.
    std::shared_ptr<TGraphPoint> object = SetObjectDefaults(x, y, choice.Kind, choice.Attrib);
    Host_.ShowProperties(object);
    Host_.SetMapModified();
    // A network device switched on in the properties dialog is pinged at once.
    if (choice.Kind == KindNetworkDevice || choice.Kind == KindAccessBlock)
        Host_.StartPingThread();
    return object;
}

// Overwrites NewObjectTemplate on every call. A given name wins; otherwise unnamed kinds get an
// empty name and the rest keep the fresh one. Kind and Attrib are set before AddKindDefaults, and
// all defaults are in place before the object is built.
std::shared_ptr<TGraphPoint> TObjectCreation::SetObjectDefaults(std::int32_t left, std::int32_t top,
                                                                std::uint8_t kind, std::uint32_t attrib,
                                                                const std::optional<std::string>& name) {
    NewObjectTemplate = ResetNewObjectTemplate(left, top);
    if (name)
        NewObjectTemplate.Name = *name;
    else if (KindStartsUnnamed(kind))
        NewObjectTemplate.Name.clear();
    NewObjectTemplate.Kind = kind;
    NewObjectTemplate.Attrib = attrib;
    AddKindDefaults(NewObjectTemplate, kind);
    std::shared_ptr<TGraphPoint> object = CreateObjectFromTemplate(Host_.CurrentPageIndex());
    // Each new object becomes the host's menu object, so after a template the last object made is
    // the selected one.
    Host_.SetMenuObject(object);
    return object;
}

namespace {

// Copies lift-block settings that depend on Attrib. Serial settings are copied only with
// SerialLift and the input table only with InputTable. Journal and alarm-delay fields are copied
// only when none of LiftControllerPolled, SerialLift or FourTemperatures is set.
void CopyLiftBlockFields(const TNewObjectTemplate& t, TGraphPoint& p, const ABLIFT& defaultAblift) {
    TKindArea& k = p.KindArea;
    k.BzlType = t.BzlType;
    k.K110 = t.K110;
    k.EngineIndex = t.EngineIndex;
    // These two bits are cleared before Attrib is read for the checks below, so a new block never
    // starts with them.
    p.Attrib &= ~(AttribBit::StopRequested | AttribBit::OverheatStop);
    const std::uint32_t attrib = p.Attrib;
    if (attrib & AttribBit::SerialLift) {
        k.SetSerialType(t.SerialType);
        k.Adr485 = t.Adr485;
        k.SetFloorCorr(t.FloorCorr);
    }
    k.KeyGroup = t.KeyGroup;
    if (attrib & AttribBit::InputTable)
        p.SetAblift(defaultAblift);
    if (!(attrib & (AttribBit::LiftControllerPolled | AttribBit::SerialLift | AttribBit::FourTemperatures))) {
        k.JrnAlarm1 = t.JrnAlarm1;
        k.JrnAlarm2 = t.JrnAlarm2;
        k.JrnOpen = t.JrnOpen;
        k.JrnMove = t.JrnMove;
        p.AlarmDelay1 = t.AlarmDelay1;
        p.AlarmDelay2 = t.AlarmDelay2;
    }
    // Both panel levels start at 255, whatever the template holds.
    p.Panel1Level = 255;
    p.Panel2Level = 255;
    p.CallShleif = t.CallShleif;
    p.PniCtrl = t.PniCtrl;
    p.QemAdr = t.BiuAdr;
}

// Kind fields copied before any template image list is applied. Flag bytes are stored as bool
// where the area takes one: IsLift and MP.
void CopyKindFields(const TNewObjectTemplate& t, TGraphPoint& p) {
    TKindArea& k = p.KindArea;
    switch (p.Type.load()) {
    case KindSecurityLoop:
        k.OhranaNum = t.OhranaNum;
        k.Delay = t.Delay;
        k.IsLift = t.IsLift != 0;
        break;
    case KindLightingControl:
    case KindChannelSwitch: {
        k.MP = t.MP != 0;
        // MP also sets or clears LightOn and Starter in HandledState, so the handled state matches
        // the flag.
        const std::uint32_t mpBits = StateBit::LightOn | StateBit::Starter;
        SetBits(p.HandledState, mpBits, t.MP != 0);
        if (p.Type == KindLightingControl) {
            k.CheckFaza = t.CheckFaza;
        } else {
            k.FazaNum = t.FazaNum;
            k.UprNum = t.UprNum;
        }
        break;
    }
    case KindVoiceBlock:
        k.Podval = t.Podval;
        k.PanelLevel = 255;
        break;
    case KindTemperatureSensor:
        k.TempNum = t.TempNum;
        break;
    case KindIndicator:
        k.ParNum = t.ParNum;
        break;
    case KindAnalogParameter:
        k.ParNum = t.ParNum;
        k.K = t.K;
        // Zero and Change come from the volume slots of the template.
        k.Zero = t.MicVolume;
        k.Change = static_cast<std::uint32_t>(t.AuxVolume);
        k.OnlyPositive = t.OnlyPositive;
        break;
    case KindControlledSwitch:
        k.State = t.State;
        k.Link = t.Link;
        k.AutoOff = t.AutoOff;
        break;
    case KindDuplexBlock:
        k.Device = t.Device;
        k.OprosTime = t.OprosTime;
        k.Id = t.DeviceId;
        break;
    case KindManualCallPoint:
        k.Zona = t.Zona;
        k.ZonaType = t.ZonaType;
        k.SpeakOpros = t.SpeakOpros;
        break;
    case KindEmergencyBlock:
        k.KeyGroup = t.KeyGroup;
        break;
    default:
        break;
    }
}

// Kind fields set after the image list: a program picture's hint becomes its kind name, network
// kinds take period, timeout and IP, and concentrators take the template's control bytes.
void CopyLateKindFields(const TNewObjectTemplate& t, TGraphPoint& p) {
    TKindArea& k = p.KindArea;
    switch (p.Type.load()) {
    case KindProgramPicture:
        p.SetHint(p.KindName());
        break;
    case KindSmokeSensor:
        k.OhranaNum = t.OhranaNum;
        break;
    case KindAccessBlock:
        k.KeyGroup = t.KeyGroup;
        // The access block sets its key group and then takes the network fields as well.
        [[fallthrough]];
    case KindNetworkDevice:
        k.Period = t.Period;
        k.TimeOut = t.TimeOut;
        k.SetIP(t.IP);
        break;
    case KindSensorConcentrator:
        for (std::size_t i = 0; i < t.Ctrl.size(); ++i)
            k.Ctrl[i] = t.Ctrl[i];
        k.KeyGroup = t.KeyGroup;
        k.StatusFlags = 32;
        k.EventCount = 255;
        break;
    case KindConcentrator:
        for (std::size_t i = 0; i < t.Ctrl.size(); ++i)
            k.Ctrl[i] = t.Ctrl[i];
        break;
    case KindKeyReader:
        k.TMNumber = t.TMNumber;
        k.TMOhr = t.TMOhr;
        k.CntTime = t.CntTime;
        k.KeyGroup = t.KeyGroup;
        break;
    case KindControlPanel:
        // The entry list is freed and made again, and BindPending is raised.
        k.Lcz.FreeEntries();
        k.Lcz.CreateEntries();
        k.Lcz.BindPending = 1;
        break;
    default:
        break;
    }
}

} // namespace

// Clamps an out-of-range page to the last page, or to 0 when there are none. A negative coordinate
// becomes 4: Left -10 and Top 30 give (4, 30).
std::shared_ptr<TGraphPoint> TObjectCreation::CreateObjectFromTemplate(std::int32_t page) {
    const TNewObjectTemplate& t = NewObjectTemplate;
    const std::int32_t pages = Host_.MapPageCount();
    if (page < 0 || page >= pages)
        page = pages > 0 ? pages - 1 : 0;
    const std::int32_t left = t.Left < 0 ? 4 : t.Left;
    const std::int32_t top = t.Top < 0 ? 4 : t.Top;

    // The constructor takes left, page, name and top in that order.
    auto p = std::make_shared<TGraphPoint>(Host_.Owner(), left, page, t.Name, top);
    p->Attrib = t.Attrib;
    p->SetType(t.Kind);
    // Checked after SetType; always-visible kinds get Shown whatever Attrib the template carried.
    if (p->IsAlwaysVisible())
        p->Attrib |= AttribBit::Shown;
    // Images are picked here from type and Attrib, and picked again below if the template names an
    // image list.
    Host_.SelectObjectImages(*p);

    p->Adr = t.Adr;
    p->PulseWidth = t.PulseWidth;
    p->Porog = t.Porog;
    p->Attem = t.Attem;
    p->UseX = t.UseX;
    p->UsePIN = t.UsePIN;
    p->MicVolume = t.MicVolume;
    p->AuxVolume = t.AuxVolume;
    p->MicVolumeMO = t.MicVolumeMO;
    p->AuxVolumeMO = t.AuxVolumeMO;
    p->Displacement = t.Displacement;
    p->DisplacementY = t.DisplacementY;
    p->Sound = t.Sound;
    p->LogUB = t.LogUB;
    p->LogUKSL = t.LogUKSL;
    p->SetTemplate(t.Template);
    p->SetSubName(t.SubName);
    // Luch is copied only for line devices.
    if (p->IsLineDevice())
        p->Luch = t.Luch;

    if (t.Kind == KindLiftBlock)
        CopyLiftBlockFields(t, *p, Host_.DefaultAblift());
    if (t.Kind == KindLiftParameter) {
        p->KindArea.ParamStandart = t.ParamStandart;
        p->KindArea.BytesCnt = t.BytesCnt;
        p->KindArea.BitNum = t.BitNum;
        p->KindArea.PAdr = t.PAdr;
    }
    p->SetVoiceFile(t.VoiceFile);
    // LastMoveTime starts at the creation time, as Unix time.
    p->LastMoveTime = static_cast<std::int32_t>(DateTimeToUnix(Now()));
    CopyKindFields(t, *p);
    // An explicit image list replaces the one picked above, so the images are selected again.
    if (!t.ImageListFile.empty()) {
        p->SetImageListFile(t.ImageListFile);
        Host_.SelectObjectImages(*p);
    }
    CopyLateKindFields(t, *p);

    p->SetClickProgName(t.ClickProgName);
    p->SetProgName(t.ProgName);
    p->SetTextNorma(t.TextNorma);
    p->SetTextAlarm(t.TextAlarm);
    p->A3 = t.A3;
    p->A4 = t.A4;
    // Tag and VideoTag are set only when they are not empty.
    if (!t.Tag.empty())
        p->SetTag(t.Tag);
    if (!t.VideoTag.empty())
        p->SetVideoTag(t.VideoTag);

    // The hint is built once every field is in. Only after that is the object added to PointList
    // and seen by others.
    Host_.UpdateHint(*p);
    // Readers walk snapshots or hold the list's shared lock; Add takes it exclusively.
    PointList.Add(p);
    return p;
}

// Places a lift block at (x, y) and groups objects around it, all named after the block: a
// temperature sensor above it, five security loops in a row to its right, two voice blocks below
// and a lighting control above right.
void TObjectCreation::CreateMachineRoomTemplate(std::int32_t x, std::int32_t y) {
    const std::shared_ptr<TGraphPoint> block = SetObjectDefaults(x, y, KindLiftBlock, 0xE8);
    // The name is read back from the block, so the other objects share whatever name it ended up
    // with.
    const std::string name = block->GetName();
    SetObjectDefaults(x, y - 28, KindTemperatureSensor, 0x80, name);
    static const std::array<const char*, 5> doors = {"Вход в машинное помещение", "Люк на крышу",
                                                     "Выход на крышу", "Вход в подвал 1", "Вход в подвал 2"};
    for (std::size_t i = 0; i < doors.size(); ++i) {
        // Loops step 13 to the right: x+36, x+49, x+62, x+75, x+88. OhranaNum 0 to 4 pairs each
        // loop with its door name.
        auto loop = SetObjectDefaults(x + 36 + 13 * static_cast<std::int32_t>(i), y + 4, KindSecurityLoop,
                                      0x80, name);
        // Set after creation, overriding the template value that was copied.
        loop->KindArea.OhranaNum = static_cast<std::uint8_t>(i);
        loop->SetSubName(doors[i]);
    }
    auto basement = SetObjectDefaults(x + 44, y + 28, KindVoiceBlock, 0x180, name);
    basement->KindArea.Podval = 1;
    basement->SetSubName("Подвал");
    auto switchboard = SetObjectDefaults(x + 76, y + 28, KindVoiceBlock, 0x180, name);
    switchboard->KindArea.Podval = 0;
    switchboard->SetSubName("Электрощитовая");
    SetObjectDefaults(x + 44, y - 28, KindLightingControl, 0x80, name);
    Host_.Repaint();
    Host_.SetMapModified();
}

// Places a lift block at (x, y+28) with its own image list and BzlType 6. Then come a temperature
// sensor, upper and lower voice blocks fed from the block, and two security loops with OhranaNum 5
// and 6, all under the block's name.
void TObjectCreation::CreateHoistTemplate(std::int32_t x, std::int32_t y) {
    constexpr std::uint32_t blockAttrib = AttribBit::LiftControllerPolled | AttribBit::SecuritySensor |
                                          AttribBit::TemperatureSensor | AttribBit::CarPanel |
                                          AttribBit::Hoist | AttribBit::DigitalSound | AttribBit::Shown;
    const std::shared_ptr<TGraphPoint> block = SetObjectDefaults(x, y + 28, KindLiftBlock, blockAttrib);
    block->SetImageListFile("Bmp\\Zov_104x87.iml");
    // The image list was replaced after creation, so the images are picked again.
    Host_.SelectObjectImages(*block);
    block->KindArea.BzlType = 6;
    block->UseX = 255;
    const std::string name = block->GetName();
    SetObjectDefaults(x + 32, y, KindTemperatureSensor, 0, name);
    auto upper = SetObjectDefaults(x + 104, y, KindVoiceBlock, 0x100, name);
    upper->KindArea.Podval = 1;
    // Both voice blocks take the lift block as their data source.
    upper->SetDataSource(block);
    upper->SetSubName("ПУ подъёмника верхнее");
    auto lower = SetObjectDefaults(x, y + 131, KindVoiceBlock, 0x100, name);
    lower->KindArea.Podval = 0;
    lower->SetSubName("ПУ подъёмника нижнее");
    lower->SetDataSource(block);
    auto tamper = SetObjectDefaults(x + 112, y + 24, KindSecurityLoop, 0, name);
    tamper->KindArea.OhranaNum = 5;
    tamper->SetSubName("Внешний тамперный контакт ФРЖ");
    tamper->SetTextNorma("Шлейф замкнут");
    tamper->SetTextAlarm("Шлейф разокнут");
    auto cover = SetObjectDefaults(x + 112, y + 40, KindSecurityLoop, 0, name);
    cover->KindArea.OhranaNum = 6;
    cover->SetSubName("Крышка корпуса ФРЖ");
    cover->SetTextNorma("Крышка закрыта");
    cover->SetTextAlarm("Крышка открыта");
    Host_.Repaint();
    // Making a hoist switches on the global SpeakOpros and marks the settings for saving.
    Host_.EnableSpeakOpros();
    Host_.SetMapModified();
}
