// The key editor and the group picker offscreen: the live CRC check, storing the controls, the photo in
// the program's "Foto" folder.
#include "mainwindow/keys/form_sel_key_grp.h"
#include "mainwindow/keys/form_tm_editor.h"
#include "mainwindow/keys/key_lists.h"

#include "core/keys/touch_keys_registry.h"
#include "core/settings/settings_table.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The Dallas/Maxim worked example (family 02, serial 1C B8 01 00 00 00, CRC A2) as key text.
constexpr const char* Sample = "A200000001B81C02";

// Writes a PNG of the window only when KAVLO_TEST_ARTIFACTS names a non-empty folder; otherwise
// the test leaves no files behind.
void SaveScreenshot(QWidget& window, const QString& name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// A small picture file with bytes of its own.
void WritePicture(const std::string& path, Qt::GlobalColor color) {
    // Different colours give the two pictures different bytes, so the copy checks below can tell
    // which source landed in which file.
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    ASSERT_TRUE(pixmap.save(QString::fromStdString(path), "PNG"));
}

// Each test opens the main settings file before it runs and closes it afterwards. Folder is the
// program folder: the editor creates Foto in it, and the registry keeps TouchMem.bin there.
class KeyEditorTest : public ::testing::Test {
protected:
    void SetUp() override { OpenMainSettingsFile(); }
    void TearDown() override { CloseMainSettingsFile(); }
    TempFolder Folder;
};

} // namespace

TEST_F(KeyEditorTest, KeyCheckFollowsEveryDigit) {
    TMCODE sample;
    sample.SetCodeText(Sample);
    ASSERT_TRUE(sample.CrcOk());
    // Flipping one bit of the copy breaks its check byte, since any single-bit change alters a
    // CRC-8. The name and group stay valid so they can be checked separately.
    TMCODE bad = sample;
    bad.Code[7] ^= 1;
    bad.Name = "Петров";
    bad.Group = 2;

    TFormTmEditor editor(nullptr);
    editor.LoadRecord(bad);
    editor.show();
    SaveScreenshot(editor, "form_tm_editor");
    // A record whose check fails loads with an empty key field, the indicator unlit and OK
    // disabled, while its name and group row still load.
    EXPECT_EQ(editor.EditKey->text(), "");
    EXPECT_FALSE(editor.LED1->property("lit").toBool());
    EXPECT_FALSE(editor.ButtonOK->isEnabled());
    EXPECT_EQ(editor.EditName->text().toStdString(), "Петров");
    EXPECT_EQ(editor.ListBoxGrp->currentRow(), 2);

    const std::string code = Sample;
    // Each prefix of the 16 digits is typed in turn. OK stays disabled for lengths 1 to 15 and
    // turns on only at 16, when the check byte matches.
    for (std::size_t n = 1; n <= code.size(); ++n) {
        editor.EditKey->setText(QString::fromStdString(code.substr(0, n)));
        EXPECT_EQ(editor.ButtonOK->isEnabled(), n == code.size()) << n;
    }
    EXPECT_TRUE(editor.LED1->property("lit").toBool());
    EXPECT_EQ(editor.LED1->toolTip().toStdString(), "Ключ введен без ошибок...");
    // Changing the last digit from 2 to 3 alters the family byte, so the stored A2 no longer
    // matches and OK goes off again with the error tooltip.
    editor.EditKey->setText("A200000001B81C03");
    EXPECT_FALSE(editor.ButtonOK->isEnabled());
    EXPECT_EQ(editor.LED1->toolTip().toStdString(), "Ошибка в цифрах ключа...");
}

TEST_F(KeyEditorTest, CancelStoresTheControlsAndOrganisationsComeFromTheRegistry) {
    TMCODE one, two, three;
    one.SetCodeText(Sample);
    one.Org = "ЖЭК-1";
    two = one;
    two.Group = 1;
    two.Org = "жэк-1";
    three = one;
    three.Group = 2;
    three.Org = "ЖЭК-1";
    // The same code goes in three times under groups 0, 1 and 2, with two spellings of the
    // organisation that differ only in letter case.
    for (const TMCODE& r : {one, two, three})
        ASSERT_TRUE(TmCodes.Add(r));

    TFormTmEditor editor(nullptr);
    editor.LoadRecord(one);
    // The organisation list is filled from the registry: it has two entries, with the lower-case
    // spelling at index 1.
    ASSERT_EQ(editor.ComboBoxOrg->count(), 2);
    EXPECT_EQ(editor.ComboBoxOrg->itemText(1).toStdString(), "жэк-1");
    // 70 characters go in and the record keeps 63, counted as characters: the expected string is
    // 63 two-byte UTF-8 letters, 126 bytes.
    editor.EditName->setText(QString(70, QChar(u'Я')));
    editor.ComboBoxOrg->setEditText("Управляющая компания");
    // With no group row selected, the record stores group 255.
    editor.ListBoxGrp->setCurrentRow(-1);
    // Cancel rejects the dialog yet still copies the controls into KeyRecord, so the caller sees
    // the truncated name, the typed organisation and the unset group.
    editor.ButtonCancel->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    std::string kept;
    for (int i = 0; i < 63; ++i)
        kept += "Я";
    EXPECT_EQ(editor.KeyRecord.Name, kept); // 63 characters
    EXPECT_EQ(editor.KeyRecord.Org, "Управляющая компания");
    EXPECT_EQ(editor.KeyRecord.Group, 255);
    EXPECT_EQ(editor.KeyRecord.CodeText(), Sample);
}

TEST_F(KeyEditorTest, PhotosGetANameOfTheirOwnInFoto) {
    // Writing a file into a and b creates those subfolders, which saving a pixmap would not do by
    // itself.
    Folder.Write("a/readme", "");
    Folder.Write("b/readme", "");
    WritePicture(Folder.File("a/face.png"), Qt::red);
    WritePicture(Folder.File("b/face.png"), Qt::blue);

    TFormTmEditor editor(nullptr);
    TMCODE record;
    record.SetCodeText(Sample);
    editor.LoadRecord(record);
    EXPECT_FALSE(editor.ImageFoto->isVisible());
    QString chosen;
    // The seam stands in for the file dialog. It captures chosen by reference, so each click below
    // picks whatever path chosen holds at that moment.
    editor.ChoosePicture = [&](const QString&) { return chosen; };

    chosen = QString::fromStdString(Folder.File("a/face.png"));
    editor.ButtonSetFoto->click();
    // The picture is copied into Foto under its own name, and the label shows the relative path
    // with a backslash separator.
    EXPECT_EQ(editor.LabelFoto->text().toStdString(), "Foto\\face.png");
    EXPECT_EQ(Folder.Read("Foto/face.png"), Folder.Read("a/face.png"));

    // Another picture of the same name does not take the first one's file.
    chosen = QString::fromStdString(Folder.File("b/face.png"));
    editor.ButtonSetFoto->click();
    EXPECT_EQ(editor.LabelFoto->text().toStdString(), "Foto\\face_2.png");
    EXPECT_EQ(Folder.Read("Foto/face.png"), Folder.Read("a/face.png"));
    // Both files survive: face.png still holds the red bytes and face_2.png the blue ones.
    EXPECT_EQ(Folder.Read("Foto/face_2.png"), Folder.Read("b/face.png"));

    // The same picture again, and one already in "Foto": no copy.
    chosen = QString::fromStdString(Folder.File("a/face.png"));
    // Choosing a/face.png again maps back to the existing Foto/face.png instead of making a third
    // copy.
    editor.ButtonSetFoto->click();
    EXPECT_EQ(editor.LabelFoto->text().toStdString(), "Foto\\face.png");
    // A file already inside Foto is used where it is.
    chosen = QString::fromStdString(Folder.File("Foto/face_2.png"));
    editor.ButtonSetFoto->click();
    EXPECT_EQ(editor.LabelFoto->text().toStdString(), "Foto\\face_2.png");
    // The absence of face_3 shows that neither of the last two choices copied anything.
    EXPECT_FALSE(Folder.Exists("Foto/face_3.png"));
    // The editor was never shown, so isVisible stays false throughout; isHidden tells whether the
    // editor hid the photo itself.
    EXPECT_FALSE(editor.ImageFoto->isHidden());
    // OK stores the label's path in the record's Foto field.
    editor.ButtonOK->click();
    EXPECT_EQ(editor.KeyRecord.Foto, "Foto\\face_2.png");

    // Reopened with the photo, then the photo removed (the file stays).
    TFormTmEditor again(nullptr);
    // The second editor gets the same picture seam before loading the record that carries the
    // photo.
    again.ChoosePicture = editor.ChoosePicture;
    again.LoadRecord(editor.KeyRecord);
    EXPECT_FALSE(again.ImageFoto->isHidden());
    EXPECT_EQ(again.LabelFoto->text().toStdString(), "Foto\\face_2.png");
    // Deleting the photo clears only the record's path; the file remains in Foto.
    again.ButtonDeleteFoto->click();
    again.ButtonOK->click();
    EXPECT_EQ(again.KeyRecord.Foto, "");
    EXPECT_TRUE(Folder.Exists("Foto/face_2.png"));

    // A picture that cannot be read changes nothing.
    chosen = QString::fromStdString(Folder.File("missing.png"));
    again.ButtonSetFoto->click();
    EXPECT_EQ(again.LabelFoto->text().toStdString(), "");
}

TEST_F(KeyEditorTest, GroupPickerShowsThePresetAndEscapeCancels) {
    TFormSelKeyGrp picker(nullptr);
    // The preset group is set before the dialog is shown.
    picker.SelectedGroup = 3;
    picker.show();
    ASSERT_EQ(picker.ListBox1->count(), 8);
    EXPECT_EQ(picker.ListBox1->currentRow(), 3);
    // Rows are zero-based while their texts count from 1, so row 3 reads Группа 4.
    EXPECT_EQ(picker.ListBox1->item(3)->text().toStdString(), "Группа 4");
    // Escape, sent as a key event, rejects the dialog and leaves the preset group untouched.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&picker, &escape);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.SelectedGroup, 3);

    TFormSelKeyGrp again(nullptr);
    again.SelectedGroup = 0;
    again.show();
    again.ListBox1->setCurrentRow(5);
    // OK is looked up by object name. Accepting copies the current row, 5, into SelectedGroup.
    again.findChild<QPushButton*>("ButtonOK")->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.SelectedGroup, 5);
}

// registry is a local TMCODES whose file, TouchMem.bin, appears in Folder. names lists its records
// in file order as name/group.
TEST_F(KeyEditorTest, AKeyMovedToAnotherGroupIsNeverLost) {
    TMCODES registry;
    const auto holder = [](const char* name, const char* code, std::uint8_t group) {
        TMCODE record;
        record.Name = name;
        record.SetCodeText(code);
        record.Group = group;
        return record;
    };
    const auto names = [&registry] {
        std::vector<std::string> all;
        TMCODE record;
        for (int i = 0; registry.ReadAt(record, i); ++i)
            all.push_back(record.Name + "/" + std::to_string(record.Group));
        return all;
    };
    using NameList = std::vector<std::string>;
    ASSERT_TRUE(registry.Add(holder("A", Sample, 0)));
    ASSERT_TRUE(registry.Add(holder("B", "0A00000002B81C02", 0)));
    // before holds the file with A and B, the state that any failed move must leave.
    const std::string before = Folder.Read("TouchMem.bin");
    {
        // Room for the registry without the key, not for the key written back.
        FileSizeLimit limit(before.size() - 1);
        // With the file capped one byte below its current size, removing A fits but writing A back
        // does not, so the move reports failure.
        EXPECT_FALSE(MoveKeyToGroup(registry, holder("A", Sample, 0), 3));
    }
    // The failed move leaves the file exactly as it was, byte for byte.
    EXPECT_EQ(Folder.Read("TouchMem.bin"), before);

    // Another holder of the code in the new group gives way to the moved one.
    ASSERT_TRUE(registry.Add(holder("C", Sample, 3)));
    // C shares A's code in group 3. The move drops C and A's group-0 record, then appends A in
    // group 3.
    EXPECT_TRUE(MoveKeyToGroup(registry, holder("A", Sample, 0), 3));
    EXPECT_EQ(names(), (NameList{"B/0", "A/3"}));
    // The same holder there already: only the old group's record goes.
    ASSERT_TRUE(registry.Add(holder("A", Sample, 5)));
    // A/3 already exists, so the move removes only A/5 and one A/3 remains.
    EXPECT_TRUE(MoveKeyToGroup(registry, holder("A", Sample, 5), 3));
    EXPECT_EQ(names(), (NameList{"B/0", "A/3"}));
    // A move into its own group puts the key at the end.
    EXPECT_TRUE(MoveKeyToGroup(registry, holder("B", "0A00000002B81C02", 0), 0));
    EXPECT_EQ(names(), (NameList{"A/3", "B/0"}));
    // A key with a bad check byte is never found, so its records in the new group stay.
    ASSERT_TRUE(registry.Add(holder("X", "FF00000002B81C02", 1)));
    ASSERT_TRUE(registry.Add(holder("Y", "FF00000002B81C02", 2)));
    // Unlike the C case, the move leaves Y in group 2 and appends X, so group 2 ends with two
    // records of the same code.
    EXPECT_TRUE(MoveKeyToGroup(registry, holder("X", "FF00000002B81C02", 1), 2));
    EXPECT_EQ(names(), (NameList{"A/3", "B/0", "Y/2", "X/2"}));
}
