// The settings dialog's general pages: "Общие настройки", "Журнал", "Карта", "Norvek", "Автопереключение",
// and the controls whose state depends on others.
#include "mainwindow/settings/form_setup.h"

#include "core/map/point_geometry.h"
#include "core/record/point_list.h"
#include "journal/journal.h"
#include "mainwindow/settings/frame_hour_min.h"
#include "mainwindow/settings/setup_main_window.h"
#include "mainwindow/settings/setup_services.h"
#include "platform/process.h"
#include "platform/program_path.h"
#include "remote/monitoring/nz_setup.h"
#include "ui/font_settings.h"
#include "ui/window_services.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

// Upper bound on the main font's point size. The font dialog's result is clamped to it before it
// is applied and saved, so choosing 18 stores 14.
constexpr int MainFontSizeLimit = 14;

// Creates a push button owned by owner and names it so it can be found later with findChild. The
// button is appended to the end of layout.
QPushButton* AddButton(QWidget* owner, QBoxLayout* layout, const char* caption, const char* name) {
    auto* button = new QPushButton(QText(caption), owner);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

// Creates a tool button with its text and tooltip but puts it in no layout; the caller places it
// itself.
QToolButton* SpeedButton(QWidget* owner, const char* text, const char* hint, const char* name) {
    auto* button = new QToolButton(owner);
    button->setText(QText(text));
    button->setToolTip(QText(hint));
    button->setObjectName(name);
    return button;
}

// Compares the extension case-insensitively with ".pdl", so "Map.PDL" matches. A name with no
// extension yields an empty extension and returns false.
bool IsPdl(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // Each char is passed to std::tolower as unsigned char, because a negative char value would be
    // out of its allowed range.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".pdl";
}

} // namespace

// Adds widgets to pages that Builder_ has already created and wires their signals. Every control
// looked up by name through Builder_.Control is cast and used directly, so it must already exist
// when this runs.
void TFormSetup::BuildGeneralPages() {
    // Page 1.
    QWidget* page1 = PageControl_->widget(0);
    auto* files = new QFormLayout;
    EditPageName = new QLineEdit(page1);
    EditPageName->setObjectName("EditPageName");
    files->addRow(QText("Название текущей карты"), EditPageName);
    // The start file comes from FileName as it stands at build time. It is read-only and disabled,
    // so it can't be changed on this page.
    auto* startFile = new QLineEdit(QString::fromStdString(FileName), page1);
    startFile->setObjectName("EditStartFile");
    startFile->setReadOnly(true);
    startFile->setEnabled(false);
    files->addRow(QText("Имя файла, загружаемого при старте"), startFile);
    EditMapPicture = new QLineEdit(page1);
    EditMapPicture->setObjectName("EditMapPicture");
    auto* choose = SpeedButton(page1, "...", "Выбрать графический файл подложки...", "ButtonChoosePicture");
    auto* change = SpeedButton(page1, "✎", "Изменить подложку...", "ButtonEditPicture");
    auto* picture = new QHBoxLayout;
    picture->addWidget(EditMapPicture);
    picture->addWidget(choose);
    picture->addWidget(change);
    files->addRow(QText("Подложка"), picture);
    // The file fields go at the top of column 1, ahead of whatever Builder_ has already placed
    // there.
    QVBoxLayout* column1 = Builder_.Column(1);
    column1->insertLayout(0, files);

    QGroupBox* mapGroup = Builder_.Group(1, "", "Карта");
    auto* rights = new QHBoxLayout;
    auto* forbid = SpeedButton(page1, "✗", "Запретить изменение объектов...", "ButtonForbidEditing");
    auto* allow = SpeedButton(page1, "✓", "Разрешить изменение объектов...", "ButtonAllowEditing");
    rights->addWidget(forbid);
    rights->addWidget(allow);
    rights->addStretch();
    // The group's layout is treated as a QFormLayout. A row added without a label spans the whole
    // width.
    static_cast<QFormLayout*>(mapGroup->layout())->addRow(rights);
    // Sets or clears all six map-editing permission checkboxes together. The forbid and allow
    // buttons call it with false and true.
    auto setRights = [this](bool on) {
        for (const char* name : {"MapMove", "MapAdd", "MapDelete", "MapEditPoint", "MapPuskoNal", "MapCopy"})
            qobject_cast<QCheckBox*>(Builder_.Control(name))->setChecked(on);
    };
    connect(forbid, &QToolButton::clicked, this, [setRights] { setRights(false); });
    connect(allow, &QToolButton::clicked, this, [setRights] { setRights(true); });
    // The chooser starts from the current field text. Cancelling returns an empty string and
    // leaves the field unchanged.
    connect(choose, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), EditMapPicture->text(),
            QText("Картинки  и подложки (*.bmp *.pdl);;Картинки (*.bmp);;Подложки (*.pdl)"));
        if (!file.isEmpty())
            EditMapPicture->setText(file);
    });
    // Does nothing if the field is empty or the file is missing under the program path. Files that
    // are not .pdl go to OpenDocument. A .pdl file is handed to Tredo.exe as "-L" followed by the
    // name as typed, not the full path. If that program is absent, a warning is shown instead.
    connect(change, &QToolButton::clicked, this, [this] {
        const std::string file = EditMapPicture->text().toStdString();
        if (file.empty() || !std::filesystem::exists(MakeProgramPath(file)))
            return;
        if (!IsPdl(file)) {
            OpenDocument(MakeProgramPath(file));
            return;
        }
        const std::string editor = MakeProgramPath("Tredo.exe");
        if (std::filesystem::exists(editor))
            StartProgram(editor, {"-L" + file});
        else
            ShowBox(QText("Внимание"),
                    QText("Не найдена программа Tredo...\nТребуется установить дополнительно..."), true);
    });
    AddButton(page1, column1, "&Программа", "ButtonProgram");
    // The button is found again by its object name in order to connect it.
    connect(findChild<QPushButton*>("ButtonProgram"), &QPushButton::clicked, this,
            [] { SetupNeighbours().ShowProgramWindow(); });

    // Page 3.
    QPushButton* archive = AddButton(Builder_.Column(3)->parentWidget(), Builder_.Column(3),
                                     "Выполнить архивацию журнала", "ButtonArchive");
    // The journal is archived only after a yes answer.
    connect(archive, &QPushButton::clicked, this, [this] {
        if (AskYesNo(QText("Вы действительно хотите поместить журнал в архив?...")))
            MainJournal.MoveToArchive("Archiv");
    });

    // Page 12.
    QVBoxLayout* column12 = Builder_.Column(12);
    QWidget* page12 = column12->parentWidget();
    // Snaps each point of a PointList snapshot to the grid spacing read from the NetX and NetY
    // spin boxes. The main window is repainted once, after all points have moved.
    connect(AddButton(page12, column12, "Выполнить привязку к сетке", "ButtonSnap"), &QPushButton::clicked,
            this, [this] {
                const int x = qobject_cast<QSpinBox*>(Builder_.Control("NetX"))->value();
                const int y = qobject_cast<QSpinBox*>(Builder_.Control("NetY"))->value();
                for (const auto& point : PointList.Snapshot())
                    SnapToGrid(*point, x, y);
                SetupMainWindow().Repaint();
            });
    connect(AddButton(page12, column12, "Настроить вид подсказки", "ButtonHintStyle"), &QPushButton::clicked,
            this, [this] { SetupNeighbours().ShowHintStyleDialog(this); });
    connect(AddButton(page12, column12, "Задать цвет указателя объектов", "ButtonPointerColour"),
            &QPushButton::clicked, this, [this] {
                // The dialog starts from the current pointer colour. Cancelling yields an invalid
                // colour, and then nothing changes.
                const QColor colour = QColorDialog::getColor(SetupMainWindow().PointerColour(), this);
                if (colour.isValid())
                    SetupMainWindow().SetPointerColour(colour);
            });
    connect(AddButton(page12, column12, "Изменить основной шрифт", "ButtonMainFont"), &QPushButton::clicked,
            this, [this] {
                // ok stays false when the dialog is cancelled, and the handler returns without
                // touching the font.
                bool ok = false;
                QFont font = QFontDialog::getFont(&ok, SetupMainWindow().MainFont(), this);
                if (!ok)
                    return;
                if (font.pointSize() > MainFontSizeLimit)
                    font.setPointSize(MainFontSizeLimit);
                SetupMainWindow().SetMainFont(font);
                SetupMainWindow().Repaint();
                // The font is stored together with the current main font colour, after it has been
                // applied and repainted.
                SaveFont("MainFont", font, SetupMainWindow().MainFontColour());
            });

    // Page 16: the link's connection fields.
    QGroupBox* link = Builder_.Group(16, "", "Настройка подсоединения к серверу");
    auto* linkForm = static_cast<QFormLayout*>(link->layout());
    // Makes a line edit owned by the connection group. With masked set to true, typed characters
    // are hidden.
    auto newEdit = [link](const char* name, bool masked = false) {
        auto* edit = new QLineEdit(link);
        edit->setObjectName(name);
        if (masked)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    };
    EditNorvekHost = newEdit("EditNorvekHost");
    EditNorvekPort = newEdit("EditNorvekPort");
    EditNorvekLogin = newEdit("EditNorvekLogin");
    EditNorvekPassword = newEdit("EditNorvekPassword", true);
    linkForm->addRow(QText("Сервер"), EditNorvekHost);
    linkForm->addRow(QText("Порт"), EditNorvekPort);
    linkForm->addRow(QText("Логин"), EditNorvekLogin);
    linkForm->addRow(QText("Пароль"), EditNorvekPassword);
    // The fields are filled from NzSetup here, and StoreNorvekFields compares them back against
    // NzSetup to decide whether anything must be saved.
    EditNorvekHost->setText(QString::fromStdString(NzSetup.Host()));
    // Port is atomic, so it is read with load.
    EditNorvekPort->setText(QString::number(NzSetup.Port.load()));
    EditNorvekLogin->setText(QString::fromStdString(NzSetup.Login()));
    EditNorvekPassword->setText(QString::fromStdString(NzSetup.Password()));

    // Page 23.
    auto* heading =
        new QLabel(QText("Автопереключение карт не работает, если разрешено \"Двигать объекты\""));
    heading->setWordWrap(true);
    // The warning label is inserted above everything else in column 23.
    Builder_.Column(23)->insertWidget(0, heading);

    // Controls that depend on others.
    connect(qobject_cast<QComboBox*>(Builder_.Control("AutoSwitch")), &QComboBox::currentIndexChanged, this,
            [this] { UpdateDependentControls(); });
    // A change in any of these controls reruns UpdateDependentControls, so the dependent controls
    // follow at once.
    for (const char* name : {"UseGatekeeper", "FilterTime", "TempStopLift"})
        connect(qobject_cast<QCheckBox*>(Builder_.Control(name)), &QCheckBox::toggled, this,
                [this] { UpdateDependentControls(); });
}

// Writes the four connection fields into NzSetup and saves them. If all four equal what NzSetup
// already holds, nothing is written or saved.
void TFormSetup::StoreNorvekFields() {
    const std::string host = EditNorvekHost->text().toStdString();
    // The port text is converted by TextToInt. What non-numeric text becomes depends on that
    // function.
    const std::int32_t port = TextToInt(EditNorvekPort->text().toStdString());
    const std::string login = EditNorvekLogin->text().toStdString();
    const std::string password = EditNorvekPassword->text().toStdString();
    if (host == NzSetup.Host() && port == NzSetup.Port.load() && login == NzSetup.Login() &&
        password == NzSetup.Password())
        return;
    NzSetup.SetHost(host);
    NzSetup.Port.store(port);
    NzSetup.SetLogin(login);
    NzSetup.SetPassword(password);
    NzSetup.Save();
}

// Reads the current state of the controlling widgets on each call and shows, hides or enables the
// dependent ones. The result depends only on the present values, not on which signal triggered the
// call.
void TFormSetup::UpdateDependentControls() {
    const auto checked = [this](const char* name) {
        return qobject_cast<QCheckBox*>(Builder_.Control(name))->isChecked();
    };
    // The auto-switch events group is visible only when AutoSwitch's index is 2; every other
    // choice hides it.
    Builder_.Group(23, "", "События автопереключения")
        ->setVisible(qobject_cast<QComboBox*>(Builder_.Control("AutoSwitch"))->currentIndex() == 2);
    Builder_.Group(6, "Расширенные настройки", "Гейткипер")->setVisible(checked("UseGatekeeper"));
    // NoStopLiftMove is enabled only while TempStopLift is ticked.
    Builder_.Control("NoStopLiftMove")->setEnabled(checked("TempStopLift"));
    for (const char* caption : {"Включать в", "Выключать в"}) {
        TFrameHourMin* frame = Builder_.TimeFrame(caption);
        // The two time rows are hidden rather than disabled, and only when the frame's parent
        // layout is a form layout; otherwise nothing changes.
        if (auto* form = qobject_cast<QFormLayout*>(frame->parentWidget()->layout()))
            form->setRowVisible(frame, checked("FilterTime"));
    }
}
