/*
 * Stands in for the main window in the message tests: each action call appends one readable line
 * to Log, so a test can compare the whole sequence of calls with an expected list. Queries are
 * answered from public fields the test sets beforehand: the channel count and figures, whether the
 * system check is open, the program caption text and a queue of phone lines. StopLift follows
 * StopSucceeds, DeleteObject always returns true, and the map text setters succeed only for text
 * 7.
 */
#pragma once
// The main window's actions recorded as lines of text, for the message tests.
#include "mainwindow/messages/main_window_actions.h"

#include <string>
#include <vector>

class RecordingActions : public IMainWindowActions {
public:
    std::vector<std::string> Log;
    // Channel bounds its index by the size of Figures, not by this count, so the two are kept
    // equal at three.
    int Channels = 3;
    std::vector<ChannelFigures> Figures = {{10, 200, 199}, {20, 200, 197}, {30, 0, 0}};
    bool CheckOpen = false;
    bool StopSucceeds = true;
    std::string CaptionText;
    std::vector<std::string> PhoneLines;

    void Add(std::string line) { Log.push_back(std::move(line)); }
    // A null object logs as "-", so a missing object still gives a line a test can match.
    static std::string Name(const std::shared_ptr<TGraphPoint>& p) { return p ? p->GetName() : "-"; }

    // Colours are logged as plain decimal numbers, not split into parts.
    void DrawChannelLamp(int channel, std::uint32_t colour) override {
        Add("lamp " + std::to_string(channel) + " " + std::to_string(colour));
    }
    void SetStatusPanel(int panel, const std::string& text) override {
        Add("panel " + std::to_string(panel) + " " + text);
    }
    void ShowStatusMessage(const std::string& text, int seconds) override {
        Add("status " + text + " " + std::to_string(seconds));
    }
    int ChannelCount() override { return Channels; }
    std::optional<ChannelFigures> Channel(int index) override {
        // An index outside Figures gives no figures; with the defaults, index 3 or -1 returns
        // nullopt.
        if (index < 0 || index >= static_cast<int>(Figures.size()))
            return std::nullopt;
        return Figures[static_cast<std::size_t>(index)];
    }
    void HandleObjectState(const std::shared_ptr<TGraphPoint>& o) override { Add("state " + Name(o)); }
    void LiftBreakMessage(int channel, int count) override {
        Add("break " + std::to_string(channel) + " " + std::to_string(count));
    }
    void ExecuteClientCommand(std::uint32_t client) override { Add("client " + std::to_string(client)); }
    void ExecuteOperatorCommand(int command) override { Add("operator " + std::to_string(command)); }
    bool SystemCheckOpen() override { return CheckOpen; }
    void RunSystemCheck() override { Add("system check"); }
    void RunAutoTest() override { Add("auto test"); }
    void SwitchLighting(bool on) override { Add(on ? "lights on" : "lights off"); }
    void KeyPress(int key) override { Add("key " + std::to_string(key)); }
    void AnnounceTestFault() override { Add("test fault"); }
    bool StopLift(const std::shared_ptr<TGraphPoint>& o) override {
        Add("stop " + Name(o));
        return StopSucceeds;
    }
    void ShowWarning(const std::string& title, const std::string& text) override {
        Add("warning " + title + " " + text);
    }
    void ShowTemperatureGraph(const std::shared_ptr<TGraphPoint>& o) override { Add("graph " + Name(o)); }
    void SaveDebugRecording(const std::shared_ptr<TGraphPoint>& o, DebugRecordingMode mode) override {
        // The mode chooses the line's prefix: SafetyDevice logs "ub ", and every other mode logs
        // "uksl ".
        Add(std::string(mode == DebugRecordingMode::SafetyDevice ? "ub " : "uksl ") + Name(o));
    }
    void TalkWithObject(const std::shared_ptr<TGraphPoint>& o) override { Add("talk " + Name(o)); }
    void RunNotificationRound() override { Add("notification"); }
    void DeleteOldAudioRecords() override { Add("old audio"); }
    // This always succeeds, so message tests see only the deletion request in Log, never a
    // failure.
    bool DeleteObject(const std::shared_ptr<TGraphPoint>& o) override {
        Add("delete " + Name(o));
        return true;
    }
    void CheckUB() override { Add("check ub"); }
    void CheckUBToggles() override { Add("check toggles"); }
    void TakeStatisticsSnapshot() override { Add("statistics"); }
    void ShowUserFoto(const std::string& key) override { Add("foto " + key); }
    void MakeDailyFaultReport() override { Add("report"); }
    void ShowLastAlarms(const std::shared_ptr<TGraphPoint>& o) override { Add("last alarms " + Name(o)); }
    void StartVideoForObjects() override { Add("video"); }
    void ShowSecurityJournal() override { Add("security journal"); }
    void ShowSecurityAlarms() override { Add("security alarms"); }
    // Hands out queued phone lines front first, one per call, and nullopt once PhoneLines is
    // empty.
    std::optional<std::string> PopIpTelLine() override {
        if (PhoneLines.empty())
            return std::nullopt;
        std::string line = PhoneLines.front();
        PhoneLines.erase(PhoneLines.begin());
        return line;
    }
    // The fields are joined with "|", and hangUp false leaves its field empty: state 2, voice "v",
    // log "l", hang up and status "s" give "phone 2|v|l|hang up|s".
    void ApplyIpTelEvent(int state, const std::string& voice, const std::string& log, bool hangUp,
                         const std::string& status) override {
        Add("phone " + std::to_string(state) + "|" + voice + "|" + log + "|" + (hangUp ? "hang up" : "") +
            "|" + status);
    }
    void CloseProgramMessages() override { Add("messages closed"); }
    void AddProgramMessage(const std::string& text) override { Add("message " + text); }
    void SetProgramListColor(std::uint32_t colour) override { Add("list colour " + std::to_string(colour)); }
    void SetProgramButtonCount(int count) override { Add("buttons " + std::to_string(count)); }
    std::string ProgramCaptionText() override { return CaptionText; }
    // Each caption is bracketed after the word: {"Yes", "No"} logs "captions [Yes] [No]", and an
    // empty list logs just "captions".
    void SetProgramButtonCaptions(const std::vector<std::string>& captions) override {
        std::string line = "captions";
        for (const std::string& c : captions)
            line += " [" + c + "]";
        Add(line);
    }
    // Map text 7 exists; others do not.
    bool SetMapTextCaption(std::uint32_t text, const std::string& caption) override {
        Add("text caption " + std::to_string(text) + " " + caption);
        return text == 7;
    }
    bool SetMapTextColor(std::uint32_t text, std::uint32_t colour) override {
        Add("text colour " + std::to_string(text) + " " + std::to_string(colour));
        return text == 7;
    }
    bool SetMapTextTransparent(std::uint32_t text, bool on) override {
        // std::to_string on a bool logs 1 or 0, as in "text transparent 7 1".
        Add("text transparent " + std::to_string(text) + " " + std::to_string(on));
        return text == 7;
    }
    bool SetMapTextFontColor(std::uint32_t text, std::uint32_t colour) override {
        Add("text font colour " + std::to_string(text) + " " + std::to_string(colour));
        return text == 7;
    }
    bool SetMapTextVisible(std::uint32_t text, bool on) override {
        Add("text visible " + std::to_string(text) + " " + std::to_string(on));
        return text == 7;
    }
    void RepaintPluginObject(std::uint32_t object) override { Add("plugin " + std::to_string(object)); }
    // Logs "modified" so that tests can see where in the sequence the map was marked.
    void SetMapModified() override { Add("modified"); }
};
