/*
 * Keeps a lift block's input table: a name, delay and counter for each input, and seven bit masks.
 * It turns raw input bytes into the Inputs word, works out the Alarms word once per poll, and
 * stores the setup in an INI section. Tick reads Inputs, so SetInputsLow and SetInputsHigh have to
 * run first if a poll's alarms are to match that poll's inputs. AlarmText reads only Alarms, so it
 * shows the state left by the last Tick. Save and Load share the MaskKeys table and the key
 * helpers, so both use the same key names.
 */
#include "core/record/ablift.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/file_replace.h"

namespace {

// Default names, one per input in input order, used by Reset; the array size ties the row count to
// InputCount.
constexpr const char* DefaultNames[ABLIFT::InputCount] = {
    "X6.2: Сигнал TO",   "X7.1: Сигнал DO",   "X8.1: Сигнал S0",  "X8.4: Сигнал S1",
    "X8.5: Сигнал S2",   "X8.6: Сигнал S3",   "X7.2: Сигнал S4",  "X9.1: Сигнал FSA",
    "X8.3: Сигнал FMS~", "X8.2: Сигнал FBS~", "X6.5: Сигнал BEZ", "X6.6: Сигнал +110",
};

constexpr const char* Section = "Setup";

struct MaskKey {
    const char* Key;
    std::uint16_t ABLIFT::*Mask;
};

// Pointers to members let Save and Load walk the same list of masks, so a new mask needs one row
// here and then goes both to the file and back from it.
constexpr MaskKey MaskKeys[] = {
    {"UseMask", &ABLIFT::UseMask},
    {"XorMask", &ABLIFT::XorMask},
    {"AlarmMask", &ABLIFT::AlarmMask},
    {"DelayMask", &ABLIFT::DelayMask},
    {"PassengerMask", &ABLIFT::PassengerMask},
    {"MoveMask", &ABLIFT::MoveMask},
    {"OpenMask", &ABLIFT::OpenMask},
};

// Keys count from 1 while indexes count from 0, so input 0 is stored as "Name1" and input 11 as
// "Name12"; DelayKey follows the same rule.
std::string NameKey(std::size_t i) {
    return "Name" + std::to_string(i + 1);
}
std::string DelayKey(std::size_t i) {
    return "Delay" + std::to_string(i + 1);
}

} // namespace

void ABLIFT::Reset() {
    for (std::size_t i = 0; i < InputCount; ++i) {
        Names[i] = DefaultNames[i];
        Counters[i] = 0;
        Delays[i] = DefaultDelay;
    }
    UseMask = XorMask = AlarmMask = DelayMask = PassengerMask = MoveMask = OpenMask = 0;
    Inputs = Alarms = 0;
}

const std::string& ABLIFT::GetName(unsigned i) const {
    // An index out of range falls back to input 0, so the returned reference always points into
    // Names.
    return Names[i < InputCount ? i : 0];
}

void ABLIFT::SetName(unsigned i, std::string_view text) {
    if (i < InputCount)
        Names[i] = Utf8Truncate(text, NameSize - 1);
}

void ABLIFT::SetInputsLow(std::uint8_t raw) {
    // Example: with raw 0b1010'0001, XorMask low byte 0x01 and UseMask low byte 0x0F, the XOR
    // gives 0b1010'0000 and the mask leaves 0; the high byte of Inputs is kept.
    const unsigned low = (raw ^ (XorMask & 0xFFu)) & (UseMask & 0xFFu);
    Inputs = static_cast<std::uint16_t>((Inputs & 0xFF00u) | low);
}

void ABLIFT::SetInputsHigh(std::uint8_t raw) {
    const unsigned high = (raw ^ (XorMask >> 8)) & ((UseMask >> 8) | 0xF0u);
    Inputs = static_cast<std::uint16_t>((Inputs & 0x00FFu) | (high << 8));
}

void ABLIFT::Tick() {
    // For a delayed alarm input that stays on with a delay of 300, the counter climbs from 0 to
    // 300 over 300 polls without an alarm, and the alarm sets on the 301st poll. Any poll with the
    // input off resets the counter to 0 and clears the alarm bit.
    for (std::size_t i = 0; i < InputCount; ++i) {
        const auto bit = static_cast<std::uint16_t>(1u << i);
        bool alarm = false;
        if ((Inputs & bit) != 0 && (AlarmMask & bit) != 0) {
            // An undelayed alarm input raises its alarm on the same poll and keeps its counter at
            // 0.
            if ((DelayMask & bit) == 0) {
                Counters[i] = 0;
                alarm = true;
            } else if (Counters[i] < Delays[i]) {
                ++Counters[i];
            } else {
                alarm = true;
            }
        } else {
            Counters[i] = 0;
        }
        // Each poll rebuilds every bit of the 12 inputs, so an alarm lasts only while its
        // condition holds.
        Alarms = alarm ? static_cast<std::uint16_t>(Alarms | bit) : static_cast<std::uint16_t>(Alarms & ~bit);
    }
}

std::string ABLIFT::AlarmText() const {
    constexpr std::size_t room = AlarmTextSize - 1;
    std::string text;
    std::size_t length = 0; // characters
    for (std::size_t i = 0; i < InputCount; ++i) {
        if ((Alarms >> i & 1u) == 0)
            continue;
        if (!text.empty()) {
            // The separator too must fit, or the text would run past its 255 characters.
            if (length + 1 > room)
                break;
            text += ';';
            ++length;
        }
        const std::size_t nameLength = Utf8Length(Names[i]);
        // Example: with 250 characters already used, a 6-character name gives 6 >= 256 - 250, so
        // the name is dropped, "..." is added because 6 > 3, and the loop stops.
        if (nameLength >= AlarmTextSize - length) {
            if (AlarmTextSize - length > 3)
                text += "...";
            break;
        }
        text += Names[i];
        length += nameLength;
    }
    return text;
}

bool ABLIFT::Save(const std::string& fileName) const {
    TFastIniFile ini(fileName);
    if (ini.Error())
        return false;
    for (std::size_t i = 0; i < InputCount; ++i) {
        ini.WriteString(Section, NameKey(i), Names[i]);
        ini.WriteInteger(Section, DelayKey(i), Delays[i]);
    }
    for (const MaskKey& m : MaskKeys)
        ini.WriteInteger(Section, m.Key, this->*m.Mask);
    return ini.Save();
}

bool ABLIFT::Load(const std::string& fileName) {
    if (!FileExists(fileName))
        return false;
    TFastIniFile ini(fileName);
    if (ini.Error())
        return false;
    for (std::size_t i = 0; i < InputCount; ++i) {
        // The current name and delay serve as defaults, so a missing key keeps the present value.
        // A name read from the file is cut to 63 characters, the same as SetName.
        Names[i] = Utf8Truncate(ini.ReadString(Section, NameKey(i), Names[i]), NameSize - 1);
        Delays[i] = static_cast<std::int16_t>(ini.ReadInteger(Section, DelayKey(i), Delays[i]));
    }
    for (const MaskKey& m : MaskKeys)
        this->*m.Mask = static_cast<std::uint16_t>(ini.ReadInteger(Section, m.Key, this->*m.Mask));
    return true;
}
