// The format chooser dialog: starting entry, tag and format lists, and the choice through ACMDIALOG.
#include "audio/acm_dialog.h"
#include "audio/acm_driver.h"
#include "audio/sndfile_formats.h"
#include "audio/windows/form_format_chooser.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>

namespace {

// Screenshots are saved only when KAVLO_TEST_ARTIFACTS names a non-empty folder, so normal runs
// write no files.
void SaveShot(QWidget& window, const char* name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name);
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

// Built from an IMA ADPCM format at 22050 Hz mono, the dialog opens on that tag and Chosen returns
// the same format. Switching the tag to PCM refills the format list.
TEST(FormatChooser, StartsOnTheGivenFormatAndListsTheFormatsOfATag) {
    WaveFormatEx ima;
    ASSERT_TRUE(SndfileWaveFormat(SF_FORMAT_IMA_ADPCM, 22050, 1, ima));
    // The false here contrasts with the true of the next test, which limits the tags to the three
    // PCM-family formats.
    TFormFormatChooser dialog(nullptr, false, ima);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Выбор формата записи");
    EXPECT_EQ(dialog.ComboBoxTag->currentText(), "IMA ADPCM");
    EXPECT_EQ(dialog.Chosen().Format, ima);
    EXPECT_TRUE(Items(*dialog.ComboBoxTag).contains("GSM 6.10"));
    SaveShot(dialog, "format_chooser.png");

    dialog.ComboBoxTag->setCurrentText("PCM");
    for (const QString& item : Items(*dialog.ComboBoxFormat))
        EXPECT_FALSE(item.contains("байт/с")) << item.toStdString();
    EXPECT_EQ(dialog.Chosen().Format.FormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(dialog.Buttons->button(QDialogButtonBox::Cancel)->text(), "Отмена");
}

TEST(FormatChooser, InputFormatsAreThoseTheCardRecords) {
    // An empty WaveFormatEx matches no entry, so the first format, 8000 Hz 8-bit mono PCM, is
    // chosen.
    TFormFormatChooser dialog(nullptr, true, WaveFormatEx{});
    EXPECT_EQ(Items(*dialog.ComboBoxTag), (QStringList{"PCM", "CCITT A-Law", "CCITT u-Law"}));
    EXPECT_EQ(dialog.Chosen().Format, MakePcmFormat(8000, 8, 1)) << "an unknown start gives the first entry";
}

TEST(FormatChooser, AcmDialogTakesTheConfirmedChoiceOnly) {
    TempFolder folder;
    InstallAcmFormatChooser();
    ACMDIALOG dialog;
    dialog.Reset();

    // Picks GSM in the chooser that ChooseFormat opens, then confirms.
    QTimer::singleShot(0, [] {
        // The zero-delay timer was queued before ChooseFormat, so it runs inside the modal loop
        // while the chooser is the active modal widget. An ASSERT here returns only from the
        // lambda.
        auto* chooser = qobject_cast<TFormFormatChooser*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->ComboBoxTag->setCurrentText("GSM 6.10");
        chooser->accept();
    });
    // The accepted choice becomes ChosenFormat, together with its tag name and a format name that
    // starts with "8000 Гц".
    ASSERT_TRUE(dialog.ChooseFormat(nullptr));
    EXPECT_EQ(dialog.ChosenFormat.FormatTag, WAVE_FORMAT_GSM610);
    EXPECT_EQ(dialog.GetFormatTagName(), "GSM 6.10");
    // rfind with position 0 can only match at the start, so a result of 0 means the name begins
    // with "8000 Гц".
    EXPECT_EQ(dialog.GetFormatName().rfind("8000 Гц", 0), 0u);

    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<TFormFormatChooser*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->ComboBoxTag->setCurrentText("PCM");
        chooser->reject();
    });
    // A rejected dialog returns false and sets LastResult to ACMERR_CANCELED. ChosenFormat keeps
    // GSM even though PCM was picked before the reject.
    EXPECT_FALSE(dialog.ChooseFormat(nullptr));
    EXPECT_EQ(dialog.LastResult, ACMERR_CANCELED);
    EXPECT_EQ(dialog.ChosenFormat.FormatTag, WAVE_FORMAT_GSM610);
    SetAcmFormatChooser(nullptr);
}
