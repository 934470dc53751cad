#pragma once
// What the main window puts behind the settings dialog and the windows below it for the whole run: the
// restart of what the dialog changed, the dialog's service seams, and the text viewer. Installed when made,
// the stand-ins put back when freed.
#include "mainwindow/settings/setup_main_window.h"
#include "mainwindow/settings/setup_restart.h"
#include "mainwindow/settings/setup_services.h"
#include "mainwindow/startup/lift_main_lifecycle.h"
#include "ui/text_viewer.h"

#include <QPointer>

#include <functional>
#include <optional>

class QDialog;
class TLiftMain;

// The wait message: a small modeless window with one text, painted at once.
class TWaitMessage {
public:
    ~TWaitMessage() { Close(); }
    // Closes an open wait message first.
    void Show(QWidget* owner, const QString& text);
    void Close();
    QString Text() const;

private:
    QPointer<QDialog> Form_;
};

// The restarts after the settings dialog's OK: the remote-client server through its seam, the lines
// rebuilt through the polling registry under the wait message, the database writer.
class TMainSetupRestarts final : public ISetupRestarts {
public:
    // afterLines: run once the lines are rebuilt (the lamp panel laid out again).
    TMainSetupRestarts(const TStartupServices& services, QWidget* owner, std::function<void()> afterLines);

    // The server that start-up started runs with the settings of that moment.
    void NoteRemoteServerStarted();

    bool RemoteServerRunning() override;
    RemoteServerSettings RemoteServerRunsWith() override;
    void StartRemoteServer(const RemoteServerSettings& settings) override;
    void StopRemoteServer() override;
    void RestartLines() override;
    void StartDatabaseWriter(bool sendOld) override;
    void StopDatabaseWriter() override;

    // The text of the wait message while the lines are rebuilt (tests look at it).
    QString LastWaitText;

private:
    TStartupServices S_;
    QWidget* Owner_;
    std::function<void()> AfterLines_;
    std::optional<RemoteServerSettings> RunsWith_;
    TWaitMessage Wait_;
};

// The settings dialog's sound services: device names from ALSA, the recording format through AcmDialog;
// the mixer, the sound queue and telephony are not built yet.
class TMainSetupAudio final : public ISetupAudio {
public:
    void QueueSound(const std::string& file) override;
    std::optional<std::string> PlayDestinationName(int n) override;
    std::optional<std::string> RecordDestinationName(int n) override;
    bool SelectMixerControl(const SetupMixerAddr& addr) override;
    bool AutoSetupMixer() override;
    bool IpTelConnected() override { return false; }
    void ShowMicrophoneDialog(void* owner) override;
    bool ShowMixerDialog(void* owner) override;
    void ShowCompressionDialog(void* owner) override;
};

// The dialog's neighbours: the database writer's state is real, the other windows are not built yet.
class TMainSetupNeighbours final : public ISetupNeighbours {
public:
    void ShowProgramWindow() override;
    void ShowHintStyleDialog(void* owner) override;
    void ShowAudioRecords() override;
    void ShowMotorTypes(void* owner) override;
    void ShowCallLoops(void* owner) override;
    void ShowCheckFileView() override;
    std::optional<CheckFileCounts> CountCheckFiles() override;
    void ShowCheckFileWindow(bool onlyMissing) override;
    void ShowAutoThresholdWindow(void* owner) override;
    std::vector<AutoThresholdEntry> AutoThresholdQueue() override { return {}; }
    void ClearAutoThresholdQueue() override {}
    int ChooseVideoServerKind(void* owner) override;
    int DatabaseWriterState() override;
    std::vector<std::string> RemoteClientTexts() override { return {}; }
    void DisconnectRemoteClient(const std::string& text) override;
};

// The main window as the settings dialog changes it: the object pointer's colour, the main font.
class TMainSetupWindow final : public ISetupMainWindow {
public:
    explicit TMainSetupWindow(TLiftMain& window) : Window_(window) {}
    QColor PointerColour() override;
    void SetPointerColour(const QColor& colour) override;
    QFont MainFont() override;
    QColor MainFontColour() override;
    void SetMainFont(const QFont& font) override;
    void Repaint() override;

private:
    TLiftMain& Window_;
};

class TMainWindowServices {
public:
    TMainWindowServices(TLiftMain& window, const TStartupServices& services,
                        std::function<void()> afterLines);
    ~TMainWindowServices();
    TMainWindowServices(const TMainWindowServices&) = delete;
    TMainWindowServices& operator=(const TMainWindowServices&) = delete;

    TMainSetupRestarts Restarts;
    TMainSetupAudio Audio;
    TMainSetupNeighbours Neighbours;
    TMainSetupWindow Window;
    TQtTextViewer TextViewer;
};
