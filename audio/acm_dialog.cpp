/*
 * Keeps the chosen recording format and its two display names in an ini file beside the program.
 * Construction loads the file and falls back to 16-bit mono PCM at 44100 Hz when it cannot be
 * read; destruction writes it back. ChooseFormat goes through a chooser installed elsewhere and
 * held in an atomic pointer. The stored format changes only when that chooser answers OK, and
 * LastResult keeps the code of the last choice.
 */
#include "audio/acm_dialog.h"

#include "audio/acm_driver.h"
#include "core/ini/fast_ini_file.h"
#include "core/services/unavailable_service.h"
#include "platform/codec.h"
#include "platform/program_path.h"

#include <algorithm>
#include <atomic>

std::unique_ptr<ACMDIALOG> AcmDialog;

namespace {

constexpr const char* FileName = "WaveForm.ini";
// Null until SetAcmFormatChooser installs one; ChooseFormat loads it once per call and refuses
// while it is null.
std::atomic<IAcmFormatChooser*> InstalledChooser{nullptr};

} // namespace

void SetAcmFormatChooser(IAcmFormatChooser* chooser) {
    InstalledChooser.store(chooser);
}

ACMDIALOG::ACMDIALOG() {
    if (!Load())
        Reset();
}

ACMDIALOG::~ACMDIALOG() {
    Save();
}

bool ACMDIALOG::Load() {
    TFastIniFile ini(MakeProgramPath(FileName));
    if (ini.Error())
        return false;
    WaveFormatEx format;
    // Each field is read as a signed integer and narrowed to its width, so an out-of-range value
    // wraps: Channels=70000 reads back as 4464.
    format.FormatTag = static_cast<std::uint16_t>(ini.ReadInteger("WAVEFORMATEX", "FormatTag", 0));
    format.Channels = static_cast<std::uint16_t>(ini.ReadInteger("WAVEFORMATEX", "Channels", 0));
    format.SamplesPerSec = static_cast<std::uint32_t>(ini.ReadInteger("WAVEFORMATEX", "SamplesPerSec", 0));
    format.AvgBytesPerSec = static_cast<std::uint32_t>(ini.ReadInteger("WAVEFORMATEX", "AvgBytesPerSec", 0));
    format.BlockAlign = static_cast<std::uint16_t>(ini.ReadInteger("WAVEFORMATEX", "nBlockAlign", 0));
    format.BitsPerSample = static_cast<std::uint16_t>(ini.ReadInteger("WAVEFORMATEX", "BitsPerSample", 0));
    const std::int32_t extra = ini.ReadInteger("WAVEFORMATEX", "ExtraSize", 0);
    // Clamped so the loop below never writes past Extra: ExtraSize=-5 reads as 0 extra bytes, and
    // a value above WaveFormatMaxExtra reads as that maximum.
    format.ExtraSize = static_cast<std::uint16_t>(std::clamp<std::int32_t>(extra, 0, WaveFormatMaxExtra));
    for (std::uint16_t i = 0; i < format.ExtraSize; ++i)
        format.Extra[i] = static_cast<std::uint8_t>(ini.ReadInteger("EXTRABYTES", std::to_string(i), 0));
    ChosenFormat = format;
    // The names are cut to the 47 and 127 characters AcmChooser allows, both here and after a
    // choice.
    Chooser.FormatTag = Utf8Truncate(ini.ReadString("ACMFORMAT", "FormatTag", ""), 47);
    Chooser.Format = Utf8Truncate(ini.ReadString("ACMFORMAT", "Format", ""), 127);
    return true;
}

bool ACMDIALOG::Save() {
    TFastIniFile ini(MakeProgramPath(FileName));
    if (ini.Error())
        return false;
    const WaveFormatEx& f = ChosenFormat;
    ini.WriteString("ACMFORMAT", "FormatTag", Chooser.FormatTag);
    ini.WriteString("ACMFORMAT", "Format", Chooser.Format);
    ini.WriteInteger("WAVEFORMATEX", "FormatTag", f.FormatTag);
    ini.WriteInteger("WAVEFORMATEX", "Channels", f.Channels);
    ini.WriteInteger("WAVEFORMATEX", "SamplesPerSec", static_cast<std::int32_t>(f.SamplesPerSec));
    ini.WriteInteger("WAVEFORMATEX", "AvgBytesPerSec", static_cast<std::int32_t>(f.AvgBytesPerSec));
    ini.WriteInteger("WAVEFORMATEX", "nBlockAlign", f.BlockAlign);
    ini.WriteInteger("WAVEFORMATEX", "BitsPerSample", f.BitsPerSample);
    ini.WriteInteger("WAVEFORMATEX", "ExtraSize", f.ExtraSize);
    // Bounded by the array size because ChosenFormat is public and its ExtraSize may have been set
    // beyond the array.
    const std::uint16_t extra = std::min<std::uint16_t>(f.ExtraSize, WaveFormatMaxExtra);
    for (std::uint16_t i = 0; i < extra; ++i)
        ini.WriteInteger("EXTRABYTES", std::to_string(i), f.Extra[i]);
    // Extra bytes of an earlier, longer format would read back as part of this one.
    for (std::size_t i = extra; i < WaveFormatMaxExtra; ++i)
        ini.DeleteKey("EXTRABYTES", std::to_string(i));
    return ini.Save();
}

void ACMDIALOG::Reset() {
    ChosenFormat = MakePcmFormat(44100, 16, 1);
}

bool ACMDIALOG::ChooseFormat(void* owner) {
    IAcmFormatChooser* chooser = InstalledChooser.load();
    // With no chooser installed, the service is reported unavailable and the result is
    // ACMERR_NOTPOSSIBLE.
    if (!chooser) {
        ReportServiceUnavailable("Выбор формата записи");
        LastResult = ACMERR_NOTPOSSIBLE;
        return false;
    }
    // The chooser works on a copy, so a cancel or error leaves ChosenFormat and both names
    // untouched.
    WaveFormatEx format = ChosenFormat;
    AcmChooser names;
    LastResult = chooser->ChooseFormat(owner, InputFormats, format, names);
    if (LastResult != ACM_OK)
        return false;
    ChosenFormat = format;
    Chooser.FormatTag = Utf8Truncate(names.FormatTag, 47);
    Chooser.Format = Utf8Truncate(names.Format, 127);
    return true;
}
