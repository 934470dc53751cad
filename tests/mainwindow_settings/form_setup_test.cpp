// The settings dialog offscreen: every page, OK and Cancel against "Lift.ini", window behaviour.
#include "setup_dialog_fixture.h"

#include "core/settings/settings.h"
#include "mainwindow/settings/frame_vsrv_intellect.h"
#include "platform/codec.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// One change per page: the page, the control, the value it gets, and the "Lift.ini" lines before and after.
struct PageChange {
    const char* Page;
    const char* Control;
    // Value and Text are what Change sets, and the saved number need not equal Value: NoMoveTime
    // gets 20 while its line goes from 900 to 1200, and the Norvek row sets the text 7 with Value
    // 0.
    int Value;
    const char* Text;
    const char* Before; // "" when only the other file changes
    // After is the line that replaces Before in the saved Lift.ini; both are empty for the video
    // page, whose change lands in VideoServers.ini instead.
    const char* After;
};

// The table needs exactly one row per tab of the dialog, because the first test asserts that the
// tab count equals the row count and then looks up each page by its caption.
const PageChange PageChanges[] = {
    {"Общие настройки", "OprosPeriod", 1500, "", "OprosPeriod=1000", "OprosPeriod=1500"},
    {"ЦМВ", "Fast", 0, "", "Fast=1", "Fast=0"},
    {"Журнал", "LogDebug", 0, "", "LogDebug=0", "LogDebug=1"},
    {"Звук", "SoundOhrana", 0, "", "SoundOhrana=0", "SoundOhrana=1"},
    {"Звукозапись", "SndRecType", 3, "", "SndRecType=1", "SndRecType=3"},
    {"IP Телефония", "H323Zul73gw", 1750, "", "H323Zul73gw=1740", "H323Zul73gw=1750"},
    {"Температура", "TempPorog", 90, "", "TempPorog=80", "TempPorog=90"},
    {"Проверка", "StartMin", 30, "", "StartMin=0", "StartMin=30"},
    {"Тест-контроль", "TestLen", 750, "", "TestLen=700", "TestLen=750"},
    {"Освещение", "SvetOnOff", 0, "", "SvetOnOff=0", "SvetOnOff=1"},
    {"Лифт", "NoMoveTime", 20, "", "NoMoveTime=900", "NoMoveTime=1200"},
    {"Карта", "NetX", 8, "", "NetX=4", "NetX=8"},
    {"Сотовая связь", "SmsZapros", 0, "", "SmsZapros=0", "SmsZapros=1"},
    {"Оповещение", "VMPause", 30, "", "VMPause=20", "VMPause=30"},
    {"Программа", "MaxProgTime", 3000, "", "MaxProgTime=2000", "MaxProgTime=3000"},
    {"Norvek", "A1", 0, "7", "A1=2", "A1=7"},
    {"Ключи", "ShowFoto", 0, "", "ShowFoto=0", "ShowFoto=1"},
    {"Фильтрация", "FilterTime", 0, "", "FilterTime=0", "FilterTime=1"},
    {"Автопорог", "AvtoporogEndPos", 50, "", "AvtoporogEndPos=168", "AvtoporogEndPos=178"},
    {"Хранитель экрана", "ScreenSaverBit1", 0, "", "ScreenSaver=1", "ScreenSaver=3"},
    {"Видеонаблюдение", "", 0, "", "", ""},
    {"Охрана", "AutoCall", 0, "", "AutoCall=0", "AutoCall=1"},
    {"Автопереключение", "AutoSwitch", 1, "", "AutoSwitch=30", "AutoSwitch=29"},
    {"Сервер Z8", "MaxClients", 5, "", "MaxClients=1", "MaxClients=5"},
    {"База данных", "CheckBoxEnablePostgres", 0, "", "EnablePostgres=0", "EnablePostgres=1"},
};

// Compares each tab caption with the UTF-8 caption in turn and returns -1 when none matches;
// callers either assert on that result or pass it straight to setCurrentIndex.
int PageIndex(TFormSetup& dialog, const char* caption) {
    for (int i = 0; i < dialog.PageControl()->count(); ++i)
        if (dialog.PageControl()->tabText(i) == QString::fromUtf8(caption))
            return i;
    return -1;
}

// Writes a PNG of the window only when KAVLO_TEST_ARTIFACTS is set and non-empty, so the tests
// also run with no artifacts folder.
void SaveScreenshot(QWidget& window, const QString& name) {
    const char* folder = std::getenv("KAVLO_TEST_ARTIFACTS");
    if (folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Sends a vertical wheel event at (5, 5) in target's coordinates; as used here, a positive delta
// turns upwards and 120 is one notch.
void Wheel(QWidget* target, int delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(SetupDialogTest, EveryPageChangedAndOkWritesExactlyTheChanges) {
    // ChosenKind is 1, and the server added on the video page is expected below with VideoType=1.
    Neighbours.ChosenKind = 1;
    auto dialog = Open();
    dialog->show();
    // A tab that has been added or removed without a matching table row fails here, before any
    // page is changed.
    ASSERT_EQ(dialog->PageControl()->count(), static_cast<int>(std::size(PageChanges)));
    std::vector<std::string> before, after;
    for (const PageChange& c : PageChanges) {
        const int index = PageIndex(*dialog, c.Page);
        ASSERT_GE(index, 0) << c.Page;
        dialog->PageControl()->setCurrentIndex(index);
        // An empty Control marks the video page, which gets a new server through ButtonAddServer
        // instead of a changed control.
        if (*c.Control)
            Change(*dialog, c.Control, c.Value, c.Text);
        else
            dialog->findChild<QPushButton*>("ButtonAddServer")->click();
        // The screenshot number is one-based and padded to two digits, so index 0 gives
        // form_setup_page_01.
        SaveScreenshot(*dialog, QString("form_setup_page_%1").arg(index + 1, 2, 10, QChar('0')));
        // Only rows that change a line in Lift.ini feed the expected lists; the video page is
        // checked in VideoServers.ini below.
        if (*c.Before) {
            before.push_back(c.Before);
            after.push_back(c.After);
        }
    }
    dialog->ButtonOKClick();
    const SetupResult result = dialog->Result();
    EXPECT_TRUE(result.Accepted);
    // DatabaseChanged comes from the EnablePostgres change on the database page; no line was added
    // or removed, so LinesChanged stays false.
    EXPECT_TRUE(result.DatabaseChanged);
    EXPECT_FALSE(result.LinesChanged);
    // The dialog is destroyed before the settings are saved and read back.
    dialog.reset();

    const std::string saved = SaveAndRead();
    // Both expected lists are sorted, so the table's page order does not matter as long as
    // LinesOnlyIn reports lines in sorted order.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    // Lines found only in the baseline must be exactly the old values, and lines found only in the
    // saved file exactly the new ones, so any extra difference fails one of these two checks.
    EXPECT_EQ(LinesOnlyIn(Baseline, saved), before);
    EXPECT_EQ(LinesOnlyIn(saved, Baseline), after);
    // VideoServers.ini is read as CP1251 and converted, so that the UTF-8 search strings can
    // match.
    const std::string servers = Cp1251ToUtf8(Folder.Read("VideoServers.ini"));
    EXPECT_NE(servers.find("[Server1]\r\nLocation=\r\nVideoType=1"), std::string::npos) << servers;
    EXPECT_NE(servers.find("Alias=Server1"), std::string::npos);
    EXPECT_EQ(VideoServers.Count(), 1);
}

// Every control is changed and a server added before the dialog is rejected; afterwards neither
// OprosPeriod, the server list nor Lift.ini may differ, and VideoServers.ini must not exist.
TEST_F(SetupDialogTest, CancelLeavesTheFileByteForByte) {
    auto dialog = Open();
    for (const PageChange& c : PageChanges)
        if (*c.Control)
            Change(*dialog, c.Control, c.Value, c.Text);
    dialog->findChild<QPushButton*>("ButtonAddServer")->click();
    dialog->reject();
    EXPECT_FALSE(dialog->Result().Accepted);
    dialog.reset();
    EXPECT_EQ(OprosPeriod.load(), 1000);
    EXPECT_EQ(VideoServers.Count(), 0);
    // The main settings file is closed before its bytes are compared with the baseline.
    CloseMainSettingsFile();
    EXPECT_EQ(Folder.Read("Lift.ini"), Baseline);
    EXPECT_FALSE(Folder.Exists("VideoServers.ini"));
}

TEST_F(SetupDialogTest, WheelStepsThroughEveryPageAndF12MovesToTheCorner) {
    auto dialog = Open();
    // Wheel events go to a spin box on the first page, and the dialog turns them into page steps.
    QWidget* inside = dialog->findChild<QWidget*>("OprosPeriod");
    const int count = dialog->PageControl()->count();
    // HelpContext follows the current page; the test only pins its value on the first and the last
    // page.
    EXPECT_EQ(dialog->HelpContext(), 680);
    Wheel(inside, 120); // up from the first: the last
    EXPECT_EQ(dialog->PageControl()->currentIndex(), count - 1);
    EXPECT_EQ(dialog->HelpContext(), 770); // the database page has none
    // From the last page, count notches down wrap once through every page: the first step reaches
    // index 0 and the count-th step lands on count - 1 again.
    for (int i = 0; i < count; ++i)
        Wheel(inside, -120);
    EXPECT_EQ(dialog->PageControl()->currentIndex(), count - 1);
    Wheel(inside, -120); // down from the last: the first
    EXPECT_EQ(dialog->PageControl()->currentIndex(), 0);
    EXPECT_EQ(qobject_cast<QSpinBox*>(inside)->value(), 1000); // the wheel never reached the control

    // The dialog starts at (150, 120), and F12 sent to a child control moves the whole dialog to
    // the top-left corner.
    dialog->move(150, 120);
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(inside, &f12);
    EXPECT_EQ(dialog->pos(), QPoint(0, 0));

    dialog->show();
    // A resize below the minimum is clamped: after asking for a width of 300, the width is still
    // at least 420.
    dialog->resize(300, 400);
    EXPECT_GE(dialog->width(), 420);
}

TEST_F(SetupDialogTest, KeySoundWhenBothEditingRightsAreTakenAway) {
    // Key.wav is expected only when both rights were on and both are unticked; unticking only one
    // right, or unticking one that was already off, stays silent.
    struct Case {
        bool EditWas, PuskoWas, ClearEdit, ClearPusko;
        bool Sound;
    };
    const Case cases[] = {
        {true, true, true, true, true}, {true, true, true, false, false}, {true, false, true, false, false}};
    for (const Case& c : cases) {
        MapEditPoint = c.EditWas;
        MapPuskoNal = c.PuskoWas;
        // The sound queue is cleared for each case, so each expectation sees only the OK of its
        // own dialog.
        Audio.Queued.clear();
        auto dialog = Open();
        if (c.ClearEdit)
            qobject_cast<QCheckBox*>(dialog->BoundControl("MapEditPoint"))->setChecked(false);
        if (c.ClearPusko)
            qobject_cast<QCheckBox*>(dialog->BoundControl("MapPuskoNal"))->setChecked(false);
        dialog->ButtonOKClick();
        EXPECT_EQ(Audio.Queued,
                  c.Sound ? std::vector<std::string>{"Wave\\Key.wav"} : std::vector<std::string>{});
    }
}

TEST_F(SetupDialogTest, SchedulesAndMixerLinesAreCommittedOnOk) {
    AutoTestTimes[0] = {10, 59};
    SoundType = 3;
    auto dialog = Open();
    dialog->TestTimes[1] = {11, 59};
    // Only the Aux mixer line is changed before OK, so the audio fake must record exactly one
    // selection, for that line.
    SetupMixerAddrs[MixerLineAux] = {1, 2, 3, 0};
    dialog->ButtonOKClick();
    EXPECT_EQ(AutoTestTimes[0].Min, 58);
    EXPECT_EQ(AutoTestTimes[1].Min, 58);
    EXPECT_EQ(SoundType.load(), 0);
    EXPECT_EQ(MixerSetting(MixerLineAux), (SetupMixerAddr{1, 2, 3, 0}));
    ASSERT_EQ(Audio.Selected.size(), 1u); // only the changed line is selected
    EXPECT_EQ(Audio.Selected[0], (SetupMixerAddr{1, 2, 3, 0}));
}

TEST_F(SetupDialogTest, ChangedSoundDeviceAsksOnceForTheAudioSetup) {
    // The fake lists hold named devices only; the combo boxes put "Стандартное Windows" at index
    // 0, so "Card B" sits at index 2 and "Mic" at index 1.
    Audio.PlayNames = {"Card A", "Card B"};
    Audio.RecordNames = {"Mic"};
    AudioOutDevice = "Card B";
    AudioInDevice = "Mic";
    // The loop runs once declining and once accepting the question. The new output device is saved
    // either way, and only a yes runs the auto setup and shows one message box.
    for (bool yes : {false, true}) {
        Answer = yes;
        Questions.clear();
        Boxes.clear();
        Audio.AutoSetups = 0;
        // The device is reset on each pass, because the previous OK stored "Card A".
        AudioOutDevice = "Card B";
        auto dialog = Open();
        EXPECT_EQ(dialog->ComboAudioOut->currentIndex(), 2);
        EXPECT_EQ(dialog->ComboAudioIn->currentIndex(), 1);
        EXPECT_EQ(dialog->ComboAudioOut->itemText(0), QString::fromUtf8("Стандартное Windows"));
        dialog->ComboAudioOut->setCurrentIndex(1);
        dialog->ButtonOKClick();
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_EQ(Questions[0],
                  "Изменились аудиоустройства IP телефонии!...\nВыполнить автонастройку аудиооборудования?");
        EXPECT_EQ(AudioOutDevice, "Card A");
        EXPECT_EQ(AudioInDevice, "Mic");
        EXPECT_EQ(Audio.AutoSetups, yes ? 1 : 0);
        EXPECT_EQ(Boxes.size(), yes ? 1u : 0u);
    }
    // Picking the first entry stores an empty device name rather than its caption.
    auto dialog = Open();
    dialog->ComboAudioOut->setCurrentIndex(0); // "Стандартное Windows": no device named
    Answer = false;
    dialog->ButtonOKClick();
    EXPECT_EQ(AudioOutDevice, "");
}

TEST_F(SetupDialogTest, DependentControlsFollowTheirSwitch) {
    // 0x21E is 0x200 plus 0x1E (30); after AutoSwitch is set to 1 the expected 0x21D keeps 0x200
    // and moves the low part to 29, matching the table's change from 30 to 29.
    AutoSwitch = 0x21E;
    FilterTime = false;
    UseGatekeeper = false;
    TempStopLift = false;
    auto dialog = Open();
    // Finds a group box by its UTF-8 title, or returns nullptr when no title matches.
    auto group = [&](const char* caption) {
        for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
            if (box->title() == QString::fromUtf8(caption))
                return box;
        return static_cast<QGroupBox*>(nullptr);
    };
    // Each dependent control is checked before and after its switch changes: the events group
    // hides, the gatekeeper group shows, NoStopLiftMove becomes enabled and FrameFilterOnHour
    // shows.
    EXPECT_FALSE(group("События автопереключения")->isHidden());
    Change(*dialog, "AutoSwitch", 1);
    EXPECT_TRUE(group("События автопереключения")->isHidden());
    EXPECT_TRUE(group("Гейткипер")->isHidden());
    Change(*dialog, "UseGatekeeper", 0);
    EXPECT_FALSE(group("Гейткипер")->isHidden());
    EXPECT_FALSE(dialog->BoundControl("NoStopLiftMove")->isEnabled());
    Change(*dialog, "TempStopLift", 0);
    EXPECT_TRUE(dialog->BoundControl("NoStopLiftMove")->isEnabled());
    QWidget* frame = dialog->findChild<QWidget*>("FrameFilterOnHour");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isHidden());
    Change(*dialog, "FilterTime", 0);
    EXPECT_FALSE(frame->isHidden());
    dialog->ButtonOKClick();
    EXPECT_EQ(AutoSwitch.load(), 0x21D); // bit 9 kept
}

TEST_F(SetupDialogTest, PasswordsAreMaskedInEveryEdit) {
    auto dialog = Open();
    // A video server page is added so that its two password fields are counted too.
    dialog->AddVideoServerPage(0);
    int masked = 0;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        const QString name = edit->objectName();
        // Any line edit whose object name contains Pass, in any case, must use Password echo mode.
        if (name.contains("Pass", Qt::CaseInsensitive)) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << name.toStdString();
            ++masked;
        }
    }
    // Settings, two remote-server logins, gatekeeper, database, two video-server fields, monitoring link.
    EXPECT_EQ(masked, 8);
}

// With the aliases Server1 and Server3 present, Server2 is the gap that a new page is expected to
// take.
TEST_F(SetupDialogTest, VideoServerPagesAliasesDeletionAndCancel) {
    for (const char* alias : {"Server1", "Server3"})
        VideoServers.Add()->Alias = alias;
    {
        auto dialog = Open();
        ASSERT_EQ(dialog->VideoPages->count(), 2);
        QWidget* page = dialog->AddVideoServerPage(0);
        EXPECT_EQ(page->findChild<TFrameVSrvIntellect*>()->GetAlias(), "Server2");
        EXPECT_TRUE(dialog->VideoAliasUsed("Server3"));
        // Alias lookup is case-sensitive: server3 does not match Server3.
        EXPECT_FALSE(dialog->VideoAliasUsed("server3"));
        dialog->reject();
    }
    // Cancel discards the added page, so there are still two servers and no VideoServers.ini is
    // written.
    EXPECT_EQ(VideoServers.Count(), 2);
    EXPECT_FALSE(Folder.Exists("VideoServers.ini"));

    VideoServers.Add()->Alias = "Server4";
    auto dialog = Open();
    dialog->VideoPages->setCurrentIndex(1);
    // Deleting the second tab asks about "Видеосервер 2", removes the server from VideoServers at
    // once and renumbers the tabs, so the former third tab becomes "Видеосервер 2".
    dialog->DeleteVideoServerPage();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "Действительно удалить Видеосервер 2?");
    EXPECT_EQ(VideoServers.Count(), 2); // removed at once
    ASSERT_EQ(dialog->VideoPages->count(), 2);
    EXPECT_EQ(dialog->VideoPages->tabText(1), QString::fromUtf8("Видеосервер 2"));
    // After OK the sections are numbered by position, so [Server2] exists and [Server3] does not,
    // while the moved server keeps its alias Server4.
    dialog->ButtonOKClick();
    const std::string file = Folder.Read("VideoServers.ini");
    EXPECT_NE(file.find("[Server2]"), std::string::npos);
    EXPECT_EQ(file.find("[Server3]"), std::string::npos);
    EXPECT_NE(file.find("Alias=Server4"), std::string::npos);
}

TEST_F(SetupDialogTest, ServerPageListsAndDisconnectsClients) {
    Neighbours.Clients = {"Клиент - 127.0.0.1:5000", "Web - Браузер (id=3)"};
    auto dialog = Open();
    dialog->PageControl()->setCurrentIndex(PageIndex(*dialog, "Сервер Z8"));
    ASSERT_EQ(dialog->ListClients->count(), 2);
    dialog->ListClients->setCurrentRow(1);
    // Disconnecting is a context action on the list and works on the current row, here the web
    // client.
    for (QAction* action : dialog->ListClients->actions())
        if (action->text() == QString::fromUtf8("Отключить"))
            action->trigger();
    EXPECT_EQ(Neighbours.Disconnected, std::vector<std::string>{"Web - Браузер (id=3)"});
}

TEST_F(SetupDialogTest, DatabasePageShowsTheWriterState) {
    // The expected label text for WriterState 2 is the connected-and-sending message.
    Neighbours.WriterState = 2;
    auto dialog = Open();
    dialog->PageControl()->setCurrentIndex(PageIndex(*dialog, "База данных"));
    EXPECT_EQ(dialog->LabelDbState->text(), QString::fromUtf8("Успешно подключён к БД...Посылка данных..."));
}

TEST_F(SetupDialogTest, DeleteAllLinesRebuildsTheLinesAfterOk) {
    // Cmv.ini is written first, so that deleting every line has a file to remove.
    Folder.Write("Cmv.ini", "[CMV0]\r\nRemote=2\r\n");
    auto dialog = Open();
    dialog->DeleteAllLines();
    // The file is gone even before OK; OK then only reports LinesChanged.
    EXPECT_FALSE(Folder.Exists("Cmv.ini"));
    dialog->ButtonOKClick();
    const SetupResult result = dialog->Result();
    EXPECT_TRUE(result.LinesChanged);
    FakeSetupRestarts restarts;
    // A change of lines is expected to restart the lines once and neither start nor stop the
    // writer.
    RestartWhatChanged(result, restarts);
    EXPECT_EQ(restarts.LineRestarts, 1);
    EXPECT_EQ(restarts.WriterStarts + restarts.WriterStops, 0);
}

TEST_F(SetupDialogTest, CheckFileButtonsAndThresholdList) {
    auto dialog = Open();
    auto click = [&](const char* name) { dialog->findChild<QPushButton*>(name)->click(); };
    // Five clicks run under three count pairs; the three expected boxes and the two recorded check
    // windows, with their flags, fix which combinations answer with a message and which open the
    // window.
    Neighbours.Counts = {3, 3};
    click("ButtonCreateMissing");
    Neighbours.Counts = {0, 0};
    click("ButtonCreateMissing");
    click("ButtonCreateAll");
    Neighbours.Counts = {3, 1};
    click("ButtonCreateMissing");
    click("ButtonCreateAll");
    EXPECT_EQ(
        Boxes,
        (std::vector<std::string>{
            "Сообщение|Все блоки имеют файлы настроек...\nДля пересоздания файлов нажмите \"Создать все\"",
            "Сообщение|Не удаётся создать файлы настроек...\nВозможно блоки недоступны...",
            "Сообщение|Нет блоков для которых нужны файлы настройки..."}));
    EXPECT_EQ(Neighbours.CheckFileWindows, (std::vector<bool>{true, false}));

    // A non-empty queue gives the threshold list a row to write into avtoporog.txt, and the clear
    // button then empties the queue.
    Neighbours.Queue = {{"Лифт 1", 0, 0}};
    click("ButtonThresholdList");
    EXPECT_TRUE(Folder.Exists("avtoporog.txt"));
    click("ButtonThresholdClear");
    EXPECT_TRUE(Neighbours.Queue.empty());
}
