// The settings dialog's pages of sound, recording, telephony, temperature, checks, filtering and the
// automatic threshold search: their buttons beside the bound controls.
#include "mainwindow/settings/form_setup.h"

#include "mainwindow/settings/setup_actions.h"
#include "mainwindow/settings/setup_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button is parented to the widget that owns the layout and appended after the controls
// Builder_ already put there.
QPushButton* AddButton(QBoxLayout* layout, const char* caption, const char* name) {
    auto* button = new QPushButton(QText(caption), layout->parentWidget());
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// The group must already carry a QFormLayout, since the static_cast does not check. The button
// becomes a full-width row at the end of the form.
QPushButton* AddButton(QGroupBox* group, const char* caption, const char* name) {
    auto* button = new QPushButton(QText(caption), group);
    button->setObjectName(name);
    static_cast<QFormLayout*>(group->layout())->addRow(button);
    return button;
}

} // namespace

void TFormSetup::BuildSoundPages() {
    // Page 4.
    QVBoxLayout* sound = Builder_.Column(4);
    // Page 4 dialogs are opened with the settings dialog as their parent, so they stay on top of
    // it.
    connect(AddButton(sound, "Настройка микрофона", "ButtonMicrophone"), &QPushButton::clicked, this,
            [this] { SetupAudio().ShowMicrophoneDialog(this); });
    connect(AddButton(sound, "Микшер", "ButtonMixer"), &QPushButton::clicked, this,
            [this] { SetupAudio().ShowMixerDialog(this); });
    connect(AddButton(sound, "Автонастройка аудио", "ButtonAutoAudio"), &QPushButton::clicked, this,
            [this] { RunAutoAudioSetup(); });

    // Page 5.
    connect(AddButton(Builder_.Group(5, "Основные настройки", "Сжатие"), "Формат сжатия", "ButtonAcnDialog"),
            &QPushButton::clicked, this, [this] { SetupAudio().ShowCompressionDialog(this); });
    // Captures nothing, because ShowAudioRecords takes no parent widget.
    connect(AddButton(Builder_.Column(5, "Основные настройки"), "Аудиозаписи", "ButtonAudioRecords"),
            &QPushButton::clicked, this, [] { SetupNeighbours().ShowAudioRecords(); });
    // The explanatory note is inserted at index 0 so it heads the "Дополнительные настройки"
    // column.
    auto* note = new QLabel(
        QText("На этой вкладке находятся настройки, применимые только к блокам ЦМВ-Л (аналоговый звук)"));
    note->setWordWrap(true);
    Builder_.Column(5, "Дополнительные настройки")->insertWidget(0, note);

    // Page 6.
    QVBoxLayout* phone = Builder_.Column(6, "Основные настройки");
    QWidget* phonePage = phone->parentWidget();
    // A 16×16 label with an 8px border radius renders as a round lamp. Its colour is read once
    // from IpTelConnected when the page is built and is not refreshed by this code.
    auto* lamp = new QLabel(phonePage);
    lamp->setObjectName("LampH323");
    lamp->setToolTip(QText("Работоспособность H.323"));
    lamp->setFixedSize(16, 16);
    lamp->setStyleSheet(SetupAudio().IpTelConnected() ? "background: lime; border-radius: 8px;"
                                                      : "background: grey; border-radius: 8px;");
    phone->insertWidget(0, lamp);
    auto* devices = new QFormLayout;
    ComboAudioOut = new QComboBox(phonePage);
    ComboAudioOut->setObjectName("ComboAudioOut");
    ComboAudioIn = new QComboBox(phonePage);
    ComboAudioIn->setObjectName("ComboAudioIn");
    devices->addRow(QText("Аудиоустройство вывода звука"), ComboAudioOut);
    devices->addRow(QText("Аудиоустройство ввода звука"), ComboAudioIn);
    phone->addLayout(devices);
    connect(AddButton(phone, "Журнал", "ButtonIpLog"), &QPushButton::clicked, this,
            [this] { ShowLogWindow("Журнал  IP телефонии H.323...", "IpPhone.log"); });
    QVBoxLayout* phoneMore = Builder_.Column(6, "Расширенные настройки");
    auto* recommended = new QToolButton(phoneMore->parentWidget());
    recommended->setObjectName("ButtonRecommended");
    recommended->setText(QText("Установить рекомендуемые параметры"));
    auto* lastStart = new QToolButton(phoneMore->parentWidget());
    lastStart->setObjectName("ButtonOhPhoneLast");
    lastStart->setText(QText("Показать параметры последнего запуска OhPhone"));
    auto* speed = new QHBoxLayout;
    speed->addWidget(recommended);
    speed->addWidget(lastStart);
    speed->addStretch();
    phoneMore->insertLayout(0, speed);
    // Writes the recommended values into the bound controls rather than into settings directly.
    // Every named control must exist with the cast type, because each qobject_cast result is used
    // unchecked.
    connect(recommended, &QToolButton::clicked, this, [this] {
        qobject_cast<QSpinBox*>(Builder_.Control("SoundBuffers"))->setValue(3);
        qobject_cast<QSpinBox*>(Builder_.Control("G711Frames"))->setValue(30);
        qobject_cast<QComboBox*>(Builder_.Control("H323LogLevel"))->setCurrentIndex(0);
        qobject_cast<QSpinBox*>(Builder_.Control("JitterMin"))->setValue(50);
        qobject_cast<QSpinBox*>(Builder_.Control("JitterMax"))->setValue(50);
        for (const char* name : {"DisableFastStart", "DisableTunnel", "DisableH245"})
            qobject_cast<QCheckBox*>(Builder_.Control(name))->setChecked(false);
    });
    connect(lastStart, &QToolButton::clicked, this,
            [this] { ShowLogWindow("Запуск OhPhone...", "ohphone.last"); });

    // Page 7.
    QVBoxLayout* temperature = Builder_.Column(7);
    // Same pattern for temperature: the named spin boxes and line edit must exist, and only the
    // controls change.
    connect(AddButton(temperature, "Стандартные", "ButtonStandardTemperature"), &QPushButton::clicked, this,
            [this] {
                qobject_cast<QSpinBox*>(Builder_.Control("TempPorog"))->setValue(80);
                qobject_cast<QSpinBox*>(Builder_.Control("TempGradient"))->setValue(5);
                qobject_cast<QSpinBox*>(Builder_.Control("TempLevel"))->setValue(2);
                qobject_cast<QLineEdit*>(Builder_.Control("TempTemplate"))->setText(QText("T=%02d°"));
            });
    connect(AddButton(temperature, "Электродвигатели", "ButtonMotors"), &QPushButton::clicked, this,
            [this] { SetupNeighbours().ShowMotorTypes(this); });

    // Page 8.
    QGroupBox* checkFiles = Builder_.Group(8, "", "Файлы проверки");
    connect(AddButton(checkFiles, "Просмотр", "ButtonCheckFileView"), &QPushButton::clicked, this,
            [] { SetupNeighbours().ShowCheckFileView(); });
    connect(
        AddButton(checkFiles, "Создать недостающие", "ButtonCreateMissing"), &QPushButton::clicked, this,
        [this] {
            // An empty result from CountCheckFiles means nothing is shown at all.
            const auto counts = SetupNeighbours().CountCheckFiles();
            if (!counts)
                return;
            // For example, with 5 candidates and 3 files the window opens with true; with 5 and 5
            // the "all blocks have files" message appears; with 0 candidates the "cannot create"
            // message appears.
            if (counts->Candidates != counts->WithFile)
                SetupNeighbours().ShowCheckFileWindow(true);
            else if (counts->Candidates > 0)
                ShowBox(
                    QText("Сообщение"),
                    QText(
                        "Все блоки имеют файлы настроек...\nДля пересоздания файлов нажмите \"Создать все\""),
                    false);
            else
                ShowBox(QText("Сообщение"),
                        QText("Не удаётся создать файлы настроек...\nВозможно блоки недоступны..."), false);
        });
    connect(AddButton(checkFiles, "Создать все", "ButtonCreateAll"), &QPushButton::clicked, this, [this] {
        // Any candidate at all opens the window with false. Only zero candidates gives the
        // message.
        const auto counts = SetupNeighbours().CountCheckFiles();
        if (!counts)
            return;
        if (counts->Candidates > 0)
            SetupNeighbours().ShowCheckFileWindow(false);
        else
            ShowBox(QText("Сообщение"), QText("Нет блоков для которых нужны файлы настройки..."), false);
    });

    // Page 19.
    QVBoxLayout* threshold = Builder_.Column(19);
    connect(AddButton(threshold, "Показать журнал", "ButtonThresholdLog"), &QPushButton::clicked, this,
            [this] { ShowLogWindow("Журнал автопорога...", "avtoporog.log"); });
    connect(AddButton(threshold, "Показать окно", "ButtonThresholdWindow"), &QPushButton::clicked, this,
            [this] { SetupNeighbours().ShowAutoThresholdWindow(this); });
    connect(AddButton(threshold, "Очистить список", "ButtonThresholdClear"), &QPushButton::clicked, this,
            [] { SetupNeighbours().ClearAutoThresholdQueue(); });
    connect(AddButton(threshold, "Cписок автопорога", "ButtonThresholdList"), &QPushButton::clicked, this,
            [this] { ShowAutoThresholdList(); });

    // Page 22.
    connect(AddButton(Builder_.Group(22, "", "Вызов диспетчера при открытии двери машинного помещения"),
                      "Выбор шлейфов", "ButtonCallLoops"),
            &QPushButton::clicked, this, [this] { SetupNeighbours().ShowCallLoops(this); });
}

// Runs the mixer auto-setup and builds the report from its outcome, SetupMixerAddrs and the
// current line-kind counts. The report's Warning flag chooses the box style, and
// CommitAutoMixerControls is called only after ShowBox.
void TFormSetup::RunAutoAudioSetup() {
    const bool completed = SetupAudio().AutoSetupMixer();
    const MixerSetupReport report = AutoMixerReport(completed, SetupMixerAddrs, CurrentLineKindCounts());
    ShowBox(QText("Автонастройка микшера"), QString::fromStdString(report.Text), report.Warning);
    CommitAutoMixerControls();
}

// The log window opens only when WriteAutoThresholdList reports success; otherwise nothing is
// shown.
void TFormSetup::ShowAutoThresholdList() {
    if (WriteAutoThresholdList(SetupNeighbours().AutoThresholdQueue()))
        ShowLogWindow("Список объектов автопорога...", "avtoporog.txt");
}
