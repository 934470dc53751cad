#pragma once
// The settings dialog "Параметры программы": its pages edit the settings globals, OK copies the controls
// back, and its result tells the main window what to restart.
#include "core/keys/touch_keys.h"
#include "core/settings/settings.h"
#include "mainwindow/settings/database_settings.h"
#include "mainwindow/settings/setup_page_builder.h"
#include "mainwindow/settings/setup_restart.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CWAVEIN;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class TListGrid;
struct CMVINFO;
class TFrameDbConn;
class TFrameVSrvIntellect;

class TFormSetup : public QDialog {
    Q_OBJECT
public:
    // The dialog over the current map page: its background picture file and its name.
    TFormSetup(QWidget* owner, const std::string& pictureFile, const std::string& pageName);
    ~TFormSetup() override;

    // What OK changed; Accepted is false after Cancel.
    SetupResult Result() const;

    // Copies every control back into the settings and closes with OK.
    void ButtonOKClick();

    // Pages of the main page control in their order, and the help context of the active page.
    QTabWidget* PageControl() const { return PageControl_; }
    int HelpContext() const { return HelpContext_; }
    // The bound control of the binding row with that name, or null.
    QWidget* BoundControl(std::string_view name) const { return Builder_.Control(name); }

    // Video servers.
    QWidget* AddVideoServerPage(int kind);
    bool VideoAliasUsed(const std::string& alias) const;
    void DeleteVideoServerPage();
    std::vector<TFrameVSrvIntellect*> VideoServerFrames() const;
    // The database test, and one table look-up of it.
    void TestDatabase();
    bool CheckDbTable(const std::string& name);
    // "Удалить все ЦМВ": the line file is removed now and the lines rebuilt after OK.
    bool DeleteAllLines();
    // The line list: fill, edit one record in the line dialog, and the page's buttons.
    void FillLineList();
    bool EditLine(CMVINFO& record);
    void AddLineClick();
    void ChangeLineClick();
    void DeleteLineClick();
    void LineTimeoutClick();
    // The schedules.
    void FillTestGrid();
    void TestGridClick(int row);
    void StoreTestTimes();
    void DeleteTestTime();
    void FillLightingGrid();
    void LightingGridClick(int row);
    void StoreLightingTimes();
    void SetDefaultLightingTimes();
    // SMS subscribers.
    void FillSubscriberList();
    void ChangeSubscriberClick();
    void DeleteSubscriberClick();
    void SendSmsClick();
    void ObjectListClick();
    // The announcement recording.
    void StartRecording();
    void StopRecording();
    // The dialog's timer each second: the recording time.
    void RecordTimerTick();
    // The key grid and its menu.
    void FillKeyGrid();
    int SelectedKeyIndex() const;
    void SelectKeyGroup(int group);
    void AddKeyClick();
    void ChangeKeyClick();
    void DeleteKeyClick();
    void CopyKeyToGroupClick();
    void MoveKeyToGroupClick();
    void RenameKeyGroupClick();
    void ImportKeysClick();
    void ExportKeysClick();
    // "Автонастройка аудио".
    void RunAutoAudioSetup();
    // Writes and shows the list of the automatic-threshold queue.
    void ShowAutoThresholdList();
    // Refills the list of the remote-client server's connections.
    void FillClientList();

    // Message boxes go through these, so tests answer them: a Yes/No question titled "Внимание" (true for
    // Yes) and a box with a caption (warning: the exclamation icon).
    std::function<bool(const QString& text)> AskYesNo;
    std::function<void(const QString& caption, const QString& text, bool warning)> ShowBox;
    // An input query: caption, prompt and the text it starts with; the text on OK, none on cancel.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& text)>
        InputQuery;
    // The wave file chosen for the announcement ("" when cancelled), starting with the edit's file.
    std::function<QString(const QString& start)> ChooseWaveFile;
    // The key dialogs: the key editor on a record (true with the edited record on OK) and the group picker
    // (true with the chosen group on OK).
    std::function<bool(TMCODE& record)> EditKey;
    std::function<bool(const QString& caption, int& group)> PickKeyGroup;
    // The error box of the recording (error icon).
    std::function<void(const QString& caption, const QString& text)> ShowError;

    // Form fields.
    std::string PictureFile;
    std::array<TLightingTime, 12> LightTimes{};
    std::array<TAutoTestTime, 12> TestTimes{};
    std::int32_t NextRay = 0;
    bool LinesChanged = false;
    bool DatabaseChanged = false;
    std::uint8_t KeyGroup = 0;
    double RecordStart = 0; // TDateTime
    // The recorder of announcements: the program's shared one.
    CWAVEIN* Recorder = nullptr;
    int AudioInIndex = 0;
    int AudioOutIndex = 0;
    std::int32_t ExpType = 1;
    std::int16_t StartA3 = 1;

    // Controls the main window and the tests reach.
    QLineEdit* EditPageName = nullptr;
    QLineEdit* EditMapPicture = nullptr;
    QComboBox* ComboAudioOut = nullptr;
    QComboBox* ComboAudioIn = nullptr;
    QTabWidget* VideoPages = nullptr;
    QPushButton* ButtonDeleteServer = nullptr;
    QListWidget* ListClients = nullptr;
    TFrameDbConn* FrameDbConn1 = nullptr;
    QCheckBox* CheckBoxEnablePostgres = nullptr;
    QCheckBox* CheckBoxDbLog = nullptr;
    QCheckBox* CheckBoxSendOld = nullptr;
    QLabel* LabelDbState = nullptr;
    QLabel* LabelDbTest = nullptr;
    QLineEdit* EditNorvekHost = nullptr;
    QLineEdit* EditNorvekPort = nullptr;
    QLineEdit* EditNorvekLogin = nullptr;
    QLineEdit* EditNorvekPassword = nullptr;
    QListWidget* ListCmv = nullptr;
    QTableWidget* TestGrid = nullptr;
    QSpinBox* TestHour = nullptr;
    QSpinBox* TestMinute = nullptr;
    QTableWidget* LightGrid = nullptr;
    std::array<QSpinBox*, 4> LightEdits{}; // on hour, on minute, off hour, off minute
    std::array<QLabel*, 2> LightMonthLabels{};
    QComboBox* ComboSmsPort = nullptr;
    QListWidget* ListAbonents = nullptr;
    QLabel* LabelSmsQueue = nullptr;
    QLabel* LampSms = nullptr;
    QGroupBox* GroupMessage = nullptr;
    QPlainTextEdit* MemoMessage = nullptr;
    QPushButton* ButtonSend = nullptr;
    QPushButton* ButtonBreak = nullptr;
    QSlider* TrackRecVolume = nullptr;
    QPushButton* ButtonRecordStart = nullptr;
    QPushButton* ButtonRecordStop = nullptr;
    QLabel* LabelRecordTime = nullptr;
    TListGrid* KeyGrid = nullptr;
    QHeaderView* KeyHeader = nullptr;

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildGeneralPages();
    void BuildSoundPages();
    void BuildConnectionPages();
    void BuildLinePage();
    void BuildSchedulePages();
    void BuildPhonePages();
    void BuildKeyPage();
    void ResizeListPages();
    void UpdateSendButton();
    void StoreListPages();
    void FillAudioDeviceLists();
    void LoadConnectionPages();
    void StoreConnectionPages();
    void StoreNorvekFields();
    void ShowDatabaseState();
    void PageChanged(int index);
    void StepPage(int delta);
    void ShowLogWindow(const char* caption, const std::string& fileName);
    void UpdateDependentControls();
    void RenumberVideoPages();

    SetupPageBuilder Builder_;
    QTabWidget* PageControl_ = nullptr;
    std::vector<int> PageNumbers_; // the page number of each tab
    int HelpContext_ = 0;
    bool Accepted_ = false;
    std::string PageName_;
    DBSETTINGS Database_;
    std::unique_ptr<class DatabaseTestConnection> TestModule_;
    QTimer* Timer_ = nullptr;
    bool RecordingStarted_ = false; // a recording this dialog started is running
};
