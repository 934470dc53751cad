#pragma once
// Actions of the settings dialog's buttons that touch no control: the report of the automatic mixer
// setup, the list of the automatic-threshold queue and the removal of every line.
#include "mainwindow/settings/setup_commit.h"
#include "mainwindow/settings/setup_restart.h"
#include "mainwindow/settings/setup_services.h"

#include <string>
#include <vector>

// Lines by kind as the last build of the polling threads counted them.
struct LineKindCounts {
    int Serial = 0;     // kind 0
    int UdpSerial = 0;  // kind 1
    int Gateway = 0;    // kind 2
    int HeadSerial = 0; // kind 3
};
LineKindCounts CurrentLineKindCounts();

struct MixerSetupReport {
    std::string Text;
    bool Warning = false; // something was missing: shown with the exclamation icon
};
// The box after "Автонастройка аудио": the controls missing for the configured lines when the setup did
// not complete (found: SetupMixerAddrs as the setup left them), else the success text.
MixerSetupReport AutoMixerReport(bool completed, const std::array<SetupMixerAddr, SetupMixerLineCount>& found,
                                 const LineKindCounts& lines);
// After the setup: for MicRec, Micr and Aux a found control goes into its setting at once; a missing one
// is reset from its setting. Mute is not touched.
void CommitAutoMixerControls();

// Writes "avtoporog.txt" (name relative to the program folder, an old file replaced): the heading, the
// count and one line per entry. False when it could not be written.
bool WriteAutoThresholdList(const std::vector<AutoThresholdEntry>& entries,
                            const std::string& fileName = "avtoporog.txt");

// "Удалить все ЦМВ": removes "Cmv.ini" and marks the lines changed, so that OK rebuilds them.
bool DeleteAllLines(SetupResult& result);
