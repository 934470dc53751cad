/*
 * Fakes for the audio, neighbour-window and restart services that the settings dialog and the
 * restart step call. Each fake records what it was asked in public fields that tests preset and
 * read. The audio and neighbour fakes register themselves through SetSetupAudio and
 * SetSetupNeighbours when built and pass nullptr when destroyed, so their registration lasts
 * exactly as long as the owning test or fixture. FakeSetupRestarts is not registered anywhere; it
 * is handed to RestartWhatChanged directly and keeps a small model of one remote server, with its
 * running flag and last settings.
 */
#pragma once
// Stand-ins for the services the settings dialog calls, recording what was asked of them.
#include "mainwindow/settings/setup_restart.h"
#include "mainwindow/settings/setup_services.h"

#include <string>
#include <vector>

class FakeSetupAudio : public ISetupAudio {
public:
    FakeSetupAudio() { SetSetupAudio(this); }
    ~FakeSetupAudio() override { SetSetupAudio(nullptr); }

    void QueueSound(const std::string& file) override { Queued.push_back(file); }
    std::optional<std::string> PlayDestinationName(int n) override { return Nth(PlayNames, n); }
    std::optional<std::string> RecordDestinationName(int n) override { return Nth(RecordNames, n); }
    // Records each requested address in order and always reports success.
    bool SelectMixerControl(const SetupMixerAddr& addr) override {
        Selected.push_back(addr);
        return true;
    }
    // Acts like a real auto-setup by writing the preset Found addresses into the global
    // SetupMixerAddrs. It then returns AutoSetupCompletes, so a test sets what was found and
    // whether the run completed independently of each other.
    bool AutoSetupMixer() override {
        ++AutoSetups;
        for (int line = 0; line < SetupMixerLineCount; ++line)
            SetupMixerAddrs[line] = Found[line];
        return AutoSetupCompletes;
    }
    bool IpTelConnected() override { return false; }
    void ShowMicrophoneDialog(void*) override {}
    bool ShowMixerDialog(void*) override { return false; }
    void ShowCompressionDialog(void*) override {}

    std::vector<std::string> PlayNames, RecordNames, Queued;
    std::vector<SetupMixerAddr> Selected;
    // Value-initialized, so any line a test does not fill is written back as a default address.
    std::array<SetupMixerAddr, SetupMixerLineCount> Found{};
    bool AutoSetupCompletes = true;
    int AutoSetups = 0;

private:
    // Returns nullopt for a negative index or one past the end. For example, with two names, n = 2
    // gives nullopt.
    static std::optional<std::string> Nth(const std::vector<std::string>& names, int n) {
        if (n < 0 || n >= static_cast<int>(names.size()))
            return std::nullopt;
        return names[n];
    }
};

class FakeSetupNeighbours : public ISetupNeighbours {
public:
    FakeSetupNeighbours() { SetSetupNeighbours(this); }
    ~FakeSetupNeighbours() override { SetSetupNeighbours(nullptr); }

    void ShowProgramWindow() override {}
    void ShowHintStyleDialog(void*) override {}
    void ShowAudioRecords() override {}
    void ShowMotorTypes(void*) override {}
    void ShowCallLoops(void*) override {}
    void ShowCheckFileView() override {}
    std::optional<CheckFileCounts> CountCheckFiles() override { return Counts; }
    void ShowCheckFileWindow(bool onlyMissing) override { CheckFileWindows.push_back(onlyMissing); }
    void ShowAutoThresholdWindow(void*) override {}
    std::vector<AutoThresholdEntry> AutoThresholdQueue() override { return Queue; }
    // Empties the queue, so a later AutoThresholdQueue call returns an empty list.
    void ClearAutoThresholdQueue() override { Queue.clear(); }
    int ChooseVideoServerKind(void*) override { return ChosenKind; }
    int DatabaseWriterState() override { return WriterState; }
    std::vector<std::string> RemoteClientTexts() override { return Clients; }
    void DisconnectRemoteClient(const std::string& text) override { Disconnected.push_back(text); }

    CheckFileCounts Counts;
    std::vector<bool> CheckFileWindows;
    std::vector<AutoThresholdEntry> Queue;
    int ChosenKind = 0;
    int WriterState = -1;
    std::vector<std::string> Clients, Disconnected;
};

// The main window's restarts, counted.
class FakeSetupRestarts : public ISetupRestarts {
public:
    bool RemoteServerRunning() override { return Running; }
    RemoteServerSettings RemoteServerRunsWith() override { return RunsWith; }
    // Keeps the settings it was started with in RunsWith, so a test can compare them, such as
    // RunsWith.Port, with what was changed.
    void StartRemoteServer(const RemoteServerSettings& settings) override {
        ++ServerStarts;
        Running = true;
        RunsWith = settings;
    }
    // Only clears Running. RunsWith keeps the settings of the last start.
    void StopRemoteServer() override {
        ++ServerStops;
        Running = false;
    }
    void RestartLines() override { ++LineRestarts; }
    void StartDatabaseWriter(bool sendOld) override {
        ++WriterStarts;
        WriterSentOld = sendOld;
    }
    void StopDatabaseWriter() override { ++WriterStops; }

    bool Running = false;
    RemoteServerSettings RunsWith;
    int ServerStarts = 0, ServerStops = 0, LineRestarts = 0, WriterStarts = 0, WriterStops = 0;
    bool WriterSentOld = false;
};
