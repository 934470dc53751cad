// The chosen format in "WaveForm.ini": load, save, reset and the choice through the chooser.
#include "audio/acm_dialog.h"
#include "audio/acm_driver.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// INI text kept in UTF-8 and converted to CP1251 before writing and after reading. It holds the
// format's two names, the WAVEFORMATEX fields and two extra bytes, with CRLF line ends and keys in
// the order the saved file is compared against.
const char* const TwoExtraBytes = "[ACMFORMAT]\r\n"
                                  "FormatTag=IMA ADPCM\r\n"
                                  "Format=8000 Гц, 4 бит, моно\r\n"
                                  "[WAVEFORMATEX]\r\n"
                                  "FormatTag=17\r\n"
                                  "Channels=1\r\n"
                                  "SamplesPerSec=8000\r\n"
                                  "AvgBytesPerSec=4055\r\n"
                                  "nBlockAlign=256\r\n"
                                  "BitsPerSample=4\r\n"
                                  "ExtraSize=2\r\n"
                                  "[EXTRABYTES]\r\n"
                                  "0=1\r\n"
                                  "1=0\r\n";

// Stands in for the installed chooser. It records the owner, the input flag and the format it was
// started with. Only on ACM_OK does it replace the format with 22050 Hz 8-bit mono PCM and give a
// 200-character format name, so the dialog's cut of that name can be seen.
class FakeChooser : public IAcmFormatChooser {
public:
    std::uint32_t ChooseFormat(void* owner, bool inputFormats, WaveFormatEx& format,
                               AcmChooser& names) override {
        Owner = owner;
        Input = inputFormats;
        Started = format;
        if (Answer == ACM_OK) {
            format = MakePcmFormat(22050, 8, 1);
            names.FormatTag = "PCM";
            names.Format = std::string(200, 'x');
        }
        return Answer;
    }
    // The result ChooseFormat returns; the format and the names are changed only when it is
    // ACM_OK.
    std::uint32_t Answer = ACM_OK;
    void* Owner = nullptr;
    bool Input = false;
    WaveFormatEx Started;
};

} // namespace

// The dialog reads the file in its constructor and saves in its destructor. Emptying the file
// inside the scope shows that the saved text comes wholly from that save, which must reproduce the
// original text exactly.
TEST(AcmDialog, LoadsTheFormatWithItsExtraBytesAndSavesTheSameKeys) {
    TempFolder folder;
    folder.Write("WaveForm.ini", Utf8ToCp1251(TwoExtraBytes));
    {
        ACMDIALOG dialog;
        const WaveFormatEx& f = dialog.GetFormat();
        EXPECT_EQ(f.FormatTag, 17);
        EXPECT_EQ(f.Channels, 1);
        EXPECT_EQ(f.SamplesPerSec, 8000u);
        EXPECT_EQ(f.AvgBytesPerSec, 4055u);
        EXPECT_EQ(f.BlockAlign, 256);
        EXPECT_EQ(f.BitsPerSample, 4);
        ASSERT_EQ(f.ExtraSize, 2);
        EXPECT_EQ(f.Extra[0], 1);
        EXPECT_EQ(f.Extra[1], 0);
        EXPECT_EQ(dialog.GetFormatTagName(), "IMA ADPCM");
        EXPECT_EQ(dialog.GetFormatName(), "8000 Гц, 4 бит, моно");
        folder.Write("WaveForm.ini", "");
    } // saved on destruction
    EXPECT_EQ(Cp1251ToUtf8(folder.Read("WaveForm.ini")), TwoExtraBytes);
}

// Keys absent from the WAVEFORMATEX section read as zero, an ExtraSize of 300 is cut to 256, and a
// save keeps the [Other] section the dialog never used.
TEST(AcmDialog, MissingKeysReadAsZeroAndOtherKeysStay) {
    TempFolder folder;
    folder.Write("WaveForm.ini", "[Other]\r\nKey=5\r\n[WAVEFORMATEX]\r\nChannels=2\r\nExtraSize=300\r\n");
    ACMDIALOG dialog;
    EXPECT_EQ(dialog.ChosenFormat.Channels, 2);
    EXPECT_EQ(dialog.ChosenFormat.FormatTag, 0);
    EXPECT_EQ(dialog.ChosenFormat.ExtraSize, 256) << "at most 256 extra bytes are read";
    EXPECT_EQ(dialog.GetFormatTagName(), "");
    dialog.ChosenFormat.ExtraSize = 0;
    ASSERT_TRUE(dialog.Save());
    const std::string saved = folder.Read("WaveForm.ini");
    EXPECT_NE(saved.find("[Other]\r\nKey=5\r\n"), std::string::npos);
    EXPECT_NE(saved.find("ExtraSize=0\r\n"), std::string::npos);
}

// With no WaveForm.ini every field is zero. Reset gives 44100 Hz 16-bit mono PCM: the byte rate is
// 44100 × 2 = 88200 and the block align is 1 channel × 2 bytes = 2.
TEST(AcmDialog, AMissingFileGivesAnAllZeroFormatAndResetGivesPcm) {
    TempFolder folder;
    ACMDIALOG dialog;
    EXPECT_EQ(dialog.ChosenFormat, WaveFormatEx{});
    dialog.Reset();
    EXPECT_EQ(dialog.ChosenFormat, MakePcmFormat(44100, 16, 1));
    EXPECT_EQ(dialog.ChosenFormat.AvgBytesPerSec, 88200u);
    EXPECT_EQ(dialog.ChosenFormat.BlockAlign, 2);
}

TEST(AcmDialog, ChoosesThroughTheInstalledChooser) {
    TempFolder folder;
    ACMDIALOG dialog;
    dialog.Reset();
    // With no chooser installed, ChooseFormat fails and leaves the format as it was.
    EXPECT_FALSE(dialog.ChooseFormat(nullptr)) << "no chooser installed";
    EXPECT_EQ(dialog.ChosenFormat, MakePcmFormat(44100, 16, 1));

    FakeChooser chooser;
    SetAcmFormatChooser(&chooser);
    int owner = 0;
    dialog.InputFormats = true;
    // A cancel is kept in LastResult and changes nothing. The chooser still received the owner,
    // the input flag and the current format.
    chooser.Answer = ACMERR_CANCELED;
    EXPECT_FALSE(dialog.ChooseFormat(&owner));
    EXPECT_EQ(dialog.LastResult, ACMERR_CANCELED);
    EXPECT_EQ(dialog.ChosenFormat, MakePcmFormat(44100, 16, 1)) << "a cancelled choice changes nothing";
    EXPECT_EQ(chooser.Owner, &owner);
    EXPECT_TRUE(chooser.Input);
    EXPECT_EQ(chooser.Started, MakePcmFormat(44100, 16, 1));

    chooser.Answer = ACM_OK;
    EXPECT_TRUE(dialog.ChooseFormat(&owner));
    EXPECT_EQ(dialog.ChosenFormat, MakePcmFormat(22050, 8, 1));
    EXPECT_EQ(dialog.GetFormatTagName(), "PCM");
    // The 200-character name from the chooser comes back as 127 characters, so the dialog keeps at
    // most 127 of it.
    EXPECT_EQ(dialog.GetFormatName().size(), 127u);
    // The chooser is set back to none so later tests start without one.
    SetAcmFormatChooser(nullptr);
}
