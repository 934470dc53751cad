#pragma once
// What the main window puts behind the settings dialog and the windows below it for the whole run: the
// restart of what the dialog changed, the dialog's service seams, and the text viewer. Installed when made,
// the stand-ins put back when freed.
#include "mainwindow/menu/object_marker.h"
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

// The settings dialog's sound services: the recording format through AcmDialog; the rest (ALSA device
// names, and the mixer, the sound queue and telephony, not built yet) through the stand-in.
class TMainSetupAudio final : public ISetupAudio {
public:
    void QueueSound(const std::string& file) override { Rest().QueueSound(file); }
    std::optional<std::string> PlayDestinationName(int n) override { return Rest().PlayDestinationName(n); }
    std::optional<std::string> RecordDestinationName(int n) override {
        return Rest().RecordDestinationName(n);
    }
    bool SelectMixerControl(const SetupMixerAddr& addr) override { return Rest().SelectMixerControl(addr); }
    bool AutoSetupMixer() override { return Rest().AutoSetupMixer(); }
    bool IpTelConnected() override { return Rest().IpTelConnected(); }
    void ShowMicrophoneDialog(void* owner) override { Rest().ShowMicrophoneDialog(owner); }
    bool ShowMixerDialog(void* owner) override { return Rest().ShowMixerDialog(owner); }
    void ShowCompressionDialog(void* owner) override;

private:
    static ISetupAudio& Rest() { return SetupAudioStandIn(); }
};

// The dialog's neighbours: the database writer's state is real, the other windows (not built yet) go to
// the stand-in.
class TMainSetupNeighbours final : public ISetupNeighbours {
public:
    explicit TMainSetupNeighbours(TLiftMain& window) : Window_(window) {}
    void ShowProgramWindow() override { Rest().ShowProgramWindow(); }
    void ShowHintStyleDialog(void* owner) override { Rest().ShowHintStyleDialog(owner); }
    // The main window's "&Аудиозаписи...".
    void ShowAudioRecords() override;
    void ShowMotorTypes(void* owner) override { Rest().ShowMotorTypes(owner); }
    void ShowCallLoops(void* owner) override { Rest().ShowCallLoops(owner); }
    void ShowCheckFileView() override { Rest().ShowCheckFileView(); }
    std::optional<CheckFileCounts> CountCheckFiles() override { return Rest().CountCheckFiles(); }
    void ShowCheckFileWindow(bool onlyMissing) override { Rest().ShowCheckFileWindow(onlyMissing); }
    void ShowAutoThresholdWindow(void* owner) override { Rest().ShowAutoThresholdWindow(owner); }
    std::vector<AutoThresholdEntry> AutoThresholdQueue() override { return Rest().AutoThresholdQueue(); }
    void ClearAutoThresholdQueue() override { Rest().ClearAutoThresholdQueue(); }
    int ChooseVideoServerKind(void* owner) override { return Rest().ChooseVideoServerKind(owner); }
    int DatabaseWriterState() override;
    std::vector<std::string> RemoteClientTexts() override { return Rest().RemoteClientTexts(); }
    void DisconnectRemoteClient(const std::string& text) override { Rest().DisconnectRemoteClient(text); }

private:
    static ISetupNeighbours& Rest() { return SetupNeighboursStandIn(); }
    TLiftMain& Window_;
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
    // The marker, and the map service of the journal and alarm windows.
    TObjectMarker Marker;
};
