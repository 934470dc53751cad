#pragma once
// The wave recorder: records from the default sound input into a wave file. The users' order is: set
// the file name, open, set the format, record, and later stop, which saves the file and closes.
#include "audio/real_audio_in.h"
#include "audio/wave_format.h"
#include "core/files/tmp_file.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CWAVEIN {
public:
    // backend: null for the program's sound card at the time of recording.
    explicit CWAVEIN(WaveBackend* backend = nullptr);
    ~CWAVEIN();
    CWAVEIN(const CWAVEIN&) = delete;
    CWAVEIN& operator=(const CWAVEIN&) = delete;

    // A new recording (11025 Hz, 8 bits, mono until SetFormat); true when one is open.
    bool Open();
    // False when not open or the format is not one the recorder takes (ErrorText then says why).
    bool SetFormat(int samplesPerSec, int bitsPerSample, bool stereo);
    // Starts recording from position 0; true when it records.
    bool Record();
    // Stops, saves to FileName ("default.wav" when empty; a relative name lies in the program folder)
    // and closes. False when nothing was recorded or the file could not be written.
    bool Stop();
    // Discards a recording that was not stopped.
    void Close();
    // Milliseconds recorded so far; 0 when not recording.
    std::uint32_t GetPosition() const;
    void SetFileName(const std::string& name) { FileName = name; }

    // The path Stop saves to.
    std::string SavePath() const;
    const WaveFormatEx& Format() const { return Format_; }

    std::uint32_t DeviceId = 0; // 0: closed
    bool IsRecording = false;
    std::string FileName = "default.wav";
    std::string ErrorText; // at most 128 characters

private:
    // Appends what the capture ring holds to the data file (capture thread).
    void TakeCaptured(RealAudioIn& in);
    bool SaveWave(const std::string& path);

    WaveBackend* Backend_;
    WaveFormatEx Format_;
    std::unique_ptr<RealAudioIn> Capture_;
    TMPFILE Data_;
    int DataFd_ = -1;
    std::atomic<std::uint64_t> DataBytes_{0};
    std::atomic<bool> WriteFailed_{false};
};

// The program's recorder, used from the GUI thread only.
extern CWAVEIN WaveIn;
