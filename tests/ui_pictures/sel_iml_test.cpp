/*
 * Tests the picture-set picker form. Each fixture writes two 24x16 bitmaps and five set files into
 * the program folder, and each test builds a TFormSelIml for one set kind. The form lists the
 * matching sets as full paths, makes the first one current and previews its pictures, and shows a
 * message through its Dialogs. RunPictureSetPicker wraps the form, runs it through the given
 * callback instead of a real event loop, and writes the chosen set back into the caller's field.
 * The extra search folder goes through MainSettingsFile, so each picker built later scans it
 * again.
 */
#include "tests/ui_pictures/pictures_fixture.h"
#include "ui/pictures/form_sel_iml.h"
#include "ui/pictures/picture_set_buttons.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>

namespace {

class SelImlTest : public PicturesTest {
protected:
    void SetUp() override {
        PicturesTest::SetUp();
        WriteBitmap("Bmp/a.bmp", 24, 16, qRgb(0, 0, 200), qRgb(1, 2, 3));
        WriteBitmap("Bmp/b.bmp", 24, 16, qRgb(0, 200, 0), qRgb(1, 2, 3));
        // Two sets of type 2 should be listed for kind 2: loops.iml with Transparent=1 and two
        // pictures, and Bmp/Ohr.iml with one picture and no Transparent key. lifts.iml (type 0)
        // and untyped.iml (no [Info]) show only when all sets are shown. gone.iml names a bitmap
        // that does not exist.
        WriteSet("loops.iml", {"Bmp\\a.bmp", "Bmp\\b.bmp"}, "Transparent=1\r\n", 2);
        WriteSet("Bmp/Ohr.iml", {"Bmp\\b.bmp"}, "", 2);
        WriteSet("Bmp/lifts.iml", {"Bmp\\a.bmp"}, "", 0);
        WriteSet("Bmp/untyped.iml", {"Bmp\\a.bmp"});
        WriteSet("Bmp/gone.iml", {"Bmp\\gone.bmp"}, "", 2);
    }
    std::unique_ptr<TFormSelIml> Picker(std::uint8_t kind) {
        // The scripted dialogs are set after the constructor has run, so only actions taken after
        // construction answer from Script.
        auto form = std::make_unique<TFormSelIml>(nullptr, kind);
        form->Dialogs = Script.Make();
        return form;
    }
    // Reads the list rows in display order, so the expected vectors also check the order of the
    // sets.
    static std::vector<std::string> Listed(const TFormSelIml& form) {
        std::vector<std::string> files;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            files.push_back(form.ListBox1->item(i)->text().toStdString());
        return files;
    }
};

} // namespace

TEST_F(SelImlTest, ListsTheKindsSetsAndPreviewsTheFirst) {
    auto form = Picker(2);
    EXPECT_EQ(Listed(*form),
              (std::vector<std::string>{Folder.File("loops.iml"), Folder.File("Bmp/Ohr.iml")}));
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    EXPECT_EQ(form->FileName, Folder.File("loops.iml"));
    EXPECT_TRUE(form->ButtonSelect->isEnabled());
    EXPECT_FALSE(form->PanelPreview->isHidden());
    // The preview panel is 32 pixels wider than the 24-pixel picture.
    EXPECT_EQ(form->PanelPreview->width(), 24 + 32);
    EXPECT_FALSE(form->Previews[1]->isHidden());
    EXPECT_TRUE(form->Previews[2]->isHidden());
    // The previews are stacked with 8 pixels above each one: the first is at y=8 and the second at
    // 8 + 16 (picture height) + 8 = 32.
    EXPECT_EQ(form->Previews[0]->y(), 8);
    EXPECT_EQ(form->Previews[1]->y(), 8 + 16 + 8);
    // Transparent as read: the corner colour is see-through.
    EXPECT_EQ(qAlpha(form->Previews[0]->pixmap().toImage().pixel(0, 15)), 0);

    // Changing the row alone updates FileName and rebuilds the previews; Ohr.iml has one picture,
    // so the second preview hides.
    form->ListBox1->setCurrentRow(1); // no Transparent key: opaque
    EXPECT_EQ(form->FileName, Folder.File("Bmp/Ohr.iml"));
    EXPECT_EQ(qAlpha(form->Previews[0]->pixmap().toImage().pixel(0, 15)), 255);
    EXPECT_TRUE(form->Previews[1]->isHidden());

    // All sets with the box ticked, the untyped one included; the one without its first picture never.
    form->CheckBoxShowAll->setChecked(true);
    // gone.iml never appears, even with every kind shown, and the current row goes back to the
    // first set.
    EXPECT_EQ(Listed(*form),
              (std::vector<std::string>{Folder.File("loops.iml"), Folder.File("Bmp/Ohr.iml"),
                                        Folder.File("Bmp/lifts.iml"), Folder.File("Bmp/untyped.iml")}));
    EXPECT_EQ(form->FileName, Folder.File("loops.iml"));

    // Kind 9 matches no set: the list is empty, Select is disabled and FileName stays empty.
    auto none = Picker(9);
    EXPECT_EQ(none->ListBox1->count(), 0);
    EXPECT_FALSE(none->ButtonSelect->isEnabled());
    EXPECT_TRUE(none->FileName.empty());
    EXPECT_TRUE(none->PanelPreview->isHidden());
}

TEST_F(SelImlTest, ChosenSetGoesIntoTheFieldRelative) {
    std::string field = "old.iml";
    QString caption;
    // The callback stands in for running the dialog; its return value is taken as the dialog
    // result, which decides whether the field changes.
    const bool chosen = RunPictureSetPicker(nullptr, 2, "Охранный шлейф", field, [&](QDialog& dialog) {
        auto& form = static_cast<TFormSelIml&>(dialog);
        form.Dialogs = Script.Make();
        caption = form.windowTitle();
        form.ListBox1->setCurrentRow(1);
        SaveScreenshot(form, "sel_iml_chosen");
        form.ButtonSelectClick();
        return form.result();
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(caption, "Выбор набора картинок: Охранный шлейф");
    // The field gets the name relative to the program folder, with a backslash separator.
    EXPECT_EQ(field, "Bmp\\Ohr.iml");

    // Closed without choosing: the field stays.
    EXPECT_FALSE(RunPictureSetPicker(nullptr, 2, "", field, [](QDialog&) { return 0; }));
    EXPECT_EQ(field, "Bmp\\Ohr.iml");
}

TEST_F(SelImlTest, ExtraSearchFolderIsScannedAndKeptButItsSetsAreRefused) {
    // mkdtemp fills in the Xs and makes a folder outside the program folder.
    char pattern[] = "/tmp/kavlo-sets-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string outside = std::string(pattern) + "/";
    const std::string set = outside + "far.iml";
    {
        FILE* f = std::fopen(set.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[PictureList]\r\nImage0=Bmp\\a.bmp\r\n[Info]\r\nType=2\r\n", f);
        std::fclose(f);
    }
    auto form = Picker(2);
    form->ListBox1->setCurrentRow(-1);
    // The open dialog answers with the set file itself; the search folder is taken from it as its
    // folder with a trailing slash.
    Script.OpenAnswers = {set};
    form->AddFindDirClick();
    EXPECT_EQ(Script.OpenFilters, (std::vector<std::string>{"Набор картинок (*.iml)"}));
    EXPECT_EQ(form->FindDir, outside);
    EXPECT_EQ(Listed(*form).back(), set);
    EXPECT_EQ(MainSettingsFile->ReadString("FormSelIml", "FindDir", ""), outside);

    // A new picker scans the folder again from the setting.
    auto again = Picker(2);
    // The new picker lists loops.iml, Ohr.iml and far.iml from the stored folder, so row 2 is the
    // outside set.
    EXPECT_EQ(Listed(*again).size(), 3u);
    again->ListBox1->setCurrentRow(2);
    EXPECT_TRUE(again->ButtonSelect->isEnabled());
    again->ButtonSelectClick();
    // Select stays enabled for the outside set, but the dialog is not accepted, and exactly one
    // message is shown, titled with the set's path.
    EXPECT_NE(again->result(), QDialog::Accepted);
    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Title, set);
    std::filesystem::remove_all(pattern);
}
