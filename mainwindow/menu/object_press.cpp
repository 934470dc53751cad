/*
 * Carries out what the press rules decide for a map object. ObjectMouseDown describes the object,
 * reads the current rights and settings and asks DecideObjectPress. RunDecision then performs the
 * chosen action through the host, and DefaultAction handles a plain click by object type.
 * MenuObject remembers the object whose menu or window was opened, and MenuCommand later runs a
 * popup item on it after rechecking that it is still valid and, for guarded items, that the right
 * is still granted. HeldKey holds the key the main window reports as held and is cleared when a
 * decision or commissioning asks for it.
 */
#include "mainwindow/menu/object_press.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "devices/polling/talk_state.h"
#include "mainwindow/answer/answer_call.h"

#include <charconv>

namespace {

// The global rights are read at each press, so a right locked since the last press takes effect at
// once.
TPressRights CurrentRights() {
    return {MapMove, MapAdd, MapDelete, MapEditPoint, MapPuskoNal, MapCopy};
}

TPressSettings CurrentSettings() {
    return {TemperatureLog, BlockComplex, EnableRestartWindow};
}

// The lift block whose calls "Временно блокировать вызовы" blocks: the block, or a voice block's source.
std::shared_ptr<TGraphPoint> CallBlock(const std::shared_ptr<TGraphPoint>& object) {
    // A voice block counts only when its data source is itself a lift block; any other object, or
    // a voice block without such a source, gives null and pmBlock does nothing.
    if (object->Type == KindLiftBlock)
        return object;
    if (object->Type == KindVoiceBlock)
        if (auto source = object->GetDataSource(); source && source->Type == KindLiftBlock)
            return source;
    return nullptr;
}

// An address typed into the prompt: 1..255, else none.
std::optional<std::uint8_t> ParseAddress(const std::string& text) {
    // from_chars must consume the whole text: "12" gives 12, while "12a" or " 12" give none, and
    // "0" or "300" fall outside 1..255.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// After a modal prompt: the object is still on the map and the editing lock has not taken the right.
bool StillEditable(const std::shared_ptr<TGraphPoint>& object) {
    return IsValidPoint(object) && MapEditPoint;
}

} // namespace

// Only what the rules need is copied into a plain record. BlockTimer comes from the lift block
// itself or, for a voice block, from its lift-block source, which is the same block pmBlock sets.
TPressObject TObjectPress::Describe(const TGraphPoint& o) {
    TPressObject d;
    d.Type = o.Type;
    d.Attrib = o.Attrib;
    d.HasLiftState = o.HasLiftState();
    d.IsLineDevice = o.IsLineDevice();
    d.IsPolledDevice = o.IsPolledDevice();
    d.Sound = o.Sound != 0;
    d.LogUB = o.LogUB != 0;
    d.LogUKSL = o.LogUKSL != 0;
    d.HasAblift = o.HasAblift();
    const auto source = o.GetDataSource();
    if (source)
        d.DataSourceKind = source->Type;
    if (o.Type == KindLiftBlock)
        d.BlockTimer = o.KindArea.BlockComplexTimer;
    else if (o.Type == KindVoiceBlock && source && source->Type == KindLiftBlock)
        d.BlockTimer = source->KindArea.BlockComplexTimer;
    return d;
}

bool TObjectPress::ObjectMouseDown(const std::shared_ptr<TGraphPoint>& object, TPressKeys keys,
                                   std::int32_t x, std::int32_t y) {
    if (!object)
        return false;
    // keys is a copy, so adding the held key here leaves the caller's keys unchanged.
    keys.HeldKey = HeldKey;
    const TPressDecision decision =
        DecideObjectPress(Describe(*object), CurrentRights(), CurrentSettings(), keys);
    // Returning false lets FormMouseDown try a map drag instead.
    if (decision.Action == PressAction::StartDrag)
        return false;
    RunDecision(decision, object, keys, x, y);
    // The key is cleared only when the decision asks for it; otherwise it stays held for the next
    // press.
    if (decision.ClearHeldKey)
        HeldKey = 0;
    return true;
}

void TObjectPress::RunDecision(const TPressDecision& d, const std::shared_ptr<TGraphPoint>& object,
                               const TPressKeys& keys, std::int32_t x, std::int32_t y) {
    TGraphPoint& o = *object;
    switch (d.Action) {
    case PressAction::Ignored:
    case PressAction::StartDrag:
        break;
    case PressAction::PopupMenu:
        MenuObject = object;
        Host_.PopupObjectMenu(d.Menu, o.Left, o.Top + 32);
        break;
    case PressAction::Commissioning:
        MenuObject = object;
        Commissioning(object);
        break;
    case PressAction::AbliftSetup:
        Host_.OpenWindow(ObjectWindow::AbliftSetup, object, 0);
        break;
    case PressAction::AddressPrompt:
        // The address is written only when a text came back, the object is still valid with the
        // edit right, and the text parses to 1..255 and differs from the current address; only
        // then is the map marked as changed.
        if (const auto text = Host_.AskAddress(o); text && StillEditable(object))
            if (const auto address = ParseAddress(*text); address && *address != o.Adr) {
                o.Adr = *address;
                Host_.MarkMapModified();
            }
        break;
    case PressAction::LoopNumberPrompt: {
        // The stored loop is zero-based and the prompt one-based: stored 2 shows as 3, and
        // choosing 5 stores 4. A choice outside 1..LoopCount, or equal to the current loop,
        // changes nothing.
        const int current = o.KindArea.OhranaNum;
        if (const auto chosen = Host_.AskLoopNumber(o, d.LoopCount, current + 1);
            chosen && StillEditable(object))
            if (*chosen >= 1 && *chosen <= d.LoopCount && *chosen - 1 != current) {
                o.KindArea.OhranaNum = static_cast<std::uint8_t>(*chosen - 1);
                Host_.MarkMapModified();
            }
        break;
    }
    case PressAction::BlockSearch:
        Host_.OpenWindow(ObjectWindow::BlockSearch, object, 0);
        break;
    case PressAction::GroupUpdate:
        Host_.OpenWindow(ObjectWindow::GroupUpdate, object, 0);
        break;
    case PressAction::SignalMonitor:
        // The window opens only when SignalMonitors is 0 or in simulation, with argument 1 in
        // simulation and 0 otherwise.
        if (SignalMonitors == 0 || SigMonSim)
            Host_.OpenWindow(ObjectWindow::SignalMonitor, object, SigMonSim ? 1 : 0);
        break;
    case PressAction::LinkDrag:
        // The drag stays active until the canvas mouse release in TMapMouse clears Active.
        LinkDrag = {object, x, y, d.LinkColour, true};
        break;
    case PressAction::Relations: {
        // The lines are built for CurrentPage, which FormMouseDown set before this press; the host
        // shows them until the mouse is released.
        LinkLineList = RelationLines(object, x, y, PointList.Snapshot(), CurrentPage);
        Host_.ShowRelationLines();
        break;
    }
    case PressAction::LinkEditor:
        MenuObject = object;
        Host_.OpenWindow(ObjectWindow::LinkEditor, object, 0);
        break;
    case PressAction::SetLoopNumber:
        // d.LoopNumber is zero-based and the status shows it plus one, so loop 0 reads as "Шлейф
        // 1".
        o.KindArea.OhranaNum = static_cast<std::uint8_t>(d.LoopNumber);
        Host_.ShowStatus(o.GetName() + " - Шлейф " + std::to_string(d.LoopNumber + 1));
        Host_.MarkMapModified();
        break;
    case PressAction::ThresholdScan:
        // The scan changes the stored threshold, which the map keeps: mark the map as changed.
        if (const auto porog = Host_.ScanThreshold(o); porog && StillEditable(object) && *porog != o.Porog) {
            o.Porog = *porog;
            Host_.MarkMapModified();
        }
        break;
    case PressAction::ResetBlock:
        Host_.OpenWindow(ObjectWindow::ResetBlock, object, 0);
        break;
    case PressAction::Properties:
        MenuObject = object;
        Host_.OpenWindow(ObjectWindow::Properties, object, 0);
        break;
    case PressAction::LinkQualityStatus: {
        std::string text = o.GetName() + " Связь:" + std::to_string(o.LinkQuality()) + "% ";
        if (o.Type == KindLiftBlock)
            text += "  ЛК:" + std::to_string(o.LiftLinkQuality()) + "%";
        Host_.ShowStatus(text);
        break;
    }
    case PressAction::DefaultAction:
        DefaultAction(object, keys);
        break;
    }
}

// This is true only when Alt is held and the click program ran, in which case the caller stops.
bool TObjectPress::ClickProgramFirst(const std::shared_ptr<TGraphPoint>& object, const TPressKeys& keys) {
    return keys.Alt && Host_.RunClickProgram(object);
}

void TObjectPress::Talk(const std::shared_ptr<TGraphPoint>& object) {
    MenuObject = object;
    ChooseTalkTarget(Host_.Answer(), object);
}

void TObjectPress::DefaultAction(const std::shared_ptr<TGraphPoint>& object, const TPressKeys& keys) {
    TGraphPoint& o = *object;
    const bool off = (o.Attrib.load() & AttribBit::SwitchedOff) != 0;
    const std::uint32_t calls = o.HandledState.load();
    switch (o.Type.load()) {
    case KindLiftBlock:
        // A pending car or machine-room call is answered and a stop button opens the service
        // sequence. Otherwise, unless a click program ran or an answer window is already open, the
        // call flag of the single fitted panel is raised before talking; with both panels or
        // neither, no flag is set.
        if (calls & (StateBit::CarCall | StateBit::MachineRoomCall)) {
            Talk(object);
        } else if (calls & StateBit::StopButton) {
            Host_.OpenWindow(ObjectWindow::ServiceSequence, object, 0);
        } else {
            if (ClickProgramFirst(object, keys) || Host_.Answer().AnswerWindowOpen())
                return;
            const std::uint32_t panels =
                o.Attrib.load() & (AttribBit::CarPanel | AttribBit::MachineRoomPanel);
            if (panels == AttribBit::CarPanel)
                o.HandledState.fetch_or(StateBit::CarCall);
            else if (panels == AttribBit::MachineRoomPanel)
                o.HandledState.fetch_or(StateBit::MachineRoomCall);
            Talk(object);
        }
        break;
    case KindLightingControl:
    case KindChannelSwitch:
        // A switched-off object opens nothing; the window argument is 0 when KindArea.MP is set
        // and 1 otherwise.
        if (ClickProgramFirst(object, keys) || off)
            return;
        Host_.OpenWindow(o.Type == KindLightingControl ? ObjectWindow::Lighting : ObjectWindow::ChannelSwitch,
                         object, o.KindArea.MP ? 0 : 1);
        Host_.PlayKeyClick();
        break;
    case KindVoiceBlock:
    case KindManualCallPoint:
    case KindEmergencyBlock:
        // A pending car call skips the click program so that the call is answered at once.
        if (!(calls & StateBit::CarCall) && ClickProgramFirst(object, keys))
            return;
        Talk(object);
        break;
    case KindControlledSwitch:
        if (ClickProgramFirst(object, keys))
            return;
        if (!off) {
            // The state flips between 0 and 1 only when the object is not switched off; the redraw
            // happens either way.
            o.KindArea.State = o.KindArea.State ? 0 : 1;
            Host_.PlayKeyClick();
        }
        Host_.RedrawObject(o);
        break;
    case KindDuplexBlock:
        if (Host_.ShowObjectVideo(object) || off)
            return;
        Host_.OpenWindow(ObjectWindow::DuplexClick, object, 0);
        break;
    case KindSmokeSensor: {
        if (ClickProgramFirst(object, keys))
            return;
        if (const auto block = o.GetDataSource()) {
            // The reset order depends on the kind of the data source, and the click sound plays
            // only when one of the three kinds received an order. The video is tried whether or
            // not an order was given.
            bool asked = true;
            if (block->Type == KindConcentrator)
                block->KindArea.SmokeReset = 6;
            else if (block->Type == KindAccessBlock)
                block->KindArea.RestartOrder = 1;
            else if (block->Type == KindSensorConcentrator)
                block->KindArea.ResetOrder = 1;
            else
                asked = false;
            if (asked)
                Host_.PlayKeyClick();
        }
        Host_.ShowObjectVideo(object);
        break;
    }
    case KindKeyReader:
        if (ClickProgramFirst(object, keys) || Host_.ShowObjectVideo(object))
            return;
        // The reader number is shown only with the edit right; otherwise the click does nothing
        // visible.
        if (MapEditPoint)
            Host_.ShowStatus(o.GetName() + " - Счит № " + std::to_string(o.KindArea.TMNumber));
        break;
    case KindSecurityLoop:
        if (ClickProgramFirst(object, keys) || Host_.ShowObjectVideo(object))
            return;
        if (MapEditPoint)
            Host_.ShowStatus(o.GetName() + " - Шлейф " + std::to_string(o.KindArea.OhranaNum + 1));
        break;
    default:
        if (ClickProgramFirst(object, keys) || Host_.ShowObjectVideo(object))
            return;
        // For other kinds, once no video was shown, the click program runs even without Alt.
        Host_.RunClickProgram(object);
        break;
    }
}

void TObjectPress::Commissioning(const std::shared_ptr<TGraphPoint>& object) {
    // Checked here too: the rights may have been locked while the menu was open.
    if (MapPuskoNal && (object->Type == KindLiftBlock || object->Type == KindConcentrator ||
                        object->Type == KindDuplexBlock || object->Type == KindSensorConcentrator))
        Host_.OpenWindow(ObjectWindow::Commissioning, object, 0);
    // The held key is cleared whether or not the window opened, since both the decision path and
    // the menu end here.
    HeldKey = 0;
}

void TObjectPress::MenuCommand(MenuItem item) {
    // MenuObject is a weak reference; together with IsValidPoint it keeps an item from acting on
    // an object removed while the menu was open.
    const auto object = MenuObject.lock();
    if (!IsValidPoint(object))
        return;
    TGraphPoint& o = *object;
    using enum MenuItem;
    switch (item) {
    case pmAswer:
        // Unlike Talk, this path first passes both call bits to TakeBits and then chooses the talk
        // target directly.
        TakeBits(o.HandledState, StateBit::CarCall | StateBit::MachineRoomCall);
        ChooseTalkTarget(Host_.Answer(), object);
        break;
    case pmState:
        Host_.OpenWindow(ObjectWindow::State, object, 0);
        break;
    case pmProp:
        // The guarded items check their right at click time, since rights may have changed while
        // the menu was open.
        if (MapEditPoint)
            Host_.OpenWindow(ObjectWindow::Properties, object, 0);
        break;
    case pmCopy:
        if (MapCopy)
            Host_.OpenWindow(ObjectWindow::Copy, object, 0);
        break;
    case pmHide:
        if (MapDelete)
            Host_.OpenWindow(ObjectWindow::Delete, object, 0);
        break;
    case pmPuskoNal:
        Commissioning(object);
        break;
    case pmCheckUB:
        if (MapPuskoNal)
            Host_.OpenWindow(ObjectWindow::UbCheck, object, 0);
        break;
    case mACheckOne:
        Host_.OpenWindow(ObjectWindow::CheckOne, object, 0);
        break;
    case pmTestLift:
        Host_.OpenWindow(ObjectWindow::TestControl, object, 0);
        break;
    case pmTestMP:
        Host_.OpenWindow(ObjectWindow::TestControl, object, 1);
        break;
    case pmTest:
        // Podval 0 gives argument 3, 1 gives 2, and any other value gives 0.
        Host_.OpenWindow(ObjectWindow::TestControl, object,
                         o.KindArea.Podval == 0 ? 3 : (o.KindArea.Podval == 1 ? 2 : 0));
        break;
    case pmSound:
        // Any nonzero value becomes 0 and 0 becomes 1; the object is redrawn and the map marked as
        // changed.
        o.Sound = o.Sound ? 0 : 1;
        Host_.RedrawObject(o);
        Host_.MarkMapModified();
        break;
    case pmBlock:
        // The global BlockComplexTime is copied into the block's 16-bit timer, clamped so it
        // cannot wrap: 70000 stores 65535 and a negative value stores 0.
        if (const auto block = CallBlock(object))
            block->KindArea.BlockComplexTimer =
                static_cast<std::uint16_t>(std::clamp(BlockComplexTime.load(), 0, 0xFFFF));
        break;
    case pmMess:
        Host_.OpenWindow(ObjectWindow::VoiceMessage, object, 0);
        break;
    case pmPointLog:
        Host_.OpenWindow(ObjectWindow::PointLog, object, 0);
        break;
    case pmStopLift:
        Host_.OpenWindow(ObjectWindow::StopLift, object, 0);
        break;
    case pmGraph:
        Host_.OpenWindow(ObjectWindow::TemperatureChart, object, 0);
        break;
    case pmAparGraph:
        Host_.OpenWindow(ObjectWindow::ParameterChart, object, 0);
        break;
    case pmLastAlarms:
        Host_.PostMainCommand(object, 26);
        break;
    case pmAlarms:
        Host_.OpenWindow(ObjectWindow::Alarms, object, 0);
        break;
    case pmUB:
    case pmUKSL:
        // Both logs need the commissioning right; pmUB opens with 0 and pmUKSL with 1.
        if (MapPuskoNal)
            Host_.OpenWindow(ObjectWindow::UbDebug, object, item == pmUB ? 0 : 1);
        break;
    case mSavedUBLogs:
    case mSavedUKSLLogs:
        Host_.OpenWindow(ObjectWindow::SavedUbLogs, object, item == mSavedUBLogs ? 0 : 1);
        break;
    case pmMapLink:
        if (MapEditPoint)
            Host_.OpenWindow(ObjectWindow::LinkEditor, object, 0);
        break;
    // These two items do nothing when chosen.
    case N4:
    case pmLine:
        break;
    }
}
