// The text label dialog on live map texts, applied and read back from the saved ".lmp".
#include "mainwindow/dialogs/camera_pickers.h"
#include "mainwindow/dialogs/text_label_dialog.h"
#include "mainwindow/dialogs/text_label_lists.h"
#include "tests/mainwindow_dialogs/dialog_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

// View categories run from 0 to 83, and 84 already yields an empty string.
TEST(TextLabelLists, CommandsAndViewCategories) {
    EXPECT_STREQ(OperatorCommandNames[0], "Аудиозаписи");
    EXPECT_STREQ(OperatorCommandNames[15], "Вид подсказки");
    EXPECT_STREQ(OperatorCommandNames[27], "Просмотр программных имен  объектов");
    EXPECT_STREQ(OperatorCommandNames[39], "Тест-контроль - Выполнить проверку неисправных ПУ");
    EXPECT_EQ(ViewCategoryName(0), "Просмотр объектов на карте без источника информации");
    EXPECT_EQ(ViewCategoryName(83), "Просмотр объектов на карте с интерфейсом ИПЛ (число блоков)");
    EXPECT_EQ(ViewCategoryName(84), "");
    // Latin C and E in 46, 48..51, a Cyrillic С in 47.
    EXPECT_EQ(ViewCategoryName(46), "Просмотр включенных ФЩТ-C");
    EXPECT_EQ(ViewCategoryName(47), "Просмотр выключенных ФЩТ-\u0421");
    EXPECT_EQ(ViewCategoryName(51), "Просмотр включенных ФЩТ-E, не видных по ETHERNET");
    EXPECT_STREQ(TextActionNames[7], "Покзать видеокамеру");
}

class TextLabelTest : public DialogTest {};

// The dialog loads every property of the text. Apply writes them all back at once and emits
// Applied exactly once.
TEST_F(TextLabelTest, OpensWithTheTextAndWritesItBackOnApply) {
    TText& text = AddLiveText("Котельная", 40, 60);
    // Auto size is turned off here so that the set 150×30 shows in the spin boxes and the new size
    // is applied.
    text.Label()->SetAutoSize(false);
    text.Label()->resize(150, 30);
    text.Label()->SetAlignment(TMapLabel::AlignCenter);
    text.Label()->SetLayout(TMapLabel::LayoutBottom);
    text.Visible = false;
    text.SetProgName("Boiler");
    text.MapIndex = 0;
    TFormLabSetup dialog(&Owner, text, Map);
    int applied = 0;
    QObject::connect(&dialog, &TFormLabSetup::Applied, [&] { ++applied; });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Параметры текста");
    EXPECT_EQ(dialog.PageControl()->tabText(0), "Отображение   ");
    EXPECT_EQ(dialog.EditCaption->text(), "Котельная");
    EXPECT_EQ(dialog.UpDownWidth->value(), 150);
    EXPECT_EQ(dialog.UpDownLeft->value(), 40);
    EXPECT_TRUE(dialog.CheckBoxUnVisible->isChecked());
    // Centred alignment is radio button 2. Button 1 is right alignment, which the file stores as
    // 1.
    EXPECT_TRUE(dialog.RadioGroupAlignment->button(2)->isChecked());
    // The combos hold the two map pages, 40 windows and the 84 view categories. Only the combo for
    // the chosen action is shown, so with action 0 the pages combo is hidden.
    EXPECT_EQ(dialog.ComboBoxMaps->count(), 2);
    EXPECT_EQ(dialog.ComboBoxWindows->count(), 40);
    EXPECT_EQ(dialog.ComboBoxView->count(), 84);
    EXPECT_TRUE(dialog.RadioGroupAction->button(0)->isChecked());
    EXPECT_TRUE(dialog.ComboBoxMaps->isHidden());

    dialog.EditCaption->setText("Котельная №2");
    dialog.CheckBoxTransparent->setChecked(true);
    dialog.CheckBoxWordWrap->setChecked(true);
    dialog.CheckBoxUnVisible->setChecked(false);
    dialog.UpDownWidth->setValue(200);
    dialog.UpDownHeight->setValue(44);
    dialog.UpDownLeft->setValue(300);
    dialog.UpDownTop->setValue(120);
    dialog.RadioGroupAlignment->button(1)->click();
    dialog.RadioGroupLayout->button(1)->click();
    dialog.EditProgName->setText("Boiler2");
    dialog.RadioGroupAction->button(TextActionShowWindow)->click();
    EXPECT_FALSE(dialog.ComboBoxWindows->isHidden());
    EXPECT_TRUE(dialog.ComboBoxMaps->isHidden());
    // The combo index, 15 here, becomes ActionParam.
    dialog.ComboBoxWindows->setCurrentIndex(15);
    SaveScreenshot(dialog, "text_label_dialog");
    dialog.ButtonApply->click();
    EXPECT_EQ(applied, 1);

    const TMapLabel& label = *text.Label();
    EXPECT_EQ(label.Caption(), "Котельная №2"); // not "Новый текст...": the caption stays
    EXPECT_TRUE(label.Transparent());
    EXPECT_TRUE(label.WordWrap());
    // The geometry comes straight from the four spin boxes because auto size is off.
    EXPECT_EQ(label.geometry(), QRect(300, 120, 200, 44));
    EXPECT_EQ(label.Alignment(), TMapLabel::AlignRight);
    EXPECT_EQ(label.Layout(), TMapLabel::LayoutCenter);
    // Clearing the "invisible" box makes Visible true.
    EXPECT_TRUE(text.Visible);
    EXPECT_EQ(text.GetProgName(), "Boiler2");
    EXPECT_EQ(text.Action, TextActionShowWindow);
    EXPECT_EQ(text.ActionParam, 15);

    // "Отмена" after "Применить" keeps what was applied.
    dialog.EditCaption->setText("не применено");
    // Cancel rejects the dialog without undoing the earlier Apply, and the unapplied caption edit
    // is dropped.
    dialog.ButtonCancel->click();
    EXPECT_EQ(label.Caption(), "Котельная №2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The fields are read back from the saved file, not from the live label.
    const DialogMap loaded = SaveAndReload("texts.lmp");
    ASSERT_EQ(loaded.Texts.size(), 1u);
    const TTextFields& back = loaded.Texts[0];
    EXPECT_EQ(back.Text, "Котельная №2");
    EXPECT_EQ(back.Left, 300);
    EXPECT_EQ(back.Top, 120);
    EXPECT_EQ(back.Width, 200);
    EXPECT_EQ(back.Height, 44);
    // Alignment and layout are stored as their radio-button indexes.
    EXPECT_EQ(back.Alignment, 1);
    EXPECT_EQ(back.Layout, 1);
    EXPECT_TRUE(back.Transparent);
    EXPECT_TRUE(back.WordWrap);
    EXPECT_TRUE(back.Visible);
    EXPECT_EQ(back.ProgName, "Boiler2");
    EXPECT_EQ(back.Action, TextActionShowWindow);
    EXPECT_EQ(back.ActionParam, 15);
    // The dialog stores its position under FormLabSetup.
    EXPECT_TRUE(MainSettingsFile->ValueExists("FormLabSetup", "Left"));
}

// On Apply the placeholder caption "Новый текст..." is replaced by the chosen item's name: the
// page name, the window name, or for a parameter a count asked of the map (item 10 gives "107").
// Any other caption, like "Вход", is kept. An index of -1 keeps the placeholder and stores -1.
TEST_F(TextLabelTest, NewTextTakesThePageNameOrTheCount) {
    struct Row {
        QString Caption;
        int Action;
        int Item;
        QString Expected;
    } rows[] = {
        {"Новый текст...", TextActionGoToPage, 1, "Подвал"},
        {"Вход", TextActionGoToPage, 1, "Вход"},
        {"Новый текст...", TextActionShowWindow, 2, "Журнал температуры"},
        {"Новый текст...", TextActionShowParameter, 10, "107"},
        {"Новый текст...", TextActionGoToPage, -1, "Новый текст..."},
    };
    // Each row uses a fresh text and dialog, so no choice carries over.
    for (const Row& row : rows) {
        TText& text = AddLiveText(row.Caption);
        TFormLabSetup dialog(&Owner, text, Map);
        dialog.RadioGroupAction->button(row.Action)->click();
        QComboBox* list = row.Action == TextActionGoToPage     ? dialog.ComboBoxMaps
                          : row.Action == TextActionShowWindow ? dialog.ComboBoxWindows
                                                               : dialog.ComboBoxView;
        list->setCurrentIndex(row.Item);
        dialog.ButtonApplyClick();
        EXPECT_EQ(text.Label()->Caption(), row.Expected) << row.Action << " " << row.Item;
        EXPECT_EQ(text.ActionParam, row.Item);
    }
    // Only the parameter row asked the map for a count, and it asked for item 10.
    EXPECT_EQ(Map.Counted, (std::vector<std::int32_t>{10}));
}

// Parameter 45 is past the 40 windows, so the combo opens with no item chosen. Applying then
// writes -1 back.
TEST_F(TextLabelTest, ParameterBeyondTheListOpensWithNothingChosen) {
    TText& text = AddLiveText("Окно");
    text.Action = TextActionShowWindow;
    text.ActionParam = 45;
    TFormLabSetup dialog(&Owner, text, Map);
    EXPECT_EQ(dialog.ComboBoxWindows->currentIndex(), -1);
    EXPECT_FALSE(dialog.ComboBoxWindows->isHidden());
    dialog.ButtonApplyClick();
    EXPECT_EQ(text.ActionParam, -1);
}

// A new text has auto size on, so Apply leaves the label's own size and ignores 900×700.
TEST_F(TextLabelTest, AutoSizeIgnoresTheSizeControls) {
    TText& text = AddLiveText("Авто");
    const QSize size = text.Label()->size();
    TFormLabSetup dialog(&Owner, text, Map);
    EXPECT_TRUE(dialog.CheckBoxAutoSize->isChecked());
    dialog.UpDownWidth->setValue(900);
    dialog.UpDownHeight->setValue(700);
    dialog.ButtonApplyClick();
    EXPECT_EQ(text.Label()->size(), size);
}

// Choosing the file through the dialog stores its path relative to the program folder. A name that
// does not point to an existing file is stored as an empty string.
TEST_F(TextLabelTest, ProgramFileMustExist) {
    Folder.Write("prog/run.bas", "PRINT 1\r\n");
    TText& text = AddLiveText("Пуск");
    text.SetBasic("old.bas");
    TFormLabSetup dialog(&Owner, text, Map);
    dialog.RadioGroupAction->button(TextActionRunProgram)->click();
    EXPECT_FALSE(dialog.EditBasic->isHidden());
    EXPECT_FALSE(dialog.ButtonBasic->isHidden());
    OnNextModal([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->windowTitle(), "Открыть программу управления");
        files->selectFile(QString::fromStdString(Folder.File("prog/run.bas")));
        static_cast<QDialog*>(files)->accept();
    });
    dialog.ButtonBasic->click();
    EXPECT_EQ(dialog.EditBasic->text(), "prog/run.bas"); // relative to the program folder
    dialog.ButtonApplyClick();
    EXPECT_EQ(text.GetBasic(), "prog/run.bas");
    dialog.EditBasic->setText("нет.bas");
    dialog.ButtonApplyClick();
    EXPECT_EQ(text.GetBasic(), "");
}

// The proposal is "Text" plus the lowest free number. Names are compared without regard to case,
// over live texts and stored map texts alike. Text1, text2 and TEXT4 are taken, so Text3 is
// proposed.
TEST_F(TextLabelTest, ProgramNameProposal) {
    AddLiveText("a").SetProgName("Text1");
    AddLiveText("b").SetProgName("text2");
    TTextFields plain;
    plain.ProgName = "TEXT4";
    Map.Texts = {plain};
    TText& text = AddLiveText("c");
    TFormLabSetup dialog(&Owner, text, Map);
    dialog.ButtonFillName->click();
    EXPECT_EQ(dialog.EditProgName->text(), "Text3");
}

// Colour and font reach the label as soon as they are chosen, with no Apply. The colour keeps red
// in the low byte: RGB 0x10, 0x20, 0x30 becomes 0x302010. Together the two choices emit MapChanged
// once.
TEST_F(TextLabelTest, ColourAndFontAtOnceCameraOnApply) {
    TText& text = AddLiveText("Камера");
    text.SetVideoTag("Video.Srv1:CamId=3");
    TFormLabSetup dialog(&Owner, text, Map);
    int mapChanged = 0;
    QObject::connect(&dialog, &TFormLabSetup::MapChanged, [&] { ++mapChanged; });

    OnNextModal([](QWidget* modal) {
        auto* colors = qobject_cast<QColorDialog*>(modal);
        ASSERT_NE(colors, nullptr);
        colors->setCurrentColor(QColor(0x10, 0x20, 0x30));
        static_cast<QDialog*>(colors)->accept();
    });
    dialog.ButtonColor->click();
    EXPECT_EQ(text.Label()->Color(), 0x302010u);

    OnNextModal([](QWidget* modal) {
        auto* fonts = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(fonts, nullptr);
        QFont font("DejaVu Sans", 20);
        font.setItalic(true);
        fonts->setCurrentFont(font);
        static_cast<QDialog*>(fonts)->accept();
    });
    dialog.ButtonFont->click();
    EXPECT_EQ(text.Label()->FontSize(), 20);
    EXPECT_TRUE(text.Label()->Italic());
    EXPECT_EQ(mapChanged, 1);

    // The camera picker opens with speaking off and is filled from the text's current tag. Its
    // result waits in PendingVideoTag until the dialog applies.
    dialog.RadioGroupAction->button(TextActionShowCamera)->click();
    EXPECT_FALSE(dialog.BitBtnVideoCamera->isHidden());
    bool talkMode = true;
    OnNextModal([&](QWidget* modal) {
        auto* picker = qobject_cast<TFormSelVideoCam*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), "Выбор видеокамеры");
        talkMode = picker->FrameVideoSpeak1()->TalkMode();
        EXPECT_EQ(picker->FrameVideoSpeak1()->BuildVideoTag(), "Video.Srv1:CamId=3");
        picker->FrameVideoSpeak1()->ParseVideoTag("Video.Srv1:CamId=3+5 Size=2");
        SaveScreenshot(*picker, "camera_window");
        picker->ButtonOk()->click();
    });
    dialog.BitBtnVideoCamera->click();
    EXPECT_FALSE(talkMode);
    EXPECT_EQ(dialog.PendingVideoTag(), "Video.Srv1:CamId=3+5 Size=2");
    EXPECT_EQ(text.GetVideoTag(), "Video.Srv1:CamId=3"); // only Apply writes it
    // OK applies the pending tag and the action, then accepts.
    dialog.ButtonOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(text.GetVideoTag(), "Video.Srv1:CamId=3+5 Size=2");
    EXPECT_EQ(text.Action, TextActionShowCamera);

    const DialogMap loaded = SaveAndReload("camera.lmp");
    ASSERT_EQ(loaded.Texts.size(), 1u);
    EXPECT_EQ(loaded.Texts[0].VideoTag, "Video.Srv1:CamId=3+5 Size=2");
    EXPECT_EQ(loaded.Texts[0].Color, 0x302010u);
    EXPECT_EQ(loaded.Texts[0].FontSize, 20);
    EXPECT_TRUE(loaded.Texts[0].Italic);
}
