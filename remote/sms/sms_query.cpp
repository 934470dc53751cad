/*
 * Logs every incoming query to SmsZapros.log. For a subscriber's number only, it then picks an
 * action by the first letter, in either case, and queues one answer to the sender. The answer is
 * the faulty-lifts total from the main window, a state or link-quality line for a numbered map
 * object, or the outcome of stopping a numbered active lift block. The number after the letter
 * indexes PointList. A missing object, negative number or overflow gives the error text. A stop's
 * answer is queued later by the callback handed to the main window; a stop that is not handed over
 * gets the error text at once.
 */
#include "remote/sms/sms_query.h"

#include "core/files/file.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/program_path.h"
#include "remote/abonents.h"

#include <climits>
#include <cstdint>
#include <optional>

namespace {

// Breaks written as blanks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

void LogQuery(const std::string& sender, const std::string& text) {
    // Opened per query; when it cannot be opened the query goes unlogged but is still answered.
    TAppendFile log(MakeProgramPath("SmsZapros.log"));
    if (!log.IsOpen())
        return;
    // One query, one line: an alphanumeric sender may hold breaks as well as the text.
    const std::string lines =
        Utf8ToCp1251(FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) + "\r\n" + "Телефон: " + OneLine(sender) +
                     " Запрос: " + OneLine(text) + "\r\n");
    log.Write(lines.data(), static_cast<std::uint32_t>(lines.size()));
}

// The decimal number after the letter as the program reads numbers: leading blanks, a sign, digits; no digits
// give 0. Empty when it does not fit an int.
std::optional<long long> NumberAfterLetter(std::string_view rest) {
    // " 12" gives 12, "" gives 0, "-3" gives -3, and "99999999999" gives empty as soon as the
    // value passes INT_MAX.
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+'))
        negative = rest[i++] == '-';
    long long value = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        value = value * 10 + (rest[i] - '0');
        if (value > INT_MAX)
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::shared_ptr<TGraphPoint> QueryObject(std::string_view rest) {
    const std::optional<long long> number = NumberAfterLetter(rest);
    // Negative numbers and overflow both mean no object.
    if (!number || *number < 0)
        return nullptr;
    // Only a record IsValidPoint accepts is returned.
    std::shared_ptr<TGraphPoint> record = PointList.At(static_cast<std::size_t>(*number));
    return IsValidPoint(record) ? record : nullptr;
}

const char* OnOff(std::uint8_t value) {
    return value != 0 ? "Вкл" : "ВЫКЛ";
}

std::string StateAnswer(TGraphPoint& p) {
    const std::string name = p.GetName();
    // The form of the answer depends on the object's type; an unlisted type gives the error text.
    switch (p.Type.load()) {
    case 0:
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
        return name + " " + p.GetHint();
    case 1:
        return name + " T=" + std::to_string(p.Temperature.load());
    case 4:
    case 20:
        // The first two bytes of the kind area are shown as on or off.
        return name + " Управление=" + OnOff(p.GetKindAreaByte(0)) + " Фаза=" + OnOff(p.GetKindAreaByte(1));
    case 5:
        // A call is reported when either the handled or the new state has the CarCall bit.
        return name +
               (((p.HandledState.load() | p.NewState.load()) & StateBit::CarCall) ? " Вызов" : " Нет вызова");
    case 10:
        return name + " " + p.GetCaptionText();
    default:
        return SmsQueryError;
    }
}

std::string LinkAnswer(TGraphPoint& p) {
    std::string answer = p.GetName() + " " + std::to_string(p.LinkQuality()) + " % ";
    // Type 0 objects also get the lift's own link quality in brackets.
    if (p.Type.load() == 0)
        answer += " (" + std::to_string(p.LiftLinkQuality()) + " %)";
    return answer;
}

} // namespace

void AnswerSmsQuery(const std::string& sender, const std::string& text,
                    const std::shared_ptr<SmsQueue>& answers, SmsMainWindow& mainWindow) {
    LogQuery(sender, text);
    // Only subscribers are answered: anyone else could stop lifts or read the map's state.
    if (!answers || !IsAbonentNumber(sender))
        return;

    // An empty text has no letter and falls to the default, the error answer.
    const char letter = text.empty() ? '\0' : text.front();
    const std::string_view rest = text.empty() ? std::string_view() : std::string_view(text).substr(1);
    // Stays the error text unless a case below finds what it needs.
    std::string answer = SmsQueryError;
    switch (letter) {
    case 'L':
    case 'l':
        if (const std::optional<int> total = mainWindow.FaultyLiftTotal())
            answer = "Неисправно лифтов-" + std::to_string(*total);
        break;
    case 'S':
    case 's':
        if (const std::shared_ptr<TGraphPoint> p = QueryObject(rest))
            answer = StateAnswer(*p);
        break;
    case 'Q':
    case 'q':
        if (const std::shared_ptr<TGraphPoint> p = QueryObject(rest))
            answer = LinkAnswer(*p);
        break;
    case 'P':
    case 'p': {
        const std::shared_ptr<TGraphPoint> p = QueryObject(rest);
        if (!IsActiveLiftBlock(p))
            break;
        // The answer waits for the outcome of the stop.
        const std::weak_ptr<SmsQueue> queue = answers;
        const std::string stoppedText = p->GetName() + "  Лифт остановлен";
        // Captured by value, since done may run on any thread after this call has returned.
        auto done = [queue, sender, stoppedText](bool stopped) {
            if (const std::shared_ptr<SmsQueue> q = queue.lock())
                q->Add(sender, stopped ? stoppedText : std::string(SmsQueryError));
        };
        // When handed over, the callback queues the answer, so none is queued here; when refused,
        // the error text is queued below.
        if (mainWindow.StopLift(p, std::move(done)))
            return;
        break;
    }
    default:
        break;
    }
    answers->Add(sender, answer);
}
