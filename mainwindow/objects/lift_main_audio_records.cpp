/*
 * Starts the external audio-archive program named in the settings, or falls back to the built-in
 * window of recorded talks.
 */
#include "mainwindow/objects/lift_main_audio_records.h"

#include "core/files/serial_log.h"
#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/objects/audio_records_service.h"
#include "platform/file_replace.h"
#include "platform/process.h"
#include "platform/program_path.h"

bool mAudioRecClick(TLiftMain& window) {
    // Without a settings file the default archive name is still tried, so the external program can
    // start even then.
    const std::string name = MainSettingsFile
                                 ? MainSettingsFile->ReadString("Setup", AudioArchiveKey, DefaultAudioArchive)
                                 : std::string(DefaultAudioArchive);
    if (!name.empty()) {
        const std::string program = MakeProgramPath(name);
        if (FileExists(program)) {
            // The program is started without waiting. If the start fails, it is logged and control
            // falls through to the built-in window, which is also shown when the name is empty or
            // the file is absent.
            if (StartProgram(program, {}, false))
                return true;
            if (SerialLog)
                SerialLog->Write("Audio archive program could not be started: " + name);
        }
    }
    AudioRecordsWindow().ShowModal(&window);
    return false;
}
