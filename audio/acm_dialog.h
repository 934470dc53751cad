#pragma once
// The recording and compression format the dispatcher chose, kept in "WaveForm.ini", and the choice
// through the format chooser of the window layer.
#include "audio/wave_format.h"

#include <cstdint>
#include <memory>
#include <string>

// What the format chooser fills for one choice.
struct AcmChooser {
    std::string FormatTag; // tag name, at most 47 characters
    std::string Format;    // format name, at most 127 characters
};

// The format chooser of the window layer. Start-up installs it; until then a choice is refused.
class IAcmFormatChooser {
public:
    virtual ~IAcmFormatChooser() = default;
    // Shows the chooser titled "Выбор формата записи", starting from format, offering input formats
    // (those the sound card records) or output formats (every format the converter writes). On OK
    // writes the chosen format and names and answers 0; ACMERR_CANCELED when the dispatcher cancelled.
    virtual std::uint32_t ChooseFormat(void* owner, bool inputFormats, WaveFormatEx& format,
                                       AcmChooser& names) = 0;
};

void SetAcmFormatChooser(IAcmFormatChooser* chooser);

class ACMDIALOG {
public:
    // Loads "WaveForm.ini"; a file that cannot be read gives the PCM format of Reset.
    ACMDIALOG();
    // Saves "WaveForm.ini".
    ~ACMDIALOG();
    ACMDIALOG(const ACMDIALOG&) = delete;
    ACMDIALOG& operator=(const ACMDIALOG&) = delete;

    // Missing keys read as 0 and empty texts; false when the file exists but cannot be read.
    bool Load();
    // Writes the format and names; other sections and keys stay. False when the file was not written.
    bool Save();
    // PCM, 1 channel, 44100 Hz, 16 bits, no extra bytes.
    void Reset();
    // The chooser; true when the dispatcher confirmed a format, which is then the chosen one.
    bool ChooseFormat(void* owner);

    const WaveFormatEx& GetFormat() const { return ChosenFormat; }
    const std::string& GetFormatTagName() const { return Chooser.FormatTag; }
    const std::string& GetFormatName() const { return Chooser.Format; }

    WaveFormatEx ChosenFormat;
    AcmChooser Chooser;
    std::uint32_t LastResult = 0;
    bool InputFormats = false;
};

// The program's chosen format: made at start (loading the file), freed at the end (saving it).
extern std::unique_ptr<ACMDIALOG> AcmDialog;
