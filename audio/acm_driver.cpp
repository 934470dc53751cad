/*
 * Converts PCM into any wave subtype libsndfile writes by writing a WAV file into memory and
 * passing on only its data-chunk bytes. SndfileDriver checks the pair of formats and opens a
 * SndfileConversion, whose Open writes the header and records where the data begins. Each Convert
 * turns whole frames of the carried source bytes into shorts, feeds them to libsndfile, then
 * copies out and drops whatever data bytes memory holds. The end flag closes the file, trims the
 * data to the length the final header states, and needs the rest to fit the destination buffer.
 */
#include "audio/acm_driver.h"

#include "audio/sndfile_formats.h"
#include "audio/sndfile_io.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

std::string AcmResultText(std::uint32_t result) {
    switch (result) {
    case ACM_OK:
        return "Нет ошибки";
    case ACMERR_NOMEM:
        return "Недостаточно памяти";
    case ACMERR_INVALPARAM:
        return "Неверный параметр";
    case ACMERR_NOTPOSSIBLE:
        return "Преобразование в этот формат невозможно";
    case ACMERR_BUSY:
        return "Поток преобразования занят";
    case ACMERR_UNPREPARED:
        return "Заголовок потока не подготовлен";
    case ACMERR_CANCELED:
        return "Выбор отменён";
    default:
        return "Ошибка преобразования звука";
    }
}

namespace {

// Writes a wave file through libsndfile into memory and passes on only the bytes of its data chunk.
// libsndfile writes the header first and rewrites it when it closes; data bytes come in order after it.
class SndfileConversion : public AcmConversion {
public:
    SndfileConversion(const WaveFormatEx& source, const WaveFormatEx& destination)
        : Source_(source), Destination_(destination) {}

    std::uint32_t Open() {
        SF_INFO info{};
        info.samplerate = static_cast<int>(Destination_.SamplesPerSec);
        info.channels = Destination_.Channels;
        info.format = SF_FORMAT_WAV | SndfileSubtypeOf(Destination_);
        SNDFILE* file = sf_open_virtual(SndMemoryFile::Io(), SFM_WRITE, &info, &Memory_);
        if (!file)
            return ACMERR_NOTPOSSIBLE;
        Replace(file);
        WaveFormatEx written;
        std::size_t dataBytes = 0;
        // Opening writes the header into memory at once; the data chunk must begin exactly where
        // those bytes end, so every later byte is data.
        if (!ParseWaveImage(Memory_.Bytes, written, DataOffset_, dataBytes) ||
            DataOffset_ != Memory_.Bytes.size())
            return ACMERR_NOTPOSSIBLE;
        Memory_.HoleStart = DataOffset_;
        // The coder must write exactly the destination's format, or the data would not match it.
        if (written.FormatTag != Destination_.FormatTag || written.BlockAlign != Destination_.BlockAlign ||
            written.BitsPerSample != Destination_.BitsPerSample)
            return ACMERR_NOTPOSSIBLE;
        return ACM_OK;
    }

    std::uint32_t Size(std::uint32_t sourceBytes, std::uint32_t& destinationBytes) override {
        // Worst case, with one extra frame and two extra blocks of slack. For example, 32768 bytes
        // of 16-bit mono give 16385 frames; at 505 samples and 256 bytes per block that is 33+2
        // blocks, 8960 bytes.
        const std::uint64_t frames = sourceBytes / std::max<std::uint32_t>(Source_.BlockAlign, 1) + 1;
        const std::uint64_t perBlock = WaveFormatSamplesPerBlock(Destination_);
        const std::uint64_t blocks = (frames + perBlock - 1) / perBlock + 2;
        const std::uint64_t bytes = blocks * std::max<std::uint16_t>(Destination_.BlockAlign, 1);
        // The size must fit a signed 32-bit count.
        if (bytes > 0x7FFFFFFF)
            return ACMERR_INVALPARAM;
        destinationBytes = static_cast<std::uint32_t>(bytes);
        return ACM_OK;
    }

    std::uint32_t Convert(const std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t* destination,
                          std::uint32_t destinationLength, std::uint32_t flags,
                          std::uint32_t& destinationUsed) override {
        destinationUsed = 0;
        // After the file is closed, only an end call passes, so a repeated end still hands on
        // bytes left in memory.
        if (!File_ && !(flags & ACM_STREAMCONVERTF_END))
            return ACMERR_UNPREPARED;
        // Bytes that do not fill a whole frame stay in Carry_ for the next call.
        Carry_.insert(Carry_.end(), source, source + sourceLength);
        const std::size_t frameBytes = Source_.BlockAlign;
        const std::size_t frames = Carry_.size() / frameBytes;
        if (frames > 0 && File_) {
            std::vector<short> samples(frames * Source_.Channels);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // 8-bit PCM is unsigned and is centred and widened to 16 bits (200 becomes 72<<8 =
                // 18432); 16-bit samples are read little-endian.
                if (Source_.BitsPerSample == 8)
                    samples[i] = static_cast<short>((Carry_[i] - 128) << 8);
                else
                    samples[i] = static_cast<short>(Carry_[2 * i] | (Carry_[2 * i + 1] << 8));
            }
            const auto want = static_cast<sf_count_t>(frames);
            // A short write fails the call with ACMERR_ERROR.
            if (sf_writef_short(File_.get(), samples.data(), want) != want)
                return ACMERR_ERROR;
            // Only the frames just written leave the carry.
            Carry_.erase(Carry_.begin(), Carry_.begin() + static_cast<std::ptrdiff_t>(frames * frameBytes));
        }
        if ((flags & ACM_STREAMCONVERTF_END) && File_) {
            if (!File_.Close())
                return ACMERR_ERROR;
            // The final header gives the data length; a pad byte after odd data is not data.
            WaveFormatEx written;
            std::size_t offset = 0;
            std::size_t dataBytes = 0;
            // The header must still put the data at the same offset, or the bytes already handed
            // on would not line up with it.
            if (!ParseWaveImage(Memory_.Bytes, written, offset, dataBytes) || offset != DataOffset_)
                return ACMERR_ERROR;
            const std::size_t kept = Memory_.Bytes.size() - DataOffset_;
            // HoleBytes counts the data bytes already dropped. With a header length of 1001, 800
            // dropped and 202 kept (the pad byte included), the memory is cut so that 201 remain.
            if (Memory_.HoleBytes + kept > dataBytes && Memory_.HoleBytes <= dataBytes)
                Memory_.Bytes.resize(DataOffset_ + (dataBytes - Memory_.HoleBytes));
        }
        const std::size_t kept = Memory_.Bytes.size() - DataOffset_;
        // Bytes that do not fit the destination stay in memory for the next call.
        const std::size_t n = std::min<std::size_t>(kept, destinationLength);
        std::memcpy(destination, Memory_.Bytes.data() + DataOffset_, n);
        Memory_.Drop(n);
        destinationUsed = static_cast<std::uint32_t>(n);
        if ((flags & ACM_STREAMCONVERTF_END) && Memory_.Bytes.size() > DataOffset_)
            return ACMERR_NOMEM; // more than the destination buffer holds
        return ACM_OK;
    }

private:
    void Replace(SNDFILE* file) { File_.Reset(file); }

    WaveFormatEx Source_;
    WaveFormatEx Destination_;
    SndMemoryFile Memory_;
    SndFile File_;
    std::size_t DataOffset_ = 0;
    std::vector<std::uint8_t> Carry_;
};

class SndfileDriver : public AcmDriver {
public:
    std::uint32_t Open(const WaveFormatEx& source, const WaveFormatEx& destination,
                       std::unique_ptr<AcmConversion>& stream) override {
        stream.reset();
        // Convert reads interleaved 8- or 16-bit samples with BlockAlign equal to one frame, so
        // only that layout passes; stereo 16-bit needs BlockAlign 4.
        const bool pcmSource = source.FormatTag == WAVE_FORMAT_PCM &&
                               (source.BitsPerSample == 8 || source.BitsPerSample == 16) &&
                               source.Channels > 0 &&
                               source.BlockAlign == source.Channels * source.BitsPerSample / 8;
        // No resampling or remixing happens, so rate and channels must match, and a destination
        // with no libsndfile subtype is refused.
        if (!pcmSource || SndfileSubtypeOf(destination) == 0 ||
            source.SamplesPerSec != destination.SamplesPerSec || source.Channels != destination.Channels)
            return ACMERR_NOTPOSSIBLE;
        auto conversion = std::make_unique<SndfileConversion>(source, destination);
        const std::uint32_t result = conversion->Open();
        // A failed Open drops the conversion, so stream stays null.
        if (result == ACM_OK)
            stream = std::move(conversion);
        return result;
    }
};

} // namespace

AcmDriver& SndfileAcmDriver() {
    // One driver serves the whole program, made on first use.
    static SndfileDriver driver;
    return driver;
}
