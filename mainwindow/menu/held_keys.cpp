/*
 * Turns a Qt key event into the main window's held-key code. PositionKey packs the event into a
 * TKeyStroke and maps it to its place on the keyboard. HeldKeyCode then keeps letters and digits,
 * gives 0 for modifiers and unknown keys, maps five navigation keys to their virtual-key numbers
 * and folds every other key into one shared code.
 */
#include "mainwindow/menu/held_keys.h"

#include "mainwindow/menu/key_position.h"
#include "mainwindow/menu/object_press_rules.h"

namespace {
// Any other key: held, but no shortcut.
constexpr int OtherKey = 0xFF;
} // namespace

int PositionKey(const QKeyEvent& event) {
    TKeyStroke stroke;
    stroke.Key = event.key();
    const QList<uint> text = event.text().toUcs4();
    // Only the first code point of the text is kept; an event with no text leaves Text at 0.
    stroke.Text = text.isEmpty() ? 0 : static_cast<char32_t>(text.front());
    // On Linux the xcb, Wayland and libinput keyboards give the xkb key code; offscreen gives none.
    stroke.ScanCode = event.nativeScanCode();
    stroke.Shift = event.modifiers() & Qt::ShiftModifier;
    stroke.Keypad = event.modifiers() & Qt::KeypadModifier;
    return PositionKey(stroke);
}

int HeldKeyCode(const QKeyEvent& event) {
    const int key = PositionKey(event);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Example: keypad 1 with Num Lock off arrives as Key_End with the keypad modifier, so
    // PositionKey returns it unchanged and it becomes VkEnd.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_unknown:
        return 0;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_PageDown:
        return VkPageDown;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Clear:
        return VkClear;
    default:
        return OtherKey;
    }
}
