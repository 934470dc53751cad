// Conversion of recordings with the libsndfile converter: read back with libsndfile, block sizes and
// flags, and a failure midway that keeps the destination.
#include "audio/acm_formats.h"
#include "audio/acm_stream.h"
#include "audio/sndfile_formats.h"
#include "platform/codec.h"
#include "tests/audio/wave_file_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>

namespace {

// Passes everything to the real converter, records each call and fails the call numbered FailAt.
class RecordingDriver : public AcmDriver {
public:
    // One Convert call as the driver saw it: the source length passed and the flags.
    struct Call {
        std::uint32_t Length;
        std::uint32_t Flags;
    };

    // Opens the libsndfile converter and, on success, wraps it so that every Convert goes through
    // Recording. On failure the result passes through and stream is left untouched.
    std::uint32_t Open(const WaveFormatEx& source, const WaveFormatEx& destination,
                       std::unique_ptr<AcmConversion>& stream) override {
        std::unique_ptr<AcmConversion> real;
        const std::uint32_t result = SndfileAcmDriver().Open(source, destination, real);
        if (result == ACM_OK)
            stream = std::make_unique<Recording>(*this, std::move(real));
        return result;
    }

    std::vector<Call> Calls;
    // Compared with Calls.size() right after each push, so 3 fails the third Convert. 0 never
    // matches, because the size is at least 1 by then.
    std::size_t FailAt = 0; // 1-based; 0 never

private:
    // Forwards Size unchanged and Convert after recording it. The failing call is recorded but
    // never reaches the real converter, so destinationUsed stays as the caller left it.
    class Recording : public AcmConversion {
    public:
        Recording(RecordingDriver& owner, std::unique_ptr<AcmConversion> real)
            : Owner_(owner), Real_(std::move(real)) {}
        std::uint32_t Size(std::uint32_t sourceBytes, std::uint32_t& destinationBytes) override {
            return Real_->Size(sourceBytes, destinationBytes);
        }
        std::uint32_t Convert(const std::uint8_t* source, std::uint32_t sourceLength,
                              std::uint8_t* destination, std::uint32_t destinationLength, std::uint32_t flags,
                              std::uint32_t& destinationUsed) override {
            Owner_.Calls.push_back({sourceLength, flags});
            if (Owner_.Calls.size() == Owner_.FailAt)
                return ACMERR_ERROR;
            return Real_->Convert(source, sourceLength, destination, destinationLength, flags,
                                  destinationUsed);
        }

    private:
        // A reference, so the driver must outlive every Recording it creates.
        RecordingDriver& Owner_;
        std::unique_ptr<AcmConversion> Real_;
    };
};

// Builds the WAVEFORMATEX for a libsndfile subtype at a rate and channel count. A failure is
// reported as a test failure, but the default-constructed format is still returned.
WaveFormatEx Coded(int subtype, int rate = 8000, int channels = 1) {
    WaveFormatEx format;
    EXPECT_TRUE(SndfileWaveFormat(subtype, rate, channels, format)) << subtype;
    return format;
}

// Normalised correlation of the first n samples, where 1 means the same shape up to a positive
// scale. Both vectors need at least n samples, and an all-silent input makes the divisor zero.
double Correlation(const std::vector<short>& a, const std::vector<short>& b, std::size_t n) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

} // namespace

// Each codec converts the same 2 s tone. The output must be smaller than the raw bytes and a whole
// number of destination blocks. Wrapped in a WAVE image, libsndfile must read it back as that
// subtype at 8000 Hz with at least 16000 samples close in shape to the source.
TEST(AcmStream, CompressesARecordingThatReadsBackWithLibsndfile) {
    TempFolder folder;
    const std::string raw = ToneBytes(16000); // 2 s of 8000 Hz 16-bit mono
    folder.Write("rec.dat", raw);
    const WaveFormatEx source = MakePcmFormat(8000, 16, 1);
    struct Case {
        int Subtype;
        double MinCorrelation;
    };
    // The lossier GSM 6.10 is allowed a lower correlation floor than the ADPCM codecs, and these
    // lower than the sample-wise codecs.
    const Case cases[] = {
        {SF_FORMAT_IMA_ADPCM, 0.99}, {SF_FORMAT_MS_ADPCM, 0.99}, {SF_FORMAT_GSM610, 0.9},
        {SF_FORMAT_ULAW, 0.999},     {SF_FORMAT_ALAW, 0.999},    {SF_FORMAT_PCM_U8, 0.999},
    };
    for (const Case& c : cases) {
        const WaveFormatEx destination = Coded(c.Subtype);
        ACMSTREAM stream;
        stream.SrcFormat = &source;
        stream.DstFormat = &destination;
        ASSERT_TRUE(stream.ConvertFile(folder.File("rec.dat"), folder.File("rec.cnv"))) << c.Subtype;
        EXPECT_EQ(stream.LastResult, ACM_OK);
        const std::string coded = folder.Read("rec.cnv");
        EXPECT_EQ(stream.OutBytes, coded.size());
        EXPECT_LT(coded.size(), raw.size()) << c.Subtype;
        EXPECT_EQ(coded.size() % destination.BlockAlign, 0u) << "whole blocks only";

        folder.Write("rec.wav", MakeWaveImage(destination, coded));
        const DecodedWave wave = ReadWave(folder.File("rec.wav"));
        ASSERT_TRUE(wave.Ok) << c.Subtype;
        EXPECT_EQ(wave.Format & SF_FORMAT_SUBMASK, c.Subtype);
        EXPECT_EQ(wave.SampleRate, 8000);
        ASSERT_GE(wave.Samples.size(), 16000u) << c.Subtype;
        EXPECT_GT(Correlation(SamplesOf(raw), wave.Samples, 16000), c.MinCorrelation) << c.Subtype;
    }
    // A successful run writes no error report.
    EXPECT_FALSE(folder.Exists("Compression.err"));
}

// The 100000 source bytes reach the converter as three calls of 32760 and a last call of 1720,
// since 3 × 32760 + 1720 = 100000. Every call carries BLOCKALIGN, only the first adds START and
// only the last adds END.
TEST(AcmStream, ReadsBlocksOfWholeDestinationAlignmentsWithStartAndEndFlags) {
    TempFolder folder;
    folder.Write("src.dat", ToneBytes(50000)); // 100000 bytes
    const WaveFormatEx source = MakePcmFormat(8000, 16, 1);
    const WaveFormatEx destination = Coded(SF_FORMAT_GSM610);
    ASSERT_EQ(destination.BlockAlign, 65);
    RecordingDriver driver;
    ACMSTREAM stream(&driver);
    stream.SrcFormat = &source;
    stream.DstFormat = &destination;
    ASSERT_TRUE(stream.ConvertFile(folder.File("src.dat"), folder.File("dst.dat")));
    const std::uint32_t align = ACM_STREAMCONVERTF_BLOCKALIGN;
    ASSERT_EQ(driver.Calls.size(), 4u);
    EXPECT_EQ(driver.Calls[0].Length, 32760u);
    EXPECT_EQ(driver.Calls[0].Flags, align | ACM_STREAMCONVERTF_START);
    EXPECT_EQ(driver.Calls[1].Length, 32760u);
    EXPECT_EQ(driver.Calls[1].Flags, align);
    EXPECT_EQ(driver.Calls[2].Length, 32760u);
    EXPECT_EQ(driver.Calls[3].Length, 1720u);
    EXPECT_EQ(driver.Calls[3].Flags, align | ACM_STREAMCONVERTF_END);
}

// The third Convert fails. ConvertFile returns false with ACMERR_ERROR, dst.dat keeps its old
// text, and no temporary file stays behind.
TEST(AcmStream, AFailureMidwayKeepsTheDestinationAndWritesTheReport) {
    TempFolder folder;
    folder.Write("src.dat", ToneBytes(50000));
    folder.Write("dst.dat", "the original");
    const WaveFormatEx source = MakePcmFormat(8000, 16, 1);
    const WaveFormatEx destination = Coded(SF_FORMAT_IMA_ADPCM);
    RecordingDriver driver;
    driver.FailAt = 3;
    ACMSTREAM stream(&driver);
    stream.SrcFormat = &source;
    stream.DstFormat = &destination;
    EXPECT_FALSE(stream.ConvertFile(folder.File("src.dat"), folder.File("dst.dat")));
    EXPECT_EQ(stream.LastResult, ACMERR_ERROR);
    EXPECT_EQ(folder.Read("dst.dat"), "the original");
    EXPECT_EQ(driver.Calls.size(), 3u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    // Only src.dat, dst.dat and Compression.err may remain in the folder.
    EXPECT_EQ(entries, 3u) << "no temporary file is left";

    // The report is CP1251. Its first line is as long as the date-time pattern. A fixed message
    // follows, whose Length is expected to be 100000 − 3 × 32768 = 1696 and whose DstLen equals
    // OutBytes.
    const std::string report = Cp1251ToUtf8(folder.Read("Compression.err"));
    const std::size_t firstLine = report.find("\r\n");
    ASSERT_NE(firstLine, std::string::npos);
    EXPECT_EQ(firstLine, std::string("dd.mm.yyyy hh:nn:ss").size());
    EXPECT_EQ(report.substr(firstLine), "\r\nПроизошла ошибка при выполнении аудиосжатия...\r\n Length=" +
                                            std::to_string(100000 - 3 * 32768) +
                                            ",  DstLen=" + std::to_string(stream.OutBytes) + "\r\n");
    // OutBytes counts what the two successful calls produced, so it is above zero even though the
    // output file was not kept.
    EXPECT_GT(stream.OutBytes, 0u) << "two blocks had been converted";
}

// Four starts fail: an all-zero format, a destination at another rate than the source, a null
// destination and a missing source file. The first three end with a result other than ACM_OK. None
// of the four changes dst.dat or writes a report.
TEST(AcmStream, AConversionThatCannotStartWritesNothing) {
    TempFolder folder;
    folder.Write("src.dat", ToneBytes(1000));
    folder.Write("dst.dat", "the original");
    const WaveFormatEx source = MakePcmFormat(8000, 16, 1);
    WaveFormatEx zero; // the format of a missing "WaveForm.ini"
    const WaveFormatEx otherRate = Coded(SF_FORMAT_IMA_ADPCM, 22050);
    const WaveFormatEx* destinations[] = {&zero, &otherRate, nullptr};
    for (const WaveFormatEx* destination : destinations) {
        ACMSTREAM stream;
        stream.SrcFormat = &source;
        stream.DstFormat = destination;
        EXPECT_FALSE(stream.ConvertFile(folder.File("src.dat"), folder.File("dst.dat")));
        EXPECT_NE(stream.LastResult, ACM_OK);
    }
    {
        ACMSTREAM stream;
        const WaveFormatEx destination = Coded(SF_FORMAT_ULAW);
        stream.SrcFormat = &source;
        stream.DstFormat = &destination;
        EXPECT_FALSE(stream.ConvertFile(folder.File("missing.dat"), folder.File("dst.dat")));
    }
    EXPECT_EQ(folder.Read("dst.dat"), "the original");
    EXPECT_FALSE(folder.Exists("Compression.err"));
}

// Output choices outnumber input ones, and each output choice maps to a libsndfile subtype. Input
// choices are limited to PCM, A-law and µ-law.
TEST(AcmFormats, OffersWhatTheConverterWritesWithTheRecordLibsndfileWrites) {
    const std::vector<AcmFormatChoice> output = AcmFormatChoices(false);
    const std::vector<AcmFormatChoice> input = AcmFormatChoices(true);
    EXPECT_GT(output.size(), input.size());
    bool haveIma = false;
    for (const AcmFormatChoice& choice : output) {
        const WaveFormatEx& f = choice.Format;
        EXPECT_NE(SndfileSubtypeOf(f), 0) << choice.TagName;
        if (f.FormatTag == WAVE_FORMAT_IMA_ADPCM && f.SamplesPerSec == 8000 && f.Channels == 1) {
            haveIma = true;
            EXPECT_EQ(choice.TagName, "IMA ADPCM");
            EXPECT_EQ(choice.FormatName, "8000 Гц, 4 бит, моно, 4055 байт/с");
            EXPECT_EQ(f.BlockAlign, 256);
            EXPECT_EQ(f.ExtraSize, 2);
            // A 256-byte mono IMA block holds 505 samples. At 8000 Hz that gives 8000 × 256 / 505
            // ≈ 4055 bytes per second, the rate shown in the name above.
            EXPECT_EQ(WaveFormatSamplesPerBlock(f), 505u);
        }
    }
    EXPECT_TRUE(haveIma);
    for (const AcmFormatChoice& choice : input)
        EXPECT_TRUE(choice.Format.FormatTag == WAVE_FORMAT_PCM ||
                    choice.Format.FormatTag == WAVE_FORMAT_ALAW ||
                    choice.Format.FormatTag == WAVE_FORMAT_MULAW)
            << choice.TagName;
    // A name built for two-channel PCM says stereo and carries no byte rate.
    EXPECT_EQ(AcmFormatName(MakePcmFormat(44100, 16, 2)), "44100 Гц, 16 бит, стерео");
}

// The record image is 274 bytes long and reads back as the same format. An extra size stored above
// 256 reads back as 256.
TEST(WaveFormat, RecordImageIs274Bytes) {
    WaveFormatEx format = MakePcmFormat(22050, 16, 2);
    format.ExtraSize = 2;
    format.Extra[0] = 0xF9;
    format.Extra[1] = 0x01;
    const std::string image = WaveFormatToBytes(format);
    ASSERT_EQ(image.size(), 274u);
    EXPECT_EQ(image.substr(0, 20),
              std::string("\x01\x00\x02\x00\x22\x56\x00\x00\x88\x58\x01\x00\x04\x00\x10\x00"
                          "\x02\x00\xF9\x01",
                          20));
    EXPECT_EQ(WaveFormatFromBytes(image), format);
    std::string tooLong = image;
    tooLong[16] = '\x01';
    tooLong[17] = '\x02'; // 513 extra bytes
    EXPECT_EQ(WaveFormatFromBytes(tooLong).ExtraSize, 256);
}
