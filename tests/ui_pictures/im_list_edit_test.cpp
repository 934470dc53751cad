/*
 * Tests the picture-set editor dialog by calling its click handlers directly on .iml sets written
 * to the fixture's folder. Editor() gives each form the fixture's scripted Dialogs, so questions,
 * messages, file pickers and input boxes take their answers from Script queues and are recorded
 * for the checks. A test loads or creates a set, sets MenuItem to the row a menu action should act
 * on, runs a handler, then compares PictureNames, the list view, the status panels and the keys
 * written to disk.
 */
#include "tests/ui_pictures/pictures_fixture.h"
#include "ui/picture_list.h"
#include "ui/pictures/form_im_list_edit.h"
#include "ui/pictures/picture_set_buttons.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

namespace {

class ImListEditTest : public PicturesTest {
protected:
    // Builds an unparented form and attaches Script's dialogs before any load, so every prompt the
    // form raises goes through the queued answers.
    std::unique_ptr<TFormImListEdit> Editor() {
        auto form = std::make_unique<TFormImListEdit>(nullptr);
        form->Dialogs = Script.Make();
        return form;
    }
    // Reads the visible captions in row order; unlike PictureNames, these carry the size-error
    // marks.
    static std::vector<std::string> Captions(const TFormImListEdit& form) {
        std::vector<std::string> captions;
        for (int i = 0; i < form.ListView1->count(); ++i)
            captions.push_back(form.ListView1->item(i)->text().toStdString());
        return captions;
    }
};

} // namespace

// With ten bitmaps in a kind-15 set, deleting row 3 and saving gives nine keys renumbered without
// a gap.
TEST_F(ImListEditTest, DeletingOneOfTenAndSavingLeavesNineKeys) {
    const std::vector<std::string> names = WriteBitmaps(10);
    WriteSet("Pict.iml", names, "", 15);
    auto form = Editor();
    form->LoadPictureSet("Pict.iml");
    EXPECT_EQ(form->windowTitle(), "Редактор набора картинок");
    EXPECT_EQ(form->PictureNames, names);
    EXPECT_EQ(form->ListView1->count(), 10);
    EXPECT_EQ(form->Images->Count(), 10);
    EXPECT_FALSE(form->CheckBoxTransparent->isChecked()); // no Transparent key: clear here
    EXPECT_EQ(form->StatusPanel0->text(), "Pict.iml");
    EXPECT_EQ(form->StatusPanel1->text(), "Размер: 32x32");
    EXPECT_EQ(form->ListView1->item(3)->text(), "Картинка 3");
    EXPECT_EQ(form->ListView1->item(3)->toolTip(), "Картинка 3\nФайл: Bmp\\p3.bmp");
    SaveScreenshot(*form, "im_list_edit_loaded");

    // MenuItem is the row the item menu was opened on; DeleteClick acts on it and sets it back to
    // -1.
    form->MenuItem = 3;
    form->DeleteClick();
    ASSERT_EQ(Script.Questions.size(), 1u);
    EXPECT_EQ(Script.Questions[0].Text, "Действительно удалить картинку?...");
    EXPECT_EQ(Script.Questions[0].Title, "Bmp\\p3.bmp");
    EXPECT_EQ(form->MenuItem, -1);
    EXPECT_EQ(form->ListView1->count(), 9);
    // SaveClick writes to the path the save picker returns, here the loaded file, so the set is
    // overwritten in place.
    Script.SaveAnswers = {Folder.File("Pict.iml")};
    ASSERT_TRUE(form->SaveClick());
    SaveScreenshot(*form, "im_list_edit_saved");

    std::vector<std::string> expected;
    // n counts the written keys while i walks the source bitmaps and skips 3, so i=4 pairs with
    // Image3 and i=9 with Image8.
    for (int n = 0, i = 0; i < 10; ++i)
        if (i != 3)
            expected.push_back("Image" + std::to_string(n++) + "=Bmp\\p" + std::to_string(i) + ".bmp");
    EXPECT_EQ(ImageKeys("Pict.iml"), expected);
    TFastIniFile saved(Folder.File("Pict.iml"));
    EXPECT_EQ(saved.ReadString("PictureList", "Transparent", ""), "0");
    EXPECT_EQ(saved.ReadInteger("Info", "Type", 239), 15); // kept, not written by the editor

    // A delete that is not confirmed changes nothing.
    Script.AskAnswers = {false};
    form->MenuItem = 0;
    form->DeleteClick();
    EXPECT_EQ(form->PictureNames.size(), 9u);
}

TEST_F(ImListEditTest, LoadingStopsAtTheFirstMissingKeyOrFile) {
    const std::vector<std::string> names = WriteBitmaps(3);
    struct Case {
        const char* Name;
        std::string Set;
        std::size_t Names;
        std::string Message; // the title of "Файл не найден...", "-" for none
    };
    // Loading reads keys from Image0 up and stops at the first absent key or unreadable file. No
    // Image0 gives 0 names. The gap stops after Image1, so Image3 is never read. The missing
    // second file keeps one name and reports its path. A path outside the folder is reported like
    // a missing file. An absent set loads nothing and reports nothing.
    const Case cases[] = {
        {"no Image0", "[PictureList]\r\nImage1=Bmp\\p1.bmp\r\n", 0, "-"},
        {"gap", "[PictureList]\r\nImage0=Bmp\\p0.bmp\r\nImage1=Bmp\\p1.bmp\r\nImage3=Bmp\\p2.bmp\r\n", 2,
         "-"},
        {"missing file",
         "[PictureList]\r\nImage0=Bmp\\p0.bmp\r\nImage1=Bmp\\gone.bmp\r\nImage2=Bmp\\p2.bmp\r\n", 1,
         "Bmp\\gone.bmp"},
        {"outside the folder", "[PictureList]\r\nImage0=/etc/hostname\r\n", 0, "/etc/hostname"},
        {"no such set", "", 0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Script is reset per case so each case's message count starts at zero.
        Script = {};
        // An empty Set marks the absent-file case, so the set left by the previous case is
        // removed.
        if (!c.Set.empty())
            Folder.Write("set.iml", c.Set);
        else
            ::remove(Folder.File("set.iml").c_str());
        auto form = Editor();
        form->LoadPictureSet("set.iml");
        EXPECT_EQ(form->PictureNames.size(), c.Names);
        EXPECT_EQ(form->ListView1->count(), static_cast<int>(c.Names));
        if (c.Message == "-") {
            EXPECT_TRUE(Script.Messages.empty());
        } else {
            ASSERT_EQ(Script.Messages.size(), 1u);
            EXPECT_EQ(Script.Messages[0].Text, "Файл не найден...");
            EXPECT_EQ(Script.Messages[0].Title, c.Message);
        }
    }
    EXPECT_FALSE(Folder.Exists("set.iml")); // loading never makes the file
}

TEST_F(ImListEditTest, PicturesOfAnotherSizeAreFittedAndMarked) {
    WriteBitmap("Bmp/a.bmp", 32, 32, qRgb(0, 0, 200), qRgb(1, 2, 3));
    WriteBitmap("Bmp/big.bmp", 40, 40, qRgb(0, 200, 0), qRgb(1, 2, 3));
    Folder.Write("Bmp/empty.bmp", "");
    WriteSet("set.iml", {"Bmp\\a.bmp", "Bmp\\big.bmp", "Bmp\\empty.bmp", "Bmp\\a.bmp"}, "Transparent=1\r\n");
    auto form = Editor();
    form->LoadPictureSet("set.iml");
    EXPECT_TRUE(form->CheckBoxTransparent->isChecked());
    // The empty bitmap ends the view without a message.
    EXPECT_EQ(Captions(*form),
              (std::vector<std::string>{"Картинка 0", "Картинка 1 (Ошибка размера: 40x40)"}));
    EXPECT_TRUE(Script.Messages.empty());
    // The 40x40 picture is fitted to the set's 32x32 size, and its caption names the original size
    // instead.
    EXPECT_EQ(form->Images->Picture(1).size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(form->Images->Picture(0).toImage().pixel(0, 31)), 0); // masked corner

    // Clearing the box builds the view again without masks.
    form->CheckBoxTransparent->setChecked(false);
    EXPECT_EQ(form->ListView1->count(), 2);
    EXPECT_EQ(qAlpha(form->Images->Picture(0).toImage().pixel(0, 31)), 255);
}

TEST_F(ImListEditTest, ItemMenuEditsTheNames) {
    const std::vector<std::string> names = WriteBitmaps(4);
    WriteSet("set.iml", {names[0], names[1]});
    auto form = Editor();
    form->LoadPictureSet("set.iml");

    // Only with more than one picture can a picture move.
    form->ShowItemMenu(1, QPoint(10, 10));
    EXPECT_EQ(form->MenuItem, 1);
    EXPECT_TRUE(form->ActionMove->isVisible());
    form->PopupMenu1->close();

    // The picker returns an absolute path, and the form stores it as the folder-relative backslash
    // name used in names.
    Script.OpenAnswers = {Folder.File("Bmp/p2.bmp")};
    form->InsertBeforeClick(); // before item 1
    EXPECT_EQ(form->PictureNames, (std::vector<std::string>{names[0], names[2], names[1]}));
    EXPECT_EQ(Script.OpenFilters, (std::vector<std::string>{"Bitmaps (*.bmp)"}));
    EXPECT_EQ(form->MenuItem, -1);

    form->MenuItem = 2;
    Script.OpenAnswers = {Folder.File("Bmp/p3.bmp")};
    form->InsertAfterClick();
    EXPECT_EQ(form->PictureNames, (std::vector<std::string>{names[0], names[2], names[1], names[3]}));

    form->MenuItem = 0;
    Script.OpenAnswers = {Folder.File("Bmp/p1.bmp")};
    // AskAnswers is empty, so the replace question is answered yes, as the delete question was in
    // the first test.
    form->ReplaceClick();
    EXPECT_EQ(Script.Questions.back().Text, "Действительно заменить картинку?...");
    EXPECT_EQ(form->PictureNames[0], names[1]);

    struct Move {
        const char* Typed;
        std::vector<std::string> After;
    };
    // Each case moves row 0. "abc" is no number and 4 is past the last index 3, so both leave the
    // order unchanged. 3 takes the first name out and puts it at index 3: [p1,p2,p1,p3] becomes
    // [p2,p1,p3,p1].
    const Move moves[] = {
        {"abc", {names[1], names[2], names[1], names[3]}},
        {"4", {names[1], names[2], names[1], names[3]}},
        {"3", {names[2], names[1], names[3], names[1]}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.Typed);
        form->MenuItem = 0;
        Script.InputAnswers = {m.Typed};
        form->MoveClick();
        // The input box is prefilled with the row's current index.
        EXPECT_EQ(Script.InputPrompts.back(), "0");
        EXPECT_EQ(form->PictureNames, m.After);
    }

    form->MenuItem = 3;
    // Row 3 now holds p1, so the outside editor is asked to open p1's absolute path.
    form->OpenInEditorClick();
    EXPECT_EQ(Script.Opened, (std::vector<std::string>{Folder.File("Bmp/p1.bmp")}));

    // A bitmap outside the program folder is refused.
    const std::vector<std::string> before = form->PictureNames;
    form->MenuItem = 0;
    Script.OpenAnswers = {"/etc/outside.bmp"};
    form->InsertAfterClick();
    EXPECT_EQ(form->PictureNames, before);
    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Title, "/etc/outside.bmp");
    // A cancelled dialog changes nothing.
    form->MenuItem = 0;
    // No OpenAnswers remain, so the picker returns nothing.
    form->ReplaceClick();
    EXPECT_EQ(form->PictureNames, before);
}

TEST_F(ImListEditTest, NewSetCreatedAndSaved) {
    WriteBitmaps(2);
    auto form = Editor();
    Script.OpenAnswers = {Folder.File("Bmp/p0.bmp"), Folder.File("Bmp/p1.bmp")};
    // NewSetClick takes the first queued bitmap as the new set's only picture; InsertAfterClick
    // below takes the second.
    form->NewSetClick();
    EXPECT_EQ(form->PictureNames, (std::vector<std::string>{"Bmp\\p0.bmp"}));
    form->ShowItemMenu(0, QPoint(10, 10));
    EXPECT_FALSE(form->ActionMove->isVisible());
    form->PopupMenu1->close();
    // MenuItem is still 0 from ShowItemMenu, so p1 goes after p0.
    form->InsertAfterClick();
    form->CheckBoxTransparent->setChecked(true);
    SaveScreenshot(*form, "im_list_edit_created");
    Script.SaveAnswers = {Folder.File("Bmp/new.iml")};
    ASSERT_TRUE(form->SaveClick());
    // Transparent is written before the image keys, and a new set gets no Info section.
    EXPECT_EQ(Folder.Read("Bmp/new.iml"),
              "[PictureList]\r\nTransparent=1\r\nImage0=Bmp\\p0.bmp\r\nImage1=Bmp\\p1.bmp\r\n");
    // After saving, the status bar shows the absolute path of the saved file.
    EXPECT_EQ(form->StatusPanel0->text().toStdString(), Folder.File("Bmp/new.iml"));
}

TEST_F(ImListEditTest, PropertiesButtonsOpenTheEditor) {
    const std::vector<std::string> names = WriteBitmaps(3);
    WriteSet("Bmp/prog.iml", names);
    for (const bool viaManager : {false, true}) {
        SCOPED_TRACE(viaManager);
        std::size_t loaded = 0;
        // The callback is handed the built dialog; it records how many names the editor loaded
        // from the set and returns 0.
        auto look = [&](QDialog& dialog) {
            auto* editor = dynamic_cast<TFormImListEdit*>(&dialog);
            EXPECT_NE(editor, nullptr);
            if (editor)
                loaded = editor->PictureNames.size();
            return 0;
        };
        if (viaManager)
            RunPictureManager(nullptr, 15, "Bmp\\prog.iml", look); // kind 15 takes the editor
        else
            RunPictureSetEditor(nullptr, "Bmp\\prog.iml", look);
        EXPECT_EQ(loaded, 3u);
    }
}
