/*
 * Implements the services the settings dialog uses on the running program: a wait message,
 * restarts of the remote server, the polling lines and the alarm database writer, the sound
 * compression dialog, neighbour windows, and the main window's pointer colour and font.
 * TMainWindowServices holds them all. It registers the audio, neighbour, main-window and
 * text-viewer services globally on construction and clears them in reverse order on destruction.
 * TMainSetupRestarts keeps the settings the remote server was started with, and
 * RemoteServerRunsWith reports default settings when none are recorded.
 */
#include "mainwindow/main_setup_services.h"

#include "audio/acm_dialog.h"
#include "core/ini/fast_ini_file.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "journal/database/alarm_db_thread.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/objects/lift_main_audio_records.h"
#include "ui/color_value.h"
#include "ui/font_settings.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr std::int32_t DefaultPointerColour = 0x0000FF; // red, in the stored form

} // namespace

// --- wait message

void TWaitMessage::Show(QWidget* owner, const QString& text) {
    // Only one wait message exists at a time; showing a new one closes the old.
    Close();
    auto* form = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form->setObjectName("FormMess");
    // A form the user closes deletes itself, and Form_ then turns null.
    form->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(form);
    auto* label = new QLabel(text, form);
    label->setObjectName("LabelText");
    layout->addWidget(label);
    Form_ = form;
    form->show();
    // Painted before the long step that follows; input stays with the long step's caller.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWaitMessage::Close() {
    // Does nothing once the form is gone.
    if (Form_)
        delete Form_.data();
}

QString TWaitMessage::Text() const {
    if (!Form_)
        return {};
    // Reads back the label by the object name Show gave it; empty when no form is open.
    auto* label = Form_->findChild<QLabel*>("LabelText");
    return label ? label->text() : QString();
}

// --- restarts

TMainSetupRestarts::TMainSetupRestarts(const TStartupServices& services, QWidget* owner,
                                       std::function<void()> afterLines)
    : S_(services), Owner_(owner), AfterLines_(std::move(afterLines)) {}

void TMainSetupRestarts::NoteRemoteServerStarted() {
    // Settings are recorded only if the server is already running.
    if (S_.RemoteServer->Running())
        RunsWith_ = CurrentRemoteServerSettings();
}

bool TMainSetupRestarts::RemoteServerRunning() {
    return S_.RemoteServer->Running();
}

RemoteServerSettings TMainSetupRestarts::RemoteServerRunsWith() {
    return RunsWith_.value_or(RemoteServerSettings{});
}

void TMainSetupRestarts::StartRemoteServer(const RemoteServerSettings& settings) {
    // The server takes its settings from the globals, which hold these.
    RunsWith_.reset();
    if (S_.RemoteServer->Start())
        RunsWith_ = settings;
}

void TMainSetupRestarts::StopRemoteServer() {
    S_.RemoteServer->Stop();
    RunsWith_.reset();
}

void TMainSetupRestarts::RestartLines() {
    Wait_.Show(Owner_, QStringLiteral("Выполняется перезапуск ЦМВ..."));
    // The text is copied while the message is open, so it stays readable after Close.
    LastWaitText = Wait_.Text();
    S_.Polling->RestartChannels();
    // The window's follow-up runs after the channels restart and before the message closes.
    if (AfterLines_)
        AfterLines_();
    Wait_.Close();
}

void TMainSetupRestarts::StartDatabaseWriter(bool sendOld) {
    S_.AlarmDatabase->StartWriter(sendOld);
}

void TMainSetupRestarts::StopDatabaseWriter() {
    S_.AlarmDatabase->StopWriter();
}

// --- sound

void TMainSetupAudio::ShowCompressionDialog(void* owner) {
    // Without a compression dialog this does nothing.
    if (AcmDialog)
        AcmDialog->ChooseFormat(owner);
}

// --- neighbours

void TMainSetupNeighbours::ShowAudioRecords() {
    mAudioRecClick(Window_);
}

int TMainSetupNeighbours::DatabaseWriterState() {
    return AlarmDbThreadState();
}

// --- main window

QColor TMainSetupWindow::PointerColour() {
    // The default colour applies when there is no settings file or no stored value.
    const std::int32_t value =
        MainSettingsFile ? MainSettingsFile->ReadInteger("Setup", "ShapePenColor", DefaultPointerColour)
                         : DefaultPointerColour;
    return ColorValueToQColor(value);
}

void TMainSetupWindow::SetPointerColour(const QColor& colour) {
    if (MainSettingsFile)
        MainSettingsFile->WriteInteger("Setup", "ShapePenColor", QColorToColorValue(colour));
    Window_.update();
}

QFont TMainSetupWindow::MainFont() {
    return Window_.font();
}

QColor TMainSetupWindow::MainFontColour() {
    // Black with no MainFont section; only the colour is kept, and the font read is dropped.
    QFont font;
    QColor colour = Qt::black;
    if (MainSettingsFile && MainSettingsFile->SectionExists("MainFont"))
        LoadFont(*MainSettingsFile, font, colour, "MainFont", 9);
    return colour;
}

void TMainSetupWindow::SetMainFont(const QFont& font) {
    // The colour is read before the save, so the stored font keeps its existing colour, and
    // captions take a font derived from the new one.
    const QColor colour = MainFontColour();
    Window_.setFont(font);
    Window_.Canvas()->Painter().SetCaptionFont(CaptionFontOf(font, font.pointSize()), colour);
    if (MainSettingsFile)
        SaveFont(*MainSettingsFile, "MainFont", font, colour);
}

void TMainSetupWindow::Repaint() {
    Window_.Canvas()->update();
    Window_.update();
}

// --- all of them

TMainWindowServices::TMainWindowServices(TLiftMain& window, const TStartupServices& services,
                                         std::function<void()> afterLines)
    : Restarts(services, &window, std::move(afterLines)), Neighbours(window), Window(window), Marker(window) {
    // Registered only after all members are built.
    SetSetupAudio(&Audio);
    SetSetupNeighbours(&Neighbours);
    SetSetupMainWindow(&Window);
    SetTextViewerService(&TextViewer);
}

TMainWindowServices::~TMainWindowServices() {
    // Cleared in reverse order of registration.
    SetTextViewerService(nullptr);
    SetSetupMainWindow(nullptr);
    SetSetupNeighbours(nullptr);
    SetSetupAudio(nullptr);
}
