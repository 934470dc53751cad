// The main window's settings command: the settings password, the settings dialog over the current page,
// and the restart of what the dialog changed.
#include "audio/alsa_wave_backend.h"
#include "core/settings/settings.h"
#include "journal/journal.h"
#include "mainwindow/dialogs/form_parol.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/main_setup_services.h"
#include "mainwindow/settings/form_setup.h"
#include "platform/program_path.h"

// The callback passed here lays out the channel lamp panel again. The restart service runs it
// after the polling lines restart. NoteRemoteServerStarted records the remote server's current
// settings, but only if the server is already running when the window installs its services.
void TLiftMain::InstallWindowServices() {
    WindowServices_ =
        std::make_unique<TMainWindowServices>(*this, Services_, [this] { LayoutChannelLampPanel(); });
    WindowServices_->Restarts.NoteRemoteServerStarted();
}

void TLiftMain::RemoveWindowServices() {
    // Destroying the services clears the audio, neighbour, main-window and text-viewer services
    // they registered globally.
    WindowServices_.reset();
}

void TLiftMain::mParamsClick() {
    // Nothing happens without installed services or with a current page index outside
    // 0..MapPageCount()-1, because the index below selects the edited page.
    if (!WindowServices_ || CurrentPageIndex_ < 0 || CurrentPageIndex_ >= MapPageCount())
        return;
    if (!CheckSettingsPassword(this, [this](TFormParol& form) { return RunModal(form); }))
        return;
    const std::size_t index = static_cast<std::size_t>(CurrentPageIndex_);
    // The dialog edits EditedPageName, which is seeded with the page's user name before the dialog
    // opens.
    EditedPageName = MapPageList_[index]->UserName;
    SetupResult result;
    {
        TFormSetup form(this, MapPageList_[index]->PictureFile, EditedPageName);
        RunModal(form);
        result = form.Result();
    }
    if (!result.Accepted)
        return;
    MainJournal.Limit = LogMax.load();
    SettingsChanged = true;
    MAPINFO& page = *MapPageList_[index];
    // A changed picture file is stored and reloaded, and the map is marked modified. With the
    // same, non-empty file, only a changed file age reloads it, and the map stays unmodified.
    if (result.PictureFile != page.PictureFile) {
        page.PictureFile = result.PictureFile;
        LoadPageBackground();
        MapModified = true;
    } else if (!page.PictureFile.empty() &&
               PictureFileAge(MakeProgramPath(page.PictureFile)) != page.PictureAge) {
        LoadPageBackground();
    }
    LoadMotors();
    EditedPageName = result.PageName;
    page.UserName = EditedPageName;
    RebuildMapMenu();
    LayoutPageButtons();
    Repaint();
    // Restarts follow the page and menu updates, and the audio device settings are applied last.
    RestartWhatChanged(result, WindowServices_->Restarts);
    UseAudioDeviceSettings();
}
