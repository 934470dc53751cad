/*
 * Tests the picture manager dialog, which shows one frame per state of an object kind and loads,
 * saves and exports picture sets for that kind. Manager(kind) builds the form for a kind and
 * attaches the fixture's scripted Dialogs; FrameFiles reads back each frame's file name in frame
 * order. Tests load .iml sets into the frames and check the messages for short or broken sets.
 * They save sets back with one key per frame and the kind under Info/Type, and export built-in
 * pictures as bitmaps plus a set. The built-in pictures come either from the main window's lists
 * or from a one-list IBuiltInPictures installed through SetBuiltInPictures and removed afterwards.
 */
#include "mainwindow/main_picture_lists.h"
#include "tests/ui_pictures/pictures_fixture.h"
#include "ui/pictures/built_in_pictures.h"
#include "ui/pictures/form_pict_mngr.h"
#include "ui/pictures/frame_picture.h"
#include "ui/pictures/picture_set_buttons.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {

class PictMngrTest : public PicturesTest {
protected:
    // The kind decides how many frames the form builds and their captions; the dialogs are
    // attached before any load or save.
    std::unique_ptr<TFormPictMngr> Manager(std::uint8_t kind) {
        auto form = std::make_unique<TFormPictMngr>(nullptr, kind);
        form->Dialogs = Script.Make();
        return form;
    }
    // Frames with no picture give an empty name, so the vector always has one entry per frame.
    static std::vector<std::string> FrameFiles(const TFormPictMngr& form) {
        std::vector<std::string> files;
        for (const TFramePicture* frame : form.Frames)
            files.push_back(frame->FileName());
        return files;
    }
};

} // namespace

TEST_F(PictMngrTest, KindFourteenShowsTenStatesAndReportsAShortSet) {
    const std::vector<std::string> names = WriteBitmaps(6);
    WriteSet("Qln.iml", names, "Transparent=0\r\n", 14);
    auto form = Manager(14);
    EXPECT_EQ(form->windowTitle(), "Менеджер картинок (ЩЛН-РЦ)");
    ASSERT_EQ(form->Frames.size(), 10u);
    EXPECT_EQ(form->Frames[0]->objectName(), "FP0");
    EXPECT_EQ(form->Frames[4]->Label1->text(), "Есть вызов");
    EXPECT_EQ(form->Frames[9]->Label1->text(), "Есть вызов, сдернут рычаг");
    // Frames stack down from FramesTop, each DefaultHeight tall when no picture is taller.
    EXPECT_EQ(form->Frames[1]->y(), TFormPictMngr::FramesTop + TFramePicture::DefaultHeight);

    form->LoadSet("Qln.iml");
    std::vector<std::string> expected = names;
    // resize pads with empty strings, so frames 6 to 9 are expected to hold no file.
    expected.resize(10);
    EXPECT_EQ(FrameFiles(*form), expected);
    EXPECT_EQ(form->Frames[2]->LabelSize->text(), "32x32");
    EXPECT_FALSE(form->CheckBoxTransparent->isChecked());
    // Six pictures for ten states gives one message, titled with the set's name.
    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Text, "Недостаточно картинок в файле...");
    EXPECT_EQ(Script.Messages[0].Title, "Qln.iml");
    EXPECT_EQ(form->SaveFileName, "Qln.iml");
    SaveScreenshot(*form, "pict_mngr_kind14_loaded");
}

TEST_F(PictMngrTest, FirstPictureMissingAndTheTransparentDefault) {
    WriteBitmaps(2);
    struct Case {
        const char* Name;
        std::string Set;
        bool Transparent;
        std::string Title; // of "Файл не найден..."
        int Loaded;
    };
    // With no Transparent key the box ends checked. In all three cases the frames stay empty and
    // one not-found message names the first path; its title is empty when there is no Image0 key.
    const Case cases[] = {
        {"no Image0 key", "[PictureList]\r\nImage1=Bmp\\p1.bmp\r\n", true, "", 0},
        {"Image0 names a missing file", "[PictureList]\r\nTransparent=0\r\nImage0=Bmp\\gone.bmp\r\n", false,
         "Bmp\\gone.bmp", 0},
        {"Image0 outside the program folder", "[PictureList]\r\nImage0=..\\Bmp\\p0.bmp\r\n", true,
         "..\\Bmp\\p0.bmp", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Script = {};
        Folder.Write("set.iml", c.Set);
        auto form = Manager(1);
        // The box is first set opposite to the expected value, so the check shows that LoadSet set
        // it.
        form->CheckBoxTransparent->setChecked(!c.Transparent);
        form->LoadSet("set.iml");
        EXPECT_EQ(form->CheckBoxTransparent->isChecked(), c.Transparent);
        ASSERT_EQ(Script.Messages.size(), 1u);
        EXPECT_EQ(Script.Messages[0].Text, "Файл не найден...");
        EXPECT_EQ(Script.Messages[0].Title, c.Title);
        // Kind 1 has two frames, and neither is filled.
        EXPECT_EQ(FrameFiles(*form), (std::vector<std::string>{"", ""}));
    }
}

TEST_F(PictMngrTest, LoadingASetReplacesThePicturesOfTheSetBefore) {
    const std::vector<std::string> names = WriteBitmaps(4);
    WriteSet("four.iml", names, "", 2);
    WriteSet("two.iml", {names[2], names[3]}, "", 2);
    auto form = Manager(2);
    form->LoadSet("four.iml");
    form->LoadSet("two.iml");
    // The second set fills frames 0 and 1; frames 2 and 3 are emptied rather than keeping p2 and
    // p3 from the first set.
    EXPECT_EQ(FrameFiles(*form), (std::vector<std::string>{names[2], names[3], "", ""}));
    EXPECT_TRUE(form->Frames[3]->LabelSize->text().isEmpty());
}

TEST_F(PictMngrTest, SavedSetHoldsOneKeyPerFrameAndTheKind) {
    const std::vector<std::string> names = WriteBitmaps(12);
    // The file saved over held more pictures and a key of its own.
    WriteSet("Bmp/Ohr.iml", names, "Comment=kept\r\n", 14);
    auto form = Manager(2);
    Script.OpenAnswers = {Folder.File("Bmp/Ohr.iml")};
    // OpenClick loads the set at the path the picker returns, using the .iml filter.
    form->OpenClick();
    EXPECT_EQ(Script.OpenFilters, (std::vector<std::string>{"Набор картинок (*.iml)"}));
    form->Frames[1]->Clear();
    EXPECT_FALSE(form->Frames[1]->Image1->isVisible());
    form->CheckBoxTransparent->setChecked(false);
    Script.SaveAnswers = {Folder.File("Bmp/Ohr.iml")};
    ASSERT_TRUE(form->SaveClick());
    EXPECT_EQ(Script.SaveFilters, (std::vector<std::string>{"Набор  картинок (*.iml)"}));
    SaveScreenshot(*form, "pict_mngr_saved");

    // Kind 2 has four frames, so only Image0 to Image3 remain of the twelve old keys. The cleared
    // frame 1 writes an empty value, the unrelated Comment key survives, and Info/Type becomes the
    // form's kind 2.
    EXPECT_EQ(ImageKeys("Bmp/Ohr.iml"),
              (std::vector<std::string>{"Image0=Bmp\\p0.bmp", "Image1=", "Image2=Bmp\\p2.bmp",
                                        "Image3=Bmp\\p3.bmp"}));
    TFastIniFile saved(Folder.File("Bmp/Ohr.iml"));
    EXPECT_EQ(saved.ReadString("PictureList", "Transparent", ""), "0");
    EXPECT_EQ(saved.ReadString("PictureList", "Comment", ""), "kept");
    EXPECT_EQ(saved.ReadInteger("Info", "Type", 239), 2);

    // Cleared frames write empty values, one per frame still.
    form->ClearClick();
    // SaveSet writes to the given name without asking for a path.
    ASSERT_TRUE(form->SaveSet("empty.iml"));
    EXPECT_EQ(ImageKeys("empty.iml"), (std::vector<std::string>{"Image0=", "Image1=", "Image2=", "Image3="}));
    EXPECT_TRUE(Script.Messages.empty());
}

TEST_F(PictMngrTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    const std::vector<std::string> names = WriteBitmaps(4);
    WriteSet("set.iml", names, "", 2);
    const std::string before = Folder.Read("set.iml");
    auto form = Manager(2);
    form->LoadSet("set.iml");
    form->ClearClick();
    // Writing set.tmp/blocker makes set.tmp a directory, so no file of that name can be written.
    Folder.Write("set.tmp/blocker", "x"); // the temporary file cannot be made
    EXPECT_FALSE(form->SaveSet("set.iml"));
    // After the failed save the old file is unchanged, byte for byte.
    EXPECT_EQ(Folder.Read("set.iml"), before);
    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Text, "Не удалось записать файл");
}

TEST_F(PictMngrTest, BuiltInPicturesOfKindTwoExported) {
    TMainPictureLists lists; // the main window's lists, installed while they live
    auto form = Manager(2);
    form->show();
    // ExportClick asks to confirm, then asks for a base name prefilled with Ohr. It then writes
    // one bitmap per frame as Bmp/<name>_<h>.bmp and a set Bmp/<name>.iml that lists them.
    form->ExportClick();
    ASSERT_EQ(Script.Questions.size(), 1u);
    EXPECT_EQ(Script.Questions[0].Text, "Сохранить стандартные картинки в виде файлов?");
    EXPECT_EQ(Script.Questions[0].Title, "Внимание");
    EXPECT_EQ(Script.InputPrompts, (std::vector<std::string>{"Ohr"}));
    for (int h = 0; h < 4; ++h)
        EXPECT_TRUE(Folder.Exists("Bmp/Ohr_" + std::to_string(h) + ".bmp")) << h;
    // Kind 2 has four frames, so no fifth bitmap is written.
    EXPECT_FALSE(Folder.Exists("Bmp/Ohr_4.bmp"));
    EXPECT_EQ(ImageKeys("Bmp/Ohr.iml"),
              (std::vector<std::string>{"Image0=Bmp\\Ohr_0.bmp", "Image1=Bmp\\Ohr_1.bmp",
                                        "Image2=Bmp\\Ohr_2.bmp", "Image3=Bmp\\Ohr_3.bmp"}));
    TFastIniFile set(Folder.File("Bmp/Ohr.iml"));
    EXPECT_EQ(set.ReadInteger("Info", "Type", 239), 2);
    EXPECT_TRUE(set.ReadBool("PictureList", "Transparent", false));
    EXPECT_TRUE(form->CheckBoxTransparent->isChecked());
    EXPECT_EQ(form->Frames[3]->FileName(), "Bmp\\Ohr_3.bmp");
    const QImage bitmap(QString::fromStdString(Folder.File("Bmp/Ohr_0.bmp")));
    EXPECT_EQ(bitmap.size(), QSize(32, 32));
    // The exported bitmap matches picture 0 of the main window's ImageListOhr at the same pixel.
    EXPECT_EQ(bitmap.pixel(5, 16), lists.Get("ImageListOhr", 4).Picture(0).toImage().pixel(5, 16));
    QCoreApplication::processEvents();
    SaveScreenshot(*form, "pict_mngr_exported");

    // Again: the existing set is named and No stops before anything is written.
    const std::string before = Folder.Read("Bmp/Ohr.iml");
    Folder.Write("Bmp/Ohr_0.bmp", "old");
    // Yes answers the export question and No answers the question about the existing Bmp\Ohr, so
    // questions 1 and 2 are added and nothing is written.
    Script.AskAnswers = {true, false};
    form->ExportClick();
    ASSERT_EQ(Script.Questions.size(), 3u);
    EXPECT_EQ(Script.Questions[2].Text, "Заданный файл существует!...Продолжить?");
    EXPECT_EQ(Script.Questions[2].Title, "Bmp\\Ohr");
    EXPECT_EQ(Folder.Read("Bmp/Ohr_0.bmp"), "old");
    EXPECT_EQ(Folder.Read("Bmp/Ohr.iml"), before);

    // A name that leaves the folder is refused.
    Script.AskAnswers = {};
    // With AskAnswers empty the confirmation is answered yes; the name ../Ohr is then refused with
    // a message titled by it, and nothing lands above Bmp.
    Script.InputAnswers = {"../Ohr"};
    form->ExportClick();
    ASSERT_EQ(Script.Messages.size(), 1u);
    EXPECT_EQ(Script.Messages[0].Title, "../Ohr");
    EXPECT_FALSE(Folder.Exists("Ohr.iml"));
    EXPECT_FALSE(Folder.Exists("Ohr_0.bmp"));
}

// Built-in pictures of a test: one transparent list with the pictures given.
class OneKindPictures : public IBuiltInPictures {
public:
    // Records each request and returns the same list whatever kind or count is asked.
    const PixmapImageList* KindPictureList(int kind, int count) override {
        Asked.push_back({kind, count});
        return &List;
    }
    PixmapImageList List;
    std::vector<std::pair<int, int>> Asked;
};

TEST_F(PictMngrTest, ExportedTransparentPicturesGetTheMagentaBackground) {
    OneKindPictures pictures;
    // The export turns Transparent on for this list with Tag 1, even though the box is cleared
    // below.
    pictures.List.Tag = 1;
    pictures.List.SetSize(8, 8);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 200));
    picture.setPixel(0, 7, qRgb(1, 2, 3));
    for (int h = 0; h < 3; ++h) // one more than the kind's frames
        pictures.List.AddMasked(picture, QColor(1, 2, 3));
    SetBuiltInPictures(&pictures);
    auto form = Manager(1);
    form->CheckBoxTransparent->setChecked(false);
    Script.InputAnswers = {"Датчик"};
    form->ExportClick();
    SetBuiltInPictures(nullptr);
    // Kind 1 asks for its list once, with count 2, its number of frames.
    EXPECT_EQ(pictures.Asked, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(form->CheckBoxTransparent->isChecked());
    const QImage bitmap(QString::fromStdString(Folder.File("Bmp/Датчик_0.bmp")));
    // The masked pixel is written as magenta 0xFF00FF, while an unmasked pixel keeps
    // qRgb(0,0,200), which is 0x0000C8.
    EXPECT_EQ(bitmap.pixel(0, 7) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(bitmap.pixel(4, 4) & 0xFFFFFF, 0x0000C8u);
    EXPECT_TRUE(Folder.Exists("Bmp/Датчик_2.bmp")); // saved, shown nowhere
    EXPECT_EQ(ImageKeys("Bmp/Датчик.iml"),
              (std::vector<std::string>{"Image0=Bmp\\Датчик_0.bmp", "Image1=Bmp\\Датчик_1.bmp"}));
}

TEST_F(PictMngrTest, PropertiesButtonOpensTheFieldsSetAtShow) {
    const std::vector<std::string> names = WriteBitmaps(4);
    WriteSet("Bmp/Smoke.iml", names, "", 16);
    std::vector<std::string> seen;
    // RunPictureManager builds the form with OpenAtShow set; show() loads the set and clears the
    // flag.
    RunPictureManager(nullptr, 16, "Bmp\\Smoke.iml", [&](QDialog& dialog) {
        auto& form = static_cast<TFormPictMngr&>(dialog);
        form.Dialogs = Script.Make();
        EXPECT_TRUE(form.OpenAtShow);
        form.show();
        seen = FrameFiles(form);
        EXPECT_FALSE(form.OpenAtShow);
        return 0;
    });
    // Kind 16 has five frames and the set has four pictures, so the last frame stays empty.
    EXPECT_EQ(seen, (std::vector<std::string>{names[0], names[1], names[2], names[3], ""}));
    ASSERT_EQ(Script.Messages.size(), 1u); // five states, four pictures
    EXPECT_EQ(Script.Messages[0].Text, "Недостаточно картинок в файле...");

    // A kind without standard pictures closes at once.
    TFormPictMngr none(nullptr, 24);
    EXPECT_TRUE(none.Frames.empty());
    // With no frames, exec returns Rejected without waiting for the user.
    EXPECT_EQ(none.exec(), QDialog::Rejected);
}

TEST_F(PictMngrTest, TallPicturesMakeTallFrames) {
    WriteBitmap("Bmp/tall.bmp", 40, 100, qRgb(0, 0, 255));
    WriteBitmap("Bmp/low.bmp", 40, 20, qRgb(0, 255, 0));
    WriteSet("tall.iml", {"Bmp\\tall.bmp", "Bmp\\low.bmp", "Bmp\\tall.bmp"}, "", 11);
    auto form = Manager(11);
    form->LoadSet("tall.iml");
    QCoreApplication::processEvents(); // the posted re-layout
    // The 100-pixel picture makes frame 0 126 high, 26 more than the picture. The 20-pixel picture
    // keeps DefaultHeight.
    EXPECT_EQ(form->Frames[0]->height(), 126);
    EXPECT_EQ(form->Frames[1]->height(), TFramePicture::DefaultHeight);
    // Each later frame moves down by the heights of the frames above it.
    EXPECT_EQ(form->Frames[1]->y(), TFormPictMngr::FramesTop + 126);
    EXPECT_EQ(form->Frames[2]->y(), TFormPictMngr::FramesTop + 126 + TFramePicture::DefaultHeight);
    EXPECT_EQ(form->Frames[2]->LabelSize->text(), "40x100");
}
