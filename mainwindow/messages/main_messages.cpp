/*
 * Routes the main window's messages to IMainWindowActions and answers each with an LRESULT, or
 * with none when the number is not one it handles. Dispatch decodes WParam and LParam per message.
 * WM_MAIN_COMMAND and WM_PROGRAM_MESSAGE go on to HandleMainCommand and HandleProgramMessage,
 * which switch on a code carried in LParam. The two block-request messages go to the std::function
 * members, which must be set before such a message arrives. Lamp and MC_EXCHANGE_DONE share
 * Rotation_, whose Advance may return a text for status panel 2.
 */
#include "mainwindow/messages/main_messages.h"

#include "core/services/main_window_services.h"
#include "mainwindow/messages/phone_line.h"

namespace {

// Keeps the low 32 bits, so on a 64-bit build the high half of a WPARAM or LPARAM is dropped:
// 0x1'0000'0005 becomes 5.
std::uint32_t Low32(std::uintptr_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

TMainMessages::TMainMessages(IMainWindowActions& actions) : A_(actions) {}

std::optional<LRESULT> TMainMessages::Dispatch(Message& m) {
    // The map-text and plug-in messages carry their target id in LParam. It is computed for every
    // message but read only by those cases.
    const auto id = Low32(static_cast<std::uintptr_t>(m.LParam));
    bool changed = false;
    switch (m.Msg) {
    case WM_CLIENT_COMMAND:
        A_.ExecuteClientCommand(Low32(m.WParam));
        return 0;
    case WM_MAIN_COMMAND:
        HandleMainCommand(m.WParam, m.LParam, m.Text.get());
        return 0;
    case WM_OBJECT_STATE:
        OnObjectStateMessage(m.WParam, m.LParam);
        return 0;
    case WM_LIFT_BREAK:
        A_.LiftBreakMessage(static_cast<int>(m.WParam), static_cast<int>(m.LParam));
        return 0;
    case WM_BLOCK_REQUEST: {
        const BlockRequest request = BlockRequest::FromParam(Low32(static_cast<std::uintptr_t>(m.LParam)));
        // The failure answer holds the request's command shifted into the top byte and 0 in its
        // second field. It is returned as is when no handler is set.
        BlockAnswer answer{static_cast<std::uint32_t>(request.Command) << 24, 0};
        if (BlockRequestHandler)
            answer = BlockRequestHandler(Low32(m.WParam), request);
        return answer.ToResult();
    }
    // Without a handler the notice is dropped, and it is still answered with 0.
    case WM_BLOCK_REQUESTER_GONE:
        if (BlockRequesterGone)
            BlockRequesterGone(Low32(m.WParam));
        return 0;
    case WM_IPTEL_EVENT:
        HandleIpTelEvent();
        return 0;
    case WM_PROGRAM_MESSAGE:
        HandleProgramMessage(m.WParam, m.LParam, m.Text.get());
        return 0;
    case WM_MAP_TEXT_CAPTION:
        // A caption message without text counts as no change. Each map-text case only sets
        // changed; the map is marked modified below only when the action reports that the id named
        // a text.
        changed = m.Text && A_.SetMapTextCaption(id, *m.Text);
        break;
    case WM_MAP_TEXT_COLOR:
        changed = A_.SetMapTextColor(id, Low32(m.WParam));
        break;
    case WM_MAP_TEXT_TRANSPARENT:
        changed = A_.SetMapTextTransparent(id, m.WParam != 0);
        break;
    case WM_MAP_TEXT_FONT_COLOR:
        changed = A_.SetMapTextFontColor(id, Low32(m.WParam));
        break;
    case WM_MAP_TEXT_VISIBLE:
        changed = A_.SetMapTextVisible(id, m.WParam != 0);
        break;
    case WM_PLUGIN_REPAINT:
        A_.RepaintPluginObject(id);
        return 0;
    case WM_OPERATOR_COMMAND:
        A_.ExecuteOperatorCommand(static_cast<int>(m.LParam));
        return 0;
    default:
        return std::nullopt;
    }
    // The map-text messages.
    if (changed)
        A_.SetMapModified();
    return 0;
}

void TMainMessages::OnObjectStateMessage(WPARAM wParam, LPARAM lParam) {
    if (const std::shared_ptr<TGraphPoint> object = ObjectOfStateMessage(wParam, lParam))
        A_.HandleObjectState(object);
}

// Draws the lamp first. Only when rotation holds a value does it advance the status rotation for
// the channel with that flag; a text from Advance then replaces panel 2.
void TMainMessages::Lamp(int channel, std::uint32_t colour, std::optional<bool> rotation) {
    A_.DrawChannelLamp(channel, colour);
    if (!rotation)
        return;
    if (const std::optional<std::string> text = Rotation_.Advance(A_, channel, *rotation))
        A_.SetStatusPanel(2, *text);
}

// The first switch handles the codes that need no object and returns. Every other code reaches the
// second switch only when argument resolves to a live object.
void TMainMessages::HandleMainCommand(WPARAM argument, LPARAM code, std::string* text) {
    const int value = static_cast<int>(argument);
    switch (code) {
    case MC_LAMP_PAUSED:
        A_.DrawChannelLamp(value, Yellow);
        return;
    case MC_LAMP_CYCLE:
        Lamp(value, Green, true);
        return;
    case MC_EXCHANGE_DONE:
        if (const std::optional<std::string> shown = Rotation_.Advance(A_, value, false))
            A_.SetStatusPanel(2, *shown);
        return;
    case MC_SYSTEM_CHECK:
        if (!A_.SystemCheckOpen())
            A_.RunSystemCheck();
        return;
    case MC_AUTO_TEST:
        A_.RunAutoTest();
        return;
    case MC_LIGHTS_ON:
    case MC_LIGHTS_OFF:
        A_.SwitchLighting(code == MC_LIGHTS_ON);
        return;
    case MC_KEY_PRESS:
        // Only the low 16 bits of the argument are passed, so 0x12345 becomes key 0x2345.
        A_.KeyPress(value & 0xFFFF);
        return;
    case MC_LAMP_ERROR:
        A_.DrawChannelLamp(value, Red);
        return;
    case MC_STATUS_TEXT:
        if (text)
            A_.ShowStatusMessage(*text, StatusSeconds);
        return;
    case MC_TEST_FAULT:
        A_.AnnounceTestFault();
        return;
    case MC_LAMP_CYCLE_ALT:
        Lamp(value, DarkGreen, true);
        return;
    case MC_NOTIFICATION:
        A_.RunNotificationRound();
        return;
    case MC_DELETE_OLD_AUDIO:
        A_.DeleteOldAudioRecords();
        return;
    case MC_UB_CHECK:
        if (argument == 0)
            A_.CheckUB();
        else
            A_.CheckUBToggles();
        return;
    case MC_STATISTICS_SNAPSHOT:
        A_.TakeStatisticsSnapshot();
        return;
    case MC_SHOW_KEY_HOLDER:
        A_.ShowUserFoto(text ? *text : std::string());
        return;
    case MC_FULL_STATE_REPORT:
        A_.MakeDailyFaultReport();
        return;
    case MC_START_VIDEO:
        A_.StartVideoForObjects();
        return;
    case MC_SECURITY_JOURNAL:
        A_.ShowSecurityJournal();
        return;
    case MC_SECURITY_ALARMS:
        A_.ShowSecurityAlarms();
        return;
    case MC_LAST_ALARMS:
        // 0 opens the window without an object; a stale object opens it without one too.
        A_.ShowLastAlarms(ObjectOfParam(argument));
        return;
    default:
        break;
    }
    // Codes that name an object: dropped when it is gone.
    const std::shared_ptr<TGraphPoint> object = ObjectOfParam(argument);
    if (!object)
        return;
    switch (code) {
    case MC_MOTOR_OVERHEAT:
        // The warning is shown only when StopLift reports that the stop failed.
        if (!A_.StopLift(object))
            A_.ShowWarning(object->GetName(),
                           "Перегрев электродвигателя...\nСрочно остановите лифт рубильником...");
        break;
    case MC_TEMPERATURE_GRAPH:
        A_.ShowTemperatureGraph(object);
        break;
    case MC_SAVE_UB_RECORD:
        A_.SaveDebugRecording(object, DebugRecordingMode::SafetyDevice);
        break;
    case MC_TALK_OBJECT:
        A_.TalkWithObject(object);
        break;
    case MC_SAVE_UKSL_RECORD:
        A_.SaveDebugRecording(object, DebugRecordingMode::SpeedUnit);
        break;
    case MC_DELETE_OBJECT:
        A_.DeleteObject(object);
        break;
    default:
        break; // 3, 18, 27 and codes above 30
    }
}

// Takes one line per event. A missing or empty line is dropped before parsing, so ParsePhoneLine
// never gets an empty text from here.
void TMainMessages::HandleIpTelEvent() {
    const std::optional<std::string> line = A_.PopIpTelLine();
    if (!line || line->empty())
        return;
    const PhoneLineEffect e = ParsePhoneLine(*line);
    A_.ApplyIpTelEvent(e.CallState, e.VoiceStatus, e.LogLine, e.HangUp, e.StatusText);
}

void TMainMessages::HandleProgramMessage(WPARAM argument, LPARAM code, std::string* text) {
    switch (code) {
    case 0:
        A_.CloseProgramMessages();
        break;
    case 1:
        if (text)
            A_.AddProgramMessage(*text);
        break;
    case 2:
        // An argument of 0 selects the fixed colour 0xC2B6FC. Any other argument is used as the
        // colour after being cut to 32 bits.
        A_.SetProgramListColor(argument == 0 ? 0xC2B6FCu : Low32(argument));
        break;
    case 3:
        A_.SetProgramButtonCount(static_cast<int>(argument));
        break;
    case 4:
        // The captions are read back from the action, not from the message's text. They are then
        // split at commas into at most three.
        A_.SetProgramButtonCaptions(SplitButtonCaptions(A_.ProgramCaptionText()));
        break;
    default:
        break;
    }
}
