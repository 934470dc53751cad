#pragma once
// What a mouse press on a map object does, decided from the object's configuration, the operator's
// rights, the settings and the held keys: the object menu's items (shown, enabled, ticked, captions) for a
// right press, the shortcut of a held key, a modifier command or the kind's default action. No Qt.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The object menu's items in menu order.
enum class MenuItem {
    pmAswer,
    pmState,
    pmProp,
    N4,
    pmCopy,
    pmHide,
    pmPuskoNal,
    pmCheckUB,
    mACheckOne,
    pmTestLift,
    pmTestMP,
    pmTest,
    pmSound,
    pmBlock,
    pmMess,
    pmPointLog,
    pmStopLift,
    pmGraph,
    pmAparGraph,
    pmLastAlarms,
    pmAlarms,
    pmLine,
    pmUB,
    pmUKSL,
    mSavedUBLogs,
    mSavedUKSLLogs,
    pmMapLink,
};
inline constexpr int MenuItemCount = static_cast<int>(MenuItem::pmMapLink) + 1;

struct TMenuItemState {
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    std::string Caption;
};

struct TObjectMenuState {
    std::array<TMenuItemState, MenuItemCount> Items;
    const TMenuItemState& operator[](MenuItem item) const { return Items[static_cast<int>(item)]; }
    TMenuItemState& operator[](MenuItem item) { return Items[static_cast<int>(item)]; }
};

// The menu's design: every item shown and enabled with its caption.
TObjectMenuState ObjectMenuDesign();
const char* MenuItemName(MenuItem item);

// What the rules read of the object.
struct TPressObject {
    std::uint8_t Type = 0;
    std::uint32_t Attrib = 0;
    bool HasLiftState = false;
    bool IsLineDevice = false;
    bool IsPolledDevice = false;
    bool Sound = false;
    bool LogUB = false;
    bool LogUKSL = false;
    bool HasAblift = false;
    // The kind of the DataSource block, none without one.
    std::optional<std::uint8_t> DataSourceKind;
    // BlockComplexTimer of the object (kind 0) or of its DataSource (kind 5).
    std::uint16_t BlockTimer = 0;
};

// The operator's rights ([Setup] Map*).
struct TPressRights {
    bool MapMove = true;
    bool MapAdd = true;
    bool MapDelete = true;
    bool MapEditPoint = true;
    bool MapPuskoNal = true;
    bool MapCopy = true;
};

struct TPressSettings {
    bool TemperatureLog = true;
    bool BlockComplex = false;
    bool EnableRestartWindow = false;
};

enum class PressButton { Left, Right, Middle };

// The button, the modifiers and the held key (a Windows virtual-key code, 0 = none).
struct TPressKeys {
    PressButton Button = PressButton::Left;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    int HeldKey = 0;
};

enum class PressAction {
    Ignored,           // taken, nothing happens
    StartDrag,         // not taken: the form starts moving the object
    PopupMenu,         // the object menu with the decided items
    Commissioning,     // Q
    AbliftSetup,       // A on a foreign-made lift
    AddressPrompt,     // A on a line device
    LoopNumberPrompt,  // A on a security loop
    BlockSearch,       // F
    GroupUpdate,       // U
    SignalMonitor,     // S
    LinkDrag,          // L and K
    Relations,         // X
    LinkEditor,        // C
    SetLoopNumber,     // numeric keypad 1..5 on a security loop
    ThresholdScan,     // Shift+Alt
    ResetBlock,        // Shift+Ctrl
    Properties,        // Ctrl
    LinkQualityStatus, // Alt+Ctrl
    DefaultAction,     // the kind's left press
};

struct TPressDecision {
    PressAction Action = PressAction::DefaultAction;
    // HeldKey := 0 after the action.
    bool ClearHeldKey = false;
    // LinkDrag: the drag's colour; SetLoopNumber: the 0-based loop; LoopNumberPrompt: the loop count.
    std::uint32_t LinkColour = 0;
    int LoopNumber = 0;
    int LoopCount = 0;
    // PopupMenu: the items.
    TObjectMenuState Menu;
};

// Virtual-key codes of the numeric keypad 1..5 with Num Lock off.
inline constexpr int VkClear = 12, VkPageDown = 34, VkEnd = 35, VkLeft = 37, VkDown = 40;

// Loops of a security loop's parent block by its kind (kind 0: 5, kinds 8, 18, 19: 8, kind 22: 3); 0 for
// any other kind.
int LoopCountOfKind(std::uint8_t kind);

// The rules of a press on an object. A held key never gets round a right: Q needs MapPuskoNal, Shift+Alt
// (the threshold scan) MapEditPoint.
TPressDecision DecideObjectPress(const TPressObject& object, const TPressRights& rights,
                                 const TPressSettings& settings, const TPressKeys& keys);

// The menu alone (a right press).
TObjectMenuState BuildObjectMenu(const TPressObject& object, const TPressRights& rights,
                                 const TPressSettings& settings);
