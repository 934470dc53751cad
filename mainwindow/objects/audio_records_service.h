#pragma once
// The built-in window of recorded talks "Аудиозаписи" (TFormAudioRec), which the sound subsystem builds;
// until it is installed the stand-in shows nothing and says "not available" once in the general log. The
// separate audio-archive program that the command prefers is named by [Setup] AudioArchive.

class QWidget;

// The program file looked for in the program folder before the built-in window is shown.
inline constexpr const char* AudioArchiveKey = "AudioArchive";
inline constexpr const char* DefaultAudioArchive = "AudioArchive";

class IAudioRecordsWindow {
public:
    virtual ~IAudioRecordsWindow() = default;
    // Shows the window modal and frees it.
    virtual void ShowModal(QWidget* owner) = 0;
};

// Installs the window (null puts the stand-in back); it must outlive its use.
void SetAudioRecordsWindow(IAudioRecordsWindow* window);
IAudioRecordsWindow& AudioRecordsWindow();
