/*
 * Edits one access key record in three tabs: the key code with its owner's name, the organisation
 * with the access group, and the photo. LoadRecord fills the widgets from a record. EditKeyChange
 * checks the typed code's CRC on every edit and enables OK only for a good one, and ButtonOKClick
 * copies the widgets back into KeyRecord. EditAccessKey runs the dialog modally and commits the
 * record only when it is accepted and TmCodes.Add succeeds. LabelFoto's text holds the photo's
 * path relative to the program folder.
 */
#include "mainwindow/keys/form_tm_editor.h"

#include "core/keys/key_groups.h"
#include "core/keys/touch_keys_registry.h"
#include "mainwindow/keys/key_holder_card.h"
#include "mainwindow/keys/key_lists.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "ui/form_placement.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QPushButton* Button(QWidget* parent, QBoxLayout* layout, const char* caption, const char* name) {
    auto* button = new QPushButton(Text(caption), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// Returns the group's inner layout, so widgets added to it sit inside the frame.
QVBoxLayout* GroupColumn(QWidget* page, QVBoxLayout* pageLayout, const char* caption) {
    auto* group = new QGroupBox(Text(caption), page);
    pageLayout->addWidget(group);
    return new QVBoxLayout(group);
}

} // namespace

TFormTmEditor::TFormTmEditor(QWidget* owner) : QDialog(owner) {
    setObjectName("FormTmEditor");
    setWindowTitle(Text("Ключ доступа"));
    KeyRecord.Clear();
    // The picker is a replaceable callback; SetFotoClick passes it a start path and treats an
    // empty result as a cancel.
    ChoosePicture = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, QString(), start,
                                            Text("Рисунки (*.bmp *.jpg *.jpeg *.png);;Все файлы (*)"));
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl1");

    // The pages start without a parent; addTab hands them to the tab widget.
    auto* keyPage = new QWidget;
    auto* keyLayout = new QVBoxLayout(keyPage);
    QVBoxLayout* keyGroup = GroupColumn(keyPage, keyLayout, "Ключ \"Touch Memory\"");
    auto* keyRow = new QHBoxLayout;
    EditKey = new QLineEdit(keyPage);
    EditKey->setObjectName("EditKey");
    // 16 characters, the length of the sample key shown below.
    EditKey->setMaxLength(16);
    LED1 = new QLabel(keyPage);
    LED1->setObjectName("LED1");
    LED1->setFixedSize(16, 16);
    keyRow->addWidget(EditKey);
    keyRow->addWidget(LED1);
    keyGroup->addLayout(keyRow);
    auto* label1 = new QLabel(Text("Пример ввода ключа:"), keyPage);
    label1->setObjectName("Label1");
    auto* label2 = new QLabel("D4100E17A7E93C01", keyPage);
    label2->setObjectName("Label2");
    QFont sample("Tahoma");
    sample.setPixelSize(16);
    sample.setBold(true);
    label2->setFont(sample);
    keyGroup->addWidget(label1);
    keyGroup->addWidget(label2);
    QVBoxLayout* nameGroup = GroupColumn(keyPage, keyLayout, "ФИО владельца");
    EditName = new QLineEdit(keyPage);
    EditName->setObjectName("EditName");
    nameGroup->addWidget(EditName);
    PageControl->addTab(keyPage, Text("Ключ"));

    auto* orgPage = new QWidget;
    auto* orgLayout = new QVBoxLayout(orgPage);
    QVBoxLayout* orgGroup = GroupColumn(orgPage, orgLayout, "Организация");
    ComboBoxOrg = new QComboBox(orgPage);
    ComboBoxOrg->setObjectName("ComboBoxOrg");
    ComboBoxOrg->setEditable(true);
    ComboBoxOrg->setInsertPolicy(QComboBox::NoInsert);
    orgGroup->addWidget(ComboBoxOrg);
    QVBoxLayout* grpGroup = GroupColumn(orgPage, orgLayout, "Группа доступа");
    ListBoxGrp = new QListWidget(orgPage);
    ListBoxGrp->setObjectName("ListBoxGrp");
    grpGroup->addWidget(ListBoxGrp);
    PageControl->addTab(orgPage, Text("Организация"));

    auto* fotoPage = new QWidget;
    auto* fotoLayout = new QVBoxLayout(fotoPage);
    ImageFoto = new QLabel(fotoPage);
    ImageFoto->setObjectName("ImageFoto");
    ImageFoto->setScaledContents(true);
    ImageFoto->setMinimumSize(160, 200);
    // The image stays hidden until ShowPhoto gives it a picture.
    ImageFoto->setVisible(false);
    LabelFoto = new QLabel(fotoPage);
    LabelFoto->setObjectName("LabelFoto");
    fotoLayout->addWidget(ImageFoto, 1);
    fotoLayout->addWidget(LabelFoto);
    auto* fotoButtons = new QHBoxLayout;
    fotoLayout->addLayout(fotoButtons);
    auto* fotoMore = new QHBoxLayout;
    fotoLayout->addLayout(fotoMore);
    ButtonSetFoto = Button(fotoPage, fotoButtons, "Назначить фотографию", "ButtonSetFoto");
    ButtonDeleteFoto = Button(fotoPage, fotoButtons, "Удалить фотографию", "ButtonDeleteFoto");
    ButtonShowCard = Button(fotoPage, fotoMore, "Окно фотографии", "ButtonShowCard");
    ButtonHideCard = Button(fotoPage, fotoMore, "Убрать фотографию", "ButtonHideCard");
    PageControl->addTab(fotoPage, Text("Фотография"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonOK = Button(this, buttons, "OK", "ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = Button(this, buttons, "Отмена", "ButtonCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    connect(EditKey, &QLineEdit::textChanged, this, [this] { EditKeyChange(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        ButtonOKClick();
        accept();
    });
    // Cancel also copies the widgets into KeyRecord; EditAccessKey ignores it because exec does
    // not return Accepted.
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        ButtonOKClick();
        reject();
    });
    connect(ButtonSetFoto, &QPushButton::clicked, this, [this] { SetFotoClick(); });
    connect(ButtonDeleteFoto, &QPushButton::clicked, this, [this] { DeleteFotoClick(); });
    connect(ButtonShowCard, &QPushButton::clicked, this, [this] {
        // Copies the widgets first, so the card shows the record as it is being edited, photo path
        // included.
        ButtonOKClick();
        ShowUserFoto(KeyRecord);
    });
    connect(ButtonHideCard, &QPushButton::clicked, this, [] { HideUserFoto(); });

    // The position is restored here and saved in done(), which every accept and reject passes
    // through.
    LoadFormPosition(this);
    PageControl->setCurrentIndex(0);
    for (int group = 0; group < 8; ++group)
        ListBoxGrp->addItem(QString::fromStdString(GetKeyGroupName(group)));
    // Runs the check once so the LED and OK match the empty key field from the start.
    EditKeyChange();
}

TFormTmEditor::~TFormTmEditor() = default;

void TFormTmEditor::done(int result) {
    SaveFormPosition(this);
    QDialog::done(result);
}

void TFormTmEditor::LoadRecord(const TMCODE& record) {
    ComboBoxOrg->clear();
    // The organisation choices are rebuilt from the registry on each load. The record's own Org
    // goes in as edit text, so it need not be in the list.
    for (const std::string& org : RegistryOrganisations(TmCodes))
        ComboBoxOrg->addItem(QString::fromStdString(org));
    KeyRecord = record;
    // A code with a bad CRC shows as an empty field rather than as its digits.
    EditKey->setText(record.CrcOk() ? QString::fromStdString(record.CodeText()) : QString());
    EditName->setText(QString::fromStdString(record.Name));
    ComboBoxOrg->setEditText(QString::fromStdString(record.Org));
    // A group of 255, or any other group past the list, leaves no row selected.
    ListBoxGrp->setCurrentRow(record.Group < ListBoxGrp->count() ? record.Group : -1);
    // When the photo file is missing, LabelFoto keeps its earlier text; on a fresh dialog that is
    // empty, so OK then stores an empty Foto.
    if (!record.Foto.empty() && FileExists(MakeProgramPath(record.Foto)))
        ShowPhoto(QString::fromStdString(record.Foto));
    // Called directly because setText emits textChanged only when the text actually changes.
    EditKeyChange();
}

void TFormTmEditor::EditKeyChange() {
    // A scratch record parses the text, so KeyRecord is untouched until ButtonOKClick.
    TMCODE scratch;
    scratch.SetCodeText(EditKey->text().toStdString());
    const bool good = scratch.CrcOk();
    LED1->setProperty("lit", good);
    LED1->setStyleSheet(good ? "background: lime; border-radius: 8px;"
                             : "background: red; border-radius: 8px;");
    LED1->setToolTip(Text(good ? "Ключ введен без ошибок..." : "Ошибка в цифрах ключа..."));
    ButtonOK->setEnabled(good);
}

void TFormTmEditor::ButtonOKClick() {
    KeyRecord.SetCodeText(EditKey->text().toStdString());
    // Each text is cut by Utf8Truncate to one below its field's size.
    KeyRecord.Name = Utf8Truncate(EditName->text().toStdString(), TMCODE::NameSize - 1);
    KeyRecord.Org = Utf8Truncate(ComboBoxOrg->currentText().toStdString(), TMCODE::OrgSize - 1);
    KeyRecord.Foto = Utf8Truncate(LabelFoto->text().toStdString(), TMCODE::FotoSize - 1);
    const int row = ListBoxGrp->currentRow();
    // No selected row stores 255, which LoadRecord turns back into no selection.
    KeyRecord.Group = row >= 0 ? static_cast<std::uint8_t>(row) : 255;
}

void TFormTmEditor::SetFotoClick() {
    // The file dialog opens at the current photo's full path, or at its default place when there
    // is none.
    const QString start = LabelFoto->text().isEmpty()
                              ? QString()
                              : QString::fromStdString(MakeProgramPath(LabelFoto->text().toStdString()));
    const QString chosen = ChoosePicture(start);
    if (chosen.isEmpty())
        return;
    const auto stored = AssignPhotoFile(chosen.toStdString());
    // When AssignPhotoFile gives no stored path, the previous photo stays.
    if (!stored)
        return;
    ShowPhoto(QString::fromStdString(*stored));
}

void TFormTmEditor::DeleteFotoClick() {
    ImageFoto->setVisible(false);
    // Clearing LabelFoto empties Foto at the next ButtonOKClick; the photo file itself is not
    // touched.
    ImageFoto->clear();
    LabelFoto->clear();
}

void TFormTmEditor::ShowPhoto(const QString& storedPath) {
    LabelFoto->setText(storedPath);
    // LabelFoto keeps the relative path that goes into the record; only the pixmap is loaded from
    // the full path.
    ImageFoto->setPixmap(QPixmap(QString::fromStdString(MakeProgramPath(storedPath.toStdString()))));
    ImageFoto->setVisible(true);
}

// The dialog lives on the stack for one exec. record changes only after acceptance and a
// successful TmCodes.Add; when Add returns false, record stays as it was.
bool EditAccessKey(QWidget* owner, TMCODE& record) {
    TFormTmEditor editor(owner);
    editor.LoadRecord(record);
    if (editor.exec() != QDialog::Accepted)
        return false;
    if (!TmCodes.Add(editor.KeyRecord))
        return false;
    record = editor.KeyRecord;
    return true;
}
