/*
 * Reports the result of the automatic mixer setup, moves the controls it found into the mixer
 * settings, writes the automatic-threshold queue to a program-folder file and removes all lines.
 * AutoMixerReport judges the working copies in SetupMixerAddrs against the line counts that
 * CurrentLineKindCounts gives. CommitAutoMixerControls then settles those copies, so each of the
 * three lines ends with either the found control or the stored one.
 */
#include "mainwindow/settings/setup_actions.h"

#include "devices/polling/line_config.h"
#include "devices/polling/threads_registry.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

LineKindCounts CurrentLineKindCounts() {
    // Each counter is loaded on its own, one after another.
    return {Threads.SerialLines.load(), Threads.UdpSerialLines.load(), Threads.GatewayLines.load(),
            Threads.HeadSerialLines.load()};
}

MixerSetupReport AutoMixerReport(bool completed, const std::array<SetupMixerAddr, SetupMixerLineCount>& found,
                                 const LineKindCounts& lines) {
    std::vector<std::string> missing;
    if (!completed) {
        // The recording microphone counts only when a line of kind 1, 2 or 3 exists, and the two
        // playback controls only when a kind 0 line exists. Example: counts {Serial 0, Gateway 2}
        // with MicRec at -1 give one warning, and Micr at -1 gives none.
        const bool recordLines = lines.UdpSerial + lines.Gateway + lines.HeadSerial > 0;
        if (found[MixerLineMicRec].Mix == -1 && recordLines)
            missing.emplace_back("Не удалось найти записывающий микрофон...");
        if (found[MixerLineMicr].Mix == -1 && lines.Serial > 0)
            missing.emplace_back("Не удалось найти микрофон воспроизведения...");
        if (found[MixerLineAux].Mix == -1 && lines.Serial > 0)
            missing.emplace_back("Не удалось найти линейный вход воспроизведения...");
    }
    MixerSetupReport report;
    // When completed is true, missing stays empty, so the success text is given even for controls
    // still at -1.
    if (missing.empty()) {
        report.Text = "Автонастройка микшера выполнена успешно...";
        return report;
    }
    report.Warning = true;
    // Messages are joined by newlines with none trailing, in the order MicRec, Micr, Aux.
    for (std::size_t i = 0; i < missing.size(); ++i)
        report.Text += (i ? "\n" : "") + missing[i];
    return report;
}

void CommitAutoMixerControls() {
    for (int line : {MixerLineMicRec, MixerLineMicr, MixerLineAux}) {
        // A control at -1 is taken back from its setting, so the working copy again matches what
        // is stored.
        if (SetupMixerAddrs[line].Mix != -1)
            SetMixerSetting(line, SetupMixerAddrs[line]);
        else
            SetupMixerAddrs[line] = MixerSetting(line);
    }
}

bool WriteAutoThresholdList(const std::vector<AutoThresholdEntry>& entries, const std::string& fileName) {
    std::string text = "Список объектов автопорога:\r\n";
    text += "Всего: " + std::to_string(entries.size()) + "\r\n";
    // The entries are numbered from 1.
    int n = 1;
    for (const AutoThresholdEntry& e : entries) {
        text += std::to_string(n++) + ": " + e.Name + "   Попыток: " + std::to_string(e.Attempts);
        if (e.Attempts > 0)
            text += "   Время последней попытки: " + FormatDateTime("dd.mm.yyyy hh:nn:ss", e.LastAttempt);
        text += "\r\n";
    }
    // The text is built as UTF-8 and converted to code page 1251 before it replaces the file.
    return ReplaceFile(MakeProgramPath(fileName), Utf8ToCp1251(text));
}

bool DeleteAllLines(SetupResult& result) {
    const bool removed = CmvInfoDeleteAll();
    // This is set even when the removal fails, so RestartWhatChanged restarts the lines either
    // way.
    result.LinesChanged = true;
    return removed;
}
