/*
 * Records through a RealAudioIn capture. Record opens a temporary data file and starts the
 * capture, whose thread appends raw samples to that file through TakeCaptured. Stop ends the
 * capture, writes a WAV file from the data through libsndfile and closes. Open and SetFormat
 * prepare the format beforehand. Close drops the capture, deletes the data file and clears
 * DeviceId, so a recording that was never stopped is lost. DataBytes_ and WriteFailed_ are atomic
 * because the capture thread writes them while the caller's thread reads them.
 */
#include "audio/wave_recorder.h"

#include "audio/sndfile_io.h"
#include "core/files/serial_log.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <sndfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

CWAVEIN WaveIn;

namespace {

// Skips 0 when the counter wraps, because DeviceId 0 means closed.
std::uint32_t NextDeviceId() {
    static std::atomic<std::uint32_t> next{0};
    std::uint32_t id = ++next;
    return id ? id : ++next;
}

constexpr const char* OutOfRangeText = "Указанный параметр вне допустимого диапазона для этой команды.";

} // namespace

CWAVEIN::CWAVEIN(WaveBackend* backend) : Backend_(backend) {}

CWAVEIN::~CWAVEIN() {
    Close();
}

// An already open recorder keeps its id and format; only a fresh open resets the format to 11025
// Hz, 8-bit mono.
bool CWAVEIN::Open() {
    if (DeviceId)
        return true;
    Format_ = MakePcmFormat(11025, 8, 1);
    DeviceId = NextDeviceId();
    return true;
}

bool CWAVEIN::SetFormat(int samplesPerSec, int bitsPerSample, bool stereo) {
    if (!DeviceId)
        return false;
    // Accepts 1000 to 192000 Hz and only 8 or 16 bits; a refused format leaves Format_ as it was.
    if (samplesPerSec < 1000 || samplesPerSec > 192000 || (bitsPerSample != 8 && bitsPerSample != 16)) {
        ErrorText = Utf8Truncate(OutOfRangeText, 128);
        return false;
    }
    Format_ = MakePcmFormat(static_cast<std::uint32_t>(samplesPerSec),
                            static_cast<std::uint16_t>(bitsPerSample), stereo ? 2 : 1);
    return true;
}

void CWAVEIN::TakeCaptured(RealAudioIn& in) {
    std::uint8_t buffer[8192];
    // Reads until Read returns 0. Once a write fails, every later chunk is skipped too, so the
    // file never has a gap in its middle and Stop refuses to save.
    while (std::uint32_t n = in.Read(buffer, sizeof buffer)) {
        if (DataFd_ < 0 || WriteFailed_ || !WriteAll(DataFd_, buffer, n)) {
            WriteFailed_ = true;
            continue; // the ring is emptied all the same
        }
        // Counts only bytes that reached the file; GetPosition turns this count into milliseconds.
        DataBytes_ += n;
    }
}

bool CWAVEIN::Record() {
    if (IsRecording)
        return true;
    if (!Open())
        return false;
    // The data file holds only raw samples; the WAV header is produced at Stop, when the length is
    // known.
    Data_.MakeName("wavein.dat");
    DataFd_ = OpenFile(Data_.Name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    DataBytes_ = 0;
    WriteFailed_ = false;
    if (DataFd_ < 0) {
        Close();
        return false;
    }
    // Blocks of a tenth of a second; the ring holds two seconds.
    const std::uint32_t perSecond = std::max<std::uint32_t>(Format_.AvgBytesPerSec, 1);
    // Example: 11025 Hz 8-bit mono gives 11025 bytes a second, blocks of 1102 bytes and a ring of
    // max(22050, 4408) = 22050 bytes. A block is never shorter than one frame, and the ring holds
    // at least four blocks.
    const std::uint32_t block = std::max<std::uint32_t>(perSecond / 10, Format_.BlockAlign);
    Capture_ = std::make_unique<RealAudioIn>(std::max<std::uint32_t>(2 * perSecond, 4 * block), block, 8,
                                             Backend_ ? *Backend_ : DefaultWaveBackend());
    // The capture reads the recorder's own Format_ through this pointer, and Close resets Capture_
    // before the recorder goes away.
    Capture_->Format = &Format_;
    Capture_->OnBlock = [this](RealAudioIn& in) { TakeCaptured(in); };
    // -1 opens the default device; on failure Close deletes the still empty data file.
    if (!Capture_->OpenAndStart(-1)) {
        if (SerialLog)
            SerialLog->Write("Запись звука: " + WaveResultText(Capture_->LastResult));
        Close();
        return false;
    }
    IsRecording = true;
    return true;
}

bool CWAVEIN::Stop() {
    if (!IsRecording)
        return false;
    // In this half-open state Stop only clears IsRecording and reports that nothing was saved.
    if (!DeviceId || !Capture_) {
        IsRecording = false;
        return false;
    }
    Capture_->StopAndClose();
    Capture_.reset(); // the capture thread has ended: the data file is ours alone
    if (FileName.empty())
        FileName = "default.wav";
    // One failed write anywhere means nothing is saved; Close below deletes the data file either
    // way.
    const bool saved = !WriteFailed_ && SaveWave(SavePath());
    if (!saved && SerialLog)
        SerialLog->Write("Запись звука не сохранена: " + SavePath());
    IsRecording = false;
    Close();
    return saved;
}

void CWAVEIN::Close() {
    // The capture goes first, so its thread has stopped writing before the descriptor is closed
    // and the file deleted.
    Capture_.reset();
    if (DataFd_ >= 0) {
        ::close(DataFd_);
        DataFd_ = -1;
    }
    Data_.Delete();
    DataBytes_ = 0;
    // A recording closed without Stop is discarded: it no longer records.
    IsRecording = false;
    DeviceId = 0;
}

std::uint32_t CWAVEIN::GetPosition() const {
    if (!IsRecording || Format_.AvgBytesPerSec == 0)
        return 0;
    // The product is 64-bit. Example: 22050 bytes at 11025 bytes a second give 2000 ms.
    return static_cast<std::uint32_t>(DataBytes_.load() * 1000 / Format_.AvgBytesPerSec);
}

std::string CWAVEIN::SavePath() const {
    return MakeProgramPath(FileName.empty() ? "default.wav" : FileName);
}

bool CWAVEIN::SaveWave(const std::string& path) {
    // A failed fsync counts as a failed save. The data is then read through a second descriptor,
    // which starts at offset 0 while DataFd_ stays at the end.
    if (DataFd_ < 0 || ::fsync(DataFd_) != 0)
        return false;
    const int source = OpenFile(Data_.Name, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    // The WAV is written into the descriptor that ReplaceFileStreamed passes in; a false from the
    // callback makes the save fail.
    const bool ok = ReplaceFileStreamed(path, [&](int fd) {
        SF_INFO info{};
        info.samplerate = static_cast<int>(Format_.SamplesPerSec);
        info.channels = Format_.Channels;
        // WAV keeps 8-bit samples unsigned, so 8 bits go out as PCM_U8 and every other width as
        // 16-bit PCM.
        info.format = SF_FORMAT_WAV | (Format_.BitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
        // SF_FALSE leaves the descriptor open for ReplaceFileStreamed to close.
        SndFile wave(sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE));
        if (!wave)
            return false;
        // The buffer is a multiple of BlockAlign, so every full read ends on a frame boundary.
        std::vector<std::uint8_t> buffer(32768 / Format_.BlockAlign * Format_.BlockAlign);
        for (;;) {
            const ssize_t n = ReadAll(source, buffer.data(), buffer.size());
            if (n < 0)
                return false;
            // Only whole frames are written; a trailing partial frame at the end of the data is
            // dropped.
            const auto whole = static_cast<sf_count_t>(n / Format_.BlockAlign * Format_.BlockAlign);
            if (whole > 0 && sf_write_raw(wave.get(), buffer.data(), whole) != whole)
                return false;
            // A read shorter than the buffer is taken as the end of the data.
            if (static_cast<std::size_t>(n) < buffer.size())
                break;
        }
        // The result of closing decides success, since libsndfile writes the final header then.
        return wave.Close();
    });
    ::close(source);
    return ok;
}
