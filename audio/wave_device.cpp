/*
 * Gives the device result codes their texts and looks devices up by name. It also keeps the
 * program-wide backend choice: an installed backend when one is set, otherwise a single ALSA
 * backend made on first use.
 */
#include "audio/wave_device.h"

#include "audio/alsa_wave_backend.h"
#include "platform/codec.h"

#include <atomic>

// Each listed code has its own fixed text; any other value gets the unknown-error text.
std::string WaveResultText(std::uint32_t result) {
    switch (result) {
    case MMSYSERR_NOERROR:
        return "Нет ошибки";
    case MMSYSERR_ERROR:
        return "Ошибка звукового устройства";
    case MMSYSERR_BADDEVICEID:
        return "Звуковое устройство не найдено";
    case MMSYSERR_ALLOCATED:
        return "Звуковое устройство занято";
    case MMSYSERR_INVALHANDLE:
        return "Звуковое устройство не открыто";
    case MMSYSERR_NODRIVER:
        return "Звуковое устройство недоступно";
    case MMSYSERR_NOMEM:
        return "Недостаточно памяти";
    case MMSYSERR_INVALPARAM:
        return "Неверный параметр";
    case WAVERR_BADFORMAT:
        return "Формат звука не поддерживается";
    case WAVERR_STILLPLAYING:
        return "Звуковое устройство занято блоками";
    default:
        return "Неизвестная ошибка звукового устройства";
    }
}

// An empty name returns -1 without asking the backend. When two devices match after lowering case,
// the lower index wins.
int FindWaveDevice(WaveBackend& backend, WaveDirection direction, const std::string& name) {
    if (name.empty())
        return -1;
    const std::vector<std::string> names = backend.DeviceNames(direction);
    const std::string wanted = Utf8ToLower(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Utf8ToLower(names[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

namespace {
// Atomic because installing and reading the backend may happen on different threads; null means
// none is installed.
std::atomic<WaveBackend*> InstalledBackend{nullptr};
}

AlsaWaveBackend& ProgramAlsaBackend() {
    // Constructed on the first call and kept for the rest of the program.
    static AlsaWaveBackend alsa;
    return alsa;
}

WaveBackend& DefaultWaveBackend() {
    // The pointer is loaded once, so this call returns either the old or the newly installed
    // backend, never a mix.
    if (WaveBackend* backend = InstalledBackend.load())
        return *backend;
    return ProgramAlsaBackend();
}

void SetDefaultWaveBackend(WaveBackend* backend) {
    InstalledBackend.store(backend);
}
