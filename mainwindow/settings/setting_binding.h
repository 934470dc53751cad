#pragma once
// The settings dialog's binding table: one row per control that shows a setting (the setting, the kind of
// control, its page, group and caption, its range and the conversion between stored and shown value).
// The dialog makes its bound controls from the rows, fills them when it is made and stores them on OK.
#include "core/settings/settings_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class BindControl : std::uint8_t {
    Check,    // check box: 0 or 1
    UpDown,   // number with arrows: the position, clamped into Min..Max, read back as signed 16-bit
    Choice,   // list of items: the item index, clamped into the items
    Text,     // plain text, copied unchanged
    Password, // text shown masked
    Decimal,  // plain edit: the number in decimal, stored as the text read as a decimal number
    Hour,     // hour of an hour-and-minute frame (0..23); the frame is the row's group
    Minute,   // minute of the same frame (0..59)
};

enum class BindConversion : std::uint8_t {
    None,
    Minutes,    // stored in seconds, shown in whole minutes
    Offset128,  // shown = stored - 128
    Bit,        // one bit (Bit) of an integer; OK changes only that bit
    LowBits,    // the low Bit bits of an integer as an item index; OK changes only those bits
    NonZero,    // a flag shown as item 1 (item 0 when clear); stored: item index not 0
    SecondItem, // a flag shown as item 1; stored: exactly item 1
    LowByte,    // the low byte of the stored value is shown; the shown value is stored as it is
    ServerPort, // decimal port kept in 16 bits; read as signed below 1024 it becomes 9900
};

struct SettingBinding {
    TSettingRow::TTarget Target;
    BindControl Control = BindControl::Check;
    int Page = 0;             // page number 1..25 of the dialog
    const char* SubPage = ""; // caption of the inner page, "" for none
    const char* Group = "";   // caption of the group box, "" for none
    const char* Caption = ""; // the control's caption
    const char* Name = "";    // the control's object name, unique in the dialog
    int Min = 0, Max = 0;     // range of an up-down (shown values)
    int Step = 1;             // arrow increment of an up-down
    BindConversion Conversion = BindConversion::None;
    int Bit = 0;                          // Bit: the bit number; LowBits: how many low bits
    std::span<const char* const> Items{}; // Choice: the item captions
    bool Hidden = false;                  // never shown, copied all the same
};

// The rows in page order.
const std::vector<SettingBinding>& SetupBindings();
// The row with that control name, or null.
const SettingBinding* FindSetupBinding(std::string_view name);

// The stored value of a number or flag setting, widened.
std::int32_t ReadSettingValue(const TSettingRow::TTarget& target);
void WriteSettingValue(const TSettingRow::TTarget& target, std::int32_t value);

// What the control shows for the setting: 0 or 1 for a check box, the clamped position of an up-down or
// frame, the item index of a list.
int ShownValue(const SettingBinding& row);
// Stores a control's value (check 0 or 1, up-down position, item index) back into the setting.
void StoreShownValue(const SettingBinding& row, int value);
// What a text, password or decimal edit shows.
std::string ShownText(const SettingBinding& row);
// Stores an edit's text back: texts unchanged, decimal edits as the text read as a decimal number.
void StoreShownText(const SettingBinding& row, std::string_view text);

// Whether the row is shown by a text-like edit (Text, Password, Decimal).
bool IsTextBinding(const SettingBinding& row);
