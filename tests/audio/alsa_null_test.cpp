// The ALSA devices on ALSA's "null" PCM (no sound card needed): capture to a file and play it back.
#include "audio/alsa_wave_backend.h"
#include "audio/real_audio_in.h"
#include "audio/real_audio_out.h"
#include "audio/wave_recorder.h"
#include "core/settings/settings.h"
#include "tests/audio/wait_until.h"
#include "tests/audio/wave_file_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>

// Ring 65536 bytes, 256-byte blocks, 16 blocks, in the default 8000 Hz 16-bit mono format, which
// is 16000 bytes a second, so the 8000-byte mark below is half a second of capture.
TEST(AlsaNull, CapturesIntoTheRingAndClosesWithoutHanging) {
    AlsaWaveBackend card("null", "null");
    RealAudioIn in(65536, 256, 16, card);
    // Index -1 opens the backend's default device, the same index the settings test below expects
    // to open "null".
    ASSERT_TRUE(in.OpenAndStart(-1)) << WaveResultText(in.LastResult);
    // WaitUntil gives up after 20 seconds, so a capture thread that never delivers fails here
    // rather than hanging the run.
    ASSERT_TRUE(WaitUntil([&] { return in.TotalBytes() >= 8000; }));
    std::vector<std::uint8_t> buffer(4096);
    EXPECT_GT(in.Read(buffer.data(), 4096), 0u);
    EXPECT_TRUE(in.StopAndClose());
    // Every block must be back from the card once StopAndClose returns; reopening then shows the
    // device was released.
    EXPECT_EQ(in.Queued(), 0u);
    EXPECT_TRUE(in.OpenAndStart(-1)) << "opens again";
}

TEST(AlsaNull, RecordsToAFileAndPlaysItBack) {
    TempFolder folder;
    AlsaWaveBackend card("null", "null");
    CWAVEIN recorder(&card);
    // ReadWave looks for the file under the temporary folder, so the recorder resolves this
    // relative name there.
    recorder.SetFileName("rec.wav");
    ASSERT_TRUE(recorder.Open());
    ASSERT_TRUE(recorder.SetFormat(8000, 16, false));
    ASSERT_TRUE(recorder.Record());
    // The position counts milliseconds (8000 samples at 8000 Hz read as 1000 in the recorder
    // tests), so 500 means at least 4000 samples, the bound checked below.
    ASSERT_TRUE(WaitUntil([&] { return recorder.GetPosition() >= 500; }));
    ASSERT_TRUE(recorder.Stop());

    const DecodedWave wave = ReadWave(folder.File("rec.wav"));
    ASSERT_TRUE(wave.Ok);
    EXPECT_EQ(wave.SampleRate, 8000);
    EXPECT_EQ(wave.Channels, 1);
    ASSERT_GE(wave.Samples.size(), 4000u);

    RealAudioOut out(65536, 256, 16, card);
    std::atomic<std::uint32_t> played{0};
    out.OnBlock = [&](RealAudioOut&) { ++played; };
    ASSERT_TRUE(out.OpenAndStart()) << WaveResultText(out.LastResult);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(wave.Samples.data());
    // Whole 256-byte blocks only, because less than a block stays in the ring and is never played:
    // 4100 samples are 8200 bytes, which round down to 8192, or 32 blocks.
    const std::size_t total = wave.Samples.size() * 2 / 256 * 256;
    std::size_t written = 0;
    while (written < total) {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(4096, total - written));
        // Write refuses more than the free space, so each chunk of at most 4096 bytes waits until
        // playback has made room.
        ASSERT_TRUE(WaitUntil([&] { return out.FreeSpace() >= n; }));
        ASSERT_TRUE(out.Write(bytes + written, n));
        written += n;
    }
    ASSERT_TRUE(WaitUntil([&] { return played == total / 256; })) << played << " of " << total / 256;
    EXPECT_EQ(out.Queued(), 0u);
    EXPECT_TRUE(out.StopAndClose());
}

TEST(AlsaNull, AnUnknownDeviceOrFormatIsRefused) {
    AlsaWaveBackend card("no-such-device", "null");
    RealAudioIn in(65536, 256, 16, card);
    EXPECT_FALSE(in.Open(-1));
    EXPECT_NE(in.LastResult, MMSYSERR_NOERROR);
    // An index past every listed device is refused with its own result, apart from the bad name
    // above.
    EXPECT_FALSE(in.Open(100000)) << "no such index";
    EXPECT_EQ(in.LastResult, MMSYSERR_BADDEVICEID);

    RealAudioOut out(65536, 256, 16, card);
    // 12 bits is not a size the backend accepts, so Open fails on the format before any device is
    // touched.
    out.BitsPerSample = 12;
    EXPECT_FALSE(out.Open());
    EXPECT_EQ(out.LastResult, WAVERR_BADFORMAT);
}

TEST(AlsaNull, TheSettingsNameTheDefaultDevicesWhenAlsaListsThem) {
    const std::vector<std::string> inputs = ProgramAlsaBackend().DeviceNames(WaveDirection::Input);
    const bool listsNull = std::find(inputs.begin(), inputs.end(), "null") != inputs.end();
    // The device names are program-wide settings, so they are saved here and restored at the end
    // for the tests that follow.
    const std::string oldIn = AudioInDevice, oldOut = AudioOutDevice;

    // The upper case spelling checks that the name match ignores case.
    AudioInDevice = "NULL";
    AudioOutDevice = "no such card";
    UseAudioDeviceSettings();
    RealAudioIn in(65536, 256, 16, ProgramAlsaBackend());
    RealAudioOut out(65536, 256, 16, ProgramAlsaBackend());
    if (listsNull)
        EXPECT_TRUE(in.Open(-1)) << "the listed device \"null\" is the default input";
    AlsaWaveBackend plainCard("default", "default");
    RealAudioOut plainDefault(65536, 256, 16, plainCard);
    // Comparing with a card opened on "default" keeps the test valid on machines where the default
    // device is missing.
    EXPECT_EQ(out.Open(), plainDefault.Open()) << "an unlisted name falls back to \"default\"";

    AudioInDevice = oldIn;
    AudioOutDevice = oldOut;
    UseAudioDeviceSettings();
}
