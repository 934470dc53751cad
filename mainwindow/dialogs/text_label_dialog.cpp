/*
 * Builds and runs the properties dialog of one map text. The constructor lays out five tab pages
 * and connects each button to its handler, then FillControls copies the text and its label into
 * the controls. The dialog works on the live TText through Text_ and on the map host through Map_.
 * The only buffered value is the camera tag, which BitBtnVideoCameraClick keeps in
 * PendingVideoTag_ until ButtonApplyClick writes it. RadioGroupActionClick shows only the
 * parameter control that belongs to the checked click action. Colour and font choices reach the
 * label at once, outside Apply.
 */
#include "mainwindow/dialogs/text_label_dialog.h"

#include "mainwindow/dialogs/camera_pickers.h"
#include "mainwindow/dialogs/dialog_controls.h"
#include "mainwindow/dialogs/free_prog_name.h"
#include "mainwindow/dialogs/map_dialog_host.h"
#include "mainwindow/dialogs/text_label_lists.h"
#include "mainwindow/map_text_label.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/color_value.h"
#include "ui/form_placement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// When Apply runs, a label whose caption is still exactly this text takes its caption from the
// chosen map, window or counted category. Any other caption is kept.
constexpr const char* NewTextCaption = "Новый текст...";

// The path without the program folder in front of it, when it starts with that folder.
std::string RelativeToProgramFolder(const std::string& path) {
    const std::string& folder = ProgramFolder();
    // The comparison is strictly greater, so a path equal to the folder itself comes back whole
    // rather than as an empty string. With a folder of "/a/" the path "/a/p.bas" becomes "p.bas".
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
        return path.substr(folder.size());
    return path;
}

} // namespace

// Widgets are created without a parent and adopted by the layouts they are added to. The tab
// widget and the button row end up in the dialog's own layout, so the dialog owns every control.
TFormLabSetup::TFormLabSetup(QWidget* owner, TText& text, TMapDialogHost& map)
    : QDialog(owner), Text_(text), Map_(map) {
    setObjectName("FormLabSetup");
    setWindowTitle("Параметры текста");

    // "Отображение"
    auto* showPage = new QWidget;
    auto* captionBox = new QGroupBox("Текст");
    EditCaption = new QLineEdit;
    (new QVBoxLayout(captionBox))->addWidget(EditCaption);
    CheckBoxTransparent = new QCheckBox("Прозрачность");
    CheckBoxAutoSize = new QCheckBox("Авторазмер");
    CheckBoxWordWrap = new QCheckBox("Перенос слов");
    CheckBoxUnVisible = new QCheckBox("Не показывать");
    ButtonColor = new QPushButton("Цвет");
    ButtonFont = new QPushButton("Шрифт");
    auto* showLayout = new QVBoxLayout(showPage);
    showLayout->addWidget(captionBox);
    showLayout->addWidget(CheckBoxTransparent);
    showLayout->addWidget(CheckBoxAutoSize);
    showLayout->addWidget(CheckBoxWordWrap);
    showLayout->addWidget(CheckBoxUnVisible);
    auto* lookButtons = new QHBoxLayout;
    lookButtons->addWidget(ButtonColor);
    lookButtons->addWidget(ButtonFont);
    lookButtons->addStretch();
    showLayout->addLayout(lookButtons);
    showLayout->addStretch();

    // "Положение"
    auto* placePage = new QWidget;
    UpDownWidth = MakeUpDown(10, 2000);
    UpDownHeight = MakeUpDown(10, 2000);
    UpDownLeft = MakeUpDown(0, 2000);
    UpDownTop = MakeUpDown(0, 2000);
    auto* placeForm = new QFormLayout(placePage);
    placeForm->addRow("Ширина", UpDownWidth);
    placeForm->addRow("Высота", UpDownHeight);
    placeForm->addRow("По горизонтали", UpDownLeft);
    placeForm->addRow("По вертикали", UpDownTop);

    // "Выравнивание"
    auto* alignPage = new QWidget;
    auto* alignBox = new QGroupBox("По горизонтали");
    RadioGroupAlignment = MakeRadioGroup(this, alignBox, {"Влево", "Вправо", "По центру"});
    auto* layoutBox = new QGroupBox("По вертикали");
    RadioGroupLayout = MakeRadioGroup(this, layoutBox, {"По вверху", "По центру", "По низу"});
    auto* alignLayout = new QHBoxLayout(alignPage);
    alignLayout->addWidget(alignBox);
    alignLayout->addWidget(layoutBox);

    // "Действие"
    auto* actionPage = new QWidget;
    auto* actionBox = new QGroupBox("Действие по нажатию");
    RadioGroupAction = new QButtonGroup(this);
    auto* actionLayout = new QVBoxLayout(actionBox);
    // Each radio's id is its index, so checkedId() is the action code that Text_.Action stores and
    // that the TextAction constants compare against.
    for (std::size_t i = 0; i < TextActionCount; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(TextActionNames[i]));
        RadioGroupAction->addButton(radio, static_cast<int>(i));
        actionLayout->addWidget(radio);
    }
    ComboBoxMaps = new QComboBox;
    ComboBoxWindows = new QComboBox;
    for (const char* name : OperatorCommandNames)
        ComboBoxWindows->addItem(QString::fromUtf8(name));
    EditBasic = new QLineEdit;
    ButtonBasic = new QToolButton;
    ButtonBasic->setText("...");
    ComboBoxView = new QComboBox;
    for (std::size_t i = 0; i < ViewCategoryCount; ++i)
        ComboBoxView->addItem(QString::fromStdString(ViewCategoryName(i)));
    BitBtnVideoCamera = new QPushButton("       Выбор видеокамеры");
    auto* paramLayout = new QVBoxLayout;
    paramLayout->addWidget(ComboBoxMaps);
    paramLayout->addWidget(ComboBoxWindows);
    auto* basicRow = new QHBoxLayout;
    basicRow->addWidget(EditBasic);
    basicRow->addWidget(ButtonBasic);
    paramLayout->addLayout(basicRow);
    paramLayout->addWidget(ComboBoxView);
    paramLayout->addWidget(BitBtnVideoCamera);
    paramLayout->addStretch();
    auto* actionPageLayout = new QHBoxLayout(actionPage);
    actionPageLayout->addWidget(actionBox);
    actionPageLayout->addLayout(paramLayout, 1);

    // "Программа"
    auto* programPage = new QWidget;
    auto* nameBox = new QGroupBox("Имя для программирования");
    EditProgName = new QLineEdit;
    // One byte of the text's program-name buffer is left over, the same bound ButtonApplyClick
    // passes to Utf8Truncate. setMaxLength counts characters, so the byte length is only bounded
    // by that truncation.
    EditProgName->setMaxLength(static_cast<int>(TText::ProgNameSize - 1));
    ButtonFillName = new QPushButton("Назначить");
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->addWidget(EditProgName);
    nameRow->addWidget(ButtonFillName);
    auto* programLayout = new QVBoxLayout(programPage);
    programLayout->addWidget(nameBox);
    programLayout->addStretch();

    Pages_ = new QTabWidget;
    Pages_->addTab(showPage, "Отображение   ");
    Pages_->addTab(placePage, "Положение  ");
    Pages_->addTab(alignPage, "Выравнивание");
    Pages_->addTab(actionPage, "Действие");
    Pages_->addTab(programPage, "Программа   ");

    ButtonOK = new QPushButton("OK");
    ButtonCancel = new QPushButton("Отмена");
    ButtonApply = new QPushButton("Применить");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages_);
    layout->addLayout(buttons);

    // OK applies first and then closes. Apply followed by Cancel therefore keeps what was applied.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        ButtonApplyClick();
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonApply, &QPushButton::clicked, this, &TFormLabSetup::ButtonApplyClick);
    // The clicked id is ignored, because RadioGroupActionClick reads checkedId itself.
    connect(RadioGroupAction, &QButtonGroup::idClicked, this, [this](int) { RadioGroupActionClick(); });
    connect(ButtonColor, &QPushButton::clicked, this, &TFormLabSetup::ButtonColorClick);
    connect(ButtonFont, &QPushButton::clicked, this, &TFormLabSetup::ButtonFontClick);
    connect(ButtonFillName, &QPushButton::clicked, this, &TFormLabSetup::ButtonFillNameClick);
    connect(ButtonBasic, &QToolButton::clicked, this, &TFormLabSetup::ButtonBasicClick);
    connect(BitBtnVideoCamera, &QPushButton::clicked, this, &TFormLabSetup::BitBtnVideoCameraClick);

    // The saved position is restored before the controls are filled. done saves it again on every
    // way of closing.
    LoadFormPosition(this);
    FillControls();
}

// Runs once, from the constructor. Label fields are read only when the text has a label; the
// program name, visibility, action and camera tag are read in any case.
void TFormLabSetup::FillControls() {
    const TMapLabel* label = Text_.Label();
    if (label) {
        EditCaption->setText(label->Caption());
        CheckBoxTransparent->setChecked(label->Transparent());
        CheckBoxAutoSize->setChecked(label->AutoSize());
        CheckRadio(RadioGroupAlignment, label->Alignment());
        CheckRadio(RadioGroupLayout, label->Layout());
        UpDownWidth->setValue(static_cast<std::int16_t>(label->width()));
        UpDownHeight->setValue(static_cast<std::int16_t>(label->height()));
        CheckBoxWordWrap->setChecked(label->WordWrap());
        UpDownLeft->setValue(static_cast<std::int16_t>(label->x()));
        UpDownTop->setValue(static_cast<std::int16_t>(label->y()));
    }
    EditProgName->setText(QString::fromStdString(Text_.GetProgName()));
    CheckBoxUnVisible->setChecked(!Text_.Visible);

    // The maps list is filled here from the host. Its index is the page index that the go-to-page
    // action stores as ActionParam.
    for (const std::string& name : Map_.MapPageNames())
        ComboBoxMaps->addItem(QString::fromStdString(name));
    // All three parameter lists start with nothing chosen. select applies the stored ActionParam
    // only when it is a valid index, so a parameter of 5 in a list of 3 leaves the list empty.
    ComboBoxMaps->setCurrentIndex(-1);
    ComboBoxWindows->setCurrentIndex(-1);
    ComboBoxView->setCurrentIndex(-1);
    const std::int32_t action = Text_.Action;
    const std::int32_t param = Text_.ActionParam;
    const auto select = [param](QComboBox* box) {
        if (param >= 0 && param < box->count())
            box->setCurrentIndex(param);
    };
    // Only the list of the stored action receives ActionParam; the others stay unselected.
    if (action == TextActionGoToPage)
        select(ComboBoxMaps);
    else if (action == TextActionShowWindow)
        select(ComboBoxWindows);
    else if (action == TextActionShowParameter)
        select(ComboBoxView);
    else if (action == TextActionRunProgram && !Text_.GetBasic().empty())
        EditBasic->setText(QString::fromStdString(Text_.GetBasic()));

    // The picker edits this copy, and the text keeps its own tag until Apply runs with the camera
    // action.
    PendingVideoTag_ = Text_.GetVideoTag();
    CheckRadio(RadioGroupAction, action);
    // idClicked reports user clicks only, so the parameter controls' visibility is set here
    // directly after the radio is checked.
    RadioGroupActionClick();
}

// With no radio checked, checkedId is -1 and every parameter control is hidden.
void TFormLabSetup::RadioGroupActionClick() {
    const int action = RadioGroupAction->checkedId();
    ComboBoxMaps->setVisible(action == TextActionGoToPage);
    ComboBoxWindows->setVisible(action == TextActionShowWindow);
    EditBasic->setVisible(action == TextActionRunProgram);
    ButtonBasic->setVisible(action == TextActionRunProgram);
    ComboBoxView->setVisible(action == TextActionShowParameter);
    BitBtnVideoCamera->setVisible(action == TextActionShowCamera);
}

// Writes the controls into the live text and its label, then emits Applied. Without a label
// nothing at all is written, not even the program name or the action.
void TFormLabSetup::ButtonApplyClick() {
    TMapLabel* label = Text_.Label();
    if (!label)
        return;
    label->SetCaption(EditCaption->text());
    label->SetTransparent(CheckBoxTransparent->isChecked());
    label->SetAutoSize(CheckBoxAutoSize->isChecked());
    // checkedId is -1 when no button is checked, and max turns that into the first choice, 0.
    label->SetAlignment(std::max(RadioGroupAlignment->checkedId(), 0));
    label->SetLayout(std::max(RadioGroupLayout->checkedId(), 0));
    label->SetWordWrap(CheckBoxWordWrap->isChecked());
    // With auto size on, the width and height controls are ignored and the label keeps its own
    // size.
    if (!label->AutoSize())
        label->resize(static_cast<std::int16_t>(UpDownWidth->value()),
                      static_cast<std::int16_t>(UpDownHeight->value()));
    Text_.SetProgName(Utf8Truncate(EditProgName->text().toStdString(), TText::ProgNameSize - 1));
    label->move(static_cast<std::int16_t>(UpDownLeft->value()),
                static_cast<std::int16_t>(UpDownTop->value()));
    Text_.Visible = !CheckBoxUnVisible->isChecked();
    const int action = std::max(RadioGroupAction->checkedId(), 0);
    Text_.Action = action;

    // Tested after SetCaption above, so it sees the caption just typed. Only a label still
    // carrying the new-text caption gets an automatic caption.
    const bool newText = label->Caption() == QString::fromUtf8(NewTextCaption);
    switch (action) {
    case TextActionGoToPage:
        // currentIndex is -1 when nothing is chosen. That -1 is stored as ActionParam, and the
        // caption is left alone.
        Text_.ActionParam = ComboBoxMaps->currentIndex();
        if (Text_.ActionParam >= 0 && newText)
            label->SetCaption(ComboBoxMaps->currentText());
        break;
    case TextActionShowWindow:
        Text_.ActionParam = ComboBoxWindows->currentIndex();
        if (Text_.ActionParam >= 0 && newText)
            label->SetCaption(ComboBoxWindows->currentText());
        break;
    case TextActionRunProgram: {
        const std::string name = EditBasic->text().toStdString();
        // The name is kept only when the path MakeProgramPath builds names an existing file. An
        // empty or missing name stores an empty program, and ActionParam keeps its old value for
        // this action.
        if (!name.empty() && FileExists(MakeProgramPath(name)))
            Text_.SetBasic(Utf8Truncate(name, TText::BasicSize - 1));
        else
            Text_.SetBasic("");
        break;
    }
    case TextActionShowParameter:
        Text_.ActionParam = ComboBoxView->currentIndex();
        if (Text_.ActionParam >= 0 && newText)
            label->SetCaption(QString::number(Map_.CountObjectsInCategory(Text_.ActionParam)));
        break;
    case TextActionShowCamera:
        // The camera choice reaches the text only here. Picking a camera and then applying with
        // another action leaves the text's tag as it was.
        Text_.SetVideoTag(Utf8Truncate(PendingVideoTag_, TText::VideoTagSize - 1));
        break;
    default:
        break;
    }
    emit Applied();
}

void TFormLabSetup::ButtonColorClick() {
    TMapLabel* label = Text_.Label();
    if (!label)
        return;
    // The colour goes to the label immediately, before Apply or Cancel. A cancelled colour dialog
    // returns an invalid colour and changes nothing, but the label is repainted either way.
    const QColor chosen =
        QColorDialog::getColor(ColorValueToQColor(static_cast<std::int32_t>(label->Color())), this, QString(),
                               QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        label->SetColor(static_cast<std::uint32_t>(QColorToColorValue(chosen)));
    label->update();
}

void TFormLabSetup::ButtonFontClick() {
    TMapLabel* label = Text_.Label();
    if (!label)
        return;
    bool ok = false;
    // A cancelled font dialog leaves ok false. The chosen font is set on the label at once, and
    // MapChanged tells the owner without waiting for Applied.
    const QFont font =
        QFontDialog::getFont(&ok, label->font(), this, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return;
    label->SetChosenFont(font);
    emit MapChanged();
}

void TFormLabSetup::ButtonFillNameClick() {
    // The program names of all map texts count as taken. The first free name built on "Text" only
    // fills the edit; it is written by Apply.
    std::vector<std::string> taken;
    for (const TTextFields& text : Map_.MapTextList())
        taken.push_back(text.ProgName);
    EditProgName->setText(QString::fromStdString(FirstFreeProgName("Text", taken)));
}

void TFormLabSetup::ButtonBasicClick() {
    // The dialog starts in the program folder and accepts only an existing file. The path is
    // stored relative to that folder when it lies inside it, otherwise whole, and Apply checks it
    // again through MakeProgramPath.
    QFileDialog dialog(this, "Открыть программу управления", QString::fromStdString(ProgramFolder()),
                       "Программа управления (*.bas)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("bas");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    EditBasic->setText(
        QString::fromStdString(RelativeToProgramFolder(dialog.selectedFiles().first().toStdString())));
}

void TFormLabSetup::BitBtnVideoCameraClick() {
    TFormSelVideoCam picker(this);
    // Talk mode is switched off before the tag is parsed, and the picker starts from the pending
    // tag. A cancelled picker leaves the pending tag untouched.
    picker.FrameVideoSpeak1()->SetTalkMode(false);
    picker.FrameVideoSpeak1()->ParseVideoTag(PendingVideoTag_);
    if (picker.exec() == QDialog::Accepted)
        PendingVideoTag_ = picker.FrameVideoSpeak1()->BuildVideoTag();
}

// Accept and reject both pass through done, so the position is saved here once for every close.
void TFormLabSetup::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}
