// The hint and the state picture of a record, by kind.
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/settings/settings.h"
#include "devicestate/device_state.h"
#include "devicestate/point_hint_format.h"
#include "devicestate/point_hint_job.h"
#include "platform/codec.h"

namespace {

using namespace StateBit;
using namespace AttribBit;

// AllWell is also the text that HintText::AddLine replaces instead of extending.
constexpr const char* AllWell = "Всё в норме";
constexpr const char* Unknown = "\nСостояние неизвестно...";
constexpr const char* SwitchedOffLine = "\nВыключен";
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t BitOnColour = 0x00FFFF;
// Readings below this show as missing; -126 itself is still printed.
constexpr int NoTemperatureBelow = -126;

// Text when set, else the default.
std::string Or(std::string text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
}

// Kind 2, security loop.
bool LoopHint(HintJob& job) {
    TGraphPoint& p = job.P;
    std::string title = p.GetSubName();
    // The fallback number is one-based: OhranaNum 0 gives loop number 1.
    if (title.empty())
        title = "Шлейф " + std::to_string(p.KindArea.OhranaNum + 1);
    job.Hint.Set(title);
    job.AppendNameLine();
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 2;
    } else {
        // Picture 3 when the low byte of the answer history is zero, else 1 when tripped, else 0.
        // The unknown text tests the whole history, so a loop with only older answers gets picture
        // 3 together with the trip or normal text.
        job.Picture = job.LowAnswersZero() ? 3 : (job.Tripped() ? 1 : 0);
        if (job.NothingAnswered())
            job.Hint.Append(Unknown);
        else if (job.Tripped())
            job.Hint.Append("\n" + Or(p.GetTextAlarm(), "Сработка"));
        else
            job.Hint.Append("\n" + Or(p.GetTextNorma(), "Норма"));
    }
    // Added after every branch, also for a switched-off loop.
    if (p.KindArea.UnblockCount != 0)
        job.Hint.Append("\nРазблокирован");
    // UpdateHint clears nameAndExtras for this kind, so the closing steps add only the sound text.
    return true;
}

// Kind 16, smoke sensor.
bool SmokeSensorHint(HintJob& job) {
    TGraphPoint& p = job.P;
    job.Hint.Set(Or(p.GetSubName(), "Дымовой датчик"));
    job.AppendNameLine();
    // The checks run in this order: off, then no answers in the low byte, then the no-answer state
    // bit, then trip. A record that meets several conditions shows the first one.
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 0;
    } else if (job.LowAnswersZero()) {
        job.Picture = 4;
        job.Hint.Append(Unknown);
    } else if (job.NoAnswer()) {
        job.Picture = 3;
        job.Hint.Append("\nДатчик не подключен...");
    } else if (job.Tripped()) {
        job.Picture = 2;
        job.Hint.Append("\n" + Or(p.GetTextAlarm(), "Срабатывание датчика"));
    } else {
        job.Picture = 1;
        job.Hint.Append("\n" + Or(p.GetTextNorma(), "Норма"));
    }
    return true;
}

// Kind 11, controlled switch.
bool SwitchHint(HintJob& job) {
    TGraphPoint& p = job.P;
    if (job.Off()) {
        job.Hint.Set(p.GetSubName());
        job.Hint.Append(": Выключен");
        job.Picture = 2;
        // A switched-off switch keeps only its sub-name and the off text. Returning false skips
        // the closing steps, so no sound text is added either.
        return false;
    }
    job.Hint.Set(Or(p.GetSubName(), "Переключатель"));
    // A non-zero State counts as on, which uses the alarm text; off uses the normal text.
    const bool on = p.KindArea.State != 0;
    job.Picture = on ? 1 : 0;
    if (on)
        job.Hint.Append("\n" + Or(p.GetTextAlarm(), "Включен"));
    else
        job.Hint.Append("\n" + Or(p.GetTextNorma(), "ВЫКЛЮЧЕН"));
    return true;
}

// Kind 10, analog parameter.
bool AnalogParameterHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const TKindArea& k = p.KindArea;
    const std::string name = p.GetName();
    const std::string sub = p.GetSubName();
    // Name and sub-name on two lines when both exist, else whichever exists, else the default
    // title.
    if (!sub.empty() && !name.empty())
        job.Hint.Set(name + "\n" + sub);
    else if (!sub.empty())
        job.Hint.Set(sub);
    else
        job.Hint.Set(Or(name, "Аналоговый параметр"));
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 0;
        p.SetCaption("ВЫКЛ");
        return false;
    }
    // Picture 2 only for a named record that has never answered; an unnamed one stays at 1 here.
    job.Picture = !name.empty() && job.NothingAnswered() ? 2 : 1;
    // Without a value the caption shows dashes and the picture is 2, whatever the answers.
    if (k.HaveValue == 0) {
        p.SetCaption("---");
        job.Picture = 2;
        return false;
    }
    // RawIsFloat chooses which raw field is read. The value is then divided by K, and a K of zero
    // gives 0 instead of a division. E.g. raw 1234 with K 10 prints "123.400000" through the
    // default "%f".
    const double raw = k.RawIsFloat != 0 ? static_cast<double>(k.RawFloat.load()) : k.RawInt.load();
    const float divisor = k.K;
    const double value = divisor == 0.0f ? 0.0 : raw / divisor;
    p.SetCaption(FormatTemplateNumber(Or(p.GetTemplate(), "%f"), value));
    // The closing steps follow, but nameAndExtras is false for this kind, so only the sound text
    // is added.
    return true;
}

// Kind 9, indicator.
bool IndicatorHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const std::string name = p.GetName();
    // The name keeps a trailing newline so that the sub-name and the state start on their own
    // lines.
    job.Hint.Set(name.empty() ? std::string() : name + "\n");
    const std::string sub = p.GetSubName();
    if (!sub.empty()) {
        job.Hint.Append(sub);
        job.Hint.Append("\n");
    }
    if (job.Off()) {
        job.Hint.Append("Выключен");
        job.Picture = 2;
        return false;
    }
    if (!name.empty() && job.NothingAnswered()) {
        job.Picture = 3;
        job.Hint.Append("Состояние неизвестно...");
        return false;
    }
    const bool on = p.KindArea.InputState != 0;
    // An alarm parameter uses picture 4 when on, an ordinary indicator picture 1; off is 0 for
    // both.
    if ((p.Attrib & AlarmParameter) != 0)
        job.Picture = on ? 4 : 0;
    else
        job.Picture = on ? 1 : 0;
    job.Hint.Append(on ? Or(p.GetTextAlarm(), "Включен") : Or(p.GetTextNorma(), "ВЫКЛЮЧЕН"));
    return true;
}

// Blocks whose hint is a prefix and one of four states. Kinds 14 and 22 also show a call.
bool PrefixedBlockHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const std::uint8_t kind = p.Type;
    std::string prefix;
    // Kinds not given a text below keep AllWell as their normal text.
    std::string normal = AllWell;
    switch (kind) {
    case KindAnalogBlock:
        prefix = "ШЛВ: ";
        normal = "Блок аналоговых датчиков";
        break;
    case KindIndicationBlock:
        prefix = "ЧЭМ: ";
        normal = "Блок информационно-управляющий";
        break;
    case KindConcentrator:
        prefix = "ФЩТ: ";
        normal = "Концентратор контактных датчиков";
        break;
    case KindDuplexBlock:
        prefix = "ЗХРЛ: ";
        normal = Or(p.GetSubName(), "Блок передачи данных");
        break;
    case KindLevelMeter:
        prefix = "ЖЮ-1: ";
        normal = "Измеритель уровня";
        break;
    case KindManualCallPoint:
        prefix = "ЩЛН-РЦ: ";
        // With the derived input set, the manual call point gets this normal text. At the end its
        // picture also moves up by 5, e.g. normal 1 becomes 6 and off 0 becomes 5.
        if (p.DerivedInput != 0)
            normal = "Рычаг сдернут...";
        break;
    case KindSensorConcentrator:
        prefix = "ФЩТ-С: ";
        normal = "Концентратор датчиков ФЩТ-С";
        break;
    case KindEmergencyBlock:
        prefix = "ЮНТ: ";
        break;
    default: // 23
        prefix = "ЛЦЗ: ";
        break;
    }
    // Only manual call points and emergency blocks can show the call text and picture 4.
    const bool withCall = kind == KindManualCallPoint || kind == KindEmergencyBlock;
    if (job.Off()) {
        job.Hint.Set(prefix + "Выключен");
        job.Picture = 0;
    } else if (job.NotYetPolled()) {
        job.Hint.Set(prefix + "Состояние неизвестно");
        job.Picture = 3;
    } else if (job.NoAnswer()) {
        job.Hint.Set(prefix + "Нет ответа от блока");
        job.Picture = 2;
    } else if (withCall && job.ShowsCall(CarCall)) {
        job.Hint.Set("Вызов диспетчера");
        job.Picture = 4;
    } else {
        job.Hint.Set(normal);
        job.Picture = 1;
    }
    if (kind == KindManualCallPoint && p.DerivedInput != 0)
        job.Picture += 5;
    return true;
}

// Kind 5, voice block.
bool VoiceBlockHint(HintJob& job) {
    TGraphPoint& p = job.P;
    job.Hint.Set("Голосовая связь: ");
    const std::string sub = p.GetSubName();
    if (!sub.empty()) {
        job.Hint.Append(sub);
        job.Hint.Append("\n");
    } else {
        // Used only without a sub-name; a Podval above 2 adds no location line.
        switch (p.KindArea.Podval) {
        case 0:
            job.Hint.Append("Электрощитовая\n");
            break;
        case 1:
            job.Hint.Append("Подвал\n");
            break;
        case 2:
            job.Hint.Append("ПУ лифта\n");
            break;
        default:
            break;
        }
    }
    const std::string name = p.GetName();
    job.Hint.Append(name);
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 0;
        return false;
    }
    if (!name.empty() && job.NothingAnswered()) {
        job.Picture = 3;
        job.Hint.Append(Unknown);
        return false;
    }
    const bool newCall = (p.NewState & CarCall) != 0;
    if (newCall || (p.HandledState & CarCall) != 0) {
        // A new call always shows picture 2. A handled call shows 2 while Blink is non-zero and 1
        // otherwise, so it flashes.
        job.Picture = newCall || job.Context.Blink != 0 ? 2 : 1;
        job.Hint.Append("\nВызов...");
    } else {
        job.Picture = 1;
    }
    const std::uint8_t level = p.KindArea.PanelLevel;
    // A level of 255 means not measured and never reports a fault; this is the same test as the
    // red panel marker.
    if (ShowTK.load() && level != 255 && level < TestDB.load())
        job.Hint.Append("\nПереговорное устройство неисправно...");
    job.AppendSoundText();
    // Returns false because it has already added its own sound text; the closing steps would add
    // it again.
    return false;
}

// Kinds 4 and 20, lighting.
bool LightingHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const TKindArea& k = p.KindArea;
    job.Hint.Set("Освещение");
    job.AppendNameLine();
    if (job.Off()) {
        job.Hint.Append("\nБлок выключен");
        job.Picture = 4;
        return false;
    }
    if (job.NothingAnswered()) {
        job.Picture = 5;
        job.Hint.Append(Unknown);
    } else if (p.Type == KindLightingControl && k.Connected == 0) {
        job.Picture = 5;
        job.Hint.Append("\nНе подключен...");
    } else {
        // Pictures 0 to 3 come from two bits: light on adds 1 and MP adds 2, e.g. light on with MP
        // set gives 3.
        job.Picture = (k.LightState != 0 ? 1 : 0) + (k.MP != 0 ? 2 : 0);
    }
    job.AppendSoundText();
    return false;
}

// Kind 3, lift parameter: the value goes into the caption.
bool LiftParameterHint(HintJob& job) {
    TGraphPoint& p = job.P;
    TKindArea& k = p.KindArea;
    const std::uint8_t param = k.ParamStandart;
    job.Hint.Set(p.GetName());
    // For a nonstandard parameter BytesCnt stays as stored. Once ValueShown is set, later updates
    // return right after the hint and leave the caption as it is.
    if (param > 8) {
        job.Hint.Append(": Нестандартный параметр");
        if (k.ValueShown != 0)
            return false;
    } else {
        job.Hint.Append("\n");
        job.Hint.Append(p.LiftParamName());
        // Standard parameters 0 to 2 are two-byte values, and 3 to 8 are one byte.
        k.BytesCnt = param <= 2 ? 2 : 1;
    }
    if (job.Off()) {
        p.SetCaption("ВЫКЛ");
        return false;
    }
    const std::string pattern = p.GetTemplate();
    std::string text;
    switch (k.BytesCnt) {
    case 0: {
        // One bit of Value8, chosen by the low three bits of BitNum, shown as 1 or 0 with a
        // colour.
        const bool on = (k.Value8 >> (k.BitNum & 7) & 1) != 0;
        text = on ? " 1 " : " 0 ";
        p.SetCaptionColor(on ? BitOnColour : White);
        break;
    }
    case 1: {
        const std::uint8_t raw = k.Value8;
        // Parameter 8 is read as signed, e.g. raw 0xFF gives -1, which " %03d " prints as " -01 ".
        const int value = param == 8 ? static_cast<std::int8_t>(raw) : raw;
        text = FormatTemplateNumber(Or(pattern, " %03d "), value);
        break;
    }
    case 2:
        text = FormatTemplateNumber(Or(pattern, " %05d "), k.Value16.load());
        break;
    default:
        text = "???";
        break;
    }
    p.SetCaption(text);
    // Marked after every shown value; for nonstandard parameters this stops later caption updates.
    k.ValueShown = 1;
    return false;
}

// Kind 1, temperature: the reading goes into the caption.
bool TemperatureHint(HintJob& job) {
    TGraphPoint& p = job.P;
    job.Hint.Set(Or(p.GetSubName(), TemperatureName(p.KindArea.TempNum)));
    job.AppendNameLine();
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 1;
    } else {
        job.Picture = 0;
        const std::int32_t t = p.Temperature;
        // The reading is shown when it is at least -126 and the low answer byte is non-zero;
        // otherwise the caption is " НЕТ " in white. An empty TempTemplate clears the caption but
        // still sets the colour.
        if (t >= NoTemperatureBelow && !job.LowAnswersZero()) {
            p.SetCaption(TempTemplate.empty() ? std::string() : FormatTemplateNumber(TempTemplate, t));
            p.SetCaptionColor(p.TemperatureColor(t));
        } else {
            p.SetCaption(" НЕТ ");
            p.SetCaptionColor(White);
        }
    }
    job.AppendSoundText();
    return false;
}

// Kinds 17 and 18, network devices. Kind 18 goes on to the closing steps.
bool NetworkDeviceHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const bool accessBlock = p.Type == KindAccessBlock;
    if (accessBlock) {
        job.Hint.Set(Or(p.GetSubName(), "Блок ФЩТ-Ethernet"));
    } else {
        job.Hint.Set(Or(p.GetSubName(), "Сетевое оборудование"));
        job.AppendNameLine();
    }
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 0;
    } else if (job.LowPollsZero()) {
        job.Picture = 3;
        job.Hint.Append(Unknown);
    } else if (job.NoAnswerHandled()) {
        job.Picture = 2;
        job.Hint.Append("\n" + Or(p.GetTextAlarm(), accessBlock ? "Нет связи с блоком ФЩТ-Е..."
                                                                : "Нет связи с оборудованием..."));
    } else {
        job.Picture = 1;
        job.Hint.Append("\n" + Or(p.GetTextNorma(),
                                  accessBlock ? "Блок ФЩТ-Е подключен..." : "Оборудование подключено..."));
    }
    // The access block goes on to the closing steps, which add the hidden caption's name and the
    // sound text. Other network devices add only the sound text here.
    if (accessBlock)
        return true;
    job.AppendSoundText();
    return false;
}

// Kind 21, reader controller.
bool ReaderHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const TKindArea& k = p.KindArea;
    job.Hint.Set("Контроллер доступа");
    const std::string sub = p.GetSubName();
    if (!sub.empty()) {
        job.Hint.Append("\n");
        job.Hint.Append(sub);
    }
    job.AppendNameLine();
    if (job.Off()) {
        job.Hint.Append(SwitchedOffLine);
        job.Picture = 0;
    } else if (job.LowAnswersZero() || job.NoAnswer()) {
        job.Picture = 4;
        job.Hint.Append(Unknown);
    } else if (job.Tripped()) {
        // While KeyBlink is set the picture is 2 for an accepted key and 3 for one not accepted;
        // otherwise 1.
        job.Picture = k.KeyBlink != 0 ? (k.KeyAccepted != 0 ? 2 : 3) : 1;
        const std::string alarm = p.GetTextAlarm();
        job.Hint.Append(alarm.empty() ? std::string("\nПоднесён ключ:") : "\n" + alarm);
        job.Hint.Append("\n");
        // The caption text is added under the key line.
        job.Hint.Append(p.GetCaptionText());
    } else {
        job.Picture = 1;
        const std::string norm = p.GetTextNorma();
        if (!norm.empty())
            job.Hint.Append("\n" + norm);
    }
    job.AppendSoundText();
    return false;
}

// Kind 15, programmable picture.
bool ProgrammablePictureHint(HintJob& job) {
    TGraphPoint& p = job.P;
    const std::string name = p.GetName();
    // The name replaces the hint only while the hint still holds this default text, so any other
    // stored hint is kept.
    if (!name.empty() && job.Hint.Text() == "Программируемая картинка")
        job.Hint.Set(name);
    if (job.Off()) {
        job.Picture = 0;
    } else {
        const std::int32_t programmed = p.KindArea.ProgPicture;
        // PictureChanged is set in NewState only when the programmed picture differs from the
        // current one, so an unchanged picture is not flagged again.
        if (programmed != job.Picture) {
            p.NewState |= PictureChanged;
            job.Picture = programmed;
        }
    }
    return true;
}

} // namespace

// HintText

HintText::HintText(std::string text) {
    // Goes through Set, so an overlong stored hint is cut instead of rejected.
    Set(text);
}

void HintText::Set(std::string_view text) {
    // Set cuts the text to HintMaxChars UTF-8 characters, whereas Append drops a text that does
    // not fit whole.
    Text_ = Utf8Truncate(text, HintMaxChars);
    Length_ = Utf8Length(Text_);
}

void HintText::Append(std::string_view text) {
    const std::size_t length = Utf8Length(text);
    // All or nothing: e.g. with 250 characters held, a 10-character text is dropped whole, while a
    // later 5-character one still fits.
    if (Length_ + length > HintMaxChars)
        return;
    Text_ += text;
    Length_ += length;
}

void HintText::AddLine(std::string_view text) {
    // A hint that is exactly AllWell is replaced, so the first added line takes the place of the
    // all-well text.
    if (Text_ == AllWell)
        Set(text);
    else
        Append("\n" + std::string(text));
}

// HintJob

HintJob::HintJob(TGraphPoint& p, const THintContext& context)
    : P(p), Context(context), Hint(p.GetHint()), Picture(p.PictureIndex) {}

bool HintJob::ShowsCall(std::uint32_t bit) const {
    return (P.NewState & bit) != 0 || ((P.HandledState & bit) != 0 && Context.Blink == 1);
}

void HintJob::AppendNameLine() {
    const std::string name = P.GetName();
    if (name.empty())
        return;
    Hint.Append("\n");
    Hint.Append(name);
}

void HintJob::AppendSoundText() {
    if (P.Sound == 0)
        Hint.Append("\nЗвук выключен");
}

// TGraphPoint

void TGraphPoint::AppendHint(std::string_view text) {
    // The stored hint goes through HintText, so the length rules hold for these direct calls too.
    HintText hint(GetHint());
    hint.Append(text);
    SetHint(hint.Text());
}

void TGraphPoint::AddHintLine(std::string_view text) {
    HintText hint(GetHint());
    hint.AddLine(text);
    SetHint(hint.Text());
}

void TGraphPoint::UpdateHint(const THintContext& context) {
    // The job copies the stored hint and picture. Each kind's function edits the job, and only the
    // two stores at the end write them back.
    HintJob job(*this, context);
    bool closing = true;       // goes on to the closing steps
    bool nameAndExtras = true; // closing step with the lift extras and the hidden caption's name
    // Kinds not listed keep their stored hint and picture and go straight to the closing steps.
    switch (Type.load()) {
    case KindLiftBlock:
        // Lift blocks keep both flags set, so they always get the lift extras, the hidden name and
        // the sound text.
        UpdateLiftBlockHint(job);
        break;
    case KindTemperatureSensor:
        closing = TemperatureHint(job);
        break;
    case KindSecurityLoop:
        closing = LoopHint(job);
        nameAndExtras = false;
        break;
    case KindLiftParameter:
        closing = LiftParameterHint(job);
        break;
    case KindLightingControl:
    case KindChannelSwitch:
        closing = LightingHint(job);
        break;
    case KindVoiceBlock:
        closing = VoiceBlockHint(job);
        break;
    case KindAnalogBlock:
    case KindIndicationBlock:
    case KindConcentrator:
    case KindDuplexBlock:
    case KindLevelMeter:
    case KindManualCallPoint:
    case KindSensorConcentrator:
    case KindEmergencyBlock:
    case KindControlPanel:
        closing = PrefixedBlockHint(job);
        break;
    case KindIndicator:
        closing = IndicatorHint(job);
        nameAndExtras = false;
        break;
    case KindAnalogParameter:
        closing = AnalogParameterHint(job);
        nameAndExtras = false;
        break;
    case KindControlledSwitch:
        closing = SwitchHint(job);
        nameAndExtras = false;
        break;
    case KindProgramPicture:
        closing = ProgrammablePictureHint(job);
        break;
    case KindSmokeSensor:
        closing = SmokeSensorHint(job);
        nameAndExtras = false;
        break;
    case KindNetworkDevice:
    case KindAccessBlock:
        closing = NetworkDeviceHint(job);
        break;
    case KindKeyReader:
        closing = ReaderHint(job);
        break;
    default:
        break;
    }
    // The closing steps add the lift extras for lift blocks, then the name when the caption is
    // hidden, then the sound-off line. Functions that return false have already finished their own
    // hint.
    if (closing) {
        if (nameAndExtras) {
            if (Type == KindLiftBlock)
                AppendLiftExtras(job);
            const std::string name = GetName();
            if ((Attrib & CaptionHidden) != 0 && !name.empty()) {
                job.Hint.Append("\n");
                job.Hint.Append(name);
            }
        }
        job.AppendSoundText();
    }
    // The hint is stored before the picture, each only once per update.
    SetHint(job.Hint.Text());
    SetPicture(job.Picture);
}
