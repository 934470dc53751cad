#pragma once
// What the main window's message handlers do in the window and in the services behind it, one operation
// each. The window implements what it has; every other operation reports its service as not available
// once and does nothing. Called on the GUI thread only.
#include "core/record/graph_point.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the status rotation shows of one polling thread.
struct ChannelFigures {
    std::uint32_t CycleTime = 0;
    std::int32_t PollCount = 0;
    std::int32_t AnswerCount = 0;
};

// Safety-device recordings of a lift.
enum class DebugRecordingMode { SafetyDevice, SpeedUnit };

class IMainWindowActions {
public:
    virtual ~IMainWindowActions() = default;

    // Status bar: the lamp of a channel (colour 0x00BBGGRR) and the panels' texts.
    virtual void DrawChannelLamp(int channel, std::uint32_t colour);
    virtual void SetStatusPanel(int panel, const std::string& text);
    // A message into panel 1, cleared by the one-second timer after that many seconds.
    virtual void ShowStatusMessage(const std::string& text, int seconds);
    // Polling threads for the status rotation: how many, and the figures of one (none when it is gone).
    virtual int ChannelCount();
    virtual std::optional<ChannelFigures> Channel(int index);

    // The object-state message for a valid object: its state handler, then its hint and picture.
    virtual void HandleObjectState(const std::shared_ptr<TGraphPoint>& object);
    // The faulty-lift widget: count of one channel.
    virtual void LiftBreakMessage(int channel, int count);
    virtual void ExecuteClientCommand(std::uint32_t client);
    virtual void ExecuteOperatorCommand(int command);

    // Command codes.
    virtual bool SystemCheckOpen();
    virtual void RunSystemCheck();
    virtual void RunAutoTest();
    virtual void SwitchLighting(bool on);
    virtual void KeyPress(int key);
    virtual void AnnounceTestFault();
    // Stops the lift; false when the stop failed.
    virtual bool StopLift(const std::shared_ptr<TGraphPoint>& block);
    virtual void ShowWarning(const std::string& title, const std::string& text);
    virtual void ShowTemperatureGraph(const std::shared_ptr<TGraphPoint>& object);
    virtual void SaveDebugRecording(const std::shared_ptr<TGraphPoint>& object, DebugRecordingMode mode);
    // The object becomes the talk object and the talk target is chosen; an open lift-block state window
    // comes to the front.
    virtual void TalkWithObject(const std::shared_ptr<TGraphPoint>& object);
    virtual void RunNotificationRound();
    virtual void DeleteOldAudioRecords();
    // Takes the object off the map through the one removal; false when it stays.
    virtual bool DeleteObject(const std::shared_ptr<TGraphPoint>& object);
    virtual void CheckUB();
    virtual void CheckUBToggles();
    virtual void TakeStatisticsSnapshot();
    // keyRecord: the key record as the touch-key poll sent it.
    virtual void ShowUserFoto(const std::string& keyRecord);
    virtual void MakeDailyFaultReport();
    virtual void ShowLastAlarms(const std::shared_ptr<TGraphPoint>& object);
    virtual void StartVideoForObjects();
    virtual void ShowSecurityJournal();
    virtual void ShowSecurityAlarms();

    // The phone program: its next line (none when the stack is empty), and what a line does to the voice
    // window: call state (-1 unchanged), voice status label (empty: unchanged), phone log line (empty:
    // none), hang-up posted, status-bar text.
    virtual std::optional<std::string> PopIpTelLine();
    virtual void ApplyIpTelEvent(int callState, const std::string& voiceStatus, const std::string& logLine,
                                 bool hangUp, const std::string& statusText);

    // The control program's message window.
    virtual void CloseProgramMessages();
    virtual void AddProgramMessage(const std::string& text);
    virtual void SetProgramListColor(std::uint32_t colour);
    virtual void SetProgramButtonCount(int count);
    virtual std::string ProgramCaptionText();
    virtual void SetProgramButtonCaptions(const std::vector<std::string>& captions);

    // Map texts and plug-in objects by id; false when the id names none.
    virtual bool SetMapTextCaption(std::uint32_t text, const std::string& caption);
    virtual bool SetMapTextColor(std::uint32_t text, std::uint32_t colour);
    virtual bool SetMapTextTransparent(std::uint32_t text, bool transparent);
    virtual bool SetMapTextFontColor(std::uint32_t text, std::uint32_t colour);
    virtual bool SetMapTextVisible(std::uint32_t text, bool visible);
    virtual void RepaintPluginObject(std::uint32_t object);
    virtual void SetMapModified();
};
