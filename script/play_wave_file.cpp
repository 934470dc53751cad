#include "script/play_wave_file.h"

#include "script/not_available.h"

bool PlayWaveFile(const std::string& /*fileName*/) {
    ReportNotAvailable("Воспроизведение звука из программы управления");
    return false;
}
