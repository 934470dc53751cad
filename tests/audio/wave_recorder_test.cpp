// The wave recorder against a fake sound card: format, position, saving into the program folder, and
// what a failed or discarded recording leaves.
#include "audio/wave_recorder.h"
#include "tests/audio/fake_wave_backend.h"
#include "tests/audio/wait_until.h"
#include "tests/audio/wave_file_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Feeds the recorder's capture device blocks of the pattern until it has taken the bytes.
void Feed(FakeWaveBackend& card, CWAVEIN& recorder, std::size_t bytes, const std::string& raw) {
    std::size_t fed = 0;
    while (fed < bytes) {
        // Current is null until the recorder has opened its device, so both the device and a
        // queued block are awaited.
        ASSERT_TRUE(WaitUntil([&] { return card.Current() && card.Current()->QueuedBlocks() > 0; }));
        // A tenth of a second per block: at 8000 Hz 16-bit mono that is 16000 / 10 = 1600 bytes,
        // so 16000 bytes go in ten blocks.
        const std::size_t n = std::min<std::size_t>(bytes - fed, recorder.Format().AvgBytesPerSec / 10);
        ASSERT_TRUE(card.Current()->CompleteFront(std::vector<std::uint8_t>(
            raw.begin() + static_cast<long>(fed), raw.begin() + static_cast<long>(fed + n))));
        fed += n;
    }
}

} // namespace

TEST(WaveRecorder, SetFormatFollowsTheRecorderRules) {
    CWAVEIN recorder;
    // SetFormat needs an open recorder.
    EXPECT_FALSE(recorder.SetFormat(22050, 16, true)) << "not open";
    ASSERT_TRUE(recorder.Open());
    EXPECT_NE(recorder.DeviceId, 0u);
    ASSERT_TRUE(recorder.SetFormat(22050, 16, true));
    EXPECT_EQ(recorder.Format().Channels, 2);
    EXPECT_EQ(recorder.Format().BlockAlign, 4);
    // 22050 Hz stereo at 16 bits aligns to 4 bytes, so 22050 × 4 = 88200 bytes a second.
    EXPECT_EQ(recorder.Format().AvgBytesPerSec, 88200u);
    ASSERT_TRUE(recorder.SetFormat(11025, 8, false));
    EXPECT_EQ(recorder.Format().BlockAlign, 1);
    EXPECT_EQ(recorder.Format().AvgBytesPerSec, 11025u);
    // 12 bits is refused and leaves an error text.
    EXPECT_FALSE(recorder.SetFormat(11025, 12, false));
    EXPECT_FALSE(recorder.ErrorText.empty());
    EXPECT_EQ(recorder.GetPosition(), 0u) << "not recording";
    recorder.Close();
    EXPECT_EQ(recorder.DeviceId, 0u);
}

TEST(WaveRecorder, RecordsIntoAWaveFileOfTheProgramFolder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.File("Audio"));
    const std::string elsewhere = folder.File("cwd/");
    std::filesystem::create_directories(elsewhere);
    const std::string oldCwd = std::filesystem::current_path();
    // The working folder is moved so that a file written relative to it would land under cwd,
    // which the last check rules out.
    std::filesystem::current_path(elsewhere); // the recorder must not care

    FakeWaveBackend card;
    CWAVEIN recorder(&card);
    // A backslash separator is accepted; the file is read back at Audio/talk.wav.
    recorder.SetFileName("Audio\\talk.wav");
    ASSERT_TRUE(recorder.Open());
    ASSERT_TRUE(recorder.SetFormat(8000, 16, false));
    ASSERT_TRUE(recorder.Record());
    EXPECT_TRUE(recorder.IsRecording);
    // Record while already recording still answers true.
    EXPECT_TRUE(recorder.Record()) << "already recording";
    EXPECT_EQ(card.OpenedFormat, MakePcmFormat(8000, 16, 1));
    const std::string raw = ToneBytes(8000);
    Feed(card, recorder, raw.size(), raw);
    // 16000 bytes are 8000 samples, one second at 8000 Hz, which the position reports as 1000.
    ASSERT_TRUE(WaitUntil([&] { return recorder.GetPosition() == 1000; }));
    ASSERT_TRUE(recorder.Stop());
    EXPECT_FALSE(recorder.IsRecording);
    EXPECT_EQ(recorder.DeviceId, 0u);
    std::filesystem::current_path(oldCwd);

    const DecodedWave wave = ReadWave(folder.File("Audio/talk.wav"));
    ASSERT_TRUE(wave.Ok);
    EXPECT_EQ(wave.Format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wave.SampleRate, 8000);
    EXPECT_EQ(wave.Samples, SamplesOf(raw));
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "Audio"));
}

TEST(WaveRecorder, AnEmptyFileNameSavesDefaultWav) {
    TempFolder folder;
    FakeWaveBackend card;
    CWAVEIN recorder(&card);
    recorder.SetFileName("");
    // Record opens the device itself when it is closed, in 11025 Hz, 8-bit mono; 2205 bytes are
    // then 2205 samples, or 200 ms.
    ASSERT_TRUE(recorder.Record()); // opens by itself, 11025 Hz 8 bits
    const std::string raw(2205, '\x90');
    Feed(card, recorder, raw.size(), raw);
    ASSERT_TRUE(WaitUntil([&] { return recorder.GetPosition() == 200; }));
    ASSERT_TRUE(recorder.Stop());
    EXPECT_EQ(recorder.FileName, "default.wav");
    const DecodedWave wave = ReadWave(folder.File("default.wav"));
    ASSERT_TRUE(wave.Ok);
    // 8-bit data is unsigned in a wave file.
    EXPECT_EQ(wave.Format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    EXPECT_EQ(wave.Samples.size(), 2205u);
}

TEST(WaveRecorder, FailuresLeaveNoRecording) {
    TempFolder folder;
    FakeWaveBackend card;
    CWAVEIN recorder(&card);
    EXPECT_FALSE(recorder.Stop()) << "not recording";

    card.OpenResult = MMSYSERR_BADDEVICEID;
    // A failed open leaves the recorder closed and not recording.
    EXPECT_FALSE(recorder.Record());
    EXPECT_FALSE(recorder.IsRecording);
    EXPECT_EQ(recorder.DeviceId, 0u) << "closed after the failure";

    card.OpenResult = MMSYSERR_NOERROR;
    recorder.SetFileName("kept.wav");
    folder.Write("kept.wav", "old");
    ASSERT_TRUE(recorder.Record());
    // Closing while recording throws the capture away, so the old file is left as it was.
    recorder.Close(); // discards
    EXPECT_FALSE(recorder.IsRecording);
    EXPECT_FALSE(recorder.Stop());
    EXPECT_EQ(folder.Read("kept.wav"), "old");

    recorder.SetFileName("nofolder/x.wav");
    ASSERT_TRUE(recorder.Record());
    // 1102 bytes are about a tenth of a second at 11025 Hz; the folder "nofolder" does not exist,
    // so saving fails.
    Feed(card, recorder, 1102, std::string(1102, '\x80'));
    EXPECT_FALSE(recorder.Stop()) << "the file cannot be written";
    EXPECT_FALSE(recorder.IsRecording);
    // Every entry in the folder is checked, so any file left beside kept.wav fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), "kept.wav") << "the data file is gone";
}
