/*
 * Turns a press on a map object into one decision. A right press builds the object menu. Otherwise
 * a held key is tried first, then the modifier combinations in a fixed order, and last the kind's
 * default action. The menu starts from the design table with every item shown and enabled with its
 * caption. BuildObjectMenu then narrows visibility, the enabled state, the sound tick and two
 * captions from the object, the rights and the settings. Every function reads only the structs it
 * is given and keeps no state, so the same inputs always give the same decision.
 */
#include "mainwindow/menu/object_press_rules.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"

#include <initializer_list>

namespace {

// Name is what MenuItemName returns for the item. Caption is what ObjectMenuDesign copies into the
// item before any rule changes it.
struct TItemDesign {
    const char* Name;
    const char* Caption;
};

// Names and design captions in menu order.
constexpr TItemDesign ItemDesign[MenuItemCount] = {
    {"pmAswer", "&Разговор"},
    {"pmState", "&Состояние"},
    {"pmProp", "Свойств&а"},
    {"N4", "-"},
    {"pmCopy", "&Копировать"},
    {"pmHide", "&Удалить"},
    {"pmPuskoNal", "&Пуско-наладка"},
    {"pmCheckUB", "Проверка У&Б"},
    {"mACheckOne", "П&роверка"},
    {"pmTestLift", "Тест-контроль ПУ кабины &лифта"},
    {"pmTestMP", "Тест-контроль ПУ &машинного помещения"},
    {"pmTest", "&Тест-контроль"},
    {"pmSound", "&Звуковые сообщения"},
    {"pmBlock", "Временно блокировать вызовы"},
    {"pmMess", "Выполнить опове&щение"},
    {"pmPointLog", "&Журнал"},
    {"pmStopLift", "&Остановить лифт"},
    {"pmGraph", "&График температуры"},
    {"pmAparGraph", "График"},
    {"pmLastAlarms", "Последние аварии"},
    {"pmAlarms", "Срабатывания"},
    {"pmLine", "-"},
    {"pmUB", "Отладка УБ"},
    {"pmUKSL", "Отладка УКСЛ"},
    {"mSavedUBLogs", "Срабатывания УБ"},
    {"mSavedUKSLLogs", "Срабатывания УКСЛ"},
    {"pmMapLink", "Связи"},
};

// Linear scan of a short literal list; an empty list gives false.
bool KindIn(std::uint8_t kind, std::initializer_list<std::uint8_t> kinds) {
    for (std::uint8_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

// Maps the keypad keys 1..5, as they arrive with Num Lock off, to the 0-based loops 0..4. For
// example, VkPageDown (keypad 3) gives 2. Any other key gives -1, which the caller turns into
// Ignored.
int KeypadLoop(int key) {
    switch (key) {
    case VkEnd:
        return 0;
    case VkDown:
        return 1;
    case VkPageDown:
        return 2;
    case VkLeft:
        return 3;
    case VkClear:
        return 4;
    default:
        return -1;
    }
}

// Every other field keeps its TPressDecision default, so LinkColour, LoopNumber and LoopCount stay
// 0 and Menu stays default-built unless the caller sets them.
TPressDecision Decision(PressAction action, bool clearKey = false) {
    TPressDecision d;
    d.Action = action;
    d.ClearHeldKey = clearKey;
    return d;
}

// The shortcut of a held key; none when the press goes on to the modifier tests.
std::optional<TPressDecision> HeldKeyDecision(const TPressObject& o, const TPressRights& rights,
                                              const TPressKeys& keys) {
    const std::uint8_t kind = o.Type;
    const bool liftBlock = kind == KindLiftBlock;
    // Q, A, F, U and S always decide here, even when no condition matches, so such a press never
    // reaches the modifier tests or the default action. A and U always clear the held key, while Q
    // without the right, F off a line device and S off a lift block leave it held.
    switch (keys.HeldKey) {
    case 'Q':
        // The commissioning handler clears the key itself; without the right nothing happens.
        if (!rights.MapPuskoNal)
            return Decision(PressAction::Ignored);
        return Decision(PressAction::Commissioning, true);
    // The order matters: a lift block with the input-table bit, an ablift and the commissioning
    // right goes to the ablift setup before the line-device address prompt is tried.
    case 'A':
        if (liftBlock && rights.MapPuskoNal && (o.Attrib & AttribBit::InputTable) && o.HasAblift)
            return Decision(PressAction::AbliftSetup, true);
        if (rights.MapEditPoint && o.IsLineDevice)
            return Decision(PressAction::AddressPrompt, true);
        // A security loop gets the prompt only when its data source's kind has loops. For example,
        // a KindEmergencyBlock source gives a count of 3, while an unlisted source kind gives 0
        // and falls through to Ignored.
        if (rights.MapEditPoint && kind == KindSecurityLoop && o.DataSourceKind) {
            const int count = LoopCountOfKind(*o.DataSourceKind);
            if (count > 0) {
                TPressDecision d = Decision(PressAction::LoopNumberPrompt, true);
                d.LoopCount = count;
                return d;
            }
        }
        return Decision(PressAction::Ignored, true);
    case 'F':
        if (o.IsLineDevice)
            return Decision(PressAction::BlockSearch, true);
        return Decision(PressAction::Ignored);
    case 'U':
        if (o.IsLineDevice && rights.MapPuskoNal)
            return Decision(PressAction::GroupUpdate, true);
        return Decision(PressAction::Ignored, true);
    case 'S':
        if (liftBlock)
            return Decision(PressAction::SignalMonitor, true);
        return Decision(PressAction::Ignored);
    default:
        break;
    }
    // Without the editing right, L, K, X, C and the keypad loop keys decide nothing, and the press
    // goes on to the modifier tests as if no key were held.
    if (!rights.MapEditPoint)
        return std::nullopt;
    switch (keys.HeldKey) {
    case 'L':
    case 'K': {
        TPressDecision d = Decision(PressAction::LinkDrag);
        // L gives the drag the value 0x0000FF and K gives it 0xFFFFFF.
        d.LinkColour = keys.HeldKey == 'L' ? 0x0000FFu : 0xFFFFFFu;
        return d;
    }
    case 'X':
        return Decision(PressAction::Relations);
    case 'C':
        return Decision(PressAction::LinkEditor);
    default:
        break;
    }
    // Keypad loop numbers apply only to a security loop pressed with neither Shift nor Ctrl. Other
    // kinds, and presses with those modifiers, fall to the modifier tests. An unknown key on a
    // security loop is swallowed as Ignored.
    if (kind != KindSecurityLoop || keys.Shift || keys.Ctrl)
        return std::nullopt;
    const int loop = KeypadLoop(keys.HeldKey);
    if (loop < 0)
        return Decision(PressAction::Ignored);
    TPressDecision d = Decision(PressAction::SetLoopNumber);
    d.LoopNumber = loop;
    return d;
}

} // namespace

// Indexes the design table by the enum's value, so ItemDesign must list the items in MenuItem
// order.
const char* MenuItemName(MenuItem item) {
    return ItemDesign[static_cast<int>(item)].Name;
}

// Only captions are copied. Visible and Enabled keep their default of true and Checked its default
// of false until BuildObjectMenu overrides them.
TObjectMenuState ObjectMenuDesign() {
    TObjectMenuState menu;
    for (int i = 0; i < MenuItemCount; ++i)
        menu.Items[i].Caption = ItemDesign[i].Caption;
    return menu;
}

// A kind outside these cases gives 0, which HeldKeyDecision treats as no loop prompt.
int LoopCountOfKind(std::uint8_t kind) {
    switch (kind) {
    case KindLiftBlock:
        return 5;
    case KindConcentrator:
    case KindAccessBlock:
    case KindSensorConcentrator:
        return 8;
    case KindEmergencyBlock:
        return 3;
    default:
        return 0;
    }
}

// Each rule writes one property and leaves the rest at their design values. An item that no rule
// touches, such as pmPointLog or N4, stays shown and enabled.
TObjectMenuState BuildObjectMenu(const TPressObject& o, const TPressRights& rights,
                                 const TPressSettings& settings) {
    using enum MenuItem;
    TObjectMenuState m = ObjectMenuDesign();
    const std::uint8_t kind = o.Type;
    const bool lift = kind == KindLiftBlock;
    const bool controller = (o.Attrib & AttribBit::LiftControllerPolled) != 0;
    const bool foreign = lift && (o.Attrib & AttribBit::InputTable) != 0;

    m[pmAswer].Visible = KindIn(kind, {0, 5, 14, 22});
    m[pmState].Enabled = KindIn(kind, {0, 6, 7, 8, 12, 13, 18, 19, 22, 23});
    m[pmProp].Enabled = rights.MapEditPoint;
    m[pmCopy].Visible = rights.MapCopy;
    m[pmHide].Visible = rights.MapDelete;
    m[pmPuskoNal].Visible = KindIn(kind, {0, 8, 12, 19}) && rights.MapPuskoNal;
    // pmCheckUB follows pmPuskoNal, so it needs the commissioning right and a kind from that list.
    // It is enabled only with the controller-polled bit. When it is hidden, Enabled keeps the
    // design value true.
    m[pmCheckUB].Visible = m[pmPuskoNal].Visible && lift;
    if (m[pmCheckUB].Visible)
        m[pmCheckUB].Enabled = controller;
    m[mACheckOne].Visible = lift;
    m[pmTestLift].Visible = lift && (o.Attrib & AttribBit::CarPanel);
    // Both lift test captions switch on HasLiftState and overwrite the design captions. pmTestLift
    // also needs the car-panel bit to show.
    m[pmTestLift].Caption =
        o.HasLiftState ? "Тест-контроль ПУ кабины &лифта" : "Тест-контроль внешнего ПУ ЖРН";
    m[pmTestMP].Visible = lift;
    m[pmTestMP].Caption =
        o.HasLiftState ? "Тест-контроль ПУ &машинного помещения" : "Тест-контроль встроенного ПУ ЖРН";
    m[pmTest].Visible = kind == KindVoiceBlock;
    m[pmSound].Checked = o.Sound;
    // Blocking applies to a lift block or to a voice block whose data source is a lift block; the
    // optional compares false when there is no data source. The item shows only with the
    // BlockComplex setting and is greyed while BlockTimer is non-zero.
    const bool blockable = lift || (kind == KindVoiceBlock && o.DataSourceKind == KindLiftBlock);
    m[pmBlock].Visible = settings.BlockComplex && blockable;
    m[pmBlock].Enabled = o.BlockTimer == 0;
    m[pmMess].Visible = lift && !(o.Attrib & AttribBit::DigitalSound);
    m[pmStopLift].Visible = lift && controller;
    m[pmGraph].Visible = kind == KindTemperatureSensor && settings.TemperatureLog;
    m[pmAparGraph].Visible = kind == KindAnalogParameter;
    m[pmLastAlarms].Visible = lift && o.HasLiftState;
    m[pmAlarms].Visible = kind == KindSecurityLoop || kind == KindSmokeSensor;
    m[pmLine].Visible = true;
    m[pmUB].Visible = lift && controller && rights.MapPuskoNal && o.LogUB;
    m[pmUKSL].Visible = lift && controller && rights.MapPuskoNal && o.LogUKSL;
    m[mSavedUBLogs].Visible = lift && controller;
    m[mSavedUKSLLogs].Visible = lift && controller;
    m[pmMapLink].Visible = rights.MapEditPoint;
    // Runs after every other rule, so on a foreign lift these items are hidden whatever the rights
    // and attribute bits set above.
    if (foreign)
        for (MenuItem item : {pmCheckUB, pmLine, pmUB, pmUKSL, mSavedUBLogs, mSavedUKSLLogs})
            m[item].Visible = false;
    return m;
}

// A right press always yields the menu, whatever keys are held. Otherwise the modifier tests run
// only when the held-key rules return none, and the first match wins. For example, Shift+Ctrl on a
// lift block with the restart window disabled and MapEditPoint set falls to Properties. Alt+Ctrl
// reaches LinkQualityStatus only without the editing right, because the Ctrl test comes first.
TPressDecision DecideObjectPress(const TPressObject& o, const TPressRights& rights,
                                 const TPressSettings& settings, const TPressKeys& keys) {
    if (keys.Button == PressButton::Right) {
        TPressDecision d = Decision(PressAction::PopupMenu);
        d.Menu = BuildObjectMenu(o, rights, settings);
        return d;
    }
    if (keys.HeldKey != 0)
        if (auto d = HeldKeyDecision(o, rights, keys))
            return *d;
    // The threshold scan changes the stored threshold: it needs the editing right.
    if (keys.Shift && keys.Alt && o.IsLineDevice && rights.MapEditPoint)
        return Decision(PressAction::ThresholdScan);
    if (keys.Shift && keys.Ctrl && o.Type == KindLiftBlock && settings.EnableRestartWindow)
        return Decision(PressAction::ResetBlock);
    if (keys.Ctrl && rights.MapEditPoint)
        return Decision(PressAction::Properties);
    // StartDrag is the one decision the caller reports as not taken, which lets the map move the
    // object.
    if (keys.Shift && rights.MapMove)
        return Decision(PressAction::StartDrag);
    if (keys.Alt && keys.Ctrl && o.IsPolledDevice)
        return Decision(PressAction::LinkQualityStatus);
    return Decision(PressAction::DefaultAction);
}
