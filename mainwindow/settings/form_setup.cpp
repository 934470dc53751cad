/*
 * Builds the settings dialog and carries its values between the program's settings globals and its
 * controls. The constructor installs the message-box and picker hooks, adds one tab per Pages
 * entry through the page builder, lets the Build* methods add their controls, hides the tabless
 * pages and then calls FormCreate, which loads every page. ButtonOKClick stores all controls back
 * in a fixed order and closes with Accepted. done, reached on OK and on Cancel, stops a running
 * recording and saves the form position and the two SetupForm keys. An application-wide event
 * filter turns the mouse wheel into page steps and F12 into moving the dialog; Result hands the
 * outcome to the caller.
 */
#include "mainwindow/settings/form_setup.h"

#include "audio/wave_recorder.h"
#include "core/ini/fast_ini_file.h"
#include "core/keys/key_groups.h"
#include "core/services/text_viewer_service.h"
#include "devices/polling/threads_registry.h"
#include "mainwindow/settings/database_check.h"
#include "mainwindow/settings/setup_actions.h"
#include "mainwindow/settings/setup_commit.h"
#include "mainwindow/settings/setup_services.h"
#include "platform/clock.h"
#include "platform/program_path.h"
#include "ui/form_placement.h"
#include "ui/list_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Number is the builder's page number and Caption the tab text; a HelpContext of 0 makes
// PageChanged use DefaultHelpContext instead.
struct PageInfo {
    int Number;
    const char* Caption;
    int HelpContext;
};

// The pages this dialog shows, in their order.
constexpr PageInfo Pages[] = {
    {1, "Общие настройки", 680},
    {2, "ЦМВ", 600},
    {3, "Журнал", 630},
    {4, "Звук", 750},
    {5, "Звукозапись", 760},
    {6, "IP Телефония", 620},
    {7, "Температура", 730},
    {8, "Проверка", 720},
    {9, "Тест-контроль", 740},
    {10, "Освещение", 700},
    {11, "Лифт", 670},
    {12, "Карта", 640},
    {13, "Сотовая связь", 590},
    {14, "Оповещение", 690},
    {15, "Программа", 710},
    {16, "Norvek", 660},
    {17, "Ключи", 650},
    {18, "Фильтрация", 610},
    {19, "Автопорог", 770},
    {20, "Хранитель экрана", 770},
    {21, "Видеонаблюдение", 330},
    {22, "Охрана", 400},
    {23, "Автопереключение", 1810},
    {24, "Сервер Z8", 1830},
    {25, "База данных", 0},
};
constexpr int DefaultHelpContext = 770;
constexpr int MinimumWidth = 420;
// Pages whose tab is hidden: reached only by stepping through the pages with the mouse wheel.
constexpr int PagesWithoutTab[] = {13, 14};

} // namespace

TFormSetup::TFormSetup(QWidget* owner, const std::string& pictureFile, const std::string& pageName)
    : QDialog(owner), PictureFile(pictureFile), PageName_(pageName) {
    setObjectName("FormSetup");
    setWindowTitle(QText("Параметры программы"));
    setMinimumWidth(MinimumWidth);
    // The schedules are copied so that edits stay in the dialog until ButtonOKClick passes them to
    // CommitSchedules; NextRay likewise takes one load of MaxRay as its working value.
    LightTimes = LightingSchedule;
    TestTimes = AutoTestTimes;
    NextRay = MaxRay.load();

    // Each box is parented to the dialog so it opens modal over it; only the Yes button gives
    // true.
    AskYesNo = [this](const QString& text) {
        return QMessageBox::question(this, QText("Внимание"), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowBox = [this](const QString& caption, const QString& text, bool warning) {
        QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text, QMessageBox::Ok,
                        this);
        box.exec();
    };
    ShowError = [this](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, this);
        box.exec();
    };
    InputQuery = [this](const QString& caption, const QString& prompt,
                        const QString& text) -> std::optional<QString> {
        bool ok = false;
        // QInputDialog reports cancel through ok rather than the text, so an empty answer on OK is
        // still returned and stays distinct from cancel.
        const QString answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
        return ok ? std::optional(answer) : std::nullopt;
    };
    ChooseWaveFile = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, QText("Выберите звуковой файл оповещения"), start,
                                            QText("Звуковые файлы (*.wav)"));
    };
    // Recorder holds the address of the shared WaveIn, so recordings go through that object rather
    // than one of the dialog's own.
    Recorder = &WaveIn;

    PageControl_ = new QTabWidget(this);
    PageControl_->setObjectName("PageControl1");
    // PageNumbers_ grows in step with the tabs, so tab index i matches Pages[i]; PageChanged
    // indexes Pages by tab index on that basis.
    for (const PageInfo& page : Pages) {
        PageControl_->addTab(Builder_.BuildPage(page.Number), QText(page.Caption));
        PageNumbers_.push_back(page.Number);
    }
    auto* ok = new QPushButton(QText("&OK"), this);
    ok->setObjectName("ButtonOK");
    auto* cancel = new QPushButton(QText("Отмен&а"), this);
    cancel->setObjectName("ButtonCancel");
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl_);
    layout->addLayout(buttons);

    // These run after the tab loop because they place their controls into the builder's pages;
    // they create the member controls that FormCreate then fills.
    BuildGeneralPages();
    BuildSoundPages();
    BuildConnectionPages();
    BuildLinePage();
    BuildSchedulePages();
    BuildPhonePages();
    BuildKeyPage();
    // A hidden tab keeps its index, so StepPage still reaches pages 13 and 14 while the tab bar
    // does not show them.
    for (int i = 0; i < static_cast<int>(PageNumbers_.size()); ++i)
        if (std::find(std::begin(PagesWithoutTab), std::end(PagesWithoutTab), PageNumbers_[i]) !=
            std::end(PagesWithoutTab))
            PageControl_->setTabVisible(i, false);
    // FormCreate runs before currentChanged is connected, so its setCurrentIndex(0) fires no
    // PageChanged; it calls PageChanged itself at its end.
    FormCreate();
    connect(PageControl_, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    // Installed on the whole application so that wheel and key events aimed at child widgets pass
    // through eventFilter first; the destructor removes it again.
    qApp->installEventFilter(this);
}

TFormSetup::~TFormSetup() {
    qApp->removeEventFilter(this);
}

void TFormSetup::FormCreate() {
    LoadFormPosition(this);
    CopyMixerSettingsToSetup();
    // The builder fills the bound controls first, then the hand-made grids and lists are filled
    // from the globals.
    Builder_.LoadAll();
    EditPageName->setText(QString::fromStdString(PageName_));
    EditMapPicture->setText(QString::fromStdString(PictureFile));
    // An SmsPort outside the combo's range selects nothing (-1); e.g. port 5 with three entries
    // leaves the combo empty.
    ComboSmsPort->setCurrentIndex(SmsPort >= 0 && SmsPort < ComboSmsPort->count() ? SmsPort.load() : -1);
    TrackRecVolume->setValue(RecVolume.load());
    FillTestGrid();
    FillLightingGrid();
    FillSubscriberList();
    FillLineList();
    FillKeyGrid();
    PageControl_->setCurrentIndex(0);
    // The current month is used directly as the grid row, and LightingGridClick loads that row
    // into the edit boxes.
    const int month = NowParts().Month;
    LightGrid->setCurrentCell(month, 0);
    LightingGridClick(month);
    FillAudioDeviceLists();
    // Without a settings file ExpType and StartA3 keep their initial 1; done writes them back.
    if (MainSettingsFile) {
        ExpType = MainSettingsFile->ReadInteger("SetupForm", "ExpType", 1);
        StartA3 = static_cast<std::int16_t>(MainSettingsFile->ReadInteger("SetupForm", "StartA3", 1));
    }
    // The connection pages and the dependent controls come last so they see loaded values;
    // PageChanged then sets the help context for the first page.
    LoadConnectionPages();
    UpdateDependentControls();
    PageChanged(PageControl_->currentIndex());
}

// Entry 0 of each combo is the system's standard device; then the audio service is asked for names
// at index 0, 1, ... until it returns none. The saved device name selects its entry, and a name no
// longer present leaves entry 0. The two indexes are kept so ButtonOKClick can tell whether the
// user changed a device.
void TFormSetup::FillAudioDeviceLists() {
    const QString standard = QText("Стандартное Windows");
    struct List {
        QComboBox* Combo;
        const std::string& Wanted;
        bool Record;
    };
    for (const List& list :
         {List{ComboAudioOut, AudioOutDevice, false}, List{ComboAudioIn, AudioInDevice, true}}) {
        list.Combo->clear();
        list.Combo->addItem(standard);
        int selected = 0;
        for (int n = 0;; ++n) {
            const auto name =
                list.Record ? SetupAudio().RecordDestinationName(n) : SetupAudio().PlayDestinationName(n);
            if (!name)
                break;
            list.Combo->addItem(QString::fromStdString(*name));
            if (*name == list.Wanted)
                selected = list.Combo->count() - 1;
        }
        list.Combo->setCurrentIndex(selected);
    }
    AudioOutIndex = ComboAudioOut->currentIndex();
    AudioInIndex = ComboAudioIn->currentIndex();
}

void TFormSetup::ButtonOKClick() {
    auto* edit = qobject_cast<QCheckBox*>(Builder_.Control("MapEditPoint"));
    auto* pusko = qobject_cast<QCheckBox*>(Builder_.Control("MapPuskoNal"));
    // Done before StoreAll, which writes the bound boxes back, so MapEditPoint and MapPuskoNal
    // still hold their values from before the edit.
    if (EditRightsTakenAway(MapEditPoint, MapPuskoNal, edit->isChecked(), pusko->isChecked()))
        SetupAudio().QueueSound(EditRightsOffSound);
    Builder_.StoreAll();
    PictureFile = EditMapPicture->text().toStdString();
    PageName_ = EditPageName->text().toStdString();
    SoundType = 0;
    CommitSchedules(LightTimes, TestTimes);
    // Only lines whose packed mixer address differs are written and selected, so unchanged lines
    // cause no mixer calls.
    for (int line = 0; line < SetupMixerLineCount; ++line) {
        if (PackMixerAddr(SetupMixerAddrs[line]) != PackMixerAddr(MixerSetting(line))) {
            SetMixerSetting(line, SetupMixerAddrs[line]);
            SetupAudio().SelectMixerControl(SetupMixerAddrs[line]);
        }
    }
    // Entry 0 is stored as an empty name; on the next load no device matches it, so entry 0 is
    // selected again.
    AudioOutDevice = ComboAudioOut->currentIndex() > 0 ? ComboAudioOut->currentText().toStdString() : "";
    AudioInDevice = ComboAudioIn->currentIndex() > 0 ? ComboAudioIn->currentText().toStdString() : "";
    // The autotune question comes only when either combo differs from the selection loaded in
    // FillAudioDeviceLists.
    if (ComboAudioOut->currentIndex() != AudioOutIndex || ComboAudioIn->currentIndex() != AudioInIndex) {
        if (AskYesNo(QText(
                "Изменились аудиоустройства IP телефонии!...\nВыполнить автонастройку аудиооборудования?")))
            RunAutoAudioSetup();
    }
    StoreNorvekFields();
    StoreConnectionPages();
    StoreListPages();
    UpdateDependentControls();
    // Accepted_ is set just before done, which would clear it for any other result.
    Accepted_ = true;
    done(QDialog::Accepted);
}

SetupResult TFormSetup::Result() const {
    SetupResult result;
    result.Accepted = Accepted_;
    result.PictureFile = PictureFile;
    result.PageName = PageName_;
    result.LinesChanged = LinesChanged;
    result.DatabaseChanged = DatabaseChanged;
    // Read from the box when Result is called, not captured on OK.
    result.SendOldAlarms = CheckBoxSendOld->isChecked();
    return result;
}

void TFormSetup::StoreListPages() {
    SmsPort = ComboSmsPort->currentIndex();
    RecVolume = TrackRecVolume->value();
}

void TFormSetup::done(int result) {
    // done is reached by OK, Cancel and closing the window; any result other than Accepted clears
    // Accepted_, so Result reports a Cancel even after an earlier OK attempt.
    if (result != QDialog::Accepted)
        Accepted_ = false;
    // A recording this dialog started is stopped before the dialog closes.
    if (RecordingStarted_)
        StopRecording();
    SaveFormPosition(this);
    if (MainSettingsFile) {
        MainSettingsFile->WriteInteger("SetupForm", "ExpType", ExpType);
        MainSettingsFile->WriteInteger("SetupForm", "StartA3", StartA3);
    }
    QDialog::done(result);
}

void TFormSetup::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ResizeListPages();
}

// Column widths are shares of each grid's viewport. The key grid uses 5/30/45/20 percent of its
// width less 8: a 408-pixel viewport gives 400 and columns of 20, 120, 180 and 80. The header's
// eight group sections split its width less 8 equally and are relabelled with the current group
// names.
void TFormSetup::ResizeListPages() {
    TestGrid->setColumnWidth(0, 40);
    // The first test column is fixed at 40 and the second takes the rest, never less than 0.
    TestGrid->setColumnWidth(1, std::max(0, TestGrid->viewport()->width() - 40));
    const int light = LightGrid->viewport()->width();
    LightGrid->setColumnWidth(0, light * 50 / 100);
    LightGrid->setColumnWidth(1, light * 25 / 100);
    LightGrid->setColumnWidth(2, light * 30 / 100);
    const int keys = KeyGrid->viewport()->width() - 8;
    const int percents[4] = {5, 30, 45, 20};
    for (int c = 0; c < 4; ++c)
        KeyGrid->setColumnWidth(c, keys * percents[c] / 100);
    const int section = (KeyHeader->width() - 8) / 8;
    for (int group = 0; group < 8; ++group) {
        KeyHeader->resizeSection(group, std::max(0, section));
        KeyHeader->model()->setHeaderData(group, Qt::Horizontal,
                                          QString::fromStdString(GetKeyGroupName(group)));
    }
}

bool TFormSetup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel && event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events of other windows pass on untouched; only this dialog and its descendants are handled.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QDialog::eventFilter(watched, event);
    // A wheel event is always consumed, so combo boxes and sliders inside the dialog never scroll
    // by wheel; turning down steps to the next page and up to the previous. A zero vertical delta
    // is consumed without a step.
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            StepPage(delta < 0 ? 1 : -1);
        return true;
    }
    // Other keys go on to their widget; F12 moves the dialog to position 0,0.
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
        move(0, 0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSetup::StepPage(int delta) {
    const int count = PageControl_->count();
    // Adding count before the modulo wraps both ways: at index 0 with delta -1 and 25 pages, (0 -
    // 1 + 25) % 25 gives 24, the last page.
    PageControl_->setCurrentIndex((PageControl_->currentIndex() + delta + count) % count);
}

void TFormSetup::PageChanged(int index) {
    if (index < 0 || index >= static_cast<int>(PageNumbers_.size()))
        return;
    const PageInfo& page = Pages[index];
    // A help context of 0, as on page 25, is replaced by 770.
    HelpContext_ = page.HelpContext ? page.HelpContext : DefaultHelpContext;
    switch (page.Number) {
    // Page 6 always opens on its first sub-page, while pages 24 and 25 refresh their client list
    // or writer state each time they are shown.
    case 6:
        if (QTabWidget* sub = Builder_.SubPages(6))
            sub->setCurrentIndex(0);
        break;
    case 24:
        FillClientList();
        break;
    case 25:
        ShowDatabaseState();
        break;
    default:
        break;
    }
}

void TFormSetup::ShowLogWindow(const char* caption, const std::string& fileName) {
    TextViewerService().ShowTextFile(this, caption, MakeProgramPath(fileName));
}

bool TFormSetup::DeleteAllLines() {
    SetupResult lines;
    // The global function reports through a SetupResult; only its LinesChanged is kept, ORed in so
    // that an earlier change is not lost.
    const bool removed = ::DeleteAllLines(lines);
    LinesChanged = LinesChanged || lines.LinesChanged;
    return removed;
}
