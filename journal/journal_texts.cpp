/*
 * Turns a record into the two column texts of every journal view. JournalStateText picks the event
 * text, and JournalDetailText decodes the value, sub-kind, location and free text by kind. The
 * helpers in the anonymous namespace each decode the value layout of one kind. Format builds each
 * numeric piece.
 */
#include "journal/journal_texts.h"

#include "devicestate/device_state.h"
#include "devicestate/lift_fault_text.h"
#include "journal/journal_kinds.h"

#include <bit>
#include <cstdio>

namespace {

// Formats into a 128-byte stack buffer. Anything longer is cut, because snprintf always terminates
// inside the buffer.
template <typename... Args> std::string Format(const char* format, Args... args) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

const char* TalkTargetText(std::int32_t value) {
    static const char* const texts[4] = {"кабиной лифта ", "машинным помещением ", "подвалом ",
                                         "электрощитовой "};
    // Only the low two bits pick the target, so any value indexes the four texts safely.
    return texts[value & 3];
}

// A sub-kind with high nibble 8 marks a smoke loop whose number is in the low nibble plus one. For
// example, sub-kind 0x83 gives loop 4. Otherwise a record with a location gets no detail. A record
// without one shows the value's low byte plus one, so value 0 reads as loop 1.
std::string SecurityDetail(const JOURNALREC& r) {
    if ((r.SubKind >> 4) == 8)
        return Format("Дым. шлейф №%d", (r.SubKind & 15) + 1);
    if (!r.Location.empty())
        return {};
    return Format("Шлейф N%d", (r.Value & 255) + 1);
}

// Bit 8 of the value chooses the text that starts the talk from the dispatch centre. With it set
// and a location present, the location is dropped. Without bit 8, the location replaces the target
// text. For example, value 0x102 with an empty location gives the dispatch-centre text followed by
// the third target.
std::string TalkDetail(const JOURNALREC& r) {
    if (r.Value & 0x100) {
        if (!r.Location.empty())
            return "Разговор из ЦДП";
        return std::string("Разговор из ЦДП c ") + TalkTargetText(r.Value);
    }
    if (!r.Location.empty())
        return r.Location;
    return TalkTargetText(r.Value);
}

// The reader number sits above the low byte, and the key result sits in the low byte. For example,
// value 0x0301 gives reader 3 and result 1, which reads as the unlocked text followed by the
// reader suffix with 3. With reader 0, only the whole value is tested, and any value other than 0
// or 2 gets the door text.
std::string CodeKeyDetail(std::int32_t value) {
    const std::int32_t reader = value >> 8;
    if (reader == 0) {
        if (value == 0)
            return "Ключ не найден";
        if (value == 2)
            return "Нет разрешения";
        return "Дверь открыта";
    }
    std::string text;
    switch (value & 255) {
    case 0:
        text = "Ключ не найден";
        break;
    case 1:
        text = "Дверь разблокирована";
        break;
    case 2:
        text = "Нет разрешения";
        break;
    default:
        // Any other key result with a reader: as without one.
        text = "Дверь открыта";
        break;
    }
    return text + Format(" - Счит № %d", reader);
}

std::string SafetySwitchDetail(std::int32_t value) {
    switch (value) {
    case 0:
        return "Запрещено";
    case 1:
        return "Разрешено";
    case 2:
        return "Тумблер ВЫКЛ";
    case 3:
        return "Тумблер Включен";
    default:
        return Format("%d", value);
    }
}

} // namespace

// Kinds 1 and 30 prefer the record's own text when it is non-empty. Kinds 8, 9, 10 and 11 have
// fixed texts for particular values. Everything else, and every kind whose test fails, falls back
// to JournalKindName, which maps unknown kinds to kind 0's name.
std::string JournalStateText(const JOURNALREC& r) {
    switch (r.Kind) {
    case JK_SECURITY:
    case JK_USER:
        if (!r.Text.empty())
            return r.Text;
        break;
    case JK_LIFT_FAULT:
        if (r.Value == 0)
            return "Лифт исправен";
        break;
    case JK_SAFETY_TRIP:
        if (r.Value == 0)
            return "Срабатывание завершено";
        if (r.Value == 6)
            return "Остановка лифта";
        break;
    case JK_NO_POWER:
        if (r.Value != 0)
            return "Питание лифта в норме";
        break;
    case JK_NO_ANSWER:
        if (r.Value != 0)
            return "Блок доступен";
        break;
    default:
        break;
    }
    return JournalKindName(r.Kind);
}

std::string JournalDetailText(const JOURNALREC& r) {
    const std::int32_t v = r.Value;
    switch (r.Kind) {
    case JK_SECURITY:
        return SecurityDetail(r);
    case JK_TEMP_THRESHOLD:
    case JK_TEMP_GRADIENT:
        return Format("T=%d °C", v);
    case JK_CALL:
        return "Лифт";
    case JK_LINK_RESTART:
        return v != 0 ? "Сторожевая система" : "Сброс";
    case JK_LIFT_FAULT:
        if (v == 0)
            return "ОК";
        // The 32-bit value is split into its four bytes, lowest first, as the arguments to
        // LiftFaultText.
        return LiftFaultText(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24));
    case JK_SAFETY_TRIP:
        // Only the low four bits carry the controller mode.
        return LiftControllerModeText(v & 15);
    case JK_NO_POWER:
    case JK_NO_ANSWER:
        return v != 0 ? "ОК" : "";
    case JK_TALK:
        return TalkDetail(r);
    case JK_LIFT_RESET:
        if (v & 0x40)
            return "Сторожевая система";
        if (v & 0x80)
            return "Сброс";
        return "Команда из диспетчерской";
    case JK_UB_DEBUG:
        // For example, v = 0x00DC0C2A gives a code of 042, both flags set from bits 11 and 10, and
        // a supply of 220 from bits 16..23.
        return Format("Rкод=%03d РОД=%1d РТО=%1d Uпит=%03d", v & 255, (v >> 11) & 1, (v >> 10) & 1,
                      (v >> 16) & 255);
    case JK_UKSL_DEBUG:
        // The padding keeps the two flag columns aligned whether or not bit 8 is set.
        return Format("F=%d Гц   ", v & 255) + ((v & 0x100) ? "МС  " : "     ") + ((v & 0x200) ? "БС" : "");
    case JK_CALL_MACHINE_ROOM:
        // Kinds 19, 20 and 21 name their room only when the record has no location. A location,
        // when present, is shown elsewhere.
        return r.Location.empty() ? "Машинное помещение" : "";
    case JK_CALL_BASEMENT:
        return r.Location.empty() ? "Подвал" : "";
    case JK_CALL_ELECTRICAL_ROOM:
        return r.Location.empty() ? "Электрощитовая" : "";
    case JK_STARTER:
        return v != 0 ? "ВКЛЮЧЕН" : "выключен";
    case JK_LIGHT:
        return v != 0 ? "ВКЛЮЧЕНО" : "выключено";
    case JK_PARAMETER:
        // The value's 32 bits are read as a float rather than converted as an integer.
        return Format("%f", static_cast<double>(std::bit_cast<float>(v)));
    case JK_TUMBLER:
        if (!r.Text.empty())
            return r.Text;
        return v != 0 ? "ВКЛЮЧЕН" : "Выключен";
    case JK_INDICATOR:
        if (!r.Text.empty())
            return r.Text;
        // Only bits 8..15 decide the indicator; the low byte is ignored.
        return (v & 0xFF00) ? "1" : "0";
    case JK_TEMPERATURE:
    case JK_USER:
        return Format("%d", v);
    case JK_CODE_KEY:
        return CodeKeyDetail(v);
    case JK_SAFETY_SWITCH:
        return SafetySwitchDetail(v);
    default:
        return {};
    }
}
