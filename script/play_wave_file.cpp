/*
 * Reports sound playback from control programs as unavailable; nothing is queued.
 */
#include "script/play_wave_file.h"

#include "core/services/unavailable_service.h"

bool PlayWaveFile(const std::string& /*fileName*/) {
    ReportServiceUnavailable("Воспроизведение звука из программы управления");
    return false;
}
