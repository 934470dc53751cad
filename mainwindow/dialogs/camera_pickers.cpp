/*
 * Builds four small dialog pieces from Qt widgets. TFrameVideoSpeak holds a caption and a one-line
 * tag edit, and the caption follows the talk mode. TFormIVideoTest works on a copy of Cameras: it
 * copies them into Wanted_ on its first show, lets Remove and Remove all shrink that copy, and
 * writes the copy back to Cameras only on OK, so Cancel leaves Cameras untouched. TFormSelVideoCam
 * wraps a tag frame with a hand-centred OK button. TFormSelVSrv is a two-item radio picker whose
 * button ids are the item indexes.
 */
#include "mainwindow/dialogs/camera_pickers.h"

#include "ui/form_placement.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

// Video-tag frame

TFrameVideoSpeak::TFrameVideoSpeak(QWidget* owner) : QFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    Caption_ = new QLabel;
    TagEdit_ = new QLineEdit;
    layout->addWidget(Caption_);
    layout->addWidget(TagEdit_);
    // Sets the caption for the default talk mode, so the caption matches TalkMode_ from the start.
    SetTalkMode(true);
}

void TFrameVideoSpeak::SetTalkMode(bool on) {
    TalkMode_ = on;
    Caption_->setText(on ? "Дополнительные камеры" : "Камера");
}

void TFrameVideoSpeak::ParseVideoTag(const std::string& tag) {
    TagEdit_->setText(QString::fromStdString(tag));
}

// simplified() trims both ends and turns each run of whitespace, line breaks included, into one
// space: "  3  4\n5 " gives "3 4 5".
std::string TFrameVideoSpeak::BuildVideoTag() const {
    // A tag is one line.
    std::string tag = TagEdit_->text().simplified().toStdString();
    return tag;
}

// Camera chooser

TFormIVideoTest::TFormIVideoTest(QWidget* owner) : QDialog(owner) {
    setObjectName("FormIVideoTest");
    setWindowTitle("Видеокамеры сервера \"Интеллект\"");
    ListBox1_ = new QListWidget;
    RemoveButton_ = new QPushButton("Убрать");
    RemoveAllButton_ = new QPushButton("Убрать все");
    OkButton_ = new QPushButton("OK");
    CancelButton_ = new QPushButton("Отмена");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RemoveButton_);
    buttons->addWidget(RemoveAllButton_);
    buttons->addStretch();
    buttons->addWidget(OkButton_);
    buttons->addWidget(CancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1_);
    layout->addLayout(buttons);

    connect(RemoveButton_, &QPushButton::clicked, this, [this] {
        const int row = ListBox1_->currentRow();
        if (row < 0)
            return;
        // The row text is the camera number; a text that is not a positive number leaves the list
        // as it is.
        const int camera = ListBox1_->item(row)->text().toInt();
        if (camera <= 0)
            return;
        // Removes every entry equal to the number, then rebuilds the list from Wanted_.
        std::erase(Wanted_, static_cast<std::uint8_t>(camera));
        ListCameras();
    });
    connect(RemoveAllButton_, &QPushButton::clicked, this, [this] {
        Wanted_.clear();
        ListCameras();
    });
    connect(OkButton_, &QPushButton::clicked, this, [this] {
        // Only OK copies the edited set back; Cancel rejects with Cameras as the caller set them.
        Cameras = Wanted_;
        accept();
    });
    connect(CancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    LoadFormPosition(this);
}

void TFormIVideoTest::showEvent(QShowEvent* event) {
    // Only the first show copies Cameras and extends the caption, so showing the dialog again
    // neither resets the edits nor appends the server text twice.
    if (!Shown_) {
        Shown_ = true;
        Wanted_ = Cameras;
        if (!ServerText_.empty())
            setWindowTitle(windowTitle() + ": " + QString::fromStdString(ServerText_));
        ListCameras();
    }
    QDialog::showEvent(event);
}

void TFormIVideoTest::ListCameras() {
    ListBox1_->clear();
    for (std::uint8_t camera : Wanted_)
        ListBox1_->addItem(QString::number(camera));
}

void TFormIVideoTest::done(int result) {
    // Stores the window position on every close, OK or Cancel.
    SaveFormPosition(this);
    QDialog::done(result);
}

// Camera window of the text dialog

TFormSelVideoCam::TFormSelVideoCam(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSelVideoCam");
    setWindowTitle("Выбор видеокамеры");
    Frame_ = new TFrameVideoSpeak;
    Frame_->setObjectName("FrameVideoSpeak1");
    Panel_ = new QWidget;
    Panel_->setMinimumHeight(40);
    // The OK button is in no layout; it is a plain child of Panel_, and this filter watches the
    // panel for resizes.
    Panel_->installEventFilter(this);
    ButtonOk_ = new QPushButton("OK", Panel_);
    ButtonOk_->setDefault(true);
    ButtonOk_->resize(ButtonOk_->sizeHint());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_, 1);
    layout->addWidget(Panel_);
    connect(ButtonOk_, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 160);
}

bool TFormSelVideoCam::eventFilter(QObject* watched, QEvent* event) {
    // Centres the button in the panel: a 420 by 40 panel and an 80 by 30 button put it at (170,
    // 5).
    if (watched == Panel_ && event->type() == QEvent::Resize)
        ButtonOk_->move((Panel_->width() - ButtonOk_->width()) / 2,
                        (Panel_->height() - ButtonOk_->height()) / 2);
    // Passes every event on, so the filter only moves the button and blocks nothing.
    return QDialog::eventFilter(watched, event);
}

// Server kind picker

TFormSelVSrv::TFormSelVSrv(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSelVSrv");
    setWindowTitle("Выбор видеосервера");
    auto* box = new QGroupBox("Тип видеосервера");
    auto* boxLayout = new QVBoxLayout(box);
    RadioGroup1_ = new QButtonGroup(this);
    const char* const items[] = {"Интеллект (ITV)", "Трал 5 (СМП-Сервис)"};
    // Button ids are the item indexes 0 and 1, which ItemIndex and SetItemIndex use.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(items[i]);
        RadioGroup1_->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    OkButton_ = new QPushButton("ОК");
    OkButton_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(OkButton_, 0, Qt::AlignHCenter);
    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);
}

int TFormSelVSrv::ItemIndex() const {
    // Returns -1 when no button is checked, as before any SetItemIndex.
    return RadioGroup1_->checkedId();
}

void TFormSelVSrv::SetItemIndex(int index) {
    // An index without a button changes nothing.
    if (QAbstractButton* b = RadioGroup1_->button(index))
        b->setChecked(true);
}
