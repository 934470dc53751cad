// The settings dialog's pages without a tab: "Сотовая связь" (the GSM modem and the SMS subscribers, whose
// records change at once) and "Оповещение" (the passenger announcement and its recording).
#include "mainwindow/settings/form_setup.h"

#include "audio/wave_recorder.h"
#include "mainwindow/settings/setup_editors.h"
#include "mainwindow/settings/setup_lists.h"
#include "mainwindow/settings/setup_services.h"
#include "platform/clock.h"
#include "platform/file_replace.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "remote/abonents.h"
#include "remote/sms/sms_thread.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Maximum message length; longer text is cut to its first 160 characters.
constexpr int MessageLimit = 160;
// Style of the round 16×16 modem lamp.
constexpr const char* LampStyleOn = "background: lime; border-radius: 8px;";
constexpr const char* LampStyleOff = "background: red; border-radius: 8px;";
constexpr const char* TimeStyleRecording = "color: rgb(0, 255, 0);";
constexpr const char* TimeStyleStopped = "color: rgb(0, 128, 64);";

// Creates a named push button owned by parent and appends it to layout.
QPushButton* Button(QWidget* parent, QBoxLayout* layout, const char* caption, const char* name) {
    auto* button = new QPushButton(QText(caption), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// Unlike the tool buttons on the general pages, this one is also appended to layout.
QToolButton* SpeedButton(QWidget* parent, QBoxLayout* layout, const char* text, const char* hint,
                         const char* name) {
    auto* button = new QToolButton(parent);
    button->setText(QText(text));
    button->setToolTip(QText(hint));
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

} // namespace

// Builds the phone and announcement pages. The timer started at the end ticks every second for as
// long as the dialog exists.
void TFormSetup::BuildPhonePages() {
    // Page 13.
    QGroupBox* phone = Builder_.Group(13, "", "Настройка телефона");
    QWidget* page13 = phone->parentWidget();
    auto* phoneForm = static_cast<QFormLayout*>(phone->layout());
    ComboSmsPort = new QComboBox(page13);
    ComboSmsPort->setObjectName("ComboSmsPort");
    ComboSmsPort->addItems({"COM1", "COM2", "COM3", "COM4"});
    phoneForm->insertRow(0, QText("Порт"), ComboSmsPort);
    auto* model = new QComboBox(page13);
    model->setObjectName("ComboSmsModel");
    model->addItem("Siemens");
    phoneForm->addRow(QText("Модель"), model);
    LampSms = new QLabel(page13);
    LampSms->setObjectName("LampSms");
    LampSms->setFixedSize(16, 16);
    LampSms->setStyleSheet(LampStyleOff);
    phoneForm->addRow(LampSms);

    QVBoxLayout* column13 = Builder_.Column(13);
    auto* listRow = new QHBoxLayout;
    ListAbonents = new QListWidget(page13);
    ListAbonents->setObjectName("ListAbonents");
    listRow->addWidget(ListAbonents, 1);
    auto* listButtons = new QVBoxLayout;
    connect(Button(page13, listButtons, "&Изменить", "ButtonChangeAbonent"), &QPushButton::clicked, this,
            [this] { ChangeSubscriberClick(); });
    connect(Button(page13, listButtons, "&Удалить", "ButtonDeleteAbonent"), &QPushButton::clicked, this,
            [this] { DeleteSubscriberClick(); });
    connect(Button(page13, listButtons, "&Журнал", "ButtonSmsLog"), &QPushButton::clicked, this,
            [this] { ShowLogWindow("Журнал отсылки SMS сообщений...", "Sms.log"); });
    connect(Button(page13, listButtons, "&Список", "ButtonObjList"), &QPushButton::clicked, this,
            [this] { ObjectListClick(); });
    listButtons->addStretch();
    listRow->addLayout(listButtons);
    column13->addLayout(listRow, 1);
    GroupMessage = new QGroupBox(QText("Сообщение"), page13);
    GroupMessage->setObjectName("GroupMessage");
    auto* message = new QVBoxLayout(GroupMessage);
    MemoMessage = new QPlainTextEdit(GroupMessage);
    MemoMessage->setObjectName("MemoMessage");
    MemoMessage->setFixedHeight(60);
    message->addWidget(MemoMessage);
    auto* sendRow = new QHBoxLayout;
    LabelSmsQueue = new QLabel(GroupMessage);
    LabelSmsQueue->setObjectName("LabelSmsQueue");
    sendRow->addWidget(LabelSmsQueue, 1);
    ButtonBreak = Button(GroupMessage, sendRow, "П&рервать", "ButtonBreak");
    ButtonSend = Button(GroupMessage, sendRow, "&Послать", "ButtonSend");
    // Send starts disabled; UpdateSendButton enables it.
    ButtonSend->setEnabled(false);
    message->addLayout(sendRow);
    column13->addWidget(GroupMessage);
    connect(ListAbonents, &QListWidget::itemDoubleClicked, this, [this] { ChangeSubscriberClick(); });
    connect(ListAbonents, &QListWidget::currentRowChanged, this, [this] { UpdateSendButton(); });
    // Ticking a subscriber sets the AbonentSendEnabled bit in Send, and unticking clears it; other
    // bits are kept. A subscriber without a name can't be ticked: the box is unticked under a
    // signal blocker, so this handler is not re-entered.
    connect(ListAbonents, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int slot = ListAbonents->row(item);
        // Rows outside the AbonentCount slots are ignored.
        if (slot < 0 || slot >= static_cast<int>(AbonentCount))
            return;
        ABONENT& subscriber = Abonents[slot];
        bool ticked = item->checkState() == Qt::Checked;
        if (ticked && subscriber.GetName().empty()) {
            const QSignalBlocker blocker(ListAbonents);
            item->setCheckState(Qt::Unchecked);
            ticked = false;
        }
        subscriber.Send =
            ticked ? (subscriber.Send | AbonentSendEnabled) : (subscriber.Send & ~AbonentSendEnabled);
    });
    // Keeps the message within 160 characters. Signals are blocked so setPlainText doesn't fire
    // this handler again, and the cursor is moved to the end because setPlainText resets it.
    // Pasting 200 characters keeps the first 160.
    connect(MemoMessage, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MemoMessage->toPlainText();
        if (text.size() > MessageLimit) {
            const QSignalBlocker blocker(MemoMessage);
            MemoMessage->setPlainText(text.left(MessageLimit));
            MemoMessage->moveCursor(QTextCursor::End);
        }
        UpdateSendButton();
    });
    connect(ButtonSend, &QPushButton::clicked, this, [this] { SendSmsClick(); });
    // Break asks the sender thread to clear its queue. Without a thread it does nothing.
    connect(ButtonBreak, &QPushButton::clicked, this, [] {
        if (SmsSenderThread)
            SmsSenderThread->RequestClear();
    });

    // Page 14.
    QVBoxLayout* column14 = Builder_.Column(14);
    QWidget* page14 = column14->parentWidget();
    auto* note = new QLabel(
        QText("На этой вкладке находятся настройки, применимые только к блокам ЦМВ-Л (аналоговый звук)"),
        page14);
    note->setWordWrap(true);
    column14->insertWidget(0, note);
    QGroupBox* fileGroup = Builder_.Group(14, "", "Звуковой файл сообщения");
    // The VMFile line edit comes from Builder_ and must already exist.
    auto* fileEdit = qobject_cast<QLineEdit*>(Builder_.Control("VMFile"));
    auto* fileButtons = new QHBoxLayout;
    QToolButton* play = SpeedButton(fileGroup, fileButtons, "▶", "Прослушать", "ButtonPlayMessage");
    QToolButton* open = SpeedButton(fileGroup, fileButtons, "...", "Выбрать", "ButtonOpenMessage");
    QToolButton* editor = SpeedButton(fileGroup, fileButtons, "Редактор", "Редактор", "ButtonEditMessage");
    fileButtons->addStretch();
    static_cast<QFormLayout*>(fileGroup->layout())->addRow(fileButtons);
    // Plays the file only if a name is set and the file exists under the program path. The sound
    // is queued by the name as typed.
    connect(play, &QToolButton::clicked, this, [fileEdit] {
        const std::string file = fileEdit->text().toStdString();
        if (!file.empty() && FileExists(MakeProgramPath(file)))
            SetupAudio().QueueSound(file);
    });
    connect(open, &QToolButton::clicked, this, [this, fileEdit] {
        const QString chosen = ChooseWaveFile(fileEdit->text());
        if (!chosen.isEmpty())
            fileEdit->setText(chosen);
    });
    connect(editor, &QToolButton::clicked, this, [fileEdit] {
        if (!fileEdit->text().isEmpty())
            OpenDocument(MakeProgramPath(fileEdit->text().toStdString()));
    });
    auto* record = new QGroupBox(QText("Уровень записи"), page14);
    auto* recordRow = new QHBoxLayout(record);
    TrackRecVolume = new QSlider(Qt::Horizontal, record);
    TrackRecVolume->setObjectName("TrackRecVolume");
    // The 0–65535 slider value is passed straight to the microphone mixer control when recording
    // starts.
    TrackRecVolume->setRange(0, 65535);
    TrackRecVolume->setValue(RecVolume.load());
    recordRow->addWidget(TrackRecVolume, 1);
    ButtonRecordStart = new QPushButton(QText("●"), record);
    ButtonRecordStart->setObjectName("ButtonRecordStart");
    ButtonRecordStart->setToolTip(QText("Начать запись"));
    ButtonRecordStop = new QPushButton(QText("■"), record);
    ButtonRecordStop->setObjectName("ButtonRecordStop");
    ButtonRecordStop->setToolTip(QText("Остановить запись"));
    ButtonRecordStop->setEnabled(false);
    LabelRecordTime = new QLabel("00:00", record);
    LabelRecordTime->setObjectName("LabelRecordTime");
    LabelRecordTime->setStyleSheet(TimeStyleStopped);
    recordRow->addWidget(ButtonRecordStart);
    recordRow->addWidget(ButtonRecordStop);
    recordRow->addWidget(LabelRecordTime);
    column14->addWidget(record);
    connect(ButtonRecordStart, &QPushButton::clicked, this, [this] { StartRecording(); });
    connect(ButtonRecordStop, &QPushButton::clicked, this, [this] { StopRecording(); });
    // The timer is never stopped. RecordTimerTick returns at once while nothing is being recorded.
    Timer_ = new QTimer(this);
    Timer_->setInterval(1000);
    connect(Timer_, &QTimer::timeout, this, [this] { RecordTimerTick(); });
    Timer_->start();
}

// Rebuilds the list under a signal blocker, so setCheckState doesn't trigger the itemChanged
// handler. It clears the send bit of unnamed subscribers, so an emptied slot always shows
// unticked. The queue label and the send controls are hidden when there is no sender thread.
void TFormSetup::FillSubscriberList() {
    const QSignalBlocker blocker(ListAbonents);
    const int selected = ListAbonents->currentRow();
    ListAbonents->clear();
    for (ABONENT& subscriber : Abonents) {
        auto* item = new QListWidgetItem(QString::fromStdString(SubscriberRowText(subscriber)), ListAbonents);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        if (subscriber.GetName().empty())
            subscriber.Send &= ~AbonentSendEnabled;
        item->setCheckState(subscriber.Send & AbonentSendEnabled ? Qt::Checked : Qt::Unchecked);
    }
    // The previous selection is restored; -1 leaves no row current.
    ListAbonents->setCurrentRow(selected);
    const bool thread = SmsSenderThread != nullptr;
    LabelSmsQueue->setVisible(thread);
    ButtonBreak->setVisible(thread);
    ButtonSend->setVisible(thread);
    if (thread) {
        LabelSmsQueue->setText(QText("В очереди: ") + QString::number(SmsSenderThread->QueueCount()));
        LampSms->setStyleSheet(SmsSenderThread->SmsModemReady ? LampStyleOn : LampStyleOff);
    }
}

// Send is enabled only for a valid row whose subscriber has a name while the message is non-empty.
// The message group's title follows the selected subscriber.
void TFormSetup::UpdateSendButton() {
    ButtonSend->setEnabled(false);
    const int slot = ListAbonents->currentRow();
    if (slot < 0 || slot >= static_cast<int>(AbonentCount))
        return;
    const ABONENT& subscriber = Abonents[slot];
    GroupMessage->setTitle(QString::fromStdString(MessageGroupCaption(subscriber)));
    if (!subscriber.GetName().empty())
        ButtonSend->setEnabled(!MemoMessage->toPlainText().isEmpty());
}

// The subscriber is edited as a copy and written back with ABONENT::Assign only if the editor
// accepts.
void TFormSetup::ChangeSubscriberClick() {
    const int slot = ListAbonents->currentRow();
    if (slot < 0 || slot >= static_cast<int>(AbonentCount))
        return;
    ABONENT copy = Abonents[slot];
    if (!SetupEditors().EditSubscriber(this, copy))
        return;
    ABONENT::Assign(Abonents[slot], copy);
    FillSubscriberList();
}

void TFormSetup::DeleteSubscriberClick() {
    const int slot = ListAbonents->currentRow();
    if (slot < 0 || slot >= static_cast<int>(AbonentCount))
        return;
    // Deleting resets the slot to a default ABONENT. The slot stays in the list as an empty,
    // unticked row.
    Abonents[slot] = ABONENT();
    FillSubscriberList();
    UpdateSendButton();
}

// Queues the message to the selected subscriber's phone; a sender thread is required. With no
// phone number, a warning shows the subscriber's name instead.
void TFormSetup::SendSmsClick() {
    const int slot = ListAbonents->currentRow();
    if (!SmsSenderThread || slot < 0 || slot >= static_cast<int>(AbonentCount))
        return;
    const ABONENT& subscriber = Abonents[slot];
    if (subscriber.GetPhone().empty()) {
        ShowBox(QText("Не указан номер абонента"), QString::fromStdString(subscriber.GetName()), true);
        return;
    }
    SmsSenderThread->AddSms(subscriber.GetPhone(), MemoMessage->toPlainText().toStdString());
    LabelSmsQueue->setText(QText("В очереди: ") + QString::number(SmsSenderThread->QueueCount()));
}

void TFormSetup::ObjectListClick() {
    // The list is shown only if WriteObjectList succeeds.
    if (WriteObjectList())
        ShowLogWindow("Список объектов карты...", "ObjList.txt");
}

// Asks for a file name, stops any recording in progress and reopens the recorder. A format failure
// is only reported, and recording is still attempted. The microphone level is set from the slider
// and the aux line is muted. If Record leaves IsRecording false, the error is shown and the
// recorder closed.
void TFormSetup::StartRecording() {
    auto* fileEdit = qobject_cast<QLineEdit*>(Builder_.Control("VMFile"));
    const auto answer =
        InputQuery(QText("Имя файла"), QText("Введите имя звукового файла"), fileEdit->text());
    if (!answer || answer->isEmpty())
        return;
    // The old file stays until the new recording is saved over it.
    if (Recorder->IsRecording)
        Recorder->Stop();
    Recorder->SetFileName(answer->toStdString());
    if (!Recorder->Open()) {
        ShowError(QText("Ошибка"), QText("Не удалось запустить запись..."));
        return;
    }
    if (!Recorder->SetFormat(44100, 16, false))
        ShowError(QText("Не удается установить параметры ..."), QString::fromStdString(Recorder->ErrorText));
    SetupEditors().SetMixerControlValue(MixerSetting(MixerLineMicr), TrackRecVolume->value());
    SetupEditors().SetMixerControlValue(MixerSetting(MixerLineAux), 0);
    Recorder->Record();
    if (!Recorder->IsRecording) {
        ShowError(QText("Не удается запустить запись ..."), QString::fromStdString(Recorder->ErrorText));
        Recorder->Close();
        return;
    }
    RecordingStarted_ = true;
    ButtonRecordStart->setEnabled(false);
    ButtonRecordStop->setEnabled(true);
    LabelRecordTime->setStyleSheet(TimeStyleRecording);
    // The start time is taken after recording has actually begun, and the timer measures elapsed
    // time from it.
    RecordStart = Now();
}

// The microphone level is zeroed and the label reset even when nothing is recording. The buttons
// and the file field change only if a recording was stopped. The field takes the recorder's file
// name only if the saved file exists.
void TFormSetup::StopRecording() {
    SetupEditors().SetMixerControlValue(MixerSetting(MixerLineMicr), 0);
    LabelRecordTime->setStyleSheet(TimeStyleStopped);
    RecordingStarted_ = false;
    if (!Recorder->IsRecording)
        return;
    Recorder->Stop();
    ButtonRecordStart->setEnabled(true);
    ButtonRecordStop->setEnabled(false);
    if (FileExists(Recorder->SavePath()))
        qobject_cast<QLineEdit*>(Builder_.Control("VMFile"))
            ->setText(QString::fromStdString(Recorder->FileName));
}

void TFormSetup::RecordTimerTick() {
    if (!Recorder->IsRecording)
        return;
    // The Now difference is multiplied by 86400 to get seconds. For example, 0.001 gives 86.4,
    // rounded to 86, shown as "01:26". Minutes are not capped, so 75 minutes shows "75:00".
    const long seconds = std::lround((Now() - RecordStart) * 86400.0);
    LabelRecordTime->setText(QString::asprintf("%02ld:%02ld", seconds / 60, seconds % 60));
}
