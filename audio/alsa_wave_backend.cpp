/*
 * Opens ALSA PCM devices for the wave layer. It maps wave formats to ALSA sample formats, lists
 * PCM names by direction, and turns ALSA's negative errno returns into the multimedia result
 * codes. The default input and output names sit under Lock_, so SetDefaultDevices and Open may run
 * on different threads; an index picks from a freshly listed set of names instead.
 * UseAudioDeviceSettings resolves the configured device names to ALSA names and installs them as
 * defaults.
 */
#include "audio/alsa_wave_backend.h"

#include "audio/alsa_wave_device.h"
#include "core/settings/settings.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

// ALSA's own messages go to stderr by default; the results are reported through the codes instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA returns negative errno values, so the sign is flipped: -EBUSY gives MMSYSERR_ALLOCATED, and
// any code not listed gives MMSYSERR_ERROR.
std::uint32_t ResultOf(int error) {
    switch (-error) {
    case 0:
        return MMSYSERR_NOERROR;
    case ENOENT:
        return MMSYSERR_BADDEVICEID;
    case EBUSY:
    case EAGAIN:
        return MMSYSERR_ALLOCATED;
    case ENODEV:
    case ENXIO:
        return MMSYSERR_NODRIVER;
    case ENOMEM:
        return MMSYSERR_NOMEM;
    case EINVAL:
        return WAVERR_BADFORMAT;
    default:
        return MMSYSERR_ERROR;
    }
}

// 24-bit PCM maps to packed 3-byte samples; float, A-law and mu-law each accept only their one
// sample size.
bool AlsaFormatOf(const WaveFormatEx& format, snd_pcm_format_t& out) {
    switch (format.FormatTag) {
    case WAVE_FORMAT_PCM:
        switch (format.BitsPerSample) {
        case 8:
            out = SND_PCM_FORMAT_U8;
            return true;
        case 16:
            out = SND_PCM_FORMAT_S16_LE;
            return true;
        case 24:
            out = SND_PCM_FORMAT_S24_3LE;
            return true;
        case 32:
            out = SND_PCM_FORMAT_S32_LE;
            return true;
        default:
            return false;
        }
    case WAVE_FORMAT_IEEE_FLOAT:
        out = SND_PCM_FORMAT_FLOAT_LE;
        return format.BitsPerSample == 32;
    case WAVE_FORMAT_ALAW:
        out = SND_PCM_FORMAT_A_LAW;
        return format.BitsPerSample == 8;
    case WAVE_FORMAT_MULAW:
        out = SND_PCM_FORMAT_MU_LAW;
        return format.BitsPerSample == 8;
    default:
        return false;
    }
}

} // namespace

AlsaWaveBackend::AlsaWaveBackend(std::string defaultInput, std::string defaultOutput)
    : DefaultInput_(std::move(defaultInput)), DefaultOutput_(std::move(defaultOutput)) {
    // The handler is process-wide, so it silences every later ALSA call as well.
    snd_lib_error_set_handler(QuietAlsa);
}

void AlsaWaveBackend::SetDefaultDevices(const std::string& input, const std::string& output) {
    std::lock_guard lock(Lock_);
    // An empty name falls back to ALSA's "default" device.
    DefaultInput_ = input.empty() ? "default" : input;
    DefaultOutput_ = output.empty() ? "default" : output;
}

std::vector<std::string> AlsaWaveBackend::DeviceNames(WaveDirection direction) {
    std::vector<std::string> names;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return names;
    // Hints with no IOID serve both directions and are kept; only those marked for the other
    // direction are dropped.
    const char* unwanted = direction == WaveDirection::Input ? "Output" : "Input";
    for (void** hint = hints; *hint; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* io = snd_device_name_get_hint(*hint, "IOID");
        if (name && (!io || std::strcmp(io, unwanted) != 0))
            names.emplace_back(name);
        // Each hint string is allocated by ALSA and freed here; freeing null does nothing.
        std::free(name);
        std::free(io);
    }
    snd_device_name_free_hint(hints);
    return names;
}

std::uint32_t AlsaWaveBackend::Open(WaveDirection direction, int index, const WaveFormatEx& format,
                                    WaveNotify notify, std::unique_ptr<WaveDevice>& device) {
    device.reset();
    std::string name;
    {
        std::lock_guard lock(Lock_);
        // Copied under the lock, so the device can be opened without holding it.
        name = direction == WaveDirection::Input ? DefaultInput_ : DefaultOutput_;
    }
    // A negative index uses the default name; an index past the current list gives
    // MMSYSERR_BADDEVICEID.
    if (index >= 0) {
        const std::vector<std::string> names = DeviceNames(direction);
        if (static_cast<std::size_t>(index) >= names.size())
            return MMSYSERR_BADDEVICEID;
        name = names[static_cast<std::size_t>(index)];
    }
    snd_pcm_format_t alsaFormat;
    if (!AlsaFormatOf(format, alsaFormat) || format.Channels == 0 || format.SamplesPerSec == 0)
        return WAVERR_BADFORMAT;
    snd_pcm_t* pcm = nullptr;
    const snd_pcm_stream_t stream =
        direction == WaveDirection::Input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    // Opened non-blocking, so a busy device fails at once with EBUSY and reports
    // MMSYSERR_ALLOCATED.
    int error = snd_pcm_open(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK);
    if (error < 0)
        return ResultOf(error);
    // Interleaved frames, with resampling allowed and a latency of 200000 microseconds.
    error = snd_pcm_set_params(pcm, alsaFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.Channels,
                               format.SamplesPerSec, 1, 200000);
    if (error >= 0)
        error = snd_pcm_prepare(pcm);
    if (error < 0) {
        snd_pcm_close(pcm);
        return ResultOf(error);
    }
    // The physical width counts storage bits, so packed 24-bit stereo gives 6 bytes a frame and
    // 16-bit stereo gives 4.
    const std::uint32_t frameBytes =
        static_cast<std::uint32_t>(snd_pcm_format_physical_width(alsaFormat) / 8) * format.Channels;
    device = std::make_unique<AlsaWaveDevice>(pcm, direction, frameBytes, std::move(notify), name, PollMs);
    return MMSYSERR_NOERROR;
}

void UseAudioDeviceSettings() {
    AlsaWaveBackend& alsa = ProgramAlsaBackend();
    const auto named = [&](WaveDirection direction, const std::string& name) -> std::string {
        // A configured name not found gives -1, which becomes an empty name and so the "default"
        // device.
        const int index = FindWaveDevice(alsa, direction, name);
        // The cards are listed again here: one unplugged in between leaves a shorter list.
        const std::vector<std::string> names = alsa.DeviceNames(direction);
        return index < 0 || static_cast<std::size_t>(index) >= names.size()
                   ? std::string()
                   : names[static_cast<std::size_t>(index)];
    };
    alsa.SetDefaultDevices(named(WaveDirection::Input, AudioInDevice),
                           named(WaveDirection::Output, AudioOutDevice));
}
