#pragma once
// The settings dialog "Параметры программы": its pages edit the settings globals, OK copies the controls
// back, and its result tells the main window what to restart.
#include "core/settings/settings.h"
#include "mainwindow/settings/database_settings.h"
#include "mainwindow/settings/setup_page_builder.h"
#include "mainwindow/settings/setup_restart.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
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

    // Form fields.
    std::string PictureFile;
    std::array<TLightingTime, 12> LightTimes{};
    std::array<TAutoTestTime, 12> TestTimes{};
    std::int32_t NextRay = 0;
    bool LinesChanged = false;
    bool DatabaseChanged = false;
    std::uint8_t KeyGroup = 0;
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

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildGeneralPages();
    void BuildSoundPages();
    void BuildConnectionPages();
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
};
