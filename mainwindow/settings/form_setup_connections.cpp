// The settings dialog's connection pages: video servers, the remote-client server and the alarm database.
#include "mainwindow/settings/form_setup.h"

#include "core/ini/fast_ini_file.h"
#include "mainwindow/settings/database_check.h"
#include "mainwindow/settings/frame_db_conn.h"
#include "mainwindow/settings/frame_vsrv_intellect.h"
#include "mainwindow/settings/setup_services.h"
#include "mainwindow/settings/video_server_list.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Indexed by the database writer's state 0 to 2; ShowDatabaseState shows an empty text for any
// other value.
const char* const DatabaseStateTexts[] = {"Не удаётся подключиться к БД...", "Успешно подключён к БД...",
                                          "Успешно подключён к БД...Посылка данных..."};

// Captions number the tabs from 1 by position, so RenumberVideoPages rewrites them after a
// deletion.
QString VideoPageCaption(int position) {
    return QText("Видеосервер ") + QString::number(position);
}

} // namespace

// Puts the controls of pages 21, 24 and 25 into the builder's columns and sets the member pointers
// that LoadConnectionPages and StoreConnectionPages use, so it must run before FormCreate.
void TFormSetup::BuildConnectionPages() {
    // Page 21.
    QVBoxLayout* video = Builder_.Column(21);
    VideoPages = new QTabWidget(video->parentWidget());
    VideoPages->setObjectName("VideoPages");
    video->addWidget(VideoPages);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QText("Добавить сервер"), video->parentWidget());
    add->setObjectName("ButtonAddServer");
    ButtonDeleteServer = new QPushButton(QText("Удалить сервер"), video->parentWidget());
    ButtonDeleteServer->setObjectName("ButtonDeleteServer");
    // Delete starts disabled; AddVideoServerPage enables it and DeleteVideoServerPage disables it
    // when the last page goes.
    ButtonDeleteServer->setEnabled(false);
    buttons->addWidget(add);
    buttons->addWidget(ButtonDeleteServer);
    buttons->addStretch();
    video->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        const int kind = SetupNeighbours().ChooseVideoServerKind(this);
        // A negative kind means no kind was chosen, and no page is added.
        if (kind >= 0)
            AddVideoServerPage(kind);
    });
    connect(ButtonDeleteServer, &QPushButton::clicked, this, [this] { DeleteVideoServerPage(); });

    // Page 24.
    QVBoxLayout* server = Builder_.Column(24);
    server->addWidget(new QLabel(QText("Подключены"), server->parentWidget()));
    ListClients = new QListWidget(server->parentWidget());
    ListClients->setObjectName("ListClients");
    // With ActionsContextMenu the list's actions form its right-click menu.
    ListClients->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* refresh = new QAction(QText("Обновить"), ListClients);
    auto* disconnect = new QAction(QText("Отключить"), ListClients);
    auto* details = new QAction(QText("Подробно"), ListClients);
    ListClients->addActions({refresh, disconnect, details});
    connect(refresh, &QAction::triggered, this, [this] { FillClientList(); });
    connect(disconnect, &QAction::triggered, this, [this] {
        // Disconnect acts on the current item's text; with no current item it does nothing.
        if (QListWidgetItem* item = ListClients->currentItem())
            SetupNeighbours().DisconnectRemoteClient(item->text().toStdString());
    });
    server->addWidget(ListClients);

    // Page 25.
    QVBoxLayout* database = Builder_.Column(25);
    QWidget* page = database->parentWidget();
    FrameDbConn1 = new TFrameDbConn(page);
    database->addWidget(FrameDbConn1);
    CheckBoxEnablePostgres = new QCheckBox(QText("Разрешить работу с базой данных Postgre SQL"), page);
    CheckBoxEnablePostgres->setObjectName("CheckBoxEnablePostgres");
    CheckBoxDbLog = new QCheckBox(QText("Отладка"), page);
    CheckBoxDbLog->setObjectName("CheckBoxDbLog");
    CheckBoxSendOld = new QCheckBox(QText("Передать накопленные аварии"), page);
    CheckBoxSendOld->setObjectName("CheckBoxSendOld");
    LabelDbState = new QLabel(page);
    LabelDbState->setObjectName("LabelDbState");
    auto* test = new QPushButton(QText("Проверить подключение"), page);
    test->setObjectName("ButtonTestDatabase");
    LabelDbTest = new QLabel(page);
    LabelDbTest->setObjectName("LabelDbTest");
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxEnablePostgres, CheckBoxDbLog, CheckBoxSendOld,
                                                      LabelDbState, test, LabelDbTest})
        database->addWidget(w);
    database->addStretch();
    connect(test, &QPushButton::clicked, this, [this] { TestDatabase(); });
}

void TFormSetup::LoadConnectionPages() {
    for (int i = 0; i < VideoServers.Count(); ++i)
        AddVideoServerPage(0)->findChild<TFrameVSrvIntellect*>()->LoadServer(*VideoServers.Get(i));
    if (VideoPages->count() > 0)
        VideoPages->setCurrentIndex(0);

    // Without a settings file Database_ keeps what it held and both boxes stay unchecked.
    if (MainSettingsFile) {
        Database_ = ReadDatabaseSettings(*MainSettingsFile);
        CheckBoxEnablePostgres->setChecked(DatabaseEnabled(*MainSettingsFile));
        CheckBoxDbLog->setChecked(DatabaseLogEnabled(*MainSettingsFile));
    }
    FrameDbConn1->LoadSettings(Database_);
}

void TFormSetup::StoreConnectionPages() {
    // The server list is cleared and rebuilt from the frames in tab order, so the saved order
    // follows the tabs.
    VideoServers.Clear();
    for (TFrameVSrvIntellect* frame : VideoServerFrames())
        frame->StoreServer(*VideoServers.Add());
    VideoServers.Save(VideoServersFile);

    // StoreSettings reports whether the frame changed Database_. Together with the three boxes,
    // CommitDatabasePage turns this into DatabaseChanged; without a settings file nothing is
    // written and DatabaseChanged keeps its value.
    const bool frameChanged = FrameDbConn1->StoreSettings(Database_);
    if (MainSettingsFile)
        DatabaseChanged = CommitDatabasePage(*MainSettingsFile, Database_, frameChanged,
                                             CheckBoxEnablePostgres->isChecked(), CheckBoxDbLog->isChecked(),
                                             CheckBoxSendOld->isChecked());
}

QWidget* TFormSetup::AddVideoServerPage(int kind) {
    auto* page = new QWidget;
    auto* frame = new TFrameVSrvIntellect(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame);
    layout->addStretch();
    // The aliases are collected before the new tab exists, so the list holds only the other pages'
    // aliases and NextVideoServerAlias picks one they do not use.
    std::vector<std::string> aliases;
    for (TFrameVSrvIntellect* other : VideoServerFrames())
        aliases.push_back(other->GetAlias());
    // The page is created without a parent; addTab places it into VideoPages, which then holds it.
    VideoPages->addTab(page, VideoPageCaption(VideoPages->count() + 1));
    frame->SetVideoType(kind);
    frame->SetAlias(NextVideoServerAlias(aliases));
    ButtonDeleteServer->setEnabled(true);
    VideoPages->setCurrentWidget(page);
    return page;
}

std::vector<TFrameVSrvIntellect*> TFormSetup::VideoServerFrames() const {
    std::vector<TFrameVSrvIntellect*> frames;
    // Pages enter VideoPages only through AddVideoServerPage, which gives each one frame, so
    // findChild returns that frame.
    for (int i = 0; i < VideoPages->count(); ++i)
        frames.push_back(VideoPages->widget(i)->findChild<TFrameVSrvIntellect*>());
    return frames;
}

bool TFormSetup::VideoAliasUsed(const std::string& alias) const {
    for (TFrameVSrvIntellect* frame : VideoServerFrames())
        if (frame->GetAlias() == alias)
            return true;
    return false;
}

void TFormSetup::DeleteVideoServerPage() {
    const int index = VideoPages->currentIndex();
    if (index < 0)
        return;
    // The name in the question is the tab caption, e.g. "Видеосервер 2".
    if (!AskYesNo(QText("Действительно удалить ") + VideoPages->tabText(index) + "?"))
        return;
    QWidget* page = VideoPages->widget(index);
    VideoPages->removeTab(index);
    // removeTab only takes the page out of the tab widget, so it is deleted here.
    delete page;
    // The stored list is trimmed at the same index; on OK StoreConnectionPages rebuilds it from
    // the remaining tabs in any case.
    VideoServers.Delete(index);
    ButtonDeleteServer->setEnabled(VideoPages->count() > 0);
    RenumberVideoPages();
}

void TFormSetup::RenumberVideoPages() {
    for (int i = 0; i < VideoPages->count(); ++i)
        VideoPages->setTabText(i, VideoPageCaption(i + 1));
}

void TFormSetup::FillClientList() {
    ListClients->clear();
    for (const std::string& text : SetupNeighbours().RemoteClientTexts())
        ListClients->addItem(QString::fromStdString(text));
}

void TFormSetup::ShowDatabaseState() {
    const int state = SetupNeighbours().DatabaseWriterState();
    LabelDbState->setText(state >= 0 && state <= 2 ? QText(DatabaseStateTexts[state]) : QString());
}

bool TFormSetup::CheckDbTable(const std::string& name) {
    // Outside TestDatabase there is no test connection, so the answer is false and the label is
    // left as it is; a missing table adds a line naming it to the label.
    if (!TestModule_)
        return false;
    if (TestModule_->TableExists(name))
        return true;
    LabelDbTest->setText(LabelDbTest->text() + QText("\nОшибка! Нет таблицы ") +
                         QString::fromStdString(name));
    return false;
}

void TFormSetup::TestDatabase() {
    // The frame's current values go into Database_ only so the connection can be built from them;
    // the end of the method replaces them again.
    const DatabaseSettings before = Database_;
    FrameDbConn1->StoreSettings(Database_);
    LabelDbTest->clear();
    // The wait cursor covers the connection attempt, which blocks the dialog for up to the
    // connection time-out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TestModule_ = std::make_unique<DatabaseTestConnection>(Database_);
    const bool connected = TestModule_->Connected();
    bool complete = false;
    if (connected) {
        LabelDbTest->setText(QText("Подключение ОК..."));
        complete = true;
        // The look-up stops at the first missing table, so the label names at most one missing
        // table.
        for (const char* table : RequiredDatabaseTables) {
            if (!CheckDbTable(table)) {
                complete = false;
                break;
            }
        }
        if (complete)
            LabelDbTest->setText(LabelDbTest->text() + QText("\nБаза данных ОК..."));
    } else {
        LabelDbTest->setText(QText("Ошибка подключения..."));
    }
    // The connection is closed before any message box, so none stays open while the box is shown;
    // a failed connection only changes the label and brings no box.
    TestModule_.reset();
    QApplication::restoreOverrideCursor();
    // A database without the alarm tables is no working database: that is reported as a failure.
    if (complete)
        ShowBox(QText("Внимание"), QText("Успешное подключение к базе данных !"), false);
    else if (connected)
        ShowBox(QText("Внимание"), LabelDbTest->text(), true);
    // The tested values are not kept: the frame still shows them, and OK stores them for good.
    Database_ = MainSettingsFile ? ReadDatabaseSettings(*MainSettingsFile) : before;
}
